#pragma once
// TFNewBayarListrik: the payment of a routine office expense (bills, salaries, office
// supplies) with its journal. The shared journal entry plus a payee and the months paid
// for; a journal type must be chosen among those the opening menu item allows (its
// FilterJenis: "KR", "KBG" or "KBP"). Saving writes, in one transaction, the payment row
// of tran_rutin_lta and then the journal that names it (accounting/records/routine_payment_writer.h).

#include "accounting/journal_entry_window.h"

#include <memory>

class TFNewBayarListrik : public JournalEntryWindow
{
    Q_OBJECT
public:
    explicit TFNewBayarListrik(QWidget *parent = nullptr);
    ~TFNewBayarListrik() override;

    void newEntry() override;

protected:
    void addChecks(ValidationList &checks) override;
    // Hands the payment with its journal to WriteRoutinePayment.
    void writeJournal(JournalWriter &writer) override;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

// The window as the menu item opens it: filter and caption set, registered.
TFNewBayarListrik *OpenBayarRutin(const QString &filterJenis, const QString &caption);
