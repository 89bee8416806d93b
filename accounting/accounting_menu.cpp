#include "accounting/accounting_menu.h"

#include "accounting/u_inv_banks.h"
#include "accounting/u_ref_bank.h"
#include "accounting/u_ref_bank_account.h"
#include "core/menu_registry.h"

void RegisterAccountingMenu()
{
    RegisterMenuHandler(QStringLiteral("DaftarBank1"), [](QWidget *) { OpenRefBank(); });
    RegisterMenuHandler(QStringLiteral("DataRekeningBank1"), [](QWidget *) { OpenRefBankAccount(); });
    RegisterMenuHandler(QStringLiteral("DaftarBankPadaInvoice1"), [](QWidget *main) { ShowInvBanks(main); });
}
