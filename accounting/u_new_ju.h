#pragma once
// TFNewJurnalUmum, "Jurnal Umum": one general journal entered by hand, optionally from a
// journal type's template (every type is offered, by name), written with the kind of
// the type or "JU0" and a number of the "Jurnal Umum" series. Everything it does is the
// shared journal entry (JournalEntryWindow); it adds only its caption.

#include "accounting/journal_entry_window.h"

class TFNewJurnalUmum : public JournalEntryWindow
{
    Q_OBJECT
public:
    explicit TFNewJurnalUmum(QWidget *parent = nullptr);
};
