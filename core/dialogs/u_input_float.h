#pragma once
// TPInputFloat (window name "PInputFloat"), the amount and payment dialog. Of its two
// pages only one is shown: "Input Nilai" (a prompt and one amount, InputFloat) or
// "Bayar" (InputBayar, EditBayar): three read-only amounts, the amount to pay, "Tanggal"
// and "Bayar Ke", the account paid to (a cash or bank account picked with PilihAkun
// "111,112" by the edit's button or its Up key). Buttons "OK" (default) and "Cancel".
//
// "OK" first refuses an amount whose text is no amount (NumberEdit::checkInput), on
// either page. On the "Bayar" page it then refuses, in this order and keeping the dialog
// open with the focus on the field:
//   - an amount of zero or below: "Jumlah pembayaran harus lebih dari 0.";
//   - no account: "Bayar Ke" is flagged (CheckKosong) with "Rekening Bayar Ke belum
//     dipilih.";
//   - an amount above the limit, both rounded to whole cents (so paying exactly what
//     remains is accepted): "Pembayaran melebihi sisa piutang." (InputBayar), with
//     "\rSisa Piutang: Rp " and the limit in the money format for EditBayar;
//   - a "Tanggal" outside the books or before the earliest date the caller gives (the
//     ticket's sale date): BookDateProblem's message, naming the field.
//
// The account last used in a payment dialog is remembered on this workstation in the
// local options PInputFloat_data@eBayar (its code) and PInputFloat_text@eBayar (its
// text), written whenever a payment dialog closes, accepted or not; InputBayar proposes
// it. The code, the limit and the edit mode are kept by the dialog itself, so entering
// an empty "Bayar Ke" never loses them.

#include "platform/widgets/modal_dialog.h"

#include <QDateTime>
#include <QString>

class CalcEdit;
class NumberEdit;
class QDateEdit;
class QLabel;
class QPushButton;
class QStackedWidget;
class TButtonedEdit;

// True when the amount is at most the limit, both rounded to whole cents.
bool AmountWithinLimit(double amount, double limit);

// The local option keys of the remembered account.
QString BayarKeDataOption();  // "PInputFloat_data@eBayar"
QString BayarKeTextOption();  // "PInputFloat_text@eBayar"

class TPInputFloat : public TagDialog
{
    Q_OBJECT
public:
    explicit TPInputFloat(QWidget *parent = nullptr);

    // "Input Nilai": the caption, the prompt and the amount shown (with two decimals).
    void prepareInput(const QString &caption, const QString &prompt, double value);

    struct Bayar
    {
        QString caption;
        QString caption1, caption2, caption3, captionPay;
        double amount1 = 0, amount2 = 0, amount3 = 0;
        double pay = 0;  // the proposal
        bool editable = true;
        QDate notBefore{};  // the earliest payment date (the ticket's sale date); none when invalid
    };
    // "Bayar" for a new payment: the account proposed is the remembered one, the date
    // today, the limit amount 3.
    void prepareBayar(const Bayar &bayar);
    // "Bayar" for a change of a payment: no read-only amounts; amount, date and account
    // from the caller (the dotted code is shown when the account text is empty).
    void prepareEditBayar(const QString &caption, const QString &captionAmount, double amount, double limit,
                          const QDateTime &date, const QString &accountCode, const QString &accountText);
    // The earliest date "Tanggal" may take (the ticket's sale date); none when invalid.
    void setNotBefore(const QDate &date) { m_notBefore = date; }

    double amount() const;   // of the page shown
    QDateTime date() const;  // "Tanggal", at midnight
    QString accountCode() const { return m_accountCode; }
    QString accountText() const;

    // Sets the account of "Bayar Ke".
    void setAccount(const QString &code, const QString &text);
    // The button of "Bayar Ke": PilihAkun("111,112").
    void pickAccount();
    // Writes the account to the two local options.
    void rememberAccount() const;

    void okClicked();

private:
    void buildInputPage();
    void buildBayarPage();
    bool checkBayar();
    void refuseAmount(const QString &text);

    QStackedWidget *m_pages = nullptr;
    QWidget *m_inputPage = nullptr;
    QWidget *m_bayarPage = nullptr;
    QLabel *m_prompt = nullptr;
    CalcEdit *m_value = nullptr;
    QLabel *m_amountLabels[3] = {};
    NumberEdit *m_amounts[3] = {};
    QLabel *m_payLabel = nullptr;
    CalcEdit *m_pay = nullptr;
    QDateEdit *m_date = nullptr;
    TButtonedEdit *m_bayarKe = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    bool m_editMode = false;
    double m_limit = 0;
    QDate m_notBefore;
    QString m_accountCode;
};

// The amount: shown with two decimals, the caller's value set to 0 first. True and the
// amount entered when accepted; otherwise false and value 0.
bool InputFloat(const QString &caption, const QString &prompt, double &value, QWidget *parent = nullptr);

// A new payment: amount 3 is the limit (what remains), pay the proposal. True when
// accepted, with the amount, the date and the account code; otherwise false with pay
// 0, date BlankDate() and an empty account code.
bool InputBayar(const QString &caption, const QString &caption1, const QString &caption2, const QString &caption3,
                const QString &captionPay, double amount1, double amount2, double amount3, double &pay, QDateTime &date,
                QString &accountCode, bool editable, QWidget *parent = nullptr);
// The same with the captions and amounts named (TPInputFloat::Bayar; its pay is the
// proposal).
bool InputBayar(const TPInputFloat::Bayar &bayar, double &pay, QDateTime &date, QString &accountCode,
                QWidget *parent = nullptr);

// A change of a payment: True when accepted, with the new amount, date and account
// code; otherwise false and the variables unchanged. notBefore: as Bayar's.
bool EditBayar(const QString &caption, const QString &captionAmount, double &amount, double limit, QDateTime &date,
               QString &accountCode, const QString &accountText, QWidget *parent = nullptr,
               const QDate &notBefore = {});
