// The receivables statement on the database: customers grouped by category, each
// customer's lines in booking order with the opening balance and the running balance
// (two customers sharing one receivable account see only their own), the date rule, the
// refresh that follows the focus, and the messages.
#include "accounting/accounting_menu.h"
#include "accounting/u_piutang.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/menu_registry.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace {

using Lines = QList<QPair<double, double>>;

}  // namespace

// Seeds customers and receivable journals once, then checks the statement window. The slots run in
// declaration order and later ones depend on earlier ones: the next-to-last removes every customer
// and the last adds one back.
class TestPiutang : public WindowTest
{
    Q_OBJECT
    int m_andi = 0;
    // These hold the seeded customers' ids. They stay 0 until initTestCase sets them, and a failed
    // insert also leaves 0, which initTestCase checks.
    int m_budi = 0;
    int m_citra = 0;

    // Inserts a customer with fixed payable and deposit accounts. It returns the highest id as the
    // new customer's id, or 0 when the insert fails.
    int customer(const char *nama, int category, const char *akunPiutang)
    {
        if (!ExecOn(m_db.connection(),
                    QStringLiteral("insert into ref_customer (category_id, nama, akun_piutang, "
                                   "akun_hutang, akun_deposit) values (%1, '%2', '%3', "
                                   "'2110201', '2120101')")
                        .arg(category)
                        .arg(QLatin1String(nama), QLatin1String(akunPiutang))))
            return 0;
        return ValueOn(m_db.connection(), QStringLiteral("select max(id) from ref_customer")).toInt();
    }
    // A receivable journal of the customer: the receivable line and its counter line.
    void receivable(const char *date, const char *unit, int customerId, double debet, double kredit, const char *uraian)
    {
        // jenis is PU1 for a debit and PU2 otherwise. det_table and det_id tie the journal to the
        // customer, which is how the clean-up queries below find it, and the voucher is "B-" plus
        // the date, so same-day journals share it.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, unit, jenis, det_table, "
                                      "det_id, keterangan) values ('%1', '%1', 'B-%1', '%2', '%3', 'ref_customer', "
                                      "%4, 'Piutang')")
                           .arg(QLatin1String(date), QLatin1String(unit),
                                debet > 0 ? QStringLiteral("PU1") : QStringLiteral("PU2"))
                           .arg(customerId)));
        // The newest journal id is taken as the one just inserted, which holds while nothing else
        // writes a journal between the two statements.
        const qint64 id = ValueOn(m_db.connection(), QStringLiteral("select max(id) from acc_jurnal")).toLongLong();
        // The receivable line goes to the customer's own account, so Andi and Budi both book on
        // 1130102.
        const QString akun =
            ValueOn(m_db.connection(),
                    QStringLiteral("select akun_piutang from ref_customer where id = %1").arg(customerId))
                .toString();
        // Writes two rows per journal: the receivable line, and a counter line with debit and
        // credit swapped, on 4110101 for a debit or 1110101 for a credit. For example, a debit of
        // 200000 gives 1130102 200000/0 and 4110101 0/200000, with amounts written to two
        // decimals.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) "
                                      "values (%1, '%2', '%3', %4, %5), (%1, '%6', 'lawan', %5, %4)")
                           .arg(id)
                           .arg(akun, QLatin1String(uraian))
                           .arg(debet, 0, 'f', 2)
                           .arg(kredit, 0, 'f', 2)
                           .arg(debet > 0 ? QStringLiteral("4110101") : QStringLiteral("1110101"))));
    }
    // Makes a customer current by locating its id, and verifies that it was found.
    static void goToCustomer(TFPiutang &window, int id)
    {
        QVERIFY(window.customers()->locate(QStringLiteral("id"), id));
    }
    // The blockers hide both changes from the window, so nothing is read or adjusted here, and the
    // tests call loadStatement themselves.
    static void setPeriod(TFPiutang &window, const QDate &from, const QDate &to)
    {
        const QSignalBlocker block1(NamedChild<QDateEdit>(window, "dp1"));
        const QSignalBlocker block2(NamedChild<QDateEdit>(window, "dp2"));
        NamedChild<QDateEdit>(window, "dp1")->setDate(from);
        NamedChild<QDateEdit>(window, "dp2")->setDate(to);
    }
    // Returns each row as its ISO booking date, description and balance. The balance is rounded to
    // cents and divided by 100 so it compares with the whole amounts below.
    static QList<QVariantList> statementRows(const TFPiutang &window)
    {
        const DataSet &s = *window.statement();
        QList<QVariantList> rows;
        for (int row = 0; row < s.rowCount(); ++row)
            rows.append({s.valueAt(row, s.fieldIndex(QStringLiteral("tgl_buku"))).toDate().toString(Qt::ISODate),
                         s.valueAt(row, s.fieldIndex(QStringLiteral("uraian"))).toString(),
                         Cents(s.valueAt(row, s.fieldIndex(QStringLiteral("saldo"))).toDouble()) / 100});
        return rows;
    }

private slots:
    // Each expected balance is the previous one plus the debit minus the credit, starting from the
    // opening: 100 + 50 = 150, 150 - 30 = 120, 120 + 20 - 20 = 120. No lines give no balances.
    void runningBalance_data()
    {
        QTest::addColumn<double>("opening");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QList<double>>("balances");
        QTest::newRow("no lines") << 10.0 << Lines{} << QList<double>{};
        QTest::newRow("debits add, credits take off")
            << 100.0 << Lines{{50, 0}, {0, 30}, {20, 20}} << QList<double>{150, 120, 120};
        // The lists are compared exactly, so 0.1 + 0.2 - 0.3 must come out as 0 and not as a float
        // remainder.
        QTest::newRow("whole cents, no float dust")
            << 0.0 << Lines{{0.1, 0}, {0.2, 0}, {0, 0.3}} << QList<double>{0.1, 0.3, 0};
        QTest::newRow("below zero") << 0.0 << Lines{{0, 75.5}} << QList<double>{-75.5};
    }
    void runningBalance()
    {
        QFETCH(double, opening);
        QFETCH(Lines, lines);
        QFETCH(QList<double>, balances);
        QCOMPARE(PiutangRunningBalance(opening, lines), balances);
    }

    // A start after the end is replaced by 1 January of the end's year, so an end of 9 March 2023
    // gives 1 January 2023. Otherwise, including the same day, the start is kept.
    void startForEnd_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("kept");
        QTest::newRow("in order") << QDate(2024, 1, 1) << QDate(2024, 5, 1) << QDate(2024, 1, 1);
        QTest::newRow("same day") << QDate(2024, 5, 1) << QDate(2024, 5, 1) << QDate(2024, 5, 1);
        QTest::newRow("end before start") << QDate(2024, 6, 1) << QDate(2023, 3, 9) << QDate(2023, 1, 1);
    }
    void startForEnd()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, kept);
        QCOMPARE(PiutangStartForEnd(start, end), kept);
    }

    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        CurrentUnit().kode = QStringLiteral("001");
        // Creates two categories, 51 and 52: Andi and Budi go into 51 and Citra into 52.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into ref_category_customer (id, kategori) values (51, 'Sub Agen'), "
                                      "(52, 'Korporat')")));
        // Andi and Budi share one receivable account.
        m_andi = customer("Andi", 51, "1130102");
        m_budi = customer("Budi", 51, "1130102");
        m_citra = customer("Citra", 52, "1130101");
        QVERIFY(m_andi > 0 && m_budi > 0 && m_citra > 0);

        // For a 2024 period, Andi's 700000 of December 2023 forms his opening and the 2024 lines
        // run his balance. The unit 002 line is expected never to show while the current unit is
        // 001.
        receivable("2023-12-01", "001", m_andi, 700000, 0, "saldo awal");
        receivable("2024-01-15", "001", m_andi, 1000000, 0, "januari");
        receivable("2024-02-10", "001", m_budi, 400000, 0, "budi");
        receivable("2024-03-05", "001", m_andi, 0, 300000, "bayar maret");
        // Entered later but booked earlier, two on one day.
        receivable("2024-02-20", "001", m_andi, 200000, 0, "februari");
        receivable("2024-02-20", "001", m_andi, 0, 50000, "bayar februari");
        receivable("2024-02-21", "002", m_andi, 999000, 0, "unit lain");
    }
    void init() { SetKoneksi(&m_shared.connection()); }

    void opensOnThisYearWithCustomersByCategory()
    {
        ScriptedAnswerer answers;
        TFPiutang window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Data Piutang"));
        // The window opens on the first tab, from 1 January of this year up to today.
        QCOMPARE(NamedChild<QDateEdit>(window, "dp1")->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(NamedChild<QDateEdit>(window, "dp2")->date(), QDate::currentDate());
        QCOMPARE(NamedChild<QTabWidget>(window, "PageControl1")->currentIndex(), 0);
        QCOMPARE(NamedChild<QTabWidget>(window, "PageControl1")->tabText(0), QStringLiteral("Piutang Per Customer"));
        QCOMPARE(NamedChild<QTabWidget>(window, "PageControl1")->tabText(1), QStringLiteral("Piutang Umum"));
        QCOMPARE(window.customers()->rowCount(), 4);  // with the general customer "Umum"
        // Three groups, each with its bold heading before its customers.
        const TDBGridEh &grid = *NamedChild<TDBGridEh>(window, "geCustomer");
        // There are seven shown rows, three group headings and four customers, with the headings
        // at rows 0, 2 and 5.
        QCOMPARE(grid.shownRowCount(), 7);
        QVERIFY(grid.isGroupHeaderRow(0));
        QCOMPARE(grid.cellText(grid.dataRowOf(1), 1), QStringLiteral("Citra"));
        QVERIFY(grid.isGroupHeaderRow(2));
        QCOMPARE(grid.cellText(grid.dataRowOf(3), 1), QStringLiteral("Andi"));
        QCOMPARE(grid.cellText(grid.dataRowOf(4), 1), QStringLiteral("Budi"));
        QVERIFY(grid.isGroupHeaderRow(5));
        // Nothing is read into the general tab on opening.
        QCOMPARE(NamedChild<TDBGridEh>(window, "geUmum")->dataSet()->rowCount(), 0);
        QCOMPARE(answers.count(), 0);
    }

    void statementRunsInBookingOrderFromTheCustomersOwnOpening()
    {
        ScriptedAnswerer answers;
        TFPiutang window;
        setPeriod(window, QDate(2024, 1, 1), QDate(2024, 12, 31));
        goToCustomer(window, m_andi);
        window.loadStatement();
        // The opening of 700000 is Andi's December 2023 line, and Budi's 400000 on the same
        // account is not part of it.
        QCOMPARE(window.openingBalance(), 700000.0);
        // Rows follow booking order, not entry order: 700000 + 1000000 = 1700000, + 200000 =
        // 1900000, - 50000 = 1850000, - 300000 = 1550000. The two 20 February lines keep their
        // entry order, and the 21 February unit 002 line is absent.
        QCOMPARE(statementRows(window),
                 (QList<QVariantList>{{"2024-01-15", "januari", 1700000},
                                      {"2024-02-20", "februari", 1900000},
                                      {"2024-02-20", "bayar februari", 1850000},
                                      {"2024-03-05", "bayar maret", 1550000}}));
        const TDBGridEh &lines = *NamedChild<TDBGridEh>(window, "gePiutang");
        // The footers sum only the period's lines: debits 1000000 + 200000 and credits 50000 +
        // 300000.
        QCOMPARE(lines.footerText(lines.columnIndex(QStringLiteral("debet"))), FormatMoney(1200000));
        QCOMPARE(lines.footerText(lines.columnIndex(QStringLiteral("kredit"))), FormatMoney(350000));

        // Budi shares Andi's account but starts from his own lines only.
        goToCustomer(window, m_budi);
        window.loadStatement();
        QCOMPARE(window.openingBalance(), 0.0);
        QCOMPARE(statementRows(window), (QList<QVariantList>{{"2024-02-10", "budi", 400000}}));

        // A period starting on the book start opens with nothing before it.
        goToCustomer(window, m_andi);
        // From 1 December 2023 the 700000 line falls inside the period, so the opening is 0 and
        // that line becomes the first row.
        setPeriod(window, QDate(2023, 12, 1), QDate(2024, 1, 31));
        window.loadStatement();
        QCOMPARE(window.openingBalance(), 0.0);
        QCOMPARE(statementRows(window),
                 (QList<QVariantList>{{"2023-12-01", "saldo awal", 700000}, {"2024-01-15", "januari", 1700000}}));

        // A customer without lines has an empty statement.
        goToCustomer(window, m_citra);
        window.loadStatement();
        QVERIFY(window.statement()->isEmpty());
        QCOMPARE(answers.count(), 0);
    }

    void lastDateBeforeTheFirstMovesTheFirstWithOneReading()
    {
        ScriptedAnswerer answers;
        TFPiutang window;
        setPeriod(window, QDate(2024, 6, 1), QDate(2024, 12, 31));
        goToCustomer(window, m_andi);
        // This spy counts the resets that one plain reading makes, as the yardstick for the date
        // change below.
        QSignalSpy one(window.statement(), &DataSet::reset);
        window.loadStatement();
        const int readingResets = int(one.count());
        QVERIFY(readingResets > 0);

        QSignalSpy spy(window.statement(), &DataSet::reset);
        // With signals live, an end of 28 February before the 1 June start moves the start to 1
        // January 2024, and both changes together read the statement only once. The resulting rows
        // are 15 January and the two of 20 February.
        NamedChild<QDateEdit>(window, "dp2")->setDate(QDate(2024, 2, 28));
        QCOMPARE(NamedChild<QDateEdit>(window, "dp1")->date(), QDate(2024, 1, 1));
        QCOMPARE(int(spy.count()), readingResets);
        QCOMPARE(window.statement()->rowCount(), 3);
        QCOMPARE(answers.count(), 0);
    }

    void refreshFollowsTheFocus()
    {
        ScriptedAnswerer answers;
        TFPiutang window;
        // The window is shown and made active so that setFocus takes effect and the focus checks
        // below hold.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        setPeriod(window, QDate(2024, 1, 1), QDate(2024, 12, 31));

        // In the customer list: the list is read again, the current customer kept.
        goToCustomer(window, m_budi);
        NamedChild<TDBGridEh>(window, "geCustomer")->view()->setFocus();
        QVERIFY(NamedChild<TDBGridEh>(window, "geCustomer")->view()->hasFocus());
        // Dewi is added directly in the database so the refresh shows in the customer count, which
        // goes from 4 to 5.
        const int added = customer("Dewi", 52, "1130101");
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(window.customers()->rowCount(), 5);
        QCOMPARE(window.customers()->value(QStringLiteral("id")).toInt(), m_budi);
        // After the list is read again, the statement holds no rows.
        QVERIFY(window.statement()->isEmpty() || window.statement()->rowCount() == 0);

        // A double click on the customer moves to his statement and reads it.
        window.customerDoubleClicked();
        QVERIFY(NamedChild<TDBGridEh>(window, "gePiutang")->view()->hasFocus());
        QCOMPARE(statementRows(window), (QList<QVariantList>{{"2024-02-10", "budi", 400000}}));

        // In the statement: "Delete" reads the statement again and deletes nothing.
        receivable("2024-04-01", "001", m_budi, 0, 100000, "bayar budi");
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(statementRows(window),
                 (QList<QVariantList>{{"2024-02-10", "budi", 400000}, {"2024-04-01", "bayar budi", 300000}}));
        QCOMPARE(window.customers()->rowCount(), 5);
        // The extra journal and Dewi are removed so that later slots see the seeded data.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("delete from acc_jurnal where det_id = %1 and tgl_buku = "
                                      "'2024-04-01'")
                           .arg(m_budi)));
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from ref_customer where id = %1").arg(added)));

        // On "Piutang Umum" nothing is read.
        NamedChild<QTabWidget>(window, "PageControl1")->setCurrentIndex(1);
        // With the general tab current, refresh leaves the customer list as it was, so the rename
        // in the database must not show. The name is then set back.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("update ref_customer set nama = 'Budi Baru' where id = %1").arg(m_budi)));
        window.refresh();
        QCOMPARE(window.customers()->value(QStringLiteral("nama")).toString(), QStringLiteral("Budi"));
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("update ref_customer set nama = 'Budi' where id = %1").arg(m_budi)));
        QCOMPARE(answers.count(), 0);

        // The screenshot is taken only when KV_SHOT_DIR is set, with Andi's statement loaded.
        const QString shots = qEnvironmentVariable("KV_SHOT_DIR");
        if (!shots.isEmpty()) {
            NamedChild<QTabWidget>(window, "PageControl1")->setCurrentIndex(0);
            goToCustomer(window, m_andi);
            window.loadStatement();
            window.resize(1100, 500);
            window.grab().save(QDir(shots).filePath(QStringLiteral("FPiutang.png")));
        }
    }

    void menuItemOpensTheWindow()
    {
        ScriptedAnswerer answers;
        // Registers the accounting menu so the handler for "DataPiutang1" can be looked up. The
        // handler is then called with no parent.
        RegisterAccountingMenu();
        const MenuHandler handler = MenuHandlerFor(QStringLiteral("DataPiutang1"));
        QVERIFY(handler);
        handler(nullptr);
        // The opened window is found among the top-level widgets and deleted here by the test.
        TFPiutang *opened = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TFPiutang *>(widget))
                opened = form;
        QVERIFY(opened);
        delete opened;
        QCOMPARE(answers.count(), 0);
    }

    // Last: it removes every customer.
    void withoutCustomersTheStatementSaysSo()
    {
        ScriptedAnswerer answers;
        // Customers that receivable journals name cannot be deleted: the journals go first.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from acc_jurnal where det_table = 'ref_customer'")));
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from ref_customer")));
        TFPiutang window;
        QCOMPARE(answers.count(), 1);  // the first reading on opening
        QCOMPARE(answers.last().text, QStringLiteral("Tidak ada data customer..."));
        // A refresh with no customers shows the same message again as a second answer.
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().text, QStringLiteral("Tidak ada data customer..."));
    }

    // A voucher number as the program makes them ("KP001TPO-20240115-00001") is read whole
    // in the statement's "Bukti" column.
    void theVoucherNumberIsReadWhole()
    {
        // Dewi is added back, after the previous slot emptied the customers, with one 250000 line
        // in April.
        const int dewi = customer("Dewi", 52, "1130101");
        QVERIFY(dewi > 0);
        receivable("2024-04-01", "001", dewi, 250000, 0, "april");
        // The voucher is set to the long form so the column width can be checked against it.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("update acc_jurnal set bukti = 'KP001TPO-20240401-00001' "
                                      "where det_table = 'ref_customer' and det_id = %1")
                           .arg(dewi)));
        TFPiutang window;
        // The window is shown at a set size so the columns are laid out before their widths are
        // measured.
        window.resize(1366, 700);
        window.show();
        setPeriod(window, QDate(2024, 1, 1), QDate(2024, 12, 31));
        goToCustomer(window, dewi);
        window.loadStatement();
        QCOMPARE(window.statement()->rowCount(), 1);
        const TDBGridEh &lines = *NamedChild<TDBGridEh>(window, "gePiutang");
        QTableView *view = lines.view();
        const int column = lines.columnIndex(QStringLiteral("bukti"));
        int row = 0;
        // dataRowOf is negative for group rows, so the loop stops on the first data row.
        while (row < view->model()->rowCount() && lines.dataRowOf(row) < 0)
            ++row;  // past the group rows
        const QModelIndex cell = view->model()->index(row, column);
        QCOMPARE(cell.data().toString(), QStringLiteral("KP001TPO-20240401-00001"));
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.font = view->font();
        // This is the width the delegate asks for with the view's own font. The column must be at
        // least that wide for the voucher number to show in full.
        const int needed = view->itemDelegate()->sizeHint(option, cell).width();
        QVERIFY2(view->columnWidth(column) >= needed,
                 qPrintable(QStringLiteral("%1 px for %2").arg(view->columnWidth(column)).arg(needed)));
    }
};

QTEST_MAIN(TestPiutang)
#include "test_piutang.moc"
