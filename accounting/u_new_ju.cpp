#include "accounting/u_new_ju.h"

#include "platform/widgets/action_boundary.h"

TFNewJurnalUmum::TFNewJurnalUmum(QWidget *parent)
    : JournalEntryWindow(parent)
{
    setObjectName(QStringLiteral("FNewJurnalUmum"));
    setWindowTitle(QStringLiteral("Jurnal Umum"));
    setSwapCaption(QStringLiteral("Debet \u00AB  \u00BB Kredit"));
    // A number that cannot be taken is shown; the blank voucher is then refused on save.
    RunAction([this] { newEntry(); });
}
