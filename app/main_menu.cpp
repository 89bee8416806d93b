/*
 * Holds the main menu as one flat list in order, each entry with its depth, and turns it into
 * QMenus and QActions. BuildMainMenu walks the list once and remembers, for each depth, the last
 * menu it opened; an item at depth d goes into open[d-1], so every item must come after the menu
 * or submenu that holds it. Every action gets the window as its parent and the entry's name as its
 * object name, and MenuAction finds actions by that name. Whether an action is enabled and visible
 * follows from its state and from the handler registry.
 */
#include "app/main_menu.h"

#include "core/menu_registry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using S = MenuItemState;

// Depth 0 and marked as a submenu: a menu of the bar.
MainMenuItem menu(const char *name, const char *caption)
{
    return {0, QString::fromLatin1(name), QString::fromUtf8(caption), true, S::Wired};
}

// Depth 1 and marked as a submenu: a menu inside a menu of the bar, whose items come at depth 2.
MainMenuItem submenu(const char *name, const char *caption)
{
    return {1, QString::fromLatin1(name), QString::fromUtf8(caption), true, S::Wired};
}

MainMenuItem item(int depth, const char *name, const char *caption, MenuItemState state)
{
    // Names are read as Latin-1 and captions as UTF-8.
    return {depth, QString::fromLatin1(name), QString::fromUtf8(caption), false, state};
}

}  // namespace

const QList<MainMenuItem> &MainMenuItems()
{
    // The static list is built on the first call, and its order is the order the menus and items
    // appear in.
    static const QList<MainMenuItem> items = {
        menu("System1", "System"),
        item(1, "BackupData1", "Backup Data ", S::Pending),
        item(1, "RestoreData1", "Restore Data ", S::Pending),
        item(1, "AutoBackup1", "Auto Backup...", S::Pending),
        item(1, "UnitKerjaCabang1", "Unit Kerja/Cabang...", S::Pending),
        submenu("DataUser1", "Data User"),
        item(2, "AturGrupUser1", "Atur Grup User...", S::Wired),
        item(2, "AturUser1", "Atur User...", S::Wired),
        item(2, "AksesUnitKerja1", "Akses Unit Kerja...", S::Pending),
        item(1, "GantiPassword1", "Ganti Password", S::Wired),
        item(1, "SettingKoneksi1", "Setting Koneksi", S::Wired),
        item(1, "LogOff1", "Log Off", S::Wired),
        item(1, "Exit1", "Exit", S::Wired),

        menu("DataReferensi1", "Data Referensi"),
        item(1, "DaftarRekening1", "Daftar Rekening", S::Pending),
        item(1, "VariabelSistem1", "Variabel Sistem", S::Pending),
        item(1, "JenisJurnal1", "Jenis Jurnal", S::Pending),
        submenu("Bank1", "Bank"),
        item(2, "DaftarBank1", "Daftar Bank", S::Pending),
        item(2, "DataRekeningBank1", "Data Rekening Bank", S::Pending),
        item(2, "DaftarBankPadaInvoice1", "Daftar Bank Pada Invoice", S::Pending),
        item(1, "DataSupplier1", "Data Supplier", S::Pending),
        item(1, "DataCustomer1", "Data Customer", S::Pending),
        item(1, "DefaultJatuhTempo1", "Default Jatuh Tempo", S::Pending),

        menu("Tiket1", "Tiket"),
        item(1, "TiketPesawat1", "Tiket Pesawat", S::Pending),
        item(1, "CancelRefund1", "Cancel && Refund...", S::Pending),
        item(1, "JurnalTiket1", "Jurnal...", S::Hidden),
        item(1, "TopupSaldo1", "Topup Saldo...", S::Pending),
        item(1, "WebViewer1", "Web Viewer", S::Pending),
        item(1, "TiketPELNI1", "Tiket PELNI", S::Inert),

        menu("ransaksi1", "Transaksi"),
        submenu("Operasional1", "Operasional"),
        item(2, "BiayaListrik1", "Biaya Jasa Listrik, PDAM, Telepon", S::Pending),
        item(2, "BiayaGaji1", "Biaya Gaji && Tunjangan", S::Pending),
        item(2, "BiayaATK1", "Biaya ATK && Persediaan", S::Pending),
        item(1, "Piutang1", "Piutang", S::Pending),
        item(1, "Pajak1", "Pajak", S::Pending),
        item(1, "Aset1", "Aset", S::Pending),
        item(1, "JurnalUmum1", "Jurnal Umum", S::Pending),
        item(1, "PendapatanLainnya1", "Transaksi Pendapatan Lainnya", S::Pending),
        item(1, "KoreksiSaldo1", "Koreksi Saldo", S::Pending),

        menu("Konsolidasi1", "Konsolidasi"),
        item(1, "SinkronisasiCOA1", "Sinkronisasi Chart Of Account", S::Inert),
        item(1, "TransferSaldo1", "Transfer Saldo", S::Inert),
        item(1, "TransferTransaksi1", "Transfer Transaksi", S::Inert),

        menu("Laporan1", "Laporan"),
        item(1, "DataHutang1", "Data Hutang", S::Inert),
        item(1, "DataPiutang1", "Data Piutang", S::Pending),
        item(1, "BukuBesar1", "Buku Besar", S::Pending),
        item(1, "DaftarJurnal1", "Daftar Jurnal", S::Pending),
        item(1, "NeracaSaldo1", "Neraca Saldo", S::Pending),
        item(1, "LabaRugi1", "Laba (Rugi)", S::Pending),
        item(1, "Neraca1", "Neraca", S::Pending),
    };
    return items;
}

void BuildMainMenu(QWidget *window, QMenuBar *bar)
{
    // A new submenu at depth 1 replaces open[1], so the depth-2 items that follow go into it until
    // the next submenu.
    QMenu *open[3] = {nullptr, nullptr, nullptr};  // the menu each depth adds to
    for (const MainMenuItem &entry : MainMenuItems()) {
        QAction *action = nullptr;
        if (entry.submenu) {
            auto *menu = new QMenu(entry.caption, window);
            action = menu->menuAction();
            if (entry.depth == 0)
                bar->addMenu(menu);
            else
                open[entry.depth - 1]->addMenu(menu);
            open[entry.depth] = menu;
        } else {
            action = new QAction(entry.caption, window);
            // A hidden item keeps its action (rights are given for its name) but stands in
            // no menu, so that no menu, key or screen reader offers it.
            if (entry.state != MenuItemState::Hidden)
                open[entry.depth - 1]->addAction(action);
        }
        action->setObjectName(entry.name);
        // Wired, Inert and Hidden items are always enabled; a Pending item is enabled only when a
        // handler is registered for its name. For example, "BackupData1" with no handler
        // registered is disabled.
        action->setEnabled(entry.state != MenuItemState::Pending || HasMenuHandler(entry.name));
        // Hidden items are also made invisible, on top of not being put in any menu.
        action->setVisible(entry.state != MenuItemState::Hidden);
    }
}

QAction *MenuAction(const QWidget *window, const QString &name)
{
    // findChild searches the window's descendants by object name, and it returns the first match
    // or nullptr.
    return window->findChild<QAction *>(name);
}
