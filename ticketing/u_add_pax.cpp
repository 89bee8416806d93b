#include "ticketing/u_add_pax.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/validation_list.h"
#include "core/list_utils.h"
#include "core/number_format.h"
#include "core/text_utils.h"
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
constexpr int TicketTypedMaxLength = 150;
const QString DefaultAge = QStringLiteral("17");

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

QString PaidNoteText(double paid, double ntc)
{
    if (Cents(paid) > Cents(ntc))
        return QStringLiteral("Kelebihan pembayaran");
    if (Cents(paid) < Cents(ntc))
        return QStringLiteral("Kekurangan pembayaran");
    return QStringLiteral("Pas");
}

bool PaidNoteVisible(double paid, double ntc)
{
    return Cents(paid) != Cents(ntc);
}

double PaxMargin(double nta, double ntc)
{
    return double(Cents(ntc) - Cents(nta)) / 100.0;
}

int AgeOfText(const QString &text)
{
    const int age = StrToIntDefault(text, 1);
    return age < 1 ? 1 : std::min(age, 99);
}

TFaddPax::TFaddPax(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FaddPax"));
    QWidget *fields = buildFields();  // first, so that the tab order ends on the buttons
    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    m_cancelButton = new QPushButton(QStringLiteral("Batal"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnBatal"));
    connect(m_saveButton, &QPushButton::clicked, this, &TFaddPax::saveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFaddPax::cancelClicked);
    layOut({fields}, {}, {m_saveButton, m_cancelButton});
    titleChanged();
    faresChanged();
    m_cbSalut->setFocus();
}

QWidget *TFaddPax::buildFields()
{
    auto *fields = new QWidget(this);
    m_cbSalut = new QComboBox(fields);
    m_cbSalut->setObjectName(QStringLiteral("cbSalut"));
    m_cbSalut->addItems(PaxTitles());
    m_cbSalut->setCurrentIndex(0);
    m_eNama = new TButtonedEdit(fields);
    m_eNama->setObjectName(QStringLiteral("eNama"));
    m_eNama->setMaxLength(NameMaxLength);
    connect(m_eNama, &TButtonedEdit::rightButtonClicked, this, [this] { pickPastPassenger(); });
    m_eAge = new QLineEdit(DefaultAge, fields);
    m_eAge->setObjectName(QStringLiteral("eAge"));
    m_eAge->setMaxLength(2);
    m_eAge->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), m_eAge));
    m_eSex = new QLineEdit(fields);
    m_eSex->setObjectName(QStringLiteral("eSex"));
    m_eSex->setReadOnly(true);
    m_eSex->setFocusPolicy(Qt::NoFocus);
    m_eSex->setAccessibleName(QStringLiteral("Jenis Kelamin"));  // shown beside the salutation it follows
    m_eNoTiket = new TEdit(fields);
    m_eNoTiket->setObjectName(QStringLiteral("eNoTiket"));
    m_eNoTiket->setMaxLength(TicketTypedMaxLength);
    m_eNTA = NewFareEdit(fields);
    m_eNTA->setObjectName(QStringLiteral("eNTA"));
    m_eNTC = NewFareEdit(fields);
    m_eNTC->setObjectName(QStringLiteral("eNTC"));
    m_eMargin = new NumberEdit(fields);
    m_eMargin->setObjectName(QStringLiteral("eMargin"));
    LookComputed(m_eMargin);
    m_epersen = new NumberEdit(fields);
    m_epersen->setObjectName(QStringLiteral("epersen"));
    LookComputed(m_epersen);
    m_epersen->setAccessibleName(QStringLiteral("Margin %"));
    m_eBayar = NewFareEdit(fields);
    m_eBayar->setObjectName(QStringLiteral("eBayar"));
    m_lbKet = new QLabel(fields);
    m_lbKet->setObjectName(QStringLiteral("lbKet"));
    QPalette red = m_lbKet->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_lbKet->setPalette(red);
    m_lbKet->hide();

    connect(m_cbSalut, &QComboBox::currentIndexChanged, this, &TFaddPax::titleChanged);
    connect(m_eNoTiket, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = UpperStr(text);
        if (upper == text)
            return;
        const int cursor = m_eNoTiket->cursorPosition();
        m_eNoTiket->setText(upper);
        m_eNoTiket->setCursorPosition(cursor);
    });
    connect(m_eNTA, &NumberEdit::valueChanged, this, &TFaddPax::faresChanged);
    connect(m_eNTC, &NumberEdit::valueChanged, this, &TFaddPax::faresChanged);
    connect(m_eBayar, &NumberEdit::valueChanged, this, &TFaddPax::paidChanged);

    auto *grid = new QGridLayout(fields);
    int row = 0;
    auto addRow = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        auto *label = new QLabel(caption, fields);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        if (extra) {
            auto *line = new QHBoxLayout;
            line->addWidget(field, 1);
            line->addWidget(extra, 1);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(field, row, 1);
        }
        ++row;
    };
    addRow(QStringLiteral("Salutation"), m_cbSalut, m_eSex);
    addRow(QStringLiteral("&Nama"), m_eNama);
    addRow(QStringLiteral("&Usia"), m_eAge);
    addRow(QStringLiteral("No. &Tiket"), m_eNoTiket);
    addRow(QStringLiteral("N.T.A."), m_eNTA);
    addRow(QStringLiteral("N.T.C."), m_eNTC);

    auto *marginLine = new QHBoxLayout;
    marginLine->addWidget(m_eMargin, 2);
    marginLine->addWidget(new QLabel(QStringLiteral("="), fields));
    marginLine->addWidget(m_epersen, 1);
    marginLine->addWidget(new QLabel(QStringLiteral("%"), fields));
    auto *marginLabel = new QLabel(QStringLiteral("Margin"), fields);
    marginLabel->setBuddy(m_eMargin);
    grid->addWidget(marginLabel, row, 0);
    grid->addLayout(marginLine, row++, 1);
    addRow(QStringLiteral("Dibayar"), m_eBayar, m_lbKet);

    auto *noteLine = new QHBoxLayout;
    auto *picture = new QLabel(fields);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    noteLine->addWidget(picture);
    noteLine->addWidget(new QLabel(QStringLiteral("Beberapa maskapai harus sama NTA = NTC"), fields), 1);
    grid->addLayout(noteLine, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 300);
    return fields;
}

void TFaddPax::setPaymentEditable(bool editable)
{
    m_paymentEditable = editable;
    m_eBayar->setEnabled(editable);
}

void TFaddPax::prepareAdd(const TPax &pax, bool paymentEditable)
{
    setWindowTitle(QStringLiteral("Add Passenger"));
    setPaymentEditable(paymentEditable);
    {
        const QSignalBlocker holdNta(m_eNTA);
        const QSignalBlocker holdNtc(m_eNTC);
        m_eNTA->setValue(pax.nta);
        m_eNTC->setValue(pax.ntc);
    }
    faresChanged();
}

void TFaddPax::prepareEdit(const TPax &pax, bool paymentEditable)
{
    setWindowTitle(QStringLiteral("Edit Tiket"));
    setPaymentEditable(paymentEditable);
    // -1 (no title) when the stored salutation matches none; "Save" then refuses it.
    m_cbSalut->setCurrentIndex(pax.salutation.isEmpty() ? -1 : IndexOfPrefix(PaxTitles(), pax.salutation, false));
    m_eNama->setText(pax.name);
    m_eAge->setText(QString::number(std::min<int>(pax.age, 99)));
    m_eNoTiket->setText(UpperStr(pax.no_tiket));
    {
        // The fares are loaded without the fare handler, which would set the amount paid
        // to the NTC: an edited ticket keeps what was paid.
        const QSignalBlocker holdNta(m_eNTA);
        const QSignalBlocker holdNtc(m_eNTC);
        m_eNTA->setValue(pax.nta);
        m_eNTC->setValue(pax.ntc);
    }
    showMargin();
    m_eBayar->setValue(paymentEditable ? pax.paid : 0);
    paidChanged();
    titleChanged();
    m_ntcAsLoaded = pax.ntc;
    m_paidAsLoaded = pax.paid;
}

void TFaddPax::setPaidByPayments(double payments)
{
    m_limitToPayments = true;
    m_paidByPayments = payments;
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
    const double margin = PaxMargin(m_eNTA->value(), m_eNTC->value());
    m_eMargin->setValue(margin);
    m_epersen->setValue(PercentOf(margin, m_eNTA->value()));
}

void TFaddPax::faresChanged()
{
    showMargin();
    m_eBayar->setValue(m_eNTC->value());
    paidChanged();  // also when the amount was already the NTC and setValue emitted nothing
}

void TFaddPax::paidChanged()
{
    m_lbKet->setText(PaidNoteText(m_eBayar->value(), m_eNTC->value()));
    m_lbKet->setVisible(PaidNoteVisible(m_eBayar->value(), m_eNTC->value()));
}

void TFaddPax::titleChanged()
{
    m_eSex->setText(m_cbSalut->currentIndex() < 0 ? QString() : GenderOfTitle(m_cbSalut->currentText()));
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
    if (SelectKodeName(lookup, row, this) && row.size() == 3)
        takePastPassenger(row.at(0), row.at(1), row.at(2));
}

void TFaddPax::takePastPassenger(const QString &salutation, const QString &name, const QString &age)
{
    m_eNama->setText(name);
    m_cbSalut->setCurrentIndex(IndexOfPrefix(PaxTitles(), salutation, false));
    m_eAge->setText(QString::number(AgeOfText(age)));
    titleChanged();
}

void TFaddPax::saveClicked()
{
    // The blank name and ticket number are flagged by the edit itself (CheckKosong), which
    // shows its own "Warning" box; a fare whose text is no amount is refused with its reason.
    ValidationList checks;
    checks.add([this] { return m_cbSalut->currentIndex() >= 0; }, m_cbSalut,
               QStringLiteral("Sebutan (Salutation) tidak valid."));
    checks.addRequired(m_eNama, QStringLiteral("Nama masih passenger kosong."));
    checks.addRequired(m_eNoTiket, QStringLiteral("Nomor Tiket tidak valid,"));
    checks.add([this] { return StrToIntDefault(m_eAge->text(), 0) != 0; }, m_eAge, QStringLiteral("Usia tidak valid."));
    checks.addAmount(m_eNTA);
    checks.add([this] { return Cents(m_eNTA->value()) > 0; }, m_eNTA,
               QStringLiteral("Nett To Agent (NTA) tidak valid."));
    checks.addAmount(m_eNTC);
    checks.add([this] { return Cents(m_eNTC->value()) > 0; }, m_eNTC,
               QStringLiteral("Nett To Customer (NTC) tidak valid."));
    if (m_eBayar->isEnabled())
        checks.addAmount(m_eBayar);
    checks.add([this] { return Cents(m_eBayar->value()) >= 0; }, m_eBayar,
               QStringLiteral("Jumlah pembayaran tidak valid."));
    if (m_limitToPayments) {
        // Only a change of the money is held to the rules, as the database holds it: a
        // ticket an older version left otherwise can still have its passenger edited.
        const auto moneyChanged = [this] {
            return Cents(m_eNTC->value()) != Cents(m_ntcAsLoaded) || Cents(m_eBayar->value()) != Cents(m_paidAsLoaded);
        };
        checks.add([=, this] { return !moneyChanged() || Cents(m_eNTC->value()) >= Cents(m_paidByPayments); }, m_eNTC,
                   NtcBelowPaymentsText(m_paidByPayments));
        checks.add([=, this] { return !moneyChanged() || Cents(m_eBayar->value()) >= Cents(m_paidByPayments); },
                   m_eBayar, PaidBelowPaymentsText(m_paidByPayments));
        checks.add([=, this] { return !moneyChanged() || Cents(m_eBayar->value()) <= Cents(m_eNTC->value()); },
                   m_eBayar, PaidAboveNtcText());
    }
    if (!checks.validate())
        return;
    done(TagAccepted);
}

void TFaddPax::fillPax(TPax &pax) const
{
    pax.name = CutText(m_eNama->text(), NameMaxLength);
    pax.age = quint8(StrToIntDefault(m_eAge->text(), 0));
    pax.sex = CutText(m_eSex->text(), TPax::SexSize);
    pax.salutation = CutText(m_cbSalut->currentText(), TPax::SalutationSize);
    pax.no_tiket = CutText(m_eNoTiket->text(), TPax::NoTiketSize);
    pax.nta = m_eNTA->value();
    pax.ntc = m_eNTC->value();
    pax.paid = m_paymentEditable ? m_eBayar->value() : 0;
    pax.persen = m_epersen->value();
}

void TFaddPax::keyPressEvent(QKeyEvent *event)
{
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
    if (payments >= 0)
        dialog.setPaidByPayments(payments);
    const bool saved = ExecModal(dialog) == TagAccepted;
    ClearPax(pax);
    if (saved)
        dialog.fillPax(pax);
    return saved;
}

}  // namespace

bool AddPax(TPax &pax, bool paymentEditable, QWidget *parent)
{
    return RunPaxDialog(pax, paymentEditable, false, parent);
}

bool EditPax(TPax &pax, bool paymentEditable, QWidget *parent)
{
    return RunPaxDialog(pax, paymentEditable, true, parent);
}

bool EditIssuedPax(TPax &pax, double payments, QWidget *parent)
{
    return RunPaxDialog(pax, true, true, parent, payments);
}
