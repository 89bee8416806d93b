#pragma once
// TFJurnalHP: the journals of a customer's trade receivable, its recognition ("Terima",
// kind "PU1", the receivable account debited) or its payment ("Bayar", kind "PU2", the
// receivable account credited). The shared journal entry without journal types: the
// "&Jurnal:" row is the "Terima"/"Bayar" choice, and picking a customer proposes the one
// line on his receivable account ("Piutang a.n. " and his name, amount 0), replacing the
// lines entered so far. The user adds the counter lines and the amounts; the line texts
// can be edited. The journal is written with the customer as its source (det_table
// "ref_customer", det_id his id), which is how the receivables statement finds it.
//
// The customer's three account codes are kept apart, never packed into one text. A
// customer whose receivable account is not an account of the chart gets "Akun piutang
// customer belum diatur." and no line. Typing over the picked name drops the customer
// (the lines stay, and the journal is then written without a source); a name typed
// without a pick is accepted.
//
// After a save the window is ready for the next journal of the same kind, so payments
// can be entered one after another.

#include "accounting/journal_entry_window.h"

class QComboBox;

// The right of the menu item "Transaksi" > "Piutang": it opens this window, and the
// receivables statement's "Add" follows it.
extern const QString JurnalHPMenuItem;

// The customer picked in the window, his accounts kept apart.
struct PiutangCustomer
{
    qint64 id = 0;
    QString nama;  // as the customer edit shows it
    QString akunHutang;
    QString akunPiutang;
    QString akunDeposit;

    bool linked() const { return id != 0; }
};

// What the "Terima"/"Bayar" choice sets: the kind, the caption, the customer's label,
// the description given to a blank one and the side of the receivable line.
struct PiutangChoice
{
    QString jenis;
    QString caption;
    QString target;
    QString keterangan;
    QString posx;
};
PiutangChoice PiutangChoiceFor(bool bayar);

// Whether the text is an account code as the chart keeps them: seven digits.
bool IsKodeAkunLengkap(const QString &code);

class TFJurnalHP : public JournalEntryWindow
{
    Q_OBJECT
public:
    explicit TFJurnalHP(QWidget *parent = nullptr);

    void newEntry() override;

    // The customer list; a customer chosen is linked as linkCustomer() does.
    void pickCustomer();
    // Shows the customer in the edit, links him and proposes his receivable line.
    void linkCustomer(const PiutangCustomer &customer);
    // The "Terima"/"Bayar" change: kind, caption, label, a blank description and, with a
    // customer linked, his receivable line in place of every line.
    void choiceChanged();

    // "Penerima" or "Dari" (the opener and the choice set it).
    void setTargetCaption(const QString &caption);

    const PiutangCustomer &customer() const { return m_customer; }

protected:
    void addChecks(ValidationList &checks) override;
    TJurnal journalHeader() const override;

private:
    void customerTextChanged(const QString &text);
    bool receivableAccountSet() const;

    PiutangCustomer m_customer;
    bool m_customerChangeHeld = false;  // the picker and New set the text themselves
    TButtonedEdit *m_customerEdit = nullptr;
    QLabel *m_targetLabel = nullptr;
    QComboBox *m_choice = nullptr;
};

// The window as the menu item and the statement's "Add" open it: kind "PU1", caption
// "Piutang Usaha", label "Penerima", then registered (so the window bar shows that
// caption).
TFJurnalHP *OpenJurnalHP();
