/*
 * Extends the shared journal entry with a payee and a from/to month pair held in Private. newEntry
 * points the detail table at tran_rutin_lta, resets the payee and both month lists, then lets the
 * base class reset the rest. addChecks puts the payee check ahead of the shared checks.
 * writeJournal packs the journal header, lines, months and payee into one RoutinePaymentRecord for
 * WriteRoutinePayment. OpenBayarRutin is how a menu item gets the window, with its type filter and
 * caption set.
 */
#include "accounting/u_new_bayar_listrik.h"

#include "accounting/records/journal_writer.h"
#include "accounting/records/routine_payment_writer.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "core/records/date_utils.h"
#include "platform/widgets/action_boundary.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>

// These are the three header widgets this window adds; they are created once in the constructor
// and reused by every entry.
struct TFNewBayarListrik::Private
{
    TButtonedEdit *penerima = nullptr;
    QComboBox *bulan = nullptr;
    QComboBox *sampai = nullptr;
};

namespace {

// The list is left empty here; newEntry fills it each time an entry starts.
QComboBox *makeMonthList(QWidget *parent, const QString &name)
{
    auto *months = new QComboBox(parent);
    months->setObjectName(name);
    return months;
}

}  // namespace

TFNewBayarListrik::TFNewBayarListrik(QWidget *parent)
    : JournalEntryWindow(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FNewBayarListrik"));
    setWindowTitle(QStringLiteral("Jasa Listrik/Air/Telepon"));  // the opener gives the caption

    d->penerima = new TButtonedEdit(this);
    d->penerima->setObjectName(QStringLiteral("ePenerima"));
    // The payee is limited to RoutinePayeeSize characters.
    d->penerima->setMaxLength(RoutinePayeeSize);
    d->penerima->SetACEnabled(false);
    d->bulan = makeMonthList(this, QStringLiteral("cbBulan"));
    d->sampai = makeMonthList(this, QStringLiteral("cbSampai"));
    // The three rows go in from VoucherRow on, in the order Penerima, Bulan, Sampai.
    insertHeaderRow(VoucherRow, QStringLiteral("&Penerima"), d->penerima);
    insertHeaderRow(VoucherRow + 1, QStringLiteral("&Bulan"), d->bulan);
    insertHeaderRow(VoucherRow + 2, QStringLiteral("&Sampai"), d->sampai);

    RunAction([this] { newEntry(); });
}

TFNewBayarListrik::~TFNewBayarListrik() = default;

void TFNewBayarListrik::newEntry()
{
    setDetTable(QStringLiteral("tran_rutin_lta"));
    d->penerima->Clear();
    // The month index is zero-based: in March, month() is 3, so both lists start on index 2.
    const int thisMonth = QDate::currentDate().month() - 1;
    for (QComboBox *months : {d->bulan, d->sampai}) {
        months->clear();
        months->addItems(MonthList());
        months->setCurrentIndex(thisMonth);
    }
    // The base newEntry runs last, after the detail table is set.
    JournalEntryWindow::newEntry();
}

void TFNewBayarListrik::addChecks(ValidationList &checks)
{
    checks.addRequired(d->penerima, QStringLiteral("Nama pemesan masih kosong."));
    addVoucherCheck(checks);
    addTypeChosenCheck(checks);
    addBalanceCheck(checks);
    addLinesCheck(checks);
    addEntryChecks(checks);
}

void TFNewBayarListrik::writeJournal(JournalWriter &writer)
{
    RoutinePaymentRecord payment;
    payment.journal = journalHeader();
    payment.lines = lines()->detailLines(0);
    // Adding 1 turns the index back into a month number from 1 to 12.
    payment.fromMonth = d->bulan->currentIndex() + 1;
    payment.toMonth = d->sampai->currentIndex() + 1;
    payment.payee = d->penerima->text();
    WriteRoutinePayment(writer, payment);
}

TFNewBayarListrik *OpenBayarRutin(const QString &filterJenis, const QString &caption)
{
    auto *window = new TFNewBayarListrik;
    // The caption set here replaces the one from the constructor.
    window->setTypeFilter(filterJenis);
    window->setWindowTitle(caption);
    RegisterChild(window);
    return window;
}
