// The general ledger: the default period without a database;
// on the database the rows of an account and its sub-accounts in booking order, the
// opening balance, the balances against get_saldo, the tree and its search, the loads
// LoadGL makes, swapping two journals, the print with the grid's figures, and the
// ledger opened from the chart of accounts and from the main menu.
#include "accounting/u_buku_besar.h"
#include "accounting/u_detail_jurnal.h"

#include "accounting/accounting_menu.h"
#include "accounting/u_sys_akun.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/menu_registry.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_query.h"
#include "platform/report/report.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/fake_main_frame.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QDate March1(2024, 3, 1);
const QDate March31(2024, 3, 31);

}  // namespace

class TestBukuBesar : public WindowTest
{
    Q_OBJECT
    FakeMainFrame m_frame;

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }

    // A journal of the unit with its lines (account, debet, kredit).
    void journal(int id, const QString &unit, const QString &tglBuku, const QString &tglBukti,
                 const QList<std::tuple<QString, double, double>> &lines)
    {
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal (id, tgl_buku, tgl_bukti, bukti, jenis, unit, keterangan) "
                                    "values (%1, '%2', '%3', 'BK-%1', 'CR1', '%4', 'Jurnal %1')")
                         .arg(id)
                         .arg(tglBuku, tglBukti, unit)));
        for (const auto &[rekening, debet, kredit] : lines)
            QVERIFY(exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) "
                                        "values (%1, '%2', 'Baris %1', %3, %4)")
                             .arg(id)
                             .arg(rekening)
                             .arg(debet)
                             .arg(kredit)));
    }

    // The rows of the ledger and of the account tree, as their grids show them.
    static DataSet *ledgerRows(const TFBukuBesar &form) { return NamedChild<TDBGridEh>(form, "gGL")->dataSet(); }
    static DataSet *treeRows(const TFBukuBesar &form) { return NamedChild<TDBGridEh>(form, "gCOA")->dataSet(); }
    static QList<double> column(const DataSet &ds, const QString &field)
    {
        QList<double> values;
        for (int row = 0; row < ds.rowCount(); ++row)
            values.append(ds.valueAt(row, ds.fieldIndex(field)).toDouble());
        return values;
    }
    static QList<qint64> journalIds(const DataSet &ds)
    {
        QList<qint64> ids;
        for (int row = 0; row < ds.rowCount(); ++row)
            ids.append(ds.valueAt(row, ds.fieldIndex(QStringLiteral("id"))).toLongLong());
        return ids;
    }
    static int treeRowOf(const TFBukuBesar &form, const QString &kode)
    {
        const DataSet &tree = *treeRows(form);
        for (int row = 0; row < tree.rowCount(); ++row)
            if (tree.valueAt(row, tree.fieldIndex(QStringLiteral("kode"))).toString() == kode)
                return row;
        return -1;
    }
    double getSaldo(const QString &code, const QDate &to)
    {
        return value(QStringLiteral("select get_saldo('%1', '001', get_tgl_start('001'), '%2')")
                         .arg(code, to.toString(Qt::ISODate)))
            .toDouble();
    }

private slots:
    // ---------------------------------------------------------------- without a database

    void fiscalPeriod_data()
    {
        QTest::addColumn<QDate>("fiscalStart");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::newRow("before the start: the year before")
            << QDate(2014, 4, 1) << QDate(2014, 1, 15) << QDate(2013, 4, 1);
        QTest::newRow("after the start") << QDate(2014, 7, 1) << QDate(2014, 9, 3) << QDate(2014, 7, 1);
        QTest::newRow("on the start") << QDate(2014, 7, 1) << QDate(2014, 7, 1) << QDate(2014, 7, 1);
        QTest::newRow("1 January") << QDate(2014, 1, 1) << QDate(2014, 1, 1) << QDate(2014, 1, 1);
    }
    void fiscalPeriod()
    {
        QFETCH(QDate, fiscalStart);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        const LedgerPeriod period = FiscalPeriodUpTo(fiscalStart, today);
        QCOMPARE(period.from, from);
        QCOMPARE(period.to, today);
    }

    // ---------------------------------------------------------------- on the database

    void initTestCase()
    {
        QVERIFY(m_home.linkSourceFolder(QStringLiteral("reports")));
        KV_OPEN_WINDOW_TEST();
        CurrentUnit().kode = QStringLiteral("001");
        SetMainFrame(&m_frame);
        // A credit-side account among the cash accounts.
        QVERIFY(exec(QStringLiteral("insert into sys_akun (kode, rekening, level, tipe, active) "
                                    "values ('1110104', 'Kas Titipan', 5, 'K', 'Y')")));
        // Ids in reverse order of the dates; 10 and 25 share both dates.
        journal(60, "001", "2024-04-01", "2024-04-01", {{"1110101", 5000, 0}, {"4110101", 0, 5000}});
        journal(30, "001", "2024-03-01", "2024-03-01", {{"1110101", 1000, 0}, {"4110101", 0, 1000}});
        journal(25, "001", "2024-03-10", "2024-03-10", {{"1110101", 30, 0}, {"1110104", 0, 30}});
        journal(20, "001", "2024-03-05", "2024-03-01", {{"1110102", 200, 0}, {"4110101", 0, 200}});
        journal(10, "001", "2024-03-10", "2024-03-10", {{"6110101", 50, 0}, {"1110101", 0, 50}});
        journal(5, "001", "2024-02-20", "2024-02-20", {{"1110101", 500, 0}, {"4110101", 0, 500}});
        journal(40, "001", "2024-03-07", "2024-03-07", {{"1120101", 999, 0}, {"4110101", 0, 999}});
        journal(50, "002", "2024-03-07", "2024-03-07", {{"1110101", 777, 0}, {"4110101", 0, 777}});
    }
    void cleanupTestCase() { SetMainFrame(nullptr); }
    void init() { SetKoneksi(&m_shared.connection()); }

    void ledgerOfAGroupInBookingOrder()
    {
        TFBukuBesar form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Buku Besar"));
        QVERIFY(ledgerRows(form)->isEmpty());  // nothing until an account is chosen
        form.LoadGL(QStringLiteral("1110000"), March1, March31);
        QCOMPARE(form.account(), QStringLiteral("1110000"));
        QCOMPARE(form.accountText(), QStringLiteral("1.1.1.00.00 - Kas"));
        // The lines of every cash account of the unit in the period, none of the bank's or
        // of another unit, by booking date, voucher date, journal id and line id.
        QCOMPARE(journalIds(*ledgerRows(form)), (QList<qint64>{30, 20, 10, 25, 25}));
        QCOMPARE(form.openingBalance(), 500.0);
        // The K sub-account's credit adds to the balance, by its own side.
        QCOMPARE(column(*ledgerRows(form), "saldo"), (QList<double>{1500, 1700, 1650, 1680, 1710}));
        QCOMPARE(form.closingBalance(), getSaldo("1110000", March31));
        QCOMPARE(form.openingBalance(), getSaldo("1110000", March1.addDays(-1)));
        const DataSet &gl = *ledgerRows(form);
        QCOMPARE(gl.valueAt(0, gl.fieldIndex("rekening")).toString(), QStringLiteral("1.1.1.01.01 : Kas Besar"));
        QCOMPARE(gl.valueAt(0, gl.fieldIndex("uraian")).toString(), QStringLiteral("Baris 30, Jurnal 30"));
        QCOMPARE(gl.valueAt(0, gl.fieldIndex("jenis_ket")).toString(), QStringLiteral("Koreksi Saldo"));
        // Footers: the sums of debit and credit; the balance's stays empty.
        TDBGridEh *grid = NamedChild<TDBGridEh>(form, "gGL");
        QCOMPARE(grid->footerSum(grid->columnIndex("debet")), 1230.0);
        QCOMPARE(grid->footerSum(grid->columnIndex("kredit")), 80.0);
        QCOMPARE(grid->footerText(grid->columnIndex("saldo")), QString());
        QVERIFY(!grid->isColumnVisible(grid->columnIndex("rekening")));
        QCOMPARE(grid->cellText(0, grid->columnIndex("saldo")), QStringLiteral("1.500,00 "));

        // A level-5 account: only its own lines; the opening from the book start.
        form.LoadGL(QStringLiteral("1110101"), March1, March31);
        QCOMPARE(journalIds(*ledgerRows(form)), (QList<qint64>{30, 10, 25}));
        QCOMPARE(column(*ledgerRows(form), "saldo"), (QList<double>{1500, 1450, 1480}));
        QCOMPARE(form.closingBalance(), getSaldo("1110101", March31));

        // A period that starts on the book start opens on nothing.
        form.LoadGL(QStringLiteral("1110101"), QDate(2024, 2, 20), March31);
        QCOMPARE(form.openingBalance(), 0.0);
        QCOMPARE(form.closingBalance(), getSaldo("1110101", March31));
    }

    void loadGLKeepsItsAccountAndLoadsOnce()
    {
        TFBukuBesar form;
        QSignalSpy loads(&form, &TFBukuBesar::ledgerLoaded);
        form.LoadGL(QStringLiteral("  "), March1, March31);
        QCOMPARE(loads.count(), 0);
        QVERIFY(form.account().isEmpty());
        // A code the chart does not hold: still no account, an empty ledger.
        form.LoadGL(QStringLiteral("9999999"), March1, March31);
        QVERIFY(form.account().isEmpty());
        QVERIFY(ledgerRows(form)->isEmpty());
        loads.clear();
        // Setting the pickers from LoadGL loads once, not three times.
        form.LoadGL(QStringLiteral("1110102"), March1, March31);
        QCOMPARE(loads.count(), 1);
        QCOMPARE(NamedChild<QDateEdit>(form, "dp1")->date(), March1);
        QCOMPARE(NamedChild<QDateEdit>(form, "dp2")->date(), March31);
        // An unknown code now keeps the previous account, for the new period.
        form.LoadGL(QStringLiteral("1234"), QDate(2024, 3, 6), March31);
        QCOMPARE(form.account(), QStringLiteral("1110102"));
        QCOMPARE(form.periodStart(), QDate(2024, 3, 6));
        QCOMPARE(form.openingBalance(), 200.0);
        QVERIFY(ledgerRows(form)->isEmpty());
        // The user's change of a date loads once, with both dates.
        loads.clear();
        NamedChild<QDateEdit>(form, "dp1")->setDate(March1);
        QCOMPARE(loads.count(), 1);
        QCOMPARE(ledgerRows(form)->rowCount(), 1);
        // The tree follows the account.
        QCOMPARE(treeRows(form)->value("kode").toString(), QStringLiteral("1110102"));
    }

    void treeSearchAndPick()
    {
        TFBukuBesar form;
        form.resize(1200, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.isCOAShown());
        const int chart = value("select count(*) from sys_akun").toInt();
        QCOMPARE(treeRows(form)->rowCount(), chart);
        // A search keeps each match with its ancestors; the case is ignored.
        NamedChild<QLineEdit>(form, "eCariCOA")->setText(QStringLiteral("besar"));
        QVERIFY(treeRowOf(form, "1110101") >= 0);
        for (const char *ancestor : {"1110100", "1110000", "1100000", "1000000"})
            QVERIFY2(treeRowOf(form, ancestor) >= 0, ancestor);
        QCOMPARE(treeRowOf(form, "1120101"), -1);
        QCOMPARE(treeRowOf(form, "1110102"), -1);
        // Enter on a tree row makes it the ledger's account at once.
        treeRows(form)->setCurrentRow(treeRowOf(form, "1110101"));
        NamedChild<TDBGridEh>(form, "gCOA")->view()->setFocus();
        QTest::keyClick(NamedChild<TDBGridEh>(form, "gCOA")->view(), Qt::Key_Return);
        QCOMPARE(form.account(), QStringLiteral("1110101"));
        // Moving through the tree loads when the user rests on a row.
        treeRows(form)->setCurrentRow(treeRowOf(form, "1110100"));
        QTRY_COMPARE(form.account(), QStringLiteral("1110100"));
        // A letter typed in the tree starts a new search with it.
        NamedChild<TDBGridEh>(form, "gCOA")->view()->setFocus();
        QTest::keyClick(NamedChild<TDBGridEh>(form, "gCOA")->view(), Qt::Key_B);
        QCOMPARE(NamedChild<QLineEdit>(form, "eCariCOA")->text(), QStringLiteral("b"));
        QVERIFY(NamedChild<QLineEdit>(form, "eCariCOA")->hasFocus());
        QTest::keyClick(NamedChild<QLineEdit>(form, "eCariCOA"), Qt::Key_Down);
        QVERIFY(NamedChild<TDBGridEh>(form, "gCOA")->view()->hasFocus());
        NamedChild<QLineEdit>(form, "eCariCOA")->clear();
        QCOMPARE(treeRows(form)->rowCount(), chart);
        // F6 hides and shows the tree.
        form.action("acShowCOA")->trigger();
        QVERIFY(!form.isCOAShown());
        QVERIFY(NamedChild<QLineEdit>(form, "eCariCOA")->isHidden()
                || !NamedChild<QLineEdit>(form, "eCariCOA")->isVisible());
        form.ShowCOA(true);
        QVERIFY(form.action("acShowCOA")->isChecked());

        form.LoadGL(QStringLiteral("1110000"), March1, March31);
        const QByteArray shots = qgetenv("KV_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/buku_besar.png"));
    }

    // Tab walks the window once round, one press a field: the search, the tree, both dates
    // (each one Tab stop) and the ledger.
    // The tree's rows move by the arrow keys only: Tab leaves it without another account,
    // and the rows passed on the way down load nothing until the user rests on one.
    void tabReachesEveryFieldAndLeavesTheTree()
    {
        TFBukuBesar form;
        form.resize(1200, 600);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.LoadGL(QStringLiteral("1110000"), March1, March31);
        // The window opens on its ledger.
        QCOMPARE(QApplication::focusWidget(), NamedChild<TDBGridEh>(form, "gGL")->view());
        const auto stopName = [] {
            QWidget *focused = QApplication::focusWidget();
            while (
                focused
                && (focused->objectName().isEmpty() || focused->objectName() == QLatin1String("qt_spinbox_lineedit")))
                focused = focused->parentWidget();  // a grid's view, a date's line edit
            return focused ? focused->objectName() : QStringLiteral("nothing");
        };
        NamedChild<QLineEdit>(form, "eCariCOA")->setFocus(Qt::TabFocusReason);
        QStringList met;
        for (int press = 0; press < 6; ++press) {
            if (met.isEmpty() || met.last() != stopName())
                met << stopName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(met,
                 (QStringList{QStringLiteral("eCariCOA"), QStringLiteral("gCOA"), QStringLiteral("dp1"),
                              QStringLiteral("dp2"), QStringLiteral("gGL"), QStringLiteral("eCariCOA")}));
        QTest::qWait(3 * 200);  // longer than a rest on a tree row
        QCOMPARE(form.account(), QStringLiteral("1110000"));
        QCOMPARE(treeRows(form)->value("kode").toString(), QStringLiteral("1110000"));

        QTableView *tree = NamedChild<TDBGridEh>(form, "gCOA")->view();
        tree->setFocus(Qt::OtherFocusReason);
        const int from = treeRows(form)->currentRow();
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(form.account(), QStringLiteral("1110000"));  // still moving
        const QString restedOn = treeRows(form)->value("kode").toString();
        QCOMPARE(treeRows(form)->currentRow(), from + 3);
        QTRY_COMPARE(form.account(), restedOn);
    }

    // The tree's pick, due while a statement of another action waits for the server (the
    // wait lets the timers run), loads the ledger once the wait has ended; it is not
    // refused in an "Error" box.
    void treePickDueDuringAWaitRunsAfterIt()
    {
        ScriptedAnswerer answers;
        TFBukuBesar form;
        form.resize(1200, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.LoadGL(QStringLiteral("1110101"), March1, March31);
        treeRows(form)->setCurrentRow(treeRowOf(form, "1110102"));  // the pick is due in a moment
        DbQuery(RequireKoneksi(), QStringLiteral("do sleep(0.8)")).execute();
        QTRY_COMPARE(form.account(), QStringLiteral("1110102"));
        QCOMPARE(answers.count(), 0);
    }

    void printHasTheGridsFigures()
    {
        ScriptedAnswerer answers;
        TFBukuBesar form;
        QVERIFY(!form.prepareLedgerReport());
        QCOMPARE(answers.last().text, QStringLiteral("Silahkan pilih Buku Besar..."));
        form.LoadGL(QStringLiteral("1110000"), QDate(2025, 1, 1), QDate(2025, 1, 31));
        QVERIFY(!form.prepareLedgerReport());
        QCOMPARE(answers.last().text, QStringLiteral("Tidak ada data transaksi..."));

        form.LoadGL(QStringLiteral("1110000"), March1, March31);
        // A search that hides the account from the tree does not change what is printed.
        NamedChild<QLineEdit>(form, "eCariCOA")->setText(QStringLiteral("bank"));
        Report *report = form.prepareLedgerReport();
        QVERIFY(report);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("gl.pdf"));
        report->exportTo(ReportExportFormat::Pdf, pdf);
        const QByteArray shots = qgetenv("KV_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QFile::copy(pdf, QString::fromLocal8Bit(shots) + QStringLiteral("/bk_gl_umum.pdf"));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(20000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("BUKU BESAR")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Per 01 Maret 2024 sampai 31 Maret 2024")));
        QVERIFY(text.contains(QStringLiteral("1.1.1.00.00 - Kas")));
        for (const char *figure : {"500,00", "1.230,00", "80,00", "1.710,00", "1.650,00"})
            QVERIFY2(text.contains(QString::fromLatin1(figure)), figure);
    }

    void openedFromTheChartAndTheMenu()
    {
        m_frame.children.clear();
        TFSysAkun chart;
        QAction *gl = chart.action("acGL");
        QVERIFY(gl->isEnabled());
        const DataSet &akun = *chart.rows();
        for (int row = 0; row < akun.rowCount(); ++row)
            if (akun.valueAt(row, akun.fieldIndex("kode")).toString() == QLatin1String("1110101"))
                chart.rows()->setCurrentRow(row);
        gl->trigger();
        gl->trigger();  // each use opens a further window
        QCOMPARE(m_frame.children.size(), 2);
        std::unique_ptr<QWidget> first(m_frame.children.at(0));
        std::unique_ptr<QWidget> second(m_frame.children.at(1));
        auto *ledger = qobject_cast<TFBukuBesar *>(first.get());
        QVERIFY(ledger);
        QCOMPARE(ledger->account(), QStringLiteral("1110101"));
        QVERIFY(!ledger->isCOAShown());
        const LedgerPeriod period = CurrentFiscalPeriod("001");
        QCOMPARE(ledger->periodStart(), period.from);
        QCOMPARE(ledger->periodEnd(), QDate::currentDate());

        // Two ticked accounts: one only.
        ScriptedAnswerer answers;
        chart.grid()->setRowSelected(0, true);
        chart.grid()->setRowSelected(1, true);
        gl->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Silahkan pilih satu akun/rekening saja."));
        QCOMPARE(m_frame.children.size(), 2);

        // The main menu: the cash accounts with the tree.
        m_frame.children.clear();
        RegisterAccountingMenu();
        MenuHandler handler = MenuHandlerFor("BukuBesar1");
        QVERIFY(handler);
        handler(nullptr);
        QCOMPARE(m_frame.children.size(), 1);
        std::unique_ptr<QWidget> kas(m_frame.children.at(0));
        auto *kasLedger = qobject_cast<TFBukuBesar *>(kas.get());
        QVERIFY(kasLedger);
        QCOMPARE(kasLedger->account(), QStringLiteral("1110000"));
        QVERIFY(kasLedger->isCOAShown());
        QCOMPARE(kasLedger->periodStart(), period.from);
    }

    void fiscalYearFromTheOption()
    {
        QVERIFY(exec("update sys_option set nilai = '20130701' where nama = '001tahunfiskal'"));
        QCOMPARE(CurrentFiscalPeriod("001", QDate(2014, 9, 3)).from, QDate(2014, 7, 1));
        QCOMPARE(CurrentFiscalPeriod("001", QDate(2014, 3, 15)).from, QDate(2013, 7, 1));
        QVERIFY(exec("update sys_option set nilai = '20000101' where nama = '001tahunfiskal'"));
    }

    // Last: it changes the journals' ids.
    void swapTwoJournals()
    {
        ScriptedAnswerer answers;
        TFBukuBesar form;
        form.LoadGL(QStringLiteral("1110000"), March1, March31);
        form.action("Action1")->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Pilih dua baris data untuk ditukar posisi urutannya."));
        // Rows of journals 10 and 25, which share both dates.
        NamedChild<TDBGridEh>(form, "gGL")->setRowSelected(2, true);
        NamedChild<TDBGridEh>(form, "gGL")->setRowSelected(3, true);
        const int boxes = answers.count();
        form.action("Action1")->trigger();
        QCOMPARE(answers.count(), boxes);
        QCOMPARE(journalIds(*ledgerRows(form)), (QList<qint64>{30, 20, 10, 10, 25}));
        QCOMPARE(column(*ledgerRows(form), "saldo"), (QList<double>{1500, 1700, 1730, 1760, 1710}));
        QCOMPARE(value("select count(*) from acc_jurnal_detail where kode_jurnal = 10").toInt(), 2);
    }
    void detailOpensTheJournalOfTheLine()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFBukuBesar form;
        form.LoadGL(QStringLiteral("1110101"), March1, March31);
        QCOMPARE(NamedChild<QMenu>(form, "PopupMenu1")->defaultAction(), form.action("acDetail"));
        QCOMPARE(journalIds(*ledgerRows(form)).first(), 30);

        // Two ticked rows: the user is told and nothing opens.
        NamedChild<TDBGridEh>(form, "gGL")->setRowSelected(0, true);
        NamedChild<TDBGridEh>(form, "gGL")->setRowSelected(1, true);
        form.action("acDetail")->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Pilih satu baris saja untuk dilihat detailnya."));
        QCOMPARE(dialogs.count(), 0);
        NamedChild<TDBGridEh>(form, "gGL")->setRowSelected(1, false);

        // Looked at and closed: the ledger is not read again.
        QSignalSpy loads(&form, &TFBukuBesar::ledgerLoaded);
        ledgerRows(form)->setCurrentRow(0);
        dialogs.queue<TFDetailJurnal>([](TFDetailJurnal &window) {
            QCOMPARE(window.journalId(), qint64(30));
            window.cancelClicked();
        });
        form.action("acDetail")->trigger();
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(loads.count(), 0);

        // A correction saved from a double click: the balances are read again and the
        // row stays current.
        dialogs.queue<TFDetailJurnal>([&answers](TFDetailJurnal &window) {
            window.toggleEdit();
            DataSet &lines = *window.lines();
            for (int row = 0; row < lines.rowCount(); ++row) {
                lines.setCurrentRow(row);
                const bool cash = lines.value(QStringLiteral("rekening")).toString() == QStringLiteral("1110101");
                lines.edit();
                lines.setValue(cash ? QStringLiteral("debet") : QStringLiteral("kredit"), 1200);
                lines.post();
            }
            answers.queueYa();
            window.save();
            window.cancelClicked();
        });
        QTableView *view = NamedChild<TDBGridEh>(form, "gGL")->view();
        emit view->doubleClicked(view->model()->index(0, 0));
        QVERIFY(dialogs.allDone());
        QCOMPARE(loads.count(), 1);
        QCOMPARE(column(*ledgerRows(form), "saldo").first(), 1700.0);
        QCOMPARE(ledgerRows(form)->value("id").toLongLong(), 30);
        QCOMPARE(form.closingBalance(), getSaldo("1110101", March31));
    }
};

QTEST_MAIN(TestBukuBesar)
#include "test_buku_besar.moc"
