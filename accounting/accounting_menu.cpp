#include "accounting/accounting_menu.h"

#include "accounting/u_buku_besar.h"
#include "accounting/u_daftar_jurnal.h"
#include "accounting/u_inv_banks.h"
#include "accounting/u_neraca_saldo_penyesuaian.h"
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
    RegisterMenuHandler(QStringLiteral("BukuBesar1"), [](QWidget *) { OpenBukuBesarKas(); });
    RegisterMenuHandler(QStringLiteral("DaftarJurnal1"), [](QWidget *) { OpenChild<TFDaftarJurnal>(); });
    RegisterMenuHandler(QStringLiteral("NeracaSaldo1"), [](QWidget *) { OpenChild<TFNrcSaldo>(); });
}
