/*
 * Runs the passenger dialog used to add a passenger, to edit one, or to edit an issued ticket's
 * passenger, and holds the fare and payment helpers it uses. The NTA and NTC feed the margin, the
 * percentage and the paid amount; the paid amount feeds the red note; the title sets the sex.
 * RunPaxDialog prepares the dialog for an add or an edit, sets an issued ticket's payment total
 * when one is given, runs the dialog modally and always clears the caller's TPax, filling it only
 * when saved. On an issued ticket's edit, Save adds money checks to its ValidationList.
 */
#include "ticketing/u_add_pax.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/records/list_utils.h"
#include "core/records/number_format.h"
#include "core/records/text_utils.h"
#include "core/ui_helpers.h"
#include "platform/widgets/number_edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace {

// The name is saved to trans_issued_detail.pass_name, 75 characters wide.
constexpr int NameMaxLength = 75;
// Longer than the ticket number column; fillPax cuts the typed text to TPax::NoTiketSize.
constexpr int TicketTypedMaxLength = 150;
const QString DefaultAge = QStringLiteral("17");

// The distinct salutation, name and age of every earlier passenger, aliased ps, nama and usia for
// the lookup's fields.
const QString PastPassengerSql =
    QStringLiteral("select distinct pass_salutation as ps,\tpass_name as nama,\tage as usia from trans_issued_detail "
                   "order by pass_name asc");

// The margin and percentage boxes: never typed into, grey while disabled.
void LookComputed(NumberEdit *edit)
{
    edit->setEnabled(false);
    QPalette look = edit->palette();
    look.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE5, 0xE5, 0xE5));
    edit->setPalette(look);
    edit->setDisplayFormatter(FormatMoney);
}

CalcEdit *NewFareEdit(QWidget *parent)
{
    auto *edit = new CalcEdit(parent);
    edit->setDecimals(2);
    edit->setDisplayFormatter(FormatMoney);
    return edit;
}

}  // namespace

// Compared in whole cents; for example, paid 250000 against NTC 300000 gives Kekurangan
// pembayaran.
QString PaidNoteText(double paid, double ntc)
{
    if (Cents(paid) > Cents(ntc))
        return QStringLiteral("Kelebihan pembayaran");
    if (Cents(paid) < Cents(ntc))
        return QStringLiteral("Kekurangan pembayaran");
    return QStringLiteral("Pas");
}

// Hidden when paid and NTC match to the cent, which is exactly when PaidNoteText says Pas.
bool PaidNoteVisible(double paid, double ntc)
{
    return Cents(paid) != Cents(ntc);
}

// NTC minus NTA, worked out in cents; for example, NTA 1000000.00 and NTC 1150000.00 give
// 150000.00.
double PaxMargin(double nta, double ntc)
{
    return double(Cents(ntc) - Cents(nta)) / 100.0;
}

// A text with no integer becomes 1, and the result is clamped to 1..99, so 0 gives 1 and 150 gives
// 99. A past passenger's stored age therefore always fits the two-digit box.
int AgeOfText(const QString &text)
{
    const int age = StrToIntDefault(text, 1);
    return age < 1 ? 1 : std::min(age, 99);
}

// The dialog's widgets and state; the last five fields serve the payment rules of an issued
// ticket's edit.
struct TFaddPax::Private
{
    QComboBox *cbSalut = nullptr;
    TButtonedEdit *eNama = nullptr;
    QLineEdit *eAge = nullptr;
    QLineEdit *eSex = nullptr;
    TEdit *eNoTiket = nullptr;
    CalcEdit *eNTA = nullptr;
    CalcEdit *eNTC = nullptr;
    NumberEdit *eMargin = nullptr;
    NumberEdit *epersen = nullptr;
    CalcEdit *eBayar = nullptr;
    QLabel *lbKet = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;
    // False disables the paid box and makes fillPax store 0 as the amount paid.
    bool paymentEditable = true;
    bool limitToPayments = false;  // an issued ticket's Edit: the money rules apply
    // What the ticket's payment rows add up to: the floor for NTC and paid when Save finds the
    // money changed.
    double paidByPayments = 0;
    // The NTC and paid amount that prepareEdit loaded, which saveClicked compares against to tell
    // whether the money changed.
    double ntcAsLoaded = 0;
    double paidAsLoaded = 0;
};

TFaddPax::TFaddPax(QWidget *parent)
    : TagDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FaddPax"));
    QWidget *fields = buildFields();  // first, so that the tab order ends on the buttons
    d->saveButton = new QPushButton(QStringLiteral("Save"), this);
    d->saveButton->setObjectName(QStringLiteral("btnSave"));
    d->cancelButton = new QPushButton(QStringLiteral("Batal"), this);
    d->cancelButton->setObjectName(QStringLiteral("btnBatal"));
    connect(d->saveButton, &QPushButton::clicked, this, &TFaddPax::saveClicked);
    connect(d->cancelButton, &QPushButton::clicked, this, &TFaddPax::cancelClicked);
    layOut({fields}, {}, {d->saveButton, d->cancelButton});
    // Both are run once by hand so that the sex, margin, paid amount and note match the starting
    // title and fares before any signal has fired.
    titleChanged();
    faresChanged();
    d->cbSalut->setFocus();
}

TFaddPax::~TFaddPax() = default;

QWidget *TFaddPax::buildFields()
{
    auto *fields = new QWidget(this);
    d->cbSalut = new QComboBox(fields);
    d->cbSalut->addItems(PaxTitles());
    d->cbSalut->setCurrentIndex(0);
    d->eNama = new TButtonedEdit(fields);
    d->eNama->setMaxLength(NameMaxLength);
    connect(d->eNama, &TButtonedEdit::rightButtonClicked, this, [this] { pickPastPassenger(); });
    d->eAge = new QLineEdit(DefaultAge, fields);
    d->eAge->setMaxLength(2);
    // Only digits, at most two. An empty text is accepted while typing, but Save refuses it
    // because it reads as age 0.
    d->eAge->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), d->eAge));
    d->eSex = new QLineEdit(fields);
    d->eSex->setReadOnly(true);
    // Filled from the title by titleChanged; it is never typed into and is skipped by tab.
    d->eSex->setFocusPolicy(Qt::NoFocus);
    d->eNoTiket = new TEdit(fields);
    d->eNoTiket->setMaxLength(TicketTypedMaxLength);
    d->eNTA = NewFareEdit(fields);
    d->eNTC = NewFareEdit(fields);
    d->eMargin = new NumberEdit(fields);
    LookComputed(d->eMargin);
    d->epersen = new NumberEdit(fields);
    LookComputed(d->epersen);
    d->eBayar = NewFareEdit(fields);
    d->lbKet = new QLabel(fields);
    QPalette red = d->lbKet->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    d->lbKet->setPalette(red);
    d->lbKet->hide();

    connect(d->cbSalut, &QComboBox::currentIndexChanged, this, &TFaddPax::titleChanged);
    // Upper-cases the ticket number as it is typed and puts the cursor back where it was, since
    // setText would otherwise move it to the end.
    connect(d->eNoTiket, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = UpperStr(text);
        if (upper == text)
            return;
        const int cursor = d->eNoTiket->cursorPosition();
        d->eNoTiket->setText(upper);
        d->eNoTiket->setCursorPosition(cursor);
    });
    // A change to either fare recomputes the margin and resets the paid amount to the NTC.
    connect(d->eNTA, &NumberEdit::valueChanged, this, &TFaddPax::faresChanged);
    connect(d->eNTC, &NumberEdit::valueChanged, this, &TFaddPax::faresChanged);
    connect(d->eBayar, &NumberEdit::valueChanged, this, &TFaddPax::paidChanged);

    // Rows of a caption and its fields; the tab order follows them (the sex, the margin
    // and the note are shown, not typed into).
    FormBuilder form(fields);
    form.row(QStringLiteral("Salutation"),
             {{.field = d->cbSalut, .name = "cbSalut", .stretch = 1},
              {.field = d->eSex, .name = "eSex", .stretch = 1, .accessibleName = QStringLiteral("Jenis Kelamin")}});
    form.row(QStringLiteral("&Nama"), {{.field = d->eNama, .name = "eNama"}});
    form.row(QStringLiteral("&Usia"), {{.field = d->eAge, .name = "eAge"}});
    form.row(QStringLiteral("No. &Tiket"), {{.field = d->eNoTiket, .name = "eNoTiket"}});
    form.row(QStringLiteral("N.T.A."), {{.field = d->eNTA, .name = "eNTA"}});
    form.row(QStringLiteral("N.T.C."), {{.field = d->eNTC, .name = "eNTC"}});
    form.row(QStringLiteral("Margin"),
             {{.field = d->eMargin, .name = "eMargin", .stretch = 2},
              {.field = new QLabel(QStringLiteral("="), fields)},
              {.field = d->epersen, .name = "epersen", .stretch = 1, .accessibleName = QStringLiteral("Margin %")},
              {.field = new QLabel(QStringLiteral("%"), fields)}});
    form.row(QStringLiteral("Dibayar"),
             {{.field = d->eBayar, .name = "eBayar", .stretch = 1},
              {.field = d->lbKet, .name = "lbKet", .stretch = 1}});

    auto *note = new QWidget(fields);
    auto *noteLine = new QHBoxLayout(note);
    noteLine->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(note);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    noteLine->addWidget(picture);
    noteLine->addWidget(new QLabel(QStringLiteral("Beberapa maskapai harus sama NTA = NTC"), note), 1);
    form.note(note);
    form.setFieldStretch(1);
    form.grid()->setColumnMinimumWidth(1, 300);
    return fields;
}

// Disabling the paid box also drops its amount-text check in saveClicked, and fillPax then stores
// 0.
void TFaddPax::setPaymentEditable(bool editable)
{
    d->paymentEditable = editable;
    d->eBayar->setEnabled(editable);
}

// The fares are set with their signals blocked, then faresChanged runs once, so the margin is
// computed once and the paid amount becomes the NTC.
void TFaddPax::prepareAdd(const TPax &pax, bool paymentEditable)
{
    setWindowTitle(QStringLiteral("Add Passenger"));
    setPaymentEditable(paymentEditable);
    {
        const QSignalBlocker holdNta(d->eNTA);
        const QSignalBlocker holdNtc(d->eNTC);
        d->eNTA->setValue(pax.nta);
        d->eNTC->setValue(pax.ntc);
    }
    faresChanged();
}

void TFaddPax::prepareEdit(const TPax &pax, bool paymentEditable)
{
    setWindowTitle(QStringLiteral("Edit Tiket"));
    setPaymentEditable(paymentEditable);
    // -1 (no title) when the stored salutation matches none; "Save" then refuses it.
    d->cbSalut->setCurrentIndex(pax.salutation.isEmpty() ? -1 : IndexOfPrefix(PaxTitles(), pax.salutation, false));
    d->eNama->setText(pax.name);
    // A stored age above 99 is shown as 99 so that it fits the two-digit box.
    d->eAge->setText(QString::number(std::min<int>(pax.age, 99)));
    // Upper-cased here because the box upper-cases only what is typed, not what setText puts in.
    d->eNoTiket->setText(UpperStr(pax.no_tiket));
    {
        // The fares are loaded without the fare handler, which would set the amount paid
        // to the NTC: an edited ticket keeps what was paid.
        const QSignalBlocker holdNta(d->eNTA);
        const QSignalBlocker holdNtc(d->eNTC);
        d->eNTA->setValue(pax.nta);
        d->eNTC->setValue(pax.ntc);
    }
    // Called directly, since the blocked fare signals did not run faresChanged.
    showMargin();
    // When payment is not editable, the box shows 0, the same amount fillPax will store.
    d->eBayar->setValue(paymentEditable ? pax.paid : 0);
    // Run explicitly so that the note matches the loaded amounts even when the paid value did not
    // change.
    paidChanged();
    titleChanged();
    // Recorded after loading; this is the baseline saveClicked uses to decide whether the money
    // changed.
    d->ntcAsLoaded = pax.ntc;
    d->paidAsLoaded = pax.paid;
}

// Set before the dialog runs, as RunPaxDialog does; saveClicked then adds the three money checks.
void TFaddPax::setPaidByPayments(double payments)
{
    d->limitToPayments = true;
    d->paidByPayments = payments;
}

QString NtcBelowPaymentsText(double payments)
{
    return QStringLiteral("NTC tidak boleh lebih kecil dari jumlah pembayaran tiket ini (%1).")
        .arg(FormatMoney(payments));
}

QString PaidBelowPaymentsText(double payments)
{
    return QStringLiteral("Dibayar tidak boleh lebih kecil dari jumlah pembayaran tiket ini (%1).")
        .arg(FormatMoney(payments));
}

QString PaidAboveNtcText()
{
    return QStringLiteral("Dibayar tidak boleh melebihi NTC.");
}

void TFaddPax::showMargin()
{
    // For example, NTA 1000000 and NTC 1100000 give a margin of 100000, and PercentOf turns it
    // into a percentage of the NTA.
    const double margin = PaxMargin(d->eNTA->value(), d->eNTC->value());
    d->eMargin->setValue(margin);
    d->epersen->setValue(PercentOf(margin, d->eNTA->value()));
}

void TFaddPax::faresChanged()
{
    showMargin();
    // Every fare change makes the paid amount equal the new NTC and drops any amount typed before;
    // prepareEdit blocks the signals to keep what was paid.
    d->eBayar->setValue(d->eNTC->value());
    paidChanged();  // also when the amount was already the NTC and setValue emitted nothing
}

void TFaddPax::paidChanged()
{
    d->lbKet->setText(PaidNoteText(d->eBayar->value(), d->eNTC->value()));
    d->lbKet->setVisible(PaidNoteVisible(d->eBayar->value(), d->eNTC->value()));
}

void TFaddPax::titleChanged()
{
    // An index of -1, meaning no matching title, leaves the sex blank.
    d->eSex->setText(d->cbSalut->currentIndex() < 0 ? QString() : GenderOfTitle(d->cbSalut->currentText()));
}

void TFaddPax::pickPastPassenger()
{
    SelectKodeNameOptions lookup;
    lookup.sql = PastPassengerSql;
    lookup.displayFields = {QStringLiteral("ps"), QStringLiteral("nama"), QStringLiteral("usia")};
    lookup.titles = {QStringLiteral("Gelar/Salutation"), QStringLiteral("Nama"), QStringLiteral("Usia")};
    lookup.widths = {150, 200, 75};
    lookup.searchFields = {QStringLiteral("nama")};
    lookup.returnFields = {QStringLiteral("ps"), QStringLiteral("nama"), QStringLiteral("usia")};
    lookup.caption = QStringLiteral("Pilih Data Pax");
    lookup.width = 400;
    lookup.height = 250;
    QStringList row;
    // The row is taken only when the lookup returns all three fields, in the order ps, nama, usia.
    if (SelectKodeName(lookup, row, this) && row.size() == 3)
        takePastPassenger(row.at(0), row.at(1), row.at(2));
}

void TFaddPax::takePastPassenger(const QString &salutation, const QString &name, const QString &age)
{
    d->eNama->setText(name);
    d->cbSalut->setCurrentIndex(IndexOfPrefix(PaxTitles(), salutation, false));
    // Passed through AgeOfText, so a stored age of 0 or above 99 still lands in 1..99.
    d->eAge->setText(QString::number(AgeOfText(age)));
    // Called explicitly in case the index did not change and the combo emitted nothing.
    titleChanged();
}

void TFaddPax::saveClicked()
{
    // The blank name and ticket number are flagged by the edit itself (CheckKosong), which
    // shows its own "Warning" box; a fare whose text is no amount is refused with its reason.
    ValidationList checks;
    // The title must be one in the list; prepareEdit leaves -1 for a stored salutation that
    // matches none.
    checks.add([this] { return d->cbSalut->currentIndex() >= 0; }, d->cbSalut,
               QStringLiteral("Sebutan (Salutation) tidak valid."));
    checks.addRequired(d->eNama, QStringLiteral("Nama masih passenger kosong."));
    checks.addRequired(d->eNoTiket, QStringLiteral("Nomor Tiket tidak valid,"));
    // An empty or zero age fails, because StrToIntDefault gives 0 for both.
    checks.add([this] { return StrToIntDefault(d->eAge->text(), 0) != 0; }, d->eAge,
               QStringLiteral("Usia tidak valid."));
    checks.addAmount(d->eNTA);
    // The NTA must be at least one cent; zero or negative fares are refused.
    checks.add([this] { return Cents(d->eNTA->value()) > 0; }, d->eNTA,
               QStringLiteral("Nett To Agent (NTA) tidak valid."));
    checks.addAmount(d->eNTC);
    checks.add([this] { return Cents(d->eNTC->value()) > 0; }, d->eNTC,
               QStringLiteral("Nett To Customer (NTC) tidak valid."));
    // A disabled paid box has its text left unchecked, since its value is not saved.
    if (d->eBayar->isEnabled())
        checks.addAmount(d->eBayar);
    checks.add([this] { return Cents(d->eBayar->value()) >= 0; }, d->eBayar,
               QStringLiteral("Jumlah pembayaran tidak valid."));
    if (d->limitToPayments) {
        // Only a change of the money is held to the rules, as the database holds it: a
        // ticket an older version left otherwise can still have its passenger edited.
        const auto moneyChanged = [this] {
            // Compared in cents against what prepareEdit loaded. For example, an NTC left at
            // 300000 and paid left at 200000 means no money rule applies, even when paid is below
            // the payments.
            return Cents(d->eNTC->value()) != Cents(d->ntcAsLoaded)
                || Cents(d->eBayar->value()) != Cents(d->paidAsLoaded);
        };
        checks.add([=, this] { return !moneyChanged() || Cents(d->eNTC->value()) >= Cents(d->paidByPayments); },
                   d->eNTC, NtcBelowPaymentsText(d->paidByPayments));
        checks.add([=, this] { return !moneyChanged() || Cents(d->eBayar->value()) >= Cents(d->paidByPayments); },
                   d->eBayar, PaidBelowPaymentsText(d->paidByPayments));
        // For example, NTC 300000 and paid 350000 fail here once the money has changed.
        checks.add([=, this] { return !moneyChanged() || Cents(d->eBayar->value()) <= Cents(d->eNTC->value()); },
                   d->eBayar, PaidAboveNtcText());
    }
    if (!checks.validate())
        return;
    done(TagAccepted);
}

void TFaddPax::fillPax(TPax &pax) const
{
    pax.name = CutText(d->eNama->text(), NameMaxLength);
    pax.age = quint8(StrToIntDefault(d->eAge->text(), 0));
    pax.sex = CutText(d->eSex->text(), TPax::SexSize);
    pax.salutation = CutText(d->cbSalut->currentText(), TPax::SalutationSize);
    pax.no_tiket = CutText(d->eNoTiket->text(), TPax::NoTiketSize);
    pax.nta = d->eNTA->value();
    pax.ntc = d->eNTC->value();
    // Stores 0 when payment is not editable, whatever the box shows.
    pax.paid = d->paymentEditable ? d->eBayar->value() : 0;
    pax.persen = d->epersen->value();
}

void TFaddPax::keyPressEvent(QKeyEvent *event)
{
    // Enter is handed to MoveOnWithEnter; any key it does not take goes to the base dialog.
    if (!MoveOnWithEnter(this, event))
        TagDialog::keyPressEvent(event);
}

namespace {

// payments: what an issued ticket's payment rows add up to; negative for a passenger of
// a booking not saved yet.
bool RunPaxDialog(TPax &pax, bool paymentEditable, bool edit, QWidget *parent, double payments = -1)
{
    TFaddPax dialog(parent);
    if (edit)
        dialog.prepareEdit(pax, paymentEditable);
    else
        dialog.prepareAdd(pax, paymentEditable);
    // Only an issued ticket's edit passes a payments total; the default of -1 leaves the money
    // rules off.
    if (payments >= 0)
        dialog.setPaidByPayments(payments);
    const bool saved = ExecModal(dialog) == TagAccepted;
    // The caller's pax is cleared even on cancel, so a cancelled dialog returns false and an empty
    // passenger.
    ClearPax(pax);
    if (saved)
        dialog.fillPax(pax);
    return saved;
}

}  // namespace

// A new passenger; only the NTA and NTC are read from pax.
bool AddPax(TPax &pax, bool paymentEditable, QWidget *parent)
{
    return RunPaxDialog(pax, paymentEditable, false, parent);
}

bool EditPax(TPax &pax, bool paymentEditable, QWidget *parent)
{
    return RunPaxDialog(pax, paymentEditable, true, parent);
}

// Payment is always editable here, and the money checks are turned on with the ticket's payments
// total.
bool EditIssuedPax(TPax &pax, double payments, QWidget *parent)
{
    return RunPaxDialog(pax, true, true, parent, payments);
}
