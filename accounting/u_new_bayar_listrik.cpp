#include "accounting/u_new_bayar_listrik.h"

#include "accounting/journal_writer.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/date_utils.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "core/sql_utils.h"
#include "core/text_utils.h"
#include "platform/data/db_query.h"
#include "platform/widgets/action_boundary.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>

namespace {

constexpr int PenerimaSize = 100;  // tran_rutin_lta.penerima

QComboBox *makeMonthList(QWidget *parent, const QString &name)
{
    auto *months = new QComboBox(parent);
    months->setObjectName(name);
    return months;
}

}  // namespace

TFNewBayarListrik::TFNewBayarListrik(QWidget *parent)
    : JournalEntryWindow(parent)
{
    setObjectName(QStringLiteral("FNewBayarListrik"));
    setWindowTitle(QStringLiteral("Jasa Listrik/Air/Telepon"));  // the opener gives the caption

    m_penerima = new TButtonedEdit(this);
    m_penerima->setObjectName(QStringLiteral("ePenerima"));
    m_penerima->setMaxLength(PenerimaSize);
    m_penerima->SetACEnabled(false);
    m_bulan = makeMonthList(this, QStringLiteral("cbBulan"));
    m_sampai = makeMonthList(this, QStringLiteral("cbSampai"));
    insertHeaderRow(VoucherRow, QStringLiteral("&Penerima"), m_penerima);
    insertHeaderRow(VoucherRow + 1, QStringLiteral("&Bulan"), m_bulan);
    insertHeaderRow(VoucherRow + 2, QStringLiteral("&Sampai"), m_sampai);

    RunAction([this] { newEntry(); });
}

void TFNewBayarListrik::newEntry()
{
    setDetTable(QStringLiteral("tran_rutin_lta"));
    m_penerima->Clear();
    const int thisMonth = QDate::currentDate().month() - 1;
    for (QComboBox *months : {m_bulan, m_sampai}) {
        months->clear();
        months->addItems(MonthList());
        months->setCurrentIndex(thisMonth);
    }
    JournalEntryWindow::newEntry();
}

void TFNewBayarListrik::addChecks(ValidationList &checks)
{
    checks.addRequired(m_penerima, QStringLiteral("Nama pemesan masih kosong."));
    addVoucherCheck(checks);
    addTypeChosenCheck(checks);
    addBalanceCheck(checks);
    addLinesCheck(checks);
    addEntryChecks(checks);
}

TJurnal TFNewBayarListrik::journalHeader() const
{
    TJurnal header = JournalEntryWindow::journalHeader();
    header.det_id = m_paymentId;
    return header;
}

void TFNewBayarListrik::writeJournal(JournalWriter &writer)
{
    // The payment first: the journal names it as its source.
    m_paymentId = 0;
    writer.run([this] {
        DbQuery payment(RequireKoneksi(),
                        QStringLiteral("insert into tran_rutin_lta (tanggal, bulan_1, bulan_2, penerima, cara_bayar,"
                                       " jumlah_pokok, jumlah_denda, bukti) values (:tanggal, :bulan_1, :bulan_2,"
                                       " :penerima, 'Tunai', :jumlah_pokok, 0, :bukti)"));
        payment.bind(QStringLiteral("tanggal"), tglBuktiEdit()->date());
        payment.bind(QStringLiteral("bulan_1"), m_bulan->currentIndex() + 1);
        payment.bind(QStringLiteral("bulan_2"), m_sampai->currentIndex() + 1);
        payment.bind(QStringLiteral("penerima"), CutText(m_penerima->text(), PenerimaSize));
        payment.bind(QStringLiteral("jumlah_pokok"), totalDebet());
        payment.bind(QStringLiteral("bukti"), CutText(buktiEdit()->text(), TJurnal::BuktiSize));
        payment.execute();
        m_paymentId = payment.lastInsertId();
    });
    if (m_paymentId <= 0) {
        if (writer.errors() == 0)
            writer.fail(QStringLiteral("payment written without a new id"));
        return;  // neither header nor lines without the payment
    }
    JournalEntryWindow::writeJournal(writer);
}

TFNewBayarListrik *OpenBayarRutin(const QString &filterJenis, const QString &caption)
{
    auto *window = new TFNewBayarListrik;
    window->setTypeFilter(filterJenis);
    window->setWindowTitle(caption);
    RegisterChild(window);
    return window;
}
