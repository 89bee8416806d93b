/*
 * Binds each accounting menu item, by name, to a handler that opens its window through
 * RegisterMenuHandler. Most items open one window class with OpenChild<T>. The three
 * routine-payment items share OpenBayarRutin, and the four non-routine journal items share
 * OpenJurnalNonRutin; each call differs only in the strings it passes.
 */
#include "accounting/accounting_menu.h"

#include "accounting/u_buku_besar.h"
#include "accounting/u_daftar_jurnal.h"
#include "accounting/u_inv_banks.h"
#include "accounting/u_jurnal_non_rutin.h"
#include "accounting/u_jurnalhp.h"
#include "accounting/u_laba_rugi.h"
#include "accounting/u_neraca.h"
#include "accounting/u_neraca_saldo_penyesuaian.h"
#include "accounting/u_new_bayar_listrik.h"
#include "accounting/u_new_ju.h"
#include "accounting/u_piutang.h"
#include "accounting/u_ref_bank.h"
#include "accounting/u_ref_bank_account.h"
#include "accounting/u_ref_jenis_jrnal.h"
#include "accounting/u_sys_akun.h"
#include "core/main_frame.h"
#include "core/menu_registry.h"

// Every handler has the same signature and receives a QWidget from whatever dispatches the menu
// item; only the invoice-bank item passes it on.
void RegisterAccountingMenu()
{
    RegisterMenuHandler(QStringLiteral("DaftarBank1"), [](QWidget *) { OpenRefBank(); });
    RegisterMenuHandler(QStringLiteral("DataRekeningBank1"), [](QWidget *) { OpenRefBankAccount(); });
    RegisterMenuHandler(QStringLiteral("DaftarBankPadaInvoice1"), [](QWidget *main) { ShowInvBanks(main); });
    // These are plain list, entry and report windows: OpenChild<T> takes no argument, so the
    // window follows from its type alone.
    RegisterMenuHandler(QStringLiteral("DaftarRekening1"), [](QWidget *) { OpenChild<TFSysAkun>(); });
    RegisterMenuHandler(QStringLiteral("JenisJurnal1"), [](QWidget *) { OpenChild<TFRefJenisJurnal>(); });
    RegisterMenuHandler(QStringLiteral("JurnalUmum1"), [](QWidget *) { OpenChild<TFNewJurnalUmum>(); });
    // Routine expenses and the journals that do not recur: one window class each, the
    // types offered and the captions set by the menu item.
    RegisterMenuHandler(QStringLiteral("BiayaListrik1"), [](QWidget *) {
        // The three items below differ only in the code and the caption they hand to the shared
        // OpenBayarRutin.
        OpenBayarRutin(QStringLiteral("KR"), QStringLiteral("Pembayaran Jasa Listrik, Air (PDAM) dan Telepon"));
    });
    RegisterMenuHandler(QStringLiteral("BiayaGaji1"), [](QWidget *) {
        OpenBayarRutin(QStringLiteral("KBG"), QStringLiteral("Pembayaran Gaji & Tunjangan"));
    });
    RegisterMenuHandler(QStringLiteral("BiayaATK1"), [](QWidget *) {
        OpenBayarRutin(QStringLiteral("KBP"), QStringLiteral("Pembelian ATK & Persediaan Kantor"));
    });
    // This item is keyed by a named constant rather than a string literal like the others.
    RegisterMenuHandler(JurnalHPMenuItem, [](QWidget *) { OpenJurnalHP(); });
    RegisterMenuHandler(QStringLiteral("Aset1"), [](QWidget *) {
        OpenJurnalNonRutin(QStringLiteral("AS"), QStringLiteral("Jurnal Aset Tetap"));
    });
    RegisterMenuHandler(QStringLiteral("PendapatanLainnya1"), [](QWidget *) {
        // A third string, given here and in the two items below but not for Aset1, is a caption
        // with its own & accelerator.
        OpenJurnalNonRutin(QStringLiteral("IN"), QStringLiteral("Jurnal Pendapatan Lainnya"), QStringLiteral("D&ari"));
    });
    RegisterMenuHandler(QStringLiteral("KoreksiSaldo1"), [](QWidget *) {
        OpenJurnalNonRutin(QStringLiteral("CR"), QStringLiteral("Jurnal Koreksi"), QStringLiteral("&Sebab"));
    });
    RegisterMenuHandler(QStringLiteral("Pajak1"), [](QWidget *) {
        OpenJurnalNonRutin(QStringLiteral("PJ"), QStringLiteral("Jurnal Pajak"), QStringLiteral("Ke&pada"));
    });
    RegisterMenuHandler(QStringLiteral("BukuBesar1"), [](QWidget *) { OpenBukuBesarKas(); });
    RegisterMenuHandler(QStringLiteral("DaftarJurnal1"), [](QWidget *) { OpenChild<TFDaftarJurnal>(); });
    RegisterMenuHandler(QStringLiteral("NeracaSaldo1"), [](QWidget *) { OpenChild<TFNrcSaldo>(); });
    RegisterMenuHandler(QStringLiteral("Neraca1"), [](QWidget *) { OpenChild<TFNeraca>(); });
    RegisterMenuHandler(QStringLiteral("LabaRugi1"), [](QWidget *) { OpenChild<TFLabaRugi>(); });
    RegisterMenuHandler(QStringLiteral("DataPiutang1"), [](QWidget *) { OpenChild<TFPiutang>(); });
}
