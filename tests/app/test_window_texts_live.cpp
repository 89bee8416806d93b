// The texts of the accounting and administration windows as the user meets them: logged in
// as the administrator on a database with the demo rows, each menu item is triggered and
// the window (or the modal dialog) it opens is read: its caption, the buttons of its tool
// bar in their order, the visible column titles of its grids in their order, the items of
// its pop-up menus and the pages of its tab widgets in their order, and the captions of its
// labels, buttons and groups. A text is read as the user sees it: the mnemonic "&" left
// out, "&&" shown as one "&".
#include "app/main_menu.h"
#include "app/umain.h"
#include "platform/grid/data_grid.h"
#include "platform/login/login_dialog.h"
#include "session/u_pilih_cabang.h"
#include "tests/support/live_program.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// A caption as it reads on the screen.
QString shown(QString text)
{
    // The doubled "&&" is first parked on the control character \x01, so that removing the single
    // mnemonic "&" leaves it alone, then turned back into one "&". Example: "A&&B &Save" becomes
    // "A\x01B &Save", then "A\x01B Save", then "A&B Save".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// A label's text as it reads on the screen: rich text without its tags.
QString shownLabel(const QLabel *label)
{
    // Rich text is read through a text document fragment, which drops the tags; plain text only
    // loses its mnemonics. A label left at AutoText counts as rich when Qt::mightBeRichText
    // guesses so, as QLabel itself does. The result is trimmed at both ends, so surrounding spaces
    // and line ends in a label never count.
    const QString text = label->text();
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return (rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : shown(text)).trimmed();
}

// The texts of a list of actions in their order, leaving out separators, hidden actions and widget
// actions, which show a widget rather than a text.
QStringList shownItems(const QList<QAction *> &actions)
{
    QStringList items;
    for (QAction *action : actions)
        if (!action->isSeparator() && action->isVisible() && !qobject_cast<QWidgetAction *>(action))
            items.append(shown(action->text()));
    return items;
}

// What a window shows of its texts.
struct WindowTexts
{
    // The window title as set, not passed through shown.
    QString caption;
    // Read from the first QToolBar that findChild meets, at any depth; empty when the window has
    // none.
    QStringList toolBar;                // the first tool bar's buttons
    // Keyed by the grid's object name. A hidden column is left out, so the titles are those the
    // user sees, in their order.
    QHash<QString, QStringList> grids;  // visible column titles, by grid name
    // Menus and tab widgets mixed in one list, in no set order: the test only asks whether an
    // expected list equals one of them.
    QList<QStringList> lists;           // pop-up menus and tab pages
    // A set: order and repeats are lost, so a text can only be checked for being somewhere in the
    // window.
    QSet<QString> texts;                // labels, buttons, groups, actions

    // Every search goes through all descendants of the window, shown or hidden, so a label on a
    // hidden page counts as well.
    static WindowTexts of(QWidget *window)
    {
        WindowTexts read;
        read.caption = window->windowTitle();
        if (auto *toolBar = window->findChild<QToolBar *>())
            read.toolBar = shownItems(toolBar->actions());
        for (DataGrid *grid : window->findChildren<DataGrid *>()) {
            QStringList titles;
            for (int column = 0; column < grid->columnCount(); ++column)
                if (grid->isColumnVisible(column))
                    titles.append(grid->column(column).title);
            read.grids.insert(grid->objectName(), titles);
        }
        // Each QMenu below the window gives one list, whether or not it is ever shown.
        for (QMenu *menu : window->findChildren<QMenu *>())
            read.lists.append(shownItems(menu->actions()));
        // A widget whose own actions are its pop-up menu.
        for (QWidget *widget : window->findChildren<QWidget *>())
            if (widget->contextMenuPolicy() == Qt::ActionsContextMenu)
                read.lists.append(shownItems(widget->actions()));
        // One list per tab widget, its page titles in page order with the mnemonics removed.
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            QStringList pages;
            for (int page = 0; page < tabs->count(); ++page)
                pages.append(shown(tabs->tabText(page)));
            read.lists.append(pages);
        }
        for (QLabel *label : window->findChildren<QLabel *>())
            read.texts.insert(shownLabel(label));
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            read.texts.insert(shown(button->text()));
        for (QGroupBox *group : window->findChildren<QGroupBox *>())
            read.texts.insert(shown(group->title()));
        // Actions are read as texts too, so a caption that sits only in a pop-up menu, not on a
        // button, still counts.
        for (QAction *action : window->findChildren<QAction *>())
            read.texts.insert(shown(action->text()));
        return read;
    }
};

// "name: A | B | C" -> name and the list; "A | B" -> the list.
QStringList splitList(const QString &text)
{
    // Splits only on " | " with its spaces, then trims each item's ends; inner spaces stay, so
    // "Debet «  » Kredit" keeps its two spaces. The "name: " part is cut off by the caller.
    // Example: "Kode | Rekening | Tipe" gives "Kode", "Rekening", "Tipe".
    QStringList items = text.split(QStringLiteral(" | "));
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

}  // namespace

// Runs the whole program on a test database and checks, for each menu item in menuWindow_data, the
// texts of the window it opens. Every modal dialog goes through driveDialog: the login and the
// unit picker are answered so the program can start, any other dialog is read into m_dialog and
// closed, and menuWindow then compares what was read with the row.
class TestWindowTextsLive : public QObject
{
    Q_OBJECT
    LiveProgram m_program;
    // Reset at the start of each row, so a row only sees a dialog that its own menu item opened.
    std::optional<WindowTexts> m_dialog;  // the last modal dialog shown

    // The login is answered as the administrator and the unit picker with unit "001", which the
    // program needs in order to start. QVERIFY here returns from this method when the unit cannot
    // be chosen.
    void driveDialog(QDialog &dialog)
    {
        if (auto *login = qobject_cast<TFLogin *>(&dialog)) {
            LiveProgram::LogInAsAdmin(*login);
            return;
        }
        if (auto *picker = qobject_cast<TFPilihCabang *>(&dialog)) {
            QVERIFY(LiveProgram::ChooseUnit(*picker, QStringLiteral("001")));
            return;
        }
        // Read before the close, while the dialog still holds its controls; a later dialog in the
        // same row replaces this reading.
        m_dialog = WindowTexts::of(&dialog);
        dialog.close();  // as by its frame: nothing is saved
    }

private slots:
    void initTestCase()
    {
        // A question is answered "Ya" ("Variabel Sistem" asks before its dialog); an
        // "Error" box fails the row that showed it.
        KV_CREATE_TEST_DATABASE(m_program.database());
        // The driver is installed before start, since the start-up itself shows the login and the
        // unit picker.
        QVERIFY2(m_program.prepare([this](QDialog &dialog) { driveDialog(dialog); }),
                 qPrintable(m_program.errorText()));
        QVERIFY2(m_program.start(), qPrintable(m_program.errorText()));
    }

    void cleanupTestCase() { m_program.stop(); }

    // Each row names a menu item by its action's object name, then the caption expected. An empty
    // toolBar list skips the tool bar check, while the grids, lists and texts columns are checked
    // item by item, so an empty list checks nothing.
    void menuWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("toolBar");
        QTest::addColumn<QStringList>("grids");  // "name: title | title | ..."
        QTest::addColumn<QStringList>("lists");  // a pop-up menu's items or a tab widget's pages
        QTest::addColumn<QStringList>("texts");  // captions that stand somewhere in the window

        using L = QStringList;
        // The journal entry windows share these labels, grid, tool bar and line menu; each row
        // adds its own labels.
        const L journalLabels = {"Tanggal", "User ID",    "Bukti/Kwitansi",   "Tgl. Kwitansi",
                                 "Jurnal:", "Keterangan", "Daftar Perkiraan", "Jumlah Debet/Kredit Tidak Balance!"};
        const L journalGrid = {"gep: Rekening | Uraian | Debet | Kredit"};
        const L journalBar = {"Close", "New", "Save"};
        const L lineMenu = {"Tambah Rekening | Debet <-> Kredit | Edit | Hapus | Hapus Semua"};

        QTest::newRow("Daftar Rekening")
            << "DaftarRekening1"
            << "Daftar Rekening" << L{"Close", "Yang Aktif", "Tambah Akun", "Hapus", "Refresh", "Info Penggunaan..."}
            << L{"gep: Kode | Rekening | Tipe | Grup | Data"}
            << L{"Info Penggunaan... | Edit | Tambah Akun | Tambah Sub-Akun | Buku Besar... | Copy | Paste | Cari | "
                 "Refresh | Hapus"}
            << L{"Saldo...", "Jurnal..."};
        QTest::newRow("Jenis Jurnal") << "JenisJurnal1"
                                      << "Jenis Jurnal" << L{"Close", "Jurnal Baru...", "Refresh"}
                                      << L{"DBGridEh1: Ref | Jenis Jurnal", "gep: Kode | Rekening | Posisi"}
                                      << L{"Jurnal Baru... | Edit | Hapus | Refresh",
                                           "Tambah Rekening | Hapus | Refresh"}
                                      << L{};
        // "grid" as a name stands for the window's only grid, whatever its object name.
        QTest::newRow("Daftar Bank") << "DaftarBank1"
                                     << "Daftar Master Data Bank"
                                     << L{"Close",   "Add",   "Edit", "Delete", "Setup Rekening Bank",
                                          "Refresh", "Print", "Find"}
                                     << L{"grid: Kode | Bank | Alamat | Telp. 1"} << L{} << L{};
        QTest::newRow("Data Rekening Bank")
            << "DataRekeningBank1"
            << "Data Rekening Bank" << L{"Close", "Add", "Edit", "Delete", "Refresh", "Print"}
            << L{"grid: Bank | No. Rekening | Atas Nama | Kode Akun | Alamat"}
            << L{"Close | Add | Edit | Delete | Refresh | Print"}
            << L{"Bank", "Akun", "Rekening", "Atas Nama", "Save", "Cancel"};
        QTest::newRow("Daftar Bank Pada Invoice")
            << "DaftarBankPadaInvoice1"
            << "Pengecekan Dan Pemindahan Akun" << L{} << L{"DBGridEh1: Bank | No. Rekening | Nama | Cetak Di Invoice"}
            << L{}
            << L{"Klik kanan dan tandai bank-bank yang akan ditampilkan di invoice:", "Cetak Di Invoice", "Refresh",
                 "Save", "Batal"};

        QTest::newRow("Biaya Jasa Listrik")
            << "BiayaListrik1"
            << "Pembayaran Jasa Listrik, Air (PDAM) dan Telepon" << journalBar << journalGrid << lineMenu
            << journalLabels + L{"Penerima", "Bulan", "Sampai"};
        QTest::newRow("Biaya Gaji") << "BiayaGaji1"
                                    << "Pembayaran Gaji & Tunjangan" << journalBar << journalGrid << lineMenu
                                    << journalLabels + L{"Penerima", "Bulan", "Sampai"};
        QTest::newRow("Biaya ATK") << "BiayaATK1"
                                   << "Pembelian ATK & Persediaan Kantor" << journalBar << journalGrid << lineMenu
                                   << journalLabels + L{"Penerima", "Bulan", "Sampai"};
        // Piutang gives its labels in full: it leaves out "Daftar Perkiraan" and the balance
        // warning of journalLabels, and adds "Penerima".
        QTest::newRow("Piutang") << "Piutang1"
                                 << "Piutang Usaha" << journalBar << journalGrid << lineMenu
                                 << L{"Tanggal", "User ID",    "Bukti/Kwitansi", "Tgl. Kwitansi",
                                      "Jurnal:", "Keterangan", "Penerima"};
        QTest::newRow("Pajak") << "Pajak1"
                               << "Jurnal Pajak" << journalBar << journalGrid << lineMenu
                               << journalLabels + L{"Kepada"};
        QTest::newRow("Aset") << "Aset1"
                              << "Jurnal Aset Tetap" << journalBar << journalGrid << lineMenu
                              << journalLabels + L{"Penerima"};
        // Jurnal Umum's line menu writes the swap item with guillemets and two spaces between them
        // instead of "<->", so its list is given here in full.
        QTest::newRow("Jurnal Umum") << "JurnalUmum1"
                                     << "Jurnal Umum" << journalBar << journalGrid
                                     << L{"Tambah Rekening | Debet \u00ab  \u00bb Kredit | Edit | Hapus | Hapus Semua"}
                                     << journalLabels;
        QTest::newRow("Pendapatan Lainnya")
            << "PendapatanLainnya1"
            << "Jurnal Pendapatan Lainnya" << journalBar << journalGrid << lineMenu << journalLabels + L{"Dari"};
        QTest::newRow("Koreksi Saldo") << "KoreksiSaldo1"
                                       << "Jurnal Koreksi" << journalBar << journalGrid << lineMenu
                                       << journalLabels + L{"Sebab"};

        QTest::newRow("Data Piutang")
            << "DataPiutang1"
            << "Data Piutang" << L{"Close", "Customer...", "Add", "Edit", "Delete", "Refresh", "Print"}
            << L{"geCustomer: Customer",
                 "gePiutang: Tgl | Jenis | JUR | Bukti | Keterangan | Uraian | debet | kredit | saldo",
                 "geUmum: Nama Customer | Alamat | Kontak 1 | Kontak 2 | Fax | Email"}
            << L{"Detail... | Add | Edit | Find | Print | Refresh | Delete", "Refresh",
                 "Piutang Per Customer | Piutang Umum"}
            << L{"Tanggal", "Sampai"};
        QTest::newRow("Buku Besar")
            << "BukuBesar1"
            << "Buku Besar" << L{"Close", "Jurnal...", "Print", "Refresh", "Show COA"}
            << L{"gCOA: Rekening",
                 "gGL: Tgl. Buku | No Bukti | Tgl Bukti | Jenis Transaksi | Uraian | Debet | Kredit | Saldo"}
            << L{"Detail... | Jurnal... | Tukar Urutan Jurnal | Print | Refresh | Delete", "Refresh"}
            << L{"Cari Data", "Mulai Tanggal", "Sampai Tanggal"};
        QTest::newRow("Daftar Jurnal")
            << "DaftarJurnal1"
            << "Daftar Jurnal" << L{"Close", "Delete", "Print", "Refresh", "Group"}
            << L{"gGL: Tgl. Buku | No Bukti | Tgl Bukti | Jenis | Keterangan | Perkiraan | Debet | Kredit"}
            << L{"Jurnal | Tukar Urutan | Print | Refresh | Delete | Group"}
            << L{"Mulai Tanggal", "Sampai Tanggal", "Jurnal", "Group"};
        QTest::newRow("Neraca Saldo") << "NeracaSaldo1"
                                      << "Neraca Saldo" << L{"Close", "Add", "Edit", "Delete", "Refresh", "Print"}
                                      << L{"gerek: Kode | Perkiraan | Saldo"}
                                      << L{"Detail... | Add | Edit | Print | Refresh | Delete"}
                                      << L{"Periode Tanggal", "Dan Tanggal", "Tampilkan Kenaikan/Penurunan Saldo"};
        QTest::newRow("Laba (Rugi)") << "LabaRugi1"
                                     << "Laba (Rugi)" << L{"Close", "Lihat Transaksi", "Print", "Refresh"} << L{}
                                     << L{"Lihat Transaksi | Print | Refresh"}
                                     << L{"Dari Tanggal", "Sampai Tanggal", "Tampilkan Rekening Kosong"};
        QTest::newRow("Neraca") << "Neraca1"
                                << "Neraca" << L{"Close", "Lihat Transaksi", "Print", "Refresh"} << L{}
                                << L{"Lihat Transaksi | Print | Refresh"}
                                << L{"Periode Tanggal", "Dan Tanggal", "Tampilkan Rekening Kosong",
                                     "Bandingkan Dengan Periode Sebelumnya"};

        // Unit Kerja/Cabang checks no tool bar, grid or list; its button captions stand among the
        // texts instead.
        QTest::newRow("Unit Kerja/Cabang") << "UnitKerjaCabang1"
                                           << "Data Unit Kerja" << L{} << L{} << L{} << L{"Setup Unit Kerja",
                                                                                          "Kode Unit",
                                                                                          "Nama Unit/Cabang",
                                                                                          "Kota",
                                                                                          "Alamat",
                                                                                          "Email",
                                                                                          "Telp. 1",
                                                                                          "Telp. 2",
                                                                                          "Fax.",
                                                                                          "Tagline/Slogan",
                                                                                          "Logo (Bitmap)",
                                                                                          "Prefix Unit",
                                                                                          "Close",
                                                                                          "Add",
                                                                                          "Edit",
                                                                                          "Delete",
                                                                                          "Topup Saldo",
                                                                                          "Print",
                                                                                          "Refresh",
                                                                                          "Find"};
        QTest::newRow("Akses Unit Kerja")
            << "AksesUnitKerja1"
            << "Mapping Unit Kerja Per User" << L{} << L{"gridAkses: Kode | Unit Kerja"}
            << L{"Delete Selected | Delete All | Add"} << L{"Profil User",
                                                            "Nama User",
                                                            "Unit Kerja Default",
                                                            "Akses Data Konsolidasi?",
                                                            "Unit Kerja yang Dapat Diakses",
                                                            "OK"};
        QTest::newRow("Variabel Sistem")
            << "VariabelSistem1"
            << "Setup Variabel System" << L{} << L{}
            << L{"Setup Identitas Perusahaan | Setup Periode Fiskal | Setup Akun-Akun Umum | Parameter Tiket"}
            << L{"Nama Usaha", "Kota (Lokasi) Usaha", "Alamat",          "E-Mail",    "Telepon 1", "Telepon 2",
                 "Fax.",       "Semboyan/Tagline 1",  "Cancel & Refund", "Ticketing", "Save",      "Batal"};
        QTest::newRow("Default Jatuh Tempo")
            << "DefaultJatuhTempo1"
            << "Default Jatuh Tempo" << L{} << L{} << L{}
            << L{"Berapa hari default jatuh tempo sejak transaksi?", "Pembelian", "Penjualan", "Save", "Batal"};
        QTest::newRow("Auto Backup") << "AutoBackup1"
                                     << "Backup Settings" << L{} << L{} << L{"Hapus | Restore | Clear"}
                                     << L{"Backup Otomatis Saat Program Dijalankan",
                                          "Backup Otomatis Saat Program Ditutup", "Pilihan", "Save", "Cancel"};
        // "Profile      " keeps its trailing spaces: labels are trimmed when read, so this text
        // can only match a button, group or action caption, which is read untrimmed.
        QTest::newRow("Setting Koneksi") << "SettingKoneksi1"
                                         << "Pengaturan Koneksi" << L{} << L{} << L{}
                                         << L{"Pengaturan Akses Database",
                                              "Silahkan koneksi yang akan digunakan.",
                                              "Profile      ",
                                              "Server",
                                              "Port",
                                              "Username",
                                              "Password",
                                              "Database",
                                              "Test...",
                                              "Add",
                                              "Edit",
                                              "Save",
                                              "OK",
                                              "Cancel"};
    }

    // Triggers the item, reads the window it opened and compares it with the row. The window is
    // closed before the comparisons, so a failing row leaves no window behind for the next one.
    void menuWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QStringList, toolBar);
        QFETCH(QStringList, grids);
        QFETCH(QStringList, lists);
        QFETCH(QStringList, texts);

        // Clearing the dialog reading and the collected errors first makes both belong to this row
        // only.
        m_dialog.reset();
        m_program.errors().clear();
        // The sub-windows open before the trigger, so that the ones the item opens can be told
        // apart.
        const QList<QMdiSubWindow *> before = m_program.workArea()->subWindowList();
        QAction *action = MenuAction(m_program.window(), item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        // A dialog read during the trigger is the reading unless the item also opened a
        // sub-window. Each new sub-window's reading replaces it, so the last one in the list wins.
        std::optional<WindowTexts> read = m_dialog;
        for (QMdiSubWindow *sub : m_program.workArea()->subWindowList())
            if (!before.contains(sub)) {
                read = WindowTexts::of(sub->widget());
                sub->close();
            }
        QApplication::processEvents();
        // Checked before the texts, so an error box the program showed fails the row with its
        // lines even when the window's texts would also differ.
        QVERIFY2(m_program.errors().isEmpty(), qPrintable(m_program.errors().join(u'\n')));
        // Empty only when neither a dialog nor a new sub-window was read.
        QVERIFY2(read, "the item opened no window");

        // The title is compared as set, mnemonics included, unlike the other texts.
        QCOMPARE(read->caption, caption);
        if (!toolBar.isEmpty())
            QCOMPARE(read->toolBar, toolBar);
        // Example: "gep: Kode | Rekening | Tipe" gives the name "gep" and the titles "Kode",
        // "Rekening", "Tipe". Taking the section from 1 to the end keeps any further ": " inside
        // the titles.
        for (const QString &grid : grids) {
            const QString name = grid.section(QStringLiteral(": "), 0, 0);
            const QStringList titles = splitList(grid.section(QStringLiteral(": "), 1));
            // With the name "grid" the window must hold exactly one grid, and cbegin gives that
            // grid whatever its object name.
            if (name == QLatin1String("grid")) {  // the window's one grid, whatever its name
                QCOMPARE(read->grids.size(), 1);
                QCOMPARE(read->grids.cbegin().value(), titles);
            } else {
                QVERIFY2(read->grids.contains(name), qPrintable(name));
                QCOMPARE(read->grids.value(name), titles);
            }
        }
        // An expected list passes when it equals one read list exactly, in both items and order;
        // found joins every read list only for the failure message.
        for (const QString &list : lists) {
            const QStringList items = splitList(list);
            QStringList found;
            for (const QStringList &shownList : read->lists)
                found.append(shownList.join(QStringLiteral(" | ")));
            QVERIFY2(read->lists.contains(items),
                     qPrintable(QStringLiteral("no pop-up menu or tab widget reads \"%1\"; the window has:\n%2")
                                    .arg(items.join(QStringLiteral(" | ")), found.join(u'\n'))));
        }
        // All missing texts are gathered before the check, so one failure names every caption the
        // window lacks.
        QStringList missing;
        for (const QString &text : texts)
            if (!read->texts.contains(text))
                missing.append(text);
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("not in the window: ") + missing.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestWindowTextsLive)
#include "test_window_texts_live.moc"
