#pragma once
// TFTopupSaldo (window name "FTopupSaldo"), "Topup Saldo Deposit": a transfer from one
// of the firm's bank accounts to the deposit kept at an airline agent, with the bank's
// charge, written as one journal of kind "KTS" in the session's work unit:
//
//     deposit account (Maskapai)        debit  amount
//     bank-charges account (723...)     debit  charge (a line even when it is 0)
//     bank account (Sumber Dana)        credit amount + charge
//
// The three account boxes show "<dotted code>:<description>"; the seven-digit code is
// kept in the box's DataText and never read back out of the text. The balances shown
// are the database's get_saldo of the account in the unit, from the unit's book start to
// today, read when an account is chosen and again after each transfer.
//
// "&Transfer" (the default button: Enter anywhere) checks, in this order, and stops at
// the first failure with the focus on its field:
//   "Maskapai:", "Sumber Dana:", "Biaya Administrasi Bank" filled in (CheckKosong);
//   amount above 0, charge not below 0 ("Jumlah tidak boleh nol/minus!");
//   amount not above the bank balance shown ("Saldo tidak mencukupi!"; the charge is not
//   part of that comparison);
//   each of the three codes an existing posting account (level 5);
//   a proof number.
// The journal is written in one transaction; any failing write rolls all of it back
// ("Gagal melakukan topup saldo deposit.") and the window keeps what was typed. After a
// transfer the amounts go back to 0, the balances are read again and a new proof number
// is taken; the date and the accounts stay for the next top-up.

#include <QString>
#include <QWidget>

#include <memory>

class JournalWriter;

class TFTopupSaldo : public QWidget
{
    Q_OBJECT
public:
    explicit TFTopupSaldo(QWidget *parent = nullptr);
    ~TFTopupSaldo() override;

    // Fills "Maskapai:" with the agent of the supplier row and its balance. A supplier
    // that does not exist, or any error, leaves the box empty without a message.
    void loadSupplier(qint64 supplierId);

    // The lookups of the boxes (their button or the Up key) and of "Bukti".
    void pilihMaskapai();
    void pilihSumberDana();
    void pilihAdmin();
    void newBukti();

    // Checks and writes the journal; true when it was written.
    bool transferClicked();
    // "Batal": closes the child window or the dialog that holds the form.
    void closeForm();

    // The code kept beside the text of an account box; empty when none was chosen.
    QString kodeMaskapai() const;
    QString kodeSumberDana() const;
    QString kodeAdmin() const;

private:
    void buildWidgets();
    bool checkInput();
    void writeJournal(JournalWriter &writer);
    void resetTopupForm();

    // The window's widgets (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// The text of an account box: the dotted code, ":" and the description
// ("1.1.4.01.01:GA Garuda Jakarta").
QString TopupAccountText(const QString &kode, const QString &description);
// The description of such a text: everything after its first ":" (empty without one).
QString TopupAccountDescription(const QString &text);
// A balance as the lookups hand it back ("1234,5", "-20"); 0 when it is no number.
double TopupSaldoOfText(const QString &text);

// Opens the top-up: as a child window of the main window (maximised, freed when closed;
// the menu's "Topup Saldo...", with supplier id 0), or as a modal dialog that is freed
// when it closes (the supplier list, with its current supplier). A supplier id above 0
// preselects that agent. The third argument is not used.
void ShowTopupSaldo(bool asChild, qint64 supplierId, qint64 unused = 0, QWidget *parent = nullptr);
