// The balance sheet and the profit and loss statement on the database: a small set of
// balanced journals over two years, read through the windows as the user sees them
// (rows, hidden empty accounts, the comparison view, the footer), the work tables gone
// after each reading, and the printed reports with the grid's figures.
#include "accounting/accounting_menu.h"
#include "accounting/u_buku_besar.h"
#include "accounting/u_laba_rugi.h"
#include "accounting/u_neraca.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/menu_registry.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"
#include "platform/data/transaction.h"
#include "platform/login/user_control.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Opens the balance sheet and the profit and loss windows against a test database seeded in
// initTestCase with balanced journals over 2023 and 2024, then compares their rows, grid cells,
// footers and exported PDFs with figures worked out from those journals. Free functions for the
// change percentage, row looks and default start date are checked first with data rows. Each
// window test gives its window a period through setDates, which causes a single reading. After
// readings, workTables checks that the work tables were dropped. The ScriptedAnswerer in a test
// records the messages shown, so the test can require none, or exactly the one it expects. kToken
// is the login token given to the test user.
const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");
// Prefix for a table name, not the current token, so that a table created with it counts as one
// left by another session or an older version.
const QString kOtherToken = QStringLiteral("fedcba9876543210fedcba9876543210");

// One detail line of a journal: an account code with its debit and credit; the journals written
// here always balance debits against credits.
struct Line
{
    const char *rekening;
    double debet;
    double kredit;
};

// Runs pdftotext with -layout, writing to standard output, so the figures of a report row stay on
// one text line. A missing tool, a non-zero exit or no finish within 60 seconds aborts the whole
// run through qFatal.
QString pdfText(const QString &pdf)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty())
        qFatal("pdftotext is not installed (scripts/install-deps installs it)");
    QProcess process;
    process.start(program, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("pdftotext failed");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The row of the window's rows named so; -1 when none.
int rowNamed(const DataSet &rows, const QString &name)
{
    // Matches the bare account name exactly and returns the first hit. The data set holds names
    // without indentation, which the grid adds only when it shows the text.
    const int field = rows.fieldIndex(QStringLiteral("rekening"));
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.valueAt(row, field).toString() == name)
            return row;
    return -1;
}

// Reads a numeric field by name; a null or non-numeric value becomes 0.
double amount(const DataSet &rows, int row, const char *field)
{
    return rows.valueAt(row, rows.fieldIndex(QString::fromLatin1(field))).toDouble();
}

}  // namespace

class TestStatements : public WindowTest
{
    Q_OBJECT

    void journal(const char *date, const char *unit, const QList<Line> &lines)
    {
        // Booking and evidence dates are the same. The header id is then taken as max(id), which
        // relies on nothing else inserting into acc_jurnal meanwhile. A failed QVERIFY returns
        // only from this helper, not from the calling test.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, unit, jenis) "
                                      "values ('%1', '%1', '%2', 'JU0')")
                           .arg(QLatin1String(date), QLatin1String(unit))));
        // The amounts are written in fixed notation with two decimals, so a large value never
        // turns into an exponent inside the SQL.
        const qint64 id = ValueOn(m_db.connection(), QStringLiteral("select max(id) from acc_jurnal")).toLongLong();
        for (const Line &line : lines)
            QVERIFY(ExecOn(m_db.connection(),
                           QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet, kredit) "
                                          "values (%1, '%2', %3, %4)")
                               .arg(id)
                               .arg(QLatin1String(line.rekening))
                               .arg(line.debet, 0, 'f', 2)
                               .arg(line.kredit, 0, 'f', 2)));
    }
    // Counts the tables in the current schema whose name contains "tbl". Zero after a reading
    // means the window's work table is gone.
    int workTables()
    {
        return ValueOn(m_db.connection(),
                       QStringLiteral("select count(*) from information_schema.tables "
                                      "where table_schema = database() and table_name like '%tbl%'"))
            .toInt();
    }
    // dp1's signals are blocked, so setting the start alone does not read with the old end date.
    // Only the change of dp2 triggers a reading, and it then has both dates.
    static void setDates(StatementWindow &window, const QDate &from, const QDate &to)
    {
        {
            const QSignalBlocker block(window.dp1());
            window.dp1()->setDate(from);
        }
        window.dp2()->setDate(to);  // the change recomputes
    }

private slots:
    // Links the reports folder so that prepareReport finds its .fr3 files, and logs in with unit
    // 001 as the current unit. All statement readings below cover unit 001 only.
    void initTestCase()
    {
        QVERIFY(m_home.linkSourceFolder(QStringLiteral("reports")));
        KV_OPEN_WINDOW_TEST();
        logIn({.login = QStringLiteral("budi"), .token = kToken});
        CurrentUnit().kode = QStringLiteral("001");

        // Two years of a small agency: capital, sales in cash and on credit, costs, money
        // to the bank and back. Another unit's journal must count nowhere.
        journal("2023-01-10", "001", {{"1110101", 1000000, 0}, {"3110101", 0, 1000000}});
        // Sales of 300,000 and a cost of 100,000 give 2023 a profit of 200,000. Cash ends 2023 at
        // 1,000,000 + 300,000 − 100,000 − 50,000 = 1,150,000, and the bank at 50,000.
        journal("2023-06-01", "001", {{"1110101", 300000, 0}, {"4110101", 0, 300000}});
        journal("2023-07-01", "001", {{"6120101", 100000, 0}, {"1110101", 0, 100000}});
        journal("2023-08-01", "001", {{"1120101", 50000, 0}, {"1110101", 0, 50000}});
        // A credit sale: the receivable of 500,000 is the only change from zero among the
        // balance-sheet accounts. The 2024 profit up to June is 500,000 − 200,000 = 300,000.
        journal("2024-02-01", "001", {{"1130101", 500000, 0}, {"4110101", 0, 500000}});
        journal("2024-03-01", "001", {{"6110101", 200000, 0}, {"1110101", 0, 200000}});
        // The bank's 50,000 goes back to cash, so cash reaches 1,150,000 − 200,000 + 50,000 =
        // 1,000,000 by June 2024 and the bank ends at zero.
        journal("2024-04-01", "001", {{"1110101", 50000, 0}, {"1120101", 0, 50000}});
        // Same date as a unit 001 sale. If the unit filter failed, the 2024 sales and the cash
        // would each come out 777,000 higher.
        journal("2024-02-01", "002", {{"1110101", 777000, 0}, {"4110101", 0, 777000}});
    }
    // Runs before each test function and points the global connection at the shared connection
    // that the windows and RequireKoneksi use.
    void init() { SetKoneksi(&m_shared.connection()); }

    // ------------------------------------------------------------------ pure rules
    void changePercent_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("percent");
        // The comparison is in cents: 0.001 against 0 counts as no change, so the result is 0.
        QTest::newRow("equal") << 250.0 << 250.0 << 0.0;
        QTest::newRow("equal to the cent") << 0.001 << 0.0 << 0.0;
        // From zero the result is ±100 according to the sign of the new value.
        QTest::newRow("from nothing up") << 0.0 << 500.0 << 100.0;
        QTest::newRow("from nothing down") << 0.0 << -500.0 << -100.0;
        // Change over the size of the earlier value: (300 − 200) / 200 = 50; (50 − 200) / 200 =
        // −75.
        QTest::newRow("a rise") << 200.0 << 300.0 << 50.0;
        QTest::newRow("a fall") << 200.0 << 50.0 << -75.0;
        // Dividing by the absolute earlier value gives (−50 − −100) / 100 = +50, so a smaller loss
        // shows as a rise.
        QTest::newRow("a loss that shrinks rises") << -100.0 << -50.0 << 50.0;
        QTest::newRow("a loss that grows falls") << -100.0 << -150.0 << -50.0;
        QTest::newRow("down to nothing") << 400.0 << 0.0 << -100.0;
    }
    void changePercent()
    {
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(double, percent);
        // The later value comes first in the argument order.
        QCOMPARE(StatementChangePercent(after, before), percent);
    }

    void rowLooks_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("indent");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("total");
        QTest::addColumn<bool>("ledger");
        // Levels 1–3 indent by 0, 5 and 10 spaces; only level 3 is not bold and shows its amount
        // in the detail column.
        QTest::newRow("1") << 1 << 0 << true << QColor() << false << false << true;
        QTest::newRow("2") << 2 << 5 << true << QColor() << false << false << true;
        QTest::newRow("3") << 3 << 10 << false << QColor() << true << false << true;
        // Levels 100 and 200 are shaded detail rows without a ledger; 300 and 400 are unindented
        // total rows. Only levels 1–3 can open a ledger.
        QTest::newRow("100") << 100 << 5 << true << QColor(166, 231, 255) << true << false << false;
        QTest::newRow("200") << 200 << 10 << true << QColor(225, 247, 255) << true << false << false;
        QTest::newRow("300") << 300 << 0 << true << QColor(166, 231, 255) << false << true << false;
        QTest::newRow("400") << 400 << 0 << true << QColor(166, 231, 255) << false << true << false;
    }
    void rowLooks()
    {
        QFETCH(int, level);
        QFETCH(int, indent);
        QFETCH(bool, bold);
        QFETCH(QColor, background);
        QFETCH(bool, detail);
        QFETCH(bool, total);
        QFETCH(bool, ledger);
        // The indentation is that number of leading spaces before the name.
        QCOMPARE(StatementRowName(level, QStringLiteral("Kas")), QString(indent, u' ') + QStringLiteral("Kas"));
        DataGrid::RowLook look;
        StatementRowLook(level, look);
        QCOMPARE(look.bold, bold);
        QCOMPARE(look.background, background);
        QCOMPARE(StatementShowsDetailAmount(level), detail);
        QCOMPARE(StatementShowsTotalAmount(level), total);
        QCOMPARE(StatementRowHasLedger(level), ledger);
    }

    void defaultStartFollowsTheFiscalYear_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        // Only the month and day of the option count, since its year is always 2000 here. If today
        // falls before that day, the start date is in the previous year: 2024-05-06 with July
        // gives 2023-07-01.
        QTest::newRow("calendar year") << "20000101" << QDate(2024, 5, 6) << QDate(2024, 1, 1);
        QTest::newRow("from July, after it") << "20000701" << QDate(2024, 8, 6) << QDate(2024, 7, 1);
        QTest::newRow("from July, before it") << "20000701" << QDate(2024, 5, 6) << QDate(2023, 7, 1);
    }
    void defaultStartFollowsTheFiscalYear()
    {
        QFETCH(QString, option);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("select set_option('001tahunfiskal', '%1')").arg(option)));
        QCOMPARE(StatementDefaultStart(QStringLiteral("001"), today), start);
        // Restores the calendar-year start so that later tests read their default start from
        // January.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("select set_option('001tahunfiskal', '20000101')")));
    }

    // ------------------------------------------------------------------ balance sheet
    void balanceSheetBalancesAtBothDates()
    {
        ScriptedAnswerer answers;
        TFNeraca window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Neraca"));
        // The end date opens at today; the start date is checked only through the readings.
        QCOMPARE(window.dp2()->date(), QDate::currentDate());
        setDates(window, QDate(2023, 12, 31), QDate(2024, 6, 30));
        QCOMPARE(answers.count(), 0);
        const DataSet &rows = *window.rows();

        // Checked for both the later date (saldo) and the earlier one (saldo_lalu). The last row
        // must equal total assets, and liabilities plus equity must equal them too, both in cents
        // to avoid floating-point noise.
        for (const char *column : {"saldo", "saldo_lalu"}) {
            const double aktiva = amount(rows, rowNamed(rows, QStringLiteral("Jumlah Aktiva")), column);
            const double kewajiban = amount(rows, rowNamed(rows, QStringLiteral("Jumlah Kewajiban")), column);
            const double modal = amount(rows, rowNamed(rows, QStringLiteral("Jumlah Modal")), column);
            const int last = rows.rowCount() - 1;
            QCOMPARE(rows.valueAt(last, rows.fieldIndex(QStringLiteral("rekening"))).toString(),
                     QStringLiteral("Jumlah Kewajiban dan Modal"));
            QCOMPARE(Cents(amount(rows, last, column)), Cents(aktiva));
            QCOMPARE(Cents(kewajiban) + Cents(modal), Cents(aktiva));
        }
        // 1,500,000 = cash 1,000,000 + bank 0 + receivable 500,000. The earlier date gives
        // 1,150,000 + 50,000 = 1,200,000.
        QCOMPARE(amount(rows, rowNamed(rows, QStringLiteral("Jumlah Aktiva")), "saldo"), 1500000.0);
        QCOMPARE(amount(rows, rowNamed(rows, QStringLiteral("Jumlah Aktiva")), "saldo_lalu"), 1200000.0);
        // The profit of 2023 moved to the earlier years once 2024 began.
        QCOMPARE(amount(rows, rowNamed(rows, QStringLiteral("Laba (Rugi) Tahun Lalu")), "saldo"), 200000.0);
        // The current year's profit at the later date is 500,000 − 200,000 = 300,000. At the end
        // of 2023 it is that year's 200,000. Equity is 1,000,000 + 200,000 + 300,000, which equals
        // the assets.
        QCOMPARE(amount(rows, rowNamed(rows, QStringLiteral("Laba (Rugi) Tahun Berjalan")), "saldo"), 300000.0);
        QCOMPARE(amount(rows, rowNamed(rows, QStringLiteral("Laba (Rugi) Tahun Berjalan")), "saldo_lalu"), 200000.0);

        // The change and the percentage of a row: cash 1,150,000 down to 1,000,000; the
        // receivable up from nothing.
        const int kas = rowNamed(rows, QStringLiteral("Kas"));
        // The percentage is −150,000 / 1,150,000 × 100, about −13.04; the receivable, coming from
        // zero, gives 100.
        QCOMPARE(amount(rows, kas, "kenaikan"), -150000.0);
        QCOMPARE(amount(rows, kas, "persen"), -150000.0 / 1150000.0 * 100.0);
        QCOMPARE(amount(rows, rowNamed(rows, QStringLiteral("Piutang Usaha")), "persen"), 100.0);

        // The work table was dropped right after the reading.
        QCOMPARE(workTables(), 0);
    }

    void emptyAccountsAreHiddenUnlessAsked()
    {
        ScriptedAnswerer answers;
        TFNeraca window;
        setDates(window, QDate(2023, 12, 31), QDate(2024, 6, 30));
        const DataSet &rows = *window.rows();
        const int level = rows.fieldIndex(QStringLiteral("level"));
        for (int row = 0; row < rows.rowCount(); ++row) {
            // By default no level-100 row appears and no row is zero in cents.
            QVERIFY(rows.valueAt(row, level).toInt() != 100);
            QVERIFY2(Cents(amount(rows, row, "saldo")) != 0,
                     qPrintable(rows.valueAt(row, rows.fieldIndex(QStringLiteral("rekening"))).toString()));
        }
        // The bank was emptied in 2024: hidden although it held money at the earlier date.
        QCOMPARE(rowNamed(rows, QStringLiteral("Bank")), -1);
        // Row count with empty accounts hidden; showing them must add rows.
        const int hidden = rows.rowCount();

        NamedChild<QCheckBox>(window, "ckKosong")->setChecked(true);  // reads again
        const int bank = rowNamed(rows, QStringLiteral("Bank"));
        QVERIFY(bank >= 0);
        QCOMPARE(amount(rows, bank, "saldo"), 0.0);
        // The earlier balance is still read for the row now shown: the 50,000 held at the end of
        // 2023.
        QCOMPARE(amount(rows, bank, "saldo_lalu"), 50000.0);
        QVERIFY(rows.rowCount() > hidden);
        QCOMPARE(workTables(), 0);
        QCOMPARE(answers.count(), 0);
    }

    void comparisonViewSwitchesWithoutReading()
    {
        ScriptedAnswerer answers;
        TFNeraca window;
        setDates(window, QDate(2023, 12, 31), QDate(2024, 6, 30));
        TDBGridEh &grid = *window.grid();
        const DataSet &rows = *window.rows();
        const int kas = rowNamed(rows, QStringLiteral("Kas"));
        const int total = rowNamed(rows, QStringLiteral("Jumlah Aktiva"));

        // Single view: the balance at the later date, no titles, columns 3-6 hidden.
        QVERIFY(!grid.isTitleRowVisible());
        // In the single view the comparison columns 3–6 and the title row are hidden.
        for (int column = 3; column <= 6; ++column)
            QVERIFY(!grid.isColumnVisible(column));
        // Kas is a level-3 detail row, so its amount sits in column 1 and its name is indented by
        // 10 spaces. A total row fills column 2 and leaves column 1 empty.
        QCOMPARE(grid.cellText(kas, 1), FormatMoney(1000000));
        QCOMPARE(grid.cellText(kas, 2), QString());
        QCOMPARE(grid.cellText(total, 1), QString());
        QCOMPARE(grid.cellText(total, 2), FormatMoney(1500000));
        QCOMPARE(grid.cellText(kas, 0), QStringLiteral("          Kas"));

        // A journal written now is not seen until the next refresh: the switch reads nothing.
        journal("2024-05-01", "001", {{"1110101", 1000, 0}, {"4110101", 0, 1000}});
        // The dual view only rearranges what was read. Column 3 still shows 1,000,000 rather than
        // 1,001,000, which proves the switch did not read again.
        NamedChild<QCheckBox>(window, "ckDual")->setChecked(true);
        QVERIFY(grid.isTitleRowVisible());
        for (int column = 3; column <= 6; ++column)
            QVERIFY(grid.isColumnVisible(column));
        // The earlier date heads column 1 and the later date column 3, followed by the change and
        // the percentage.
        QCOMPARE(grid.column(1).title, QStringLiteral("Per 31 Desember 2023"));
        QCOMPARE(grid.column(3).title, QStringLiteral("Per 30 Juni 2024"));
        QCOMPARE(grid.column(5).title, QStringLiteral("Naik (Turun)"));
        QCOMPARE(grid.column(6).title, QStringLiteral("%"));
        QCOMPARE(grid.cellText(kas, 1), FormatMoney(1150000));
        QCOMPARE(grid.cellText(kas, 3), FormatMoney(1000000));
        QCOMPARE(grid.cellText(kas, 5), FormatMoney(-150000));
        // In the dual view a total row's later amount is in column 4.
        QCOMPARE(grid.cellText(total, 4), FormatMoney(1500000));

        NamedChild<QCheckBox>(window, "ckDual")->setChecked(false);
        QVERIFY(!grid.isTitleRowVisible());
        // Back in the single view, still without reading: the later balance without the new
        // journal.
        QCOMPARE(grid.cellText(kas, 1), FormatMoney(1000000));

        window.refresh();
        // Only refresh reads again and picks up the added 1,000 in cash.
        QCOMPARE(grid.cellText(kas, 1), FormatMoney(1001000));
        // Deletes the added journal header by its date; no seeded journal falls on that day.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from acc_jurnal where tgl_buku = '2024-05-01'")));
        QCOMPARE(answers.count(), 0);
    }

    // A refresh of either statement writes nothing to the database: no table is made,
    // altered or dropped (a replica refuses that, a cluster orders it across its nodes,
    // and it would end an open transaction), and tables left by an older version are
    // not touched. The rows come all the same.
    void aRefreshMakesNoSchemaChange()
    {
        ScriptedAnswerer answers;
        // A table under another prefix stands for one left behind. At the end it must be the only
        // "tbl" table and must still exist.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("create table `%1_tbl_neraca` (id int)").arg(kOtherToken)));
        // Adds up this session's counters of table and index statements. Session status counts
        // only the statements run on the connection that the windows read through.
        auto schemaChanges = [] {
            DbQuery q(RequireKoneksi(),
                      QStringLiteral("select sum(variable_value) from information_schema.session_status "
                                     "where variable_name in ('COM_CREATE_TABLE', 'COM_DROP_TABLE', "
                                     "'COM_ALTER_TABLE', 'COM_RENAME_TABLE', 'COM_TRUNCATE', 'COM_CREATE_INDEX', "
                                     "'COM_DROP_INDEX')"));
            q.open();
            return q.value(0).toLongLong();
        };
        // The windows are built before the transaction and the baseline, so only the readings
        // below are counted.
        TFNeraca balanceSheet;
        TFLabaRugi profitAndLoss;
        // Inside a transaction, which a schema change would have committed.
        TransactionGuard transaction(RequireKoneksi().transactions());
        const qint64 before = schemaChanges();
        setDates(balanceSheet, QDate(2023, 12, 31), QDate(2024, 6, 30));
        NamedChild<QCheckBox>(balanceSheet, "ckDual")->setChecked(true);
        balanceSheet.refresh();
        setDates(profitAndLoss, QDate(2024, 1, 1), QDate(2024, 6, 30));
        profitAndLoss.refresh();
        QCOMPARE(schemaChanges(), before);
        QCOMPARE(answers.count(), 0);
        QVERIFY(balanceSheet.rows()->rowCount() > 5);
        QVERIFY(profitAndLoss.rows()->rowCount() > 3);
        // A schema statement would have committed the transaction implicitly, so it being still
        // open shows that none ran.
        DbQuery stillOpen(RequireKoneksi(), QStringLiteral("select @@in_transaction"));
        stillOpen.open();
        QCOMPARE(stillOpen.value(0).toInt(), 1);
        QCOMPARE(ValueOn(m_db.connection(),
                         QStringLiteral("select group_concat(table_name) from information_schema.tables "
                                        "where table_schema = database() and table_name like '%tbl%'"))
                     .toString(),
                 kOtherToken + QStringLiteral("_tbl_neraca"));
        // Drops the leftover table so that later workTables counts start from zero.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("drop table `%1_tbl_neraca`").arg(kOtherToken)));
    }

    void balanceSheetPrintsTheGridsFigures()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFNeraca window;
        setDates(window, QDate(2023, 12, 31), QDate(2024, 6, 30));
        QTemporaryDir dir;

        Report &single = window.prepareReport();
        // The single view prints from ak_nr.fr3; in the dual view below, the report switches to
        // ak_nr_2.fr3.
        QCOMPARE(single.fileName(), QStringLiteral("ak_nr.fr3"));
        const QString singlePdf = dir.filePath(QStringLiteral("nr.pdf"));
        single.exportTo(ReportExportFormat::Pdf, singlePdf);
        const QString singleText = pdfText(singlePdf);
        QVERIFY2(singleText.contains(QStringLiteral("Untuk Periode Yang Berakhir Pada 30 Juni 2024")),
                 qPrintable(singleText));
        QVERIFY(singleText.contains(QStringLiteral("Jumlah Kewajiban dan Modal")));
        // FormatMoney's text is trimmed before matching, as the PDF text carries none of the
        // padding.
        QVERIFY(singleText.contains(FormatMoney(1500000).trimmed()));

        NamedChild<QCheckBox>(window, "ckDual")->setChecked(true);
        Report &dual = window.prepareReport();
        QCOMPARE(dual.fileName(), QStringLiteral("ak_nr_2.fr3"));
        const QString dualPdf = dir.filePath(QStringLiteral("nr2.pdf"));
        dual.exportTo(ReportExportFormat::Pdf, dualPdf);
        const QString dualText = pdfText(dualPdf);
        QVERIFY2(dualText.contains(
                     QStringLiteral("Untuk Periode Yang Berakhir Pada 31 Desember 2023 Dan 30 Juni 2024")),
                 qPrintable(dualText));
        // The cash row: both balances and the change, as the grid shows them.
        const int kas = rowNamed(*window.rows(), QStringLiteral("Kas"));
        bool found = false;
        // Lines are simplified to collapse the layout spacing. A line starting with "Kas " must
        // carry all three grid texts of the cash row for the check to pass, and one such line is
        // enough.
        for (const QString &line : dualText.split(u'\n')) {
            const QString simple = line.simplified();
            if (simple.startsWith(QStringLiteral("Kas ")))
                found = found
                    || (simple.contains(window.grid()->cellText(kas, 1).trimmed())
                        && simple.contains(window.grid()->cellText(kas, 3).trimmed())
                        && simple.contains(window.grid()->cellText(kas, 5).trimmed()));
        }
        QVERIFY2(found, qPrintable(dualText));

        // "Print" shows the preview; without rows it only says so.
        dialogs.queue<ReportPreview>([](ReportPreview &preview) {
            // Runs when the preview appears; rejecting it closes the preview so that the trigger
            // returns.
            QVERIFY(preview.pageCount() >= 1);
            preview.reject();
        });
        window.action(QStringLiteral("acPrint"))->trigger();
        // Confirms that the queued preview script was used.
        QVERIFY(dialogs.allDone());
        // No journals fall in those days of 2020, so the reading is empty and printing shows only
        // "Data kosong.", the single recorded answer.
        setDates(window, QDate(2020, 1, 1), QDate(2020, 1, 2));
        QVERIFY(window.rows()->isEmpty());
        window.action(QStringLiteral("acPrint"))->trigger();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Data kosong."));
    }

    // ------------------------------------------------------------------ profit and loss
    void profitFooterIsTheNetRow_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("profit");
        // 2023: 300,000 − 100,000. First half of 2024: 500,000 − 200,000. March 2024 has only the
        // 200,000 cost, so the net is a loss.
        QTest::newRow("2023") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << 200000.0;
        QTest::newRow("first half of 2024") << QDate(2024, 1, 1) << QDate(2024, 6, 30) << 300000.0;
        QTest::newRow("a month with a cost only") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << -200000.0;
    }
    void profitFooterIsTheNetRow()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, profit);
        ScriptedAnswerer answers;
        TFLabaRugi window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Laba (Rugi)"));
        setDates(window, from, to);
        QCOMPARE(answers.count(), 0);
        const DataSet &rows = *window.rows();
        const QString footer = FormatMoney(profit);
        // Both footer columns show the net figure in FormatMoney's text.
        QCOMPARE(window.grid()->footerText(1), footer);
        QCOMPARE(window.grid()->footerText(2), footer);
        // The database function, given the same unit and period, must agree with the window's
        // figure.
        const double function = SharedValue(QStringLiteral("select get_saldo_lr_kini('001', :dari, :sampai)"),
                                            {{QStringLiteral("dari"), from}, {QStringLiteral("sampai"), to}})
                                    .toDouble();
        QCOMPARE(Cents(function), Cents(profit));
        // The last row is the net row. As a total row it fills column 2 and leaves column 1 empty.
        const int net = rows.rowCount() - 1;
        QCOMPARE(rows.valueAt(net, rows.fieldIndex(QStringLiteral("rekening"))).toString(),
                 QStringLiteral("Laba (Rugi) Bersih"));
        QCOMPARE(Cents(amount(rows, net, "saldo")), Cents(profit));
        QCOMPARE(window.grid()->cellText(net, 2), footer);
        QCOMPARE(window.grid()->cellText(net, 1), QString());
        for (int row = 0; row < rows.rowCount(); ++row)
            QVERIFY(Cents(amount(rows, row, "saldo")) != 0);

        // Showing the empty accounts adds rows and leaves the figure as it is.
        const int shown = rows.rowCount();
        // Showing the empty accounts reads again; only zero rows are added, so the footer stays
        // the same.
        NamedChild<QCheckBox>(window, "ckKosong")->setChecked(true);
        QVERIFY(rows.rowCount() > shown);
        QCOMPARE(window.grid()->footerText(1), footer);
        QCOMPARE(workTables(), 0);
        QVERIFY(!window.grid()->isTitleRowVisible());
    }

    void profitAndLossPrintsTheGridsFigures()
    {
        ScriptedAnswerer answers;
        TFLabaRugi window;
        setDates(window, QDate(2024, 1, 1), QDate(2024, 6, 30));
        QTemporaryDir dir;
        Report &report = window.prepareReport();
        QCOMPARE(report.fileName(), QStringLiteral("ak_lr.fr3"));
        const QString pdf = dir.filePath(QStringLiteral("lr.pdf"));
        report.exportTo(ReportExportFormat::Pdf, pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("LAPORAN LABA (RUGI)")), qPrintable(text));
        // The period line spells both dates as two-digit day, month name and year.
        QVERIFY(text.contains(QStringLiteral("Per 01 Januari 2024 sampai 30 Juni 2024")));
        bool found = false;
        // The net label and the 300,000 figure must appear on the same text line.
        for (const QString &line : text.split(u'\n'))
            found = found
                || (line.contains(QStringLiteral("Laba (Rugi) Bersih"))
                    && line.contains(FormatMoney(300000).trimmed()));
        QVERIFY2(found, qPrintable(text));
    }

    // ------------------------------------------------------------------ menu
    // "Lihat Transaksi" opens the ledger of an account row over the statement's period and
    // is off on the routine's summary rows.
    void ledgerOfARow()
    {
        ScriptedAnswerer answers;
        // Collects the ledger windows among the top-level widgets; the action opens them without a
        // parent.
        auto openLedgers = [] {
            QList<TFBukuBesar *> ledgers;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *ledger = qobject_cast<TFBukuBesar *>(widget))
                    ledgers.append(ledger);
            return ledgers;
        };
        TFNeraca balance;
        TFLabaRugi profit;
        setDates(balance, QDate(2023, 12, 31), QDate(2024, 6, 30));
        setDates(profit, QDate(2024, 1, 1), QDate(2024, 6, 30));
        // The same checks run for both statements through their common StatementWindow interface.
        for (StatementWindow *window :
             {static_cast<StatementWindow *>(&balance), static_cast<StatementWindow *>(&profit)}) {
            DataSet &rows = *window->rows();
            QAction *ledgerAction = window->action(QStringLiteral("acLihatGL"));
            const int levelField = rows.fieldIndex(QStringLiteral("level"));
            for (int row = 0; row < rows.rowCount(); ++row) {
                rows.setCurrentRow(row);
                const int level = rows.valueAt(row, levelField).toInt();
                // The action is enabled on levels 1–3 only, matching StatementRowHasLedger.
                QCOMPARE(ledgerAction->isEnabled(), level <= 3);
            }
            // The first account row of level 3 that holds an amount.
            int row = 0;
            // Takes the first level-3 row whose amount is non-zero, so that the ledger has a
            // figure to compare.
            while (row < rows.rowCount()
                   && (rows.valueAt(row, levelField).toInt() != 3 || Cents(amount(rows, row, "saldo")) == 0))
                ++row;
            QVERIFY(row < rows.rowCount());
            rows.setCurrentRow(row);
            ledgerAction->trigger();
            const QList<TFBukuBesar *> ledgers = openLedgers();
            QCOMPARE(ledgers.size(), 1);
            // Takes ownership, so the ledger closes at the end of the pass and the next
            // statement's count of one sees only its own ledger.
            std::unique_ptr<TFBukuBesar> ledger(ledgers.first());
            QCOMPARE(ledger->account(), rows.value(QStringLiteral("kode")).toString());
            QVERIFY(!ledger->isCOAShown());
            // The ledger opens over exactly the statement's period.
            QCOMPARE(ledger->periodStart(), window->dp1()->date());
            QCOMPARE(ledger->periodEnd(), window->dp2()->date());
            // The balance sheet shows where the account stands at the end, the profit and
            // loss statement what it moved in the period.
            const double shown =
                window == &balance ? ledger->closingBalance() : ledger->closingBalance() - ledger->openingBalance();
            QCOMPARE(Cents(shown), Cents(amount(rows, row, "saldo")));

            window->grid()->setRowSelected(row, true);
            // Selects a second, different row, so that two rows are selected. The action then
            // shows only the message and opens no ledger.
            window->grid()->setRowSelected(row == 0 ? 1 : 0, true);
            ledgerAction->trigger();
            QCOMPARE(answers.last().text, QStringLiteral("Silahkan pilih satu akun/rekening saja."));
            QCOMPARE(openLedgers().size(), 1);  // only the one opened above
        }
    }

    void menuItemsOpenTheWindows()
    {
        ScriptedAnswerer answers;
        // Registers the menu handlers by item name; each handler is called without a parent
        // widget.
        RegisterAccountingMenu();
        for (const char *item : {"Neraca1", "LabaRugi1"}) {
            const MenuHandler handler = MenuHandlerFor(QString::fromLatin1(item));
            QVERIFY2(handler, item);
            handler(nullptr);
        }
        QWidget *neraca = nullptr;
        QWidget *labaRugi = nullptr;
        // Finds the windows the handlers opened by their type among the top-level widgets.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFNeraca *>(widget))
                neraca = widget;
            if (qobject_cast<TFLabaRugi *>(widget))
                labaRugi = widget;
        }
        QVERIFY(neraca && labaRugi);
        // Screenshots are taken only when KV_SHOT_DIR is set. Each is named after the window's
        // object name and shows the same period, with the balance sheet in the dual view.
        const QString shots = qEnvironmentVariable("KV_SHOT_DIR");
        if (!shots.isEmpty()) {
            for (QWidget *window : {neraca, labaRugi}) {
                auto *statement = static_cast<StatementWindow *>(window);
                setDates(*statement, QDate(2023, 12, 31), QDate(2024, 6, 30));
                if (auto *balance = qobject_cast<TFNeraca *>(window))
                    NamedChild<QCheckBox>(*balance, "ckDual")->setChecked(true);
                window->resize(1000, 640);
                window->grab().save(QDir(shots).filePath(window->objectName() + QStringLiteral(".png")));
            }
        }
        // The windows opened by the handlers have no owner here and are deleted explicitly.
        delete neraca;
        delete labaRugi;
        QCOMPARE(answers.count(), 0);
    }
};

// Builds the application and runs the private slots in order, with initTestCase once and init
// before each test function.
QTEST_MAIN(TestStatements)
#include "test_statements.moc"
