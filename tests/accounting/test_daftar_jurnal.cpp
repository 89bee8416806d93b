// The journal list: what each kind of row shows, and on the database the journals of a
// period (the bounds the window sends around it), swapping two journals, the refreshes,
// print and group, and the "Jurnal" drop-down made of the main window's own actions.
#include "accounting/u_daftar_jurnal.h"

#include "accounting/accounting_menu.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/main_frame.h"
#include "core/menu_registry.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// Journals 2 and 3 of unit 001 and journal 5 of unit 002 are all dated this day.
const QDate March10(2024, 3, 10);
}

// Builds journals directly in the test database, then drives TFDaftarJurnal and checks its
// dataset, its grid and the database after swaps.
class TestDaftarJurnal : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }

    // Inserts a header with bukti BK-<id>, jenis CR1, user Admin and keterangan "Jurnal <id>",
    // using tglBuku for both dates. A positive amount goes to debet and a negative one to kredit
    // as its absolute value, so -75 gives debet 0 and kredit 75.
    void journal(int id, const QString &unit, const QString &tglBuku, const QList<std::pair<QString, double>> &lines)
    {
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal (id, tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, "
                                    "keterangan) values (%1, '%2', '%2', 'BK-%1', 'CR1', 'Admin', '%3', 'Jurnal %1')")
                         .arg(id)
                         .arg(tglBuku, unit)));
        for (const auto &[rekening, amount] : lines)
            QVERIFY(exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) "
                                        "values (%1, '%2', 'Baris %1 %2', %3, %4)")
                             .arg(id)
                             .arg(rekening)
                             .arg(amount > 0 ? amount : 0)
                             .arg(amount < 0 ? -amount : 0)));
    }
    // Gives one "tipe:idjurnal" string per row, so the order and kind of rows can be compared in a
    // single check.
    static QStringList rowsOf(const DataSet &ds)
    {
        // kind:journal for each row
        QStringList rows;
        for (int row = 0; row < ds.rowCount(); ++row)
            rows.append(ds.valueAt(row, ds.fieldIndex("tipe")).toString() + u':'
                        + ds.valueAt(row, ds.fieldIndex("idjurnal")).toString());
        return rows;
    }
    // Sets both bounds to the same day. Each setDate that changes a date reloads the list.
    static void setDay(TFDaftarJurnal &form, const QDate &day)
    {
        NamedChild<QDateEdit>(form, "dp1")->setDate(day);
        NamedChild<QDateEdit>(form, "dp2")->setDate(day);
    }

private slots:
    // Each row gives the row kind, the field, the raw text and the text the grid should show.
    // DaftarJurnalCellText receives the user name separately.
    void cellTexts_data()
    {
        QTest::addColumn<QString>("tipe");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("header keeps its date") << "jurnal"
                                               << "tgl_buku"
                                               << "10/03/2024"
                                               << "10/03/2024";
        // An upper-case "JURNAL" kind is still treated as a header, so its amount stays blank.
        QTest::newRow("header has no amounts") << "JURNAL"
                                               << "debet"
                                               << "0,00 "
                                               << "";
        QTest::newRow("line text indented") << "detail"
                                            << "keterangan"
                                            << "Bayar"
                                            << "        Bayar";
        QTest::newRow("line account") << "detail"
                                      << "rek_name"
                                      << "1.1.1.01.01 : Kas"
                                      << "1.1.1.01.01 : Kas";
        QTest::newRow("line amount") << "detail"
                                     << "kredit"
                                     << "5,00 "
                                     << "5,00 ";
        QTest::newRow("line has no date") << "detail"
                                          << "tgl_buku"
                                          << "10/03/2024"
                                          << "";
        // A total row ignores the raw text and builds its label from the user name.
        QTest::newRow("total label") << "jumlah"
                                     << "keterangan"
                                     << ""
                                     << "Transaksi by: Admin.      Jumlah: ";
        QTest::newRow("total amount") << "jumlah"
                                      << "debet"
                                      << "75,00 "
                                      << "75,00 ";
        QTest::newRow("total has no number") << "jumlah"
                                             << "bukti"
                                             << "BK-1"
                                             << "";
    }
    void cellTexts()
    {
        QFETCH(QString, tipe);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(DaftarJurnalCellText(tipe, field, text, QStringLiteral("Admin")), shown);
    }

    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Only journals of the current unit are listed, so journal 5 of unit 002 stays out.
        CurrentUnit().kode = QStringLiteral("001");
        journal(1, "001", "2024-03-09", {{"1110101", 10}, {"4110101", -10}});
        journal(3, "001", "2024-03-10", {{"1110101", 30}, {"1110102", 45}, {"4110101", -75}});
        // Journal 3 is inserted before journal 2, yet the list shows 2 first.
        journal(2, "001", "2024-03-10", {{"6110101", 20}, {"1110101", -20}});
        journal(4, "001", "2024-03-11", {{"1110101", 40}, {"4110101", -40}});
        journal(5, "002", "2024-03-10", {{"1110101", 50}, {"4110101", -50}});
    }
    void init() { SetKoneksi(&m_shared.connection()); }

    void oneDayShowsThatDayOnly()
    {
        TFDaftarJurnal form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Daftar Jurnal"));
        // By default the window covers yesterday through today.
        QCOMPARE(NamedChild<QDateEdit>(form, "dp1")->date(), QDate::currentDate().addDays(-1));
        QCOMPARE(NamedChild<QDateEdit>(form, "dp2")->date(), QDate::currentDate());
        QSignalSpy loads(&form, &TFDaftarJurnal::listLoaded);
        setDay(form, March10);
        // Both bounds change from their defaults, so there are two loads.
        QCOMPARE(loads.count(), 2);  // each date change re-reads
        // Per journal of the day a header, its lines in order and a total; not the days
        // around it, nor another unit's.
        QCOMPARE(rowsOf(*form.rows()),
                 (QStringList{"jurnal:2", "detail:2", "detail:2", "jumlah:2", "jurnal:3", "detail:3", "detail:3",
                              "detail:3", "jumlah:3"}));
        const DataSet &ds = *form.rows();
        // Row 8 is journal 3's total. Debits are 30 + 45 = 75, which equals its single credit of
        // 75.
        QCOMPARE(ds.valueAt(8, ds.fieldIndex("debet")).toDouble(), 75.0);
        QCOMPARE(ds.valueAt(8, ds.fieldIndex("kredit")).toDouble(), 75.0);
        TDBGridEh *grid = form.grid();
        const int keterangan = grid->columnIndex("keterangan");
        QCOMPARE(grid->cellText(0, keterangan), QStringLiteral("Jurnal 2"));
        QCOMPARE(grid->cellText(1, keterangan), QStringLiteral("        Baris 2 6110101"));
        QCOMPARE(grid->cellText(3, keterangan), QStringLiteral("Transaksi by: Admin.      Jumlah: "));
        // A header row shows no amount, and a line row shows no voucher number.
        QCOMPARE(grid->cellText(0, grid->columnIndex("debet")), QString());
        QCOMPARE(grid->cellText(1, grid->columnIndex("debet")), QStringLiteral("20,00 "));
        QCOMPARE(grid->cellText(1, grid->columnIndex("bukti")), QString());
        QVERIFY(!grid->isColumnVisible(grid->columnIndex("rekening")));
        // Headers get this background and totals are bold. Only header rows show a number: the
        // header at index 4 shows "5", and a line shows nothing.
        QCOMPARE(grid->rowLook(0).background, QColor(240, 255, 170));
        QVERIFY(grid->rowLook(3).bold);
        QCOMPARE(grid->rowNumberText(4), QStringLiteral("5"));
        QCOMPARE(grid->rowNumberText(1), QString());

        // Delete re-reads and deletes nothing; Print says nothing when there are rows.
        ScriptedAnswerer answers;
        loads.clear();
        // Delete only re-reads the list; all nine rows are still there afterwards.
        form.action("acDelete")->trigger();
        QCOMPARE(loads.count(), 1);
        QCOMPARE(form.rows()->rowCount(), 9);
        form.action("acPrint")->trigger();
        QCOMPARE(answers.count(), 0);
        // There are no journals on this day, so Print reports that instead of printing.
        setDay(form, QDate(2024, 5, 1));
        form.action("acPrint")->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Tidak ada data transaksi..."));

        setDay(form, March10);
        form.action("acGroup")->trigger();
        QVERIFY(form.grid()->isGrouping());
        form.action("acGroup")->trigger();
        QVERIFY(!form.grid()->isGrouping());
        // The check box "Group" is the same switch, both ways.
        auto *groupBox = form.findChild<QCheckBox *>(QStringLiteral("cbGroup"));
        QVERIFY(groupBox);
        QCOMPARE(groupBox->text(), QStringLiteral("Group"));
        groupBox->click();
        QVERIFY(form.grid()->isGrouping());
        QVERIFY(form.action("acGroup")->isChecked());
        form.action("acGroup")->trigger();
        QVERIFY(!groupBox->isChecked());
        QVERIFY(!form.grid()->isGrouping());

        form.resize(1100, 400);
        // A screenshot is saved only when KV_SCREENSHOT_DIR is set.
        const QByteArray shots = qgetenv("KV_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/daftar_jurnal.png"));
    }

    void jurnalDropDownOffersTheMainWindowsActions()
    {
        // Gives the form a "Transaksi" menu on a plain top-level widget, whose menu action is
        // named "ransaksi1". It holds one submenu and one disabled entry.
        QWidget mainWindow;
        auto *transaksi = new QMenu(QStringLiteral("Transaksi"), &mainWindow);
        transaksi->menuAction()->setObjectName(QStringLiteral("ransaksi1"));
        auto *operasional = transaksi->addMenu(QStringLiteral("Operasional"));
        QAction *listrik = operasional->addAction(QStringLiteral("Biaya Jasa Listrik, PDAM, Telepon"));
        QAction *umum = transaksi->addAction(QStringLiteral("Jurnal Umum"));
        umum->setEnabled(false);  // no right
        mainWindow.show();
        TFDaftarJurnal form;
        QMenu *dropDown = NamedChild<QToolButton>(form, "btnJurnal")->menu();
        QVERIFY(dropDown);
        QCOMPARE(NamedChild<QToolButton>(form, "btnJurnal")->popupMode(), QToolButton::MenuButtonPopup);
        // The drop-down holds the same QAction objects as the menu, not copies. That is why the
        // disabled entry stays disabled and why triggering through the drop-down fires listrik's
        // own signal.
        QCOMPARE(dropDown->actions(), transaksi->actions());
        QCOMPARE(dropDown->actions().at(0)->menu()->actions(), QList<QAction *>{listrik});
        QVERIFY(!dropDown->actions().at(1)->isEnabled());
        QSignalSpy opened(listrik, &QAction::triggered);
        dropDown->actions().at(0)->menu()->actions().at(0)->trigger();
        QCOMPARE(opened.count(), 1);
    }

    void swapJournals()
    {
        ScriptedAnswerer answers;
        TFDaftarJurnal form;
        setDay(form, March10);
        // Not two ticked rows: the message, nothing asked of the database.
        form.grid()->setRowSelected(0, true);
        // With only one row ticked, Action1 shows this message and changes nothing.
        form.action("Action1")->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Pilih dua baris data untuk ditukar posisi urutannya."));
        // A line and the total of one journal name it twice: nothing changes.
        form.grid()->setRowSelected(0, false);
        // Rows 1 and 3 are a line and the total of journal 2, so both name the same journal. No
        // box appears and its two lines stay as they were.
        form.grid()->setRowSelected(1, true);
        form.grid()->setRowSelected(3, true);
        const int boxes = answers.count();
        form.action("Action1")->trigger();
        QCOMPARE(answers.count(), boxes);
        QCOMPARE(value("select count(*) from acc_jurnal_detail where kode_jurnal = 2").toInt(), 2);
        // The header of journal 2 and a line of journal 3: they swap places, lines with them.
        form.grid()->clearSelection();
        // Row 0 is journal 2's header and row 5 a line of journal 3. The two journals exchange
        // contents while keeping their ids: id 2 now carries "Jurnal 3" and its three lines, and
        // id 3 carries the old two.
        form.grid()->setRowSelected(0, true);
        form.grid()->setRowSelected(5, true);
        form.action("Action1")->trigger();
        QCOMPARE(answers.count(), boxes);
        QCOMPARE(rowsOf(*form.rows()),
                 (QStringList{"jurnal:2", "detail:2", "detail:2", "detail:2", "jumlah:2", "jurnal:3", "detail:3",
                              "detail:3", "jumlah:3"}));
        QCOMPARE(value("select keterangan from acc_jurnal where id = 2").toString(), QStringLiteral("Jurnal 3"));
        QCOMPARE(value("select count(*) from acc_jurnal_detail where kode_jurnal = 2 and uraian like 'Baris 3%'")
                     .toInt(),
                 3);
    }

    void theMenuItemOpensTheList()
    {
        // Registers the accounting handlers by menu item name. Calling the DaftarJurnal1 handler
        // with nullptr must open a top-level TFDaftarJurnal, which is found below and then closed.
        RegisterAccountingMenu();
        MenuHandler handler = MenuHandlerFor("DaftarJurnal1");
        QVERIFY(handler);
        QVERIFY(MenuHandlerFor("NeracaSaldo1"));
        handler(nullptr);
        TFDaftarJurnal *opened = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TFDaftarJurnal *>(w))
                opened = list;
        QVERIFY(opened);
        opened->close();
    }
};

QTEST_MAIN(TestDaftarJurnal)
#include "test_daftar_jurnal.moc"
