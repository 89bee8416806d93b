#include "accounting/accounting_menu.h"

#include "accounting/u_inv_banks.h"
#include "accounting/u_new_ju.h"
#include "accounting/u_ref_bank.h"
#include "accounting/u_ref_bank_account.h"
#include "accounting/u_ref_jenis_jrnal.h"
#include "accounting/u_sys_akun.h"
#include "core/main_frame.h"
#include "core/menu_registry.h"

void RegisterAccountingMenu()
{
    RegisterMenuHandler(QStringLiteral("DaftarBank1"), [](QWidget *) { OpenRefBank(); });
    RegisterMenuHandler(QStringLiteral("DataRekeningBank1"), [](QWidget *) { OpenRefBankAccount(); });
    RegisterMenuHandler(QStringLiteral("DaftarBankPadaInvoice1"), [](QWidget *main) { ShowInvBanks(main); });
    RegisterMenuHandler(QStringLiteral("DaftarRekening1"), [](QWidget *) { OpenChild<TFSysAkun>(); });
    RegisterMenuHandler(QStringLiteral("JenisJurnal1"), [](QWidget *) { OpenChild<TFRefJenisJurnal>(); });
    RegisterMenuHandler(QStringLiteral("JurnalUmum1"), [](QWidget *) { OpenChild<TFNewJurnalUmum>(); });
}
