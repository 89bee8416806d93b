/*
 * Builds TPInputFloat as a QStackedWidget holding two pages, plus the functions that run it:
 * InputFloat uses the amount page, while InputBayar and EditBayar use the payment page. Each
 * function prepares the dialog and runs ExecModal. It copies amount(), date() and accountCode()
 * out only on TagAccepted, and the payment functions call rememberAccount whatever the result.
 * okClicked validates the visible page before calling done(TagAccepted): first the amount edit's
 * own check, then checkBayar on the payment page. setAccount keeps the trimmed code in
 * m_accountCode, apart from the edit's shown text, and widens the edit to fit that text.
 */
#include "core/dialogs/u_input_float.h"

#include "core/controls/buttoned_edit.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/date_utils.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/ui_helpers.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/number_edit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString NotPositiveText = QStringLiteral("Jumlah pembayaran harus lebih dari 0.");
const QString NoAccountText = QStringLiteral("Rekening Bayar Ke belum dipilih.");
const QString OverLimitText = QStringLiteral("Pembayaran melebihi sisa piutang.");
const QString KasBankPrefixes = QStringLiteral("111,112");
constexpr int BayarKeMaxLength = 100;

// The read-only amounts: "#,#0.00 ;(#,#0.00) ;- ".
QString ReadOnlyAmountText(double amount)
{
    // An amount whose whole cents come to 0 shows as "- " instead of zeros.
    return Cents(amount) == 0 ? QStringLiteral("- ") : FormatMoney(amount);
}

void LookReadOnly(QWidget *edit)
{
    // Base takes the Window colour in both the active and disabled groups, so the edit looks like
    // background; disabled text keeps the active text colour and stays readable.
    QPalette look = edit->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    look.setColor(QPalette::Disabled, QPalette::Base, look.color(QPalette::Window));
    look.setColor(QPalette::Disabled, QPalette::Text, look.color(QPalette::Active, QPalette::Text));
    edit->setPalette(look);
}

}  // namespace

bool AmountWithinLimit(double amount, double limit)
{
    // Comparing whole cents keeps float noise from refusing an exact payment: a pay of 100.1
    // against a remaining 100.09999999 rounds to 10010 cents on both sides and passes.
    return Cents(amount) <= Cents(limit);
}

QString BayarKeDataOption()
{
    return QStringLiteral("PInputFloat_data@eBayar");
}
QString BayarKeTextOption()
{
    return QStringLiteral("PInputFloat_text@eBayar");
}

TPInputFloat::TPInputFloat(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("PInputFloat"));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    buildInputPage();
    buildBayarPage();

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(m_okButton, &QPushButton::clicked, this, &TPInputFloat::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TPInputFloat::cancelClicked);

    layOut({m_pages}, {}, {m_okButton, m_cancelButton});
}

void TPInputFloat::buildInputPage()
{
    m_inputPage = new QWidget(m_pages);
    m_inputPage->setObjectName(QStringLiteral("inputPage"));
    m_inputPage->setAccessibleName(QStringLiteral("Input Nilai"));
    m_prompt = new QLabel(m_inputPage);
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_value = new CalcEdit(m_inputPage);
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setDecimals(2);
    m_value->setDisplayFormatter([](double value) { return FormatFixed(value, 2, false); });
    // Without this the edit would show the value unpadded while typing; the formatter above pads
    // only the display.
    m_value->setAllDecimalsWhileEditing(true);  // "0,00" as the user types over it, too
    m_prompt->setBuddy(m_value);
    auto *layout = new QVBoxLayout(m_inputPage);
    layout->addWidget(m_prompt);
    layout->addWidget(m_value);
    layout->addStretch();
    m_pages->addWidget(m_inputPage);
}

void TPInputFloat::buildBayarPage()
{
    m_bayarPage = new QWidget(m_pages);
    m_bayarPage->setObjectName(QStringLiteral("bayarPage"));
    m_bayarPage->setAccessibleName(QStringLiteral("Bayar"));
    auto *grid = new QGridLayout(m_bayarPage);
    // Rows 0 to 2 hold the three read-only amounts; pay, date and account take rows 3 to 5, and
    // row 6 stretches to absorb extra height.
    for (int i = 0; i < 3; ++i) {
        m_amountLabels[i] = new QLabel(m_bayarPage);
        m_amountLabels[i]->setObjectName(QStringLiteral("amountLabel%1").arg(i + 1));
        m_amounts[i] = new NumberEdit(m_bayarPage);
        m_amounts[i]->setObjectName(QStringLiteral("amount%1").arg(i + 1));
        m_amounts[i]->setReadOnly(true);
        // NoFocus keeps Tab moving from field to field past these display-only amounts.
        m_amounts[i]->setFocusPolicy(Qt::NoFocus);
        m_amounts[i]->setDisplayFormatter(ReadOnlyAmountText);
        LookReadOnly(m_amounts[i]);
        m_amountLabels[i]->setBuddy(m_amounts[i]);
        grid->addWidget(m_amountLabels[i], i, 0);
        grid->addWidget(m_amounts[i], i, 1);
    }
    m_payLabel = new QLabel(m_bayarPage);
    m_payLabel->setObjectName(QStringLiteral("payLabel"));
    m_pay = new CalcEdit(m_bayarPage);
    m_pay->setObjectName(QStringLiteral("pay"));
    m_pay->setDecimals(2);
    m_pay->setDisplayFormatter(FormatMoney);
    m_date = new DateEdit(m_bayarPage);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_bayarKe = new TButtonedEdit(m_bayarPage);
    m_bayarKe->setObjectName(QStringLiteral("eBayar"));
    m_bayarKe->setReadOnly(true);
    m_bayarKe->setMaxLength(BayarKeMaxLength);
    connect(m_bayarKe, &TButtonedEdit::rightButtonClicked, this, [this] { pickAccount(); });

    m_payLabel->setBuddy(m_pay);
    auto *dateLabel = new QLabel(QStringLiteral("Tanggal"), m_bayarPage);
    dateLabel->setBuddy(m_date);
    auto *bayarKeLabel = new QLabel(QStringLiteral("Bayar Ke"), m_bayarPage);
    bayarKeLabel->setBuddy(m_bayarKe);
    grid->addWidget(m_payLabel, 3, 0);
    grid->addWidget(m_pay, 3, 1);
    grid->addWidget(dateLabel, 4, 0);
    grid->addWidget(m_date, 4, 1);
    grid->addWidget(bayarKeLabel, 5, 0);
    grid->addWidget(m_bayarKe, 5, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    m_pages->addWidget(m_bayarPage);
}

void TPInputFloat::prepareInput(const QString &caption, const QString &prompt, double value)
{
    m_pages->setCurrentWidget(m_inputPage);
    setWindowTitle(caption);
    m_prompt->setText(prompt);
    m_value->setValue(value);
    m_value->setFocus();
}

void TPInputFloat::prepareBayar(const Bayar &bayar)
{
    m_pages->setCurrentWidget(m_bayarPage);
    // m_editMode only chooses the longer over-limit message in checkBayar; prepareEditBayar sets
    // it true.
    m_editMode = false;
    setWindowTitle(bayar.caption);
    const QString captions[3] = {bayar.caption1, bayar.caption2, bayar.caption3};
    const double amounts[3] = {bayar.amount1, bayar.amount2, bayar.amount3};
    for (int i = 0; i < 3; ++i) {
        m_amountLabels[i]->setText(captions[i]);
        m_amounts[i]->setValue(amounts[i]);
    }
    // Amount 3 is both shown and used as the ceiling that checkBayar compares pay against.
    m_limit = bayar.amount3;
    m_payLabel->setText(bayar.captionPay);
    m_pay->setValue(bayar.pay);
    // A disabled pay edit skips checkInput in okClicked, but checkBayar still tests its value.
    if (!bayar.editable) {
        m_pay->setEnabled(false);
        LookReadOnly(m_pay);
    }
    m_date->setDate(QDate::currentDate());
    m_notBefore = bayar.notBefore;
    // The account proposed is the one written by the last payment dialog on this workstation, read
    // from the local options.
    setAccount(GetOption(BayarKeDataOption(), true), GetOption(BayarKeTextOption(), true));
    m_pay->setFocus();
}

void TPInputFloat::prepareEditBayar(const QString &caption, const QString &captionAmount, double amount, double limit,
                                    const QDateTime &date, const QString &accountCode, const QString &accountText)
{
    m_pages->setCurrentWidget(m_bayarPage);
    m_editMode = true;
    setWindowTitle(caption);
    // The edit mode has no read-only amounts, so their labels and edits are hidden and only rows 3
    // to 5 stay.
    for (int i = 0; i < 3; ++i) {
        m_amountLabels[i]->hide();
        m_amounts[i]->hide();
    }
    m_limit = limit;
    m_payLabel->setText(captionAmount);
    m_pay->setValue(amount);
    m_date->setDate(date.date());
    setAccount(accountCode, accountText);
    m_bayarKe->setDataId(1);  // the edit mode, as the edit has always carried it
    m_bayarKe->setDataValue(limit);
    m_pay->setFocus();
}

double TPInputFloat::amount() const
{
    // The value comes from whichever page the prepare call made current, so a dialog never
    // prepared reads the page shown first.
    return m_pages->currentWidget() == m_inputPage ? m_value->value() : m_pay->value();
}

QDateTime TPInputFloat::date() const
{
    // Only the calendar day is kept; the caller's time of day is dropped and midnight is returned.
    return QDateTime(m_date->date(), QTime(0, 0));
}

QString TPInputFloat::accountText() const
{
    return m_bayarKe->text();
}

void TPInputFloat::setAccount(const QString &code, const QString &text)
{
    m_accountCode = code.trimmed();
    m_bayarKe->setDataText(m_accountCode);
    // An empty text with a code present shows the formatted code instead; a text given is shown as
    // passed, untrimmed.
    m_bayarKe->setText(text.trimmed().isEmpty() && !m_accountCode.isEmpty() ? FormatKodeAkun(m_accountCode) : text);
    // The account is read whole: the field (and the dialog with it) widens to its text,
    // with room for the frame and the lookup button, within part of the screen.
    const QFontMetrics metrics = m_bayarKe->fontMetrics();
    // For example, a text 300 px wide at a font height of 16 needs 300 + 32 + 28 = 360 px; the 28
    // and the two heights leave room for the frame and the button.
    int needed = metrics.horizontalAdvance(m_bayarKe->text()) + 2 * metrics.height() + 28;
    if (const QScreen *screen = this->screen())
        needed = qMin(needed, screen->availableGeometry().width() * 3 / 5);
    m_bayarKe->setMinimumWidth(needed);
}

void TPInputFloat::pickAccount()
{
    TAkun akun;
    PilihAkun(KasBankPrefixes, akun, this);
    // A cancel, or an empty account list, leaves the current account untouched; this relies on
    // PilihAkun handing back a cleared record with no positive id.
    if (akun.id > 0)
        setAccount(akun.kode, akun.vkode + QLatin1Char(' ') + akun.rekening);
}

void TPInputFloat::rememberAccount() const
{
    // The code is taken from m_accountCode, not from the edit, so a formatted display text is
    // never stored as the code.
    SetOption(BayarKeDataOption(), m_accountCode, true);
    SetOption(BayarKeTextOption(), m_bayarKe->text(), true);
}

void TPInputFloat::refuseAmount(const QString &text)
{
    ShowPeringatan(text);
    FocusControlSafe(m_pay);
}

bool TPInputFloat::checkBayar()
{
    const double pay = m_pay->value();
    // The checks run in a fixed order and stop at the first failure, so only one message shows per
    // OK.
    if (Cents(pay) <= 0) {
        refuseAmount(NotPositiveText);
        return false;
    }
    // The test uses the stored code, not the edit's text, which can be non-empty while no code is
    // chosen.
    if (m_accountCode.isEmpty()) {
        m_bayarKe->Clear();
        m_bayarKe->CheckKosong(NoAccountText);
        return false;
    }
    if (!AmountWithinLimit(pay, m_limit)) {
        // "\r" puts the remaining amount on its own line of the warning.
        refuseAmount(m_editMode ? OverLimitText + QStringLiteral("\rSisa Piutang: Rp ") + FormatMoney(m_limit)
                                : OverLimitText);
        return false;
    }
    // BookDateProblem returns an empty string when the date is acceptable; an invalid m_notBefore
    // means there is no earliest date.
    const QString date = BookDateProblem(QStringLiteral("Tanggal"), m_date->date(), m_notBefore,
                                         QStringLiteral("tanggal penjualan tiket"));
    if (!date.isEmpty()) {
        ShowPeringatan(date);
        FocusControlSafe(m_date);
        return false;
    }
    return true;
}

void TPInputFloat::okClicked()
{
    CalcEdit *amount = m_pages->currentWidget() == m_inputPage ? m_value : m_pay;
    // Only an enabled edit is checked, so a fixed, non-editable pay never blocks OK here.
    if (amount->isEnabled() && !amount->checkInput())
        return;
    if (m_pages->currentWidget() == m_bayarPage && !checkBayar())
        return;
    done(TagAccepted);
}

bool InputFloat(const QString &caption, const QString &prompt, double &value, QWidget *parent)
{
    TPInputFloat dialog(parent);
    dialog.prepareInput(caption, prompt, value);
    // The caller's value was already shown by prepareInput; zeroing it now makes a cancel return
    // 0.
    value = 0;
    if (ExecModal(dialog) != TagAccepted)
        return false;
    value = dialog.amount();
    return true;
}

bool InputBayar(const QString &caption, const QString &caption1, const QString &caption2, const QString &caption3,
                const QString &captionPay, double amount1, double amount2, double amount3, double &pay, QDateTime &date,
                QString &accountCode, bool editable, QWidget *parent)
{
    // The fields follow Bayar's declaration order; the trailing {} is an invalid notBefore, so no
    // earliest date applies.
    return InputBayar({caption, caption1, caption2, caption3, captionPay, amount1, amount2, amount3, pay, editable, {}},
                      pay, date, accountCode, parent);
}

bool InputBayar(const TPInputFloat::Bayar &bayar, double &pay, QDateTime &date, QString &accountCode, QWidget *parent)
{
    TPInputFloat dialog(parent);
    dialog.prepareBayar(bayar);
    // The outputs are reset before the dialog runs, so any path but acceptance returns 0,
    // BlankDate() and an empty code.
    pay = 0;
    date = BlankDate();
    accountCode.clear();
    const int tag = ExecModal(dialog);
    // The account is remembered before the tag is checked, so a cancelled dialog still stores the
    // last pick.
    dialog.rememberAccount();
    if (tag != TagAccepted)
        return false;
    pay = dialog.amount();
    date = dialog.date();
    accountCode = dialog.accountCode();
    return true;
}

bool EditBayar(const QString &caption, const QString &captionAmount, double &amount, double limit, QDateTime &date,
               QString &accountCode, const QString &accountText, QWidget *parent, const QDate &notBefore)
{
    TPInputFloat dialog(parent);
    dialog.prepareEditBayar(caption, captionAmount, amount, limit, date, accountCode, accountText);
    // setNotBefore comes after prepareEditBayar, which does not set m_notBefore itself.
    dialog.setNotBefore(notBefore);
    const int tag = ExecModal(dialog);
    dialog.rememberAccount();
    if (tag != TagAccepted)
        return false;
    amount = dialog.amount();
    date = dialog.date();
    accountCode = dialog.accountCode();
    return true;
}
