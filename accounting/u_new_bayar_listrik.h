#pragma once
// TFNewBayarListrik: the payment of a routine office expense (bills, salaries, office
// supplies) with its journal. The shared journal entry plus a payee and the months paid
// for; a journal type must be chosen among those the opening menu item allows (its
// FilterJenis: "KR", "KBG" or "KBP"). Saving writes, in one transaction, the payment row
// of tran_rutin_lta (voucher date, months, payee, "Tunai", the debit total, voucher
// number), then the journal with det_table "tran_rutin_lta" and det_id the payment's id.

#include "accounting/journal_entry_window.h"

class QComboBox;

class TFNewBayarListrik : public JournalEntryWindow
{
    Q_OBJECT
public:
    explicit TFNewBayarListrik(QWidget *parent = nullptr);

    void newEntry() override;

protected:
    void addChecks(ValidationList &checks) override;
    void writeJournal(JournalWriter &writer) override;
    TJurnal journalHeader() const override;

private:
    TButtonedEdit *m_penerima = nullptr;
    QComboBox *m_bulan = nullptr;
    QComboBox *m_sampai = nullptr;
    qint64 m_paymentId = 0;  // of the save under way
};

// The window as the menu item opens it: filter and caption set, registered.
TFNewBayarListrik *OpenBayarRutin(const QString &filterJenis, const QString &caption);
