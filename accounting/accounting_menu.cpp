#include "accounting/accounting_menu.h"

#include "accounting/u_inv_banks.h"
#include "accounting/u_laba_rugi.h"
#include "accounting/u_neraca.h"
#include "accounting/u_piutang.h"
#include "accounting/u_ref_bank.h"
#include "accounting/u_ref_bank_account.h"
#include "accounting/u_sys_akun.h"
#include "core/main_frame.h"
#include "core/menu_registry.h"

void RegisterAccountingMenu()
{
    RegisterMenuHandler(QStringLiteral("DaftarBank1"), [](QWidget *) { OpenRefBank(); });
    RegisterMenuHandler(QStringLiteral("DataRekeningBank1"), [](QWidget *) { OpenRefBankAccount(); });
    RegisterMenuHandler(QStringLiteral("DaftarBankPadaInvoice1"), [](QWidget *main) { ShowInvBanks(main); });
    RegisterMenuHandler(QStringLiteral("DaftarRekening1"), [](QWidget *) { OpenChild<TFSysAkun>(); });
    RegisterMenuHandler(QStringLiteral("Neraca1"), [](QWidget *) { OpenChild<TFNeraca>(); });
    RegisterMenuHandler(QStringLiteral("LabaRugi1"), [](QWidget *) { OpenChild<TFLabaRugi>(); });
    RegisterMenuHandler(QStringLiteral("DataPiutang1"), [](QWidget *) { OpenChild<TFPiutang>(); });
}
