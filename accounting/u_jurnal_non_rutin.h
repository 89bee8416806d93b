#pragma once
// TFJurnalNonRutin: the journals that do not recur (fixed assets, other income, balance
// corrections, taxes). The shared journal entry with a journal type that must be chosen
// among those the opening menu item allows (its FilterJenis: "AS", "IN", "CR" or "PJ")
// and a counterparty name that must be filled in. The name is only checked, not stored:
// the journal has no source table.

#include "accounting/journal_entry_window.h"

class TFJurnalNonRutin : public JournalEntryWindow
{
    Q_OBJECT
public:
    explicit TFJurnalNonRutin(QWidget *parent = nullptr);

    void newEntry() override;

    // The counterparty's caption ("&Penerima" unless the opener gives another).
    void setTargetCaption(const QString &caption);

protected:
    void addChecks(ValidationList &checks) override;

private:
    QLabel *m_targetLabel = nullptr;
    TButtonedEdit *m_target = nullptr;
};

// The window as the menu item opens it: filter, caption and counterparty caption (empty:
// kept) set, registered.
TFJurnalNonRutin *OpenJurnalNonRutin(const QString &filterJenis, const QString &caption,
                                     const QString &targetCaption = {});
