// The list-window base on the database: the keyword and period filters reach the query
// as bound values, refresh keeps the current row, the delete action removes the selected
// rows all together or none of them, and what an action throws reaches the "Error" box.
#include "core/forms/list_window.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/periode_bulan_tahun.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/error_text.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// A small list as the program's lists are written: columns, a query, actions.
class TFBarang : public ListWindow
{
public:
    // The call order fixes the toolbar as Close, a separator, Edit, Delete, Refresh; the popup
    // gets the actions from the separator on, without Close.
    TFBarang()
    {
        setWindowTitle(QStringLiteral("Daftar Barang"));
        grid()->addColumn({.field = "tanggal", .title = "Tanggal", .format = ColumnFormat::Date, .width = 90});
        grid()->addColumn({.field = "nama", .title = "Nama Barang", .width = 200});
        grid()->addColumn(
            {.field = "harga", .title = "Harga", .format = ColumnFormat::Money, .footer = FooterKind::Sum});
        setKeyFields({QStringLiteral("id")});
        addPeriodFilter();
        addKeywordFilter();
        addCloseAction();
        addSeparator();
        // The handler only counts runs, so the tests can tell whether F2 or a double click reached
        // Edit.
        edit = addListAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                             [this] { ++edits; });
        setDefaultAction(edit);
        // Rows are deleted from "barang" by "id"; a row still referenced from "pakai" makes the
        // whole delete fail.
        addDeleteAction(QStringLiteral("barang"), QStringLiteral("id"));
        addRefreshAction();
    }

    QAction *edit = nullptr;
    int edits = 0;
    // listQuery reads this on every read, so a test can name a missing table to make the next
    // refresh fail.
    QString table = QStringLiteral("barang");

protected:
    // The keyword gives condition text plus bound values, and the year and month are added as :y
    // and :m, so typed text reaches the query only as values. For a blank keyword the condition is
    // "1=1" and only the month filter applies.
    SqlCondition listQuery() const override
    {
        SqlCondition query = keywordCondition({QStringLiteral("nama")});
        // The two-argument arg fills %1 and %2 in one pass, so a "%" inside the condition text is
        // not taken as another placeholder.
        query.text = QStringLiteral("select id, nama, tanggal, harga from %1 where year(tanggal) = :y and "
                                    "month(tanggal) = :m and %2 order by tanggal asc, id asc")
                         .arg(table, query.text);
        query.values.append({QStringLiteral("y"), periodPicker()->Year()});
        query.values.append({QStringLiteral("m"), periodPicker()->Month()});
        return query;
    }
};

// A list of two dates, as the journal list and the trial balance are.
class TFBarangTanggal : public ListWindow
{
public:
    // The flag chooses what a failed read does to the rows shown: they are kept when false and
    // emptied when true. setDateRange fills both pickers without a read, so reads is still 0
    // afterwards.
    explicit TFBarangTanggal(bool emptiedByFailedRead)
    {
        grid()->addColumn({.field = "nama", .title = "Nama Barang", .width = 200});
        setKeyFields({QStringLiteral("id")});
        setEmptiedByFailedRead(emptiedByFailedRead);
        addDateRangeFilter(QStringLiteral("&Mulai"), QStringLiteral("&Sampai"));
        addRefreshAction();
        setDateRange(QDate(2026, 3, 1), QDate(2026, 3, 9));
    }

    QString table = QStringLiteral("barang");
    // It is mutable because listQuery is const.
    mutable int reads = 0;  // listQuery is asked once per read

protected:
    // Both bounds are bound values and "between" includes them, so 1 to 9 March takes the rows
    // dated 2, 5 and 9 March.
    SqlCondition listQuery() const override
    {
        ++reads;
        return {QStringLiteral("select id, nama from %1 where tanggal between :dari and :sampai order by id")
                    .arg(table),
                {{QStringLiteral("dari"), firstDate()}, {QStringLiteral("sampai"), lastDate()}}};
    }
};

// Collects column "nama" from each row in the data set's order, so whole lists can be compared at
// once.
QStringList names(const DataSet &rows)
{
    QStringList result;
    for (int row = 0; row < rows.rowCount(); ++row)
        result.append(rows.valueAt(row, rows.fieldIndex(QStringLiteral("nama"))).toString());
    return result;
}

}  // namespace

class TestListWindow : public WindowTest
{
    Q_OBJECT

    void showAt(TFBarang &window, int year, int month)
    {
        // The year range is set before the year and month so that 2026 falls inside it. refresh
        // runs only after the window is exposed.
        window.periodPicker()->SetStartYear(2025);
        window.periodPicker()->SetEndYear(2026);
        window.periodPicker()->SetYear(quint16(year));
        window.periodPicker()->SetMonth(quint16(month));
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.refresh();
    }

private slots:
    void initTestCase()
    {
        // Silences the kv.error warning category, so the errors these tests cause on purpose stay
        // out of the log.
        QLoggingCategory::setFilterRules(QStringLiteral("kv.error.warning=false"));
        KV_OPEN_WINDOW_TEST(TestDatabase::Schema::Empty);
    }

    void init()
    {
        // pakai is dropped first because its foreign key points at barang. The five rows are four
        // in March 2026 and one in April; the doubled quote is stored as a single quote.
        for (const char *sql : {"drop table if exists pakai", "drop table if exists barang",
                                "create table barang (id int primary key, nama varchar(50) not null, "
                                "tanggal date not null, harga double not null) engine=InnoDB",
                                "create table pakai (barang_id int not null, foreign key (barang_id) "
                                "references barang (id)) engine=InnoDB",
                                "insert into barang values (1, 'Kertas A4', '2026-03-02', 50000), "
                                "(2, 'Tinta Hitam', '2026-03-05', 120000.5), (3, 'Map O''Neil', '2026-03-09', 7500), "
                                "(4, 'Kertas F4', '2026-04-01', 55000), (5, 'Stapler', '2026-03-11', 30000)"})
            QVERIFY(ExecOn(m_db.connection(), QString::fromLatin1(sql)));
    }

    void periodAndKeywordChooseTheRows()
    {
        TFBarang window;
        showAt(window, 2026, 3);
        QCOMPARE(names(*window.rows()), (QStringList{"Kertas A4", "Tinta Hitam", "Map O'Neil", "Stapler"}));
        // 50000 + 120000.5 + 7500 + 30000 = 207500.5, the Sum footer of column 2, harga. The April
        // row is not counted.
        QCOMPARE(window.grid()->footerSum(2), 207500.5);

        // "kertas" finds "Kertas A4" but not "Kertas F4", which lies outside March.
        window.keywordEdit()->setText(QStringLiteral("kertas"));  // typing refreshes
        QCOMPARE(names(*window.rows()), QStringList{"Kertas A4"});
        window.keywordEdit()->setText(QStringLiteral("o'n"));  // a quote is a value, not SQL
        QCOMPARE(names(*window.rows()), QStringList{"Map O'Neil"});
        // "%" and "_" are LIKE wildcards; here they must be taken as plain characters.
        window.keywordEdit()->setText(QStringLiteral("%"));  // found as it is: no name holds it
        QVERIFY(names(*window.rows()).isEmpty());
        window.keywordEdit()->setText(QStringLiteral("_"));
        QVERIFY(names(*window.rows()).isEmpty());
        window.keywordEdit()->setText(QStringLiteral("   "));  // blank: every row of the month
        QCOMPARE(window.rows()->rowCount(), 4);

        // Picking a month refreshes as the user's pick does.
        NamedChild<QComboBox>(*window.periodPicker(), "monthList")->setCurrentIndex(3);
        // setCurrentIndex alone reads nothing; activated, which a user's pick sends, triggers the
        // refresh. Index 3 is April.
        emit NamedChild<QComboBox>(*window.periodPicker(), "monthList")->activated(3);
        QCOMPARE(names(*window.rows()), QStringList{"Kertas F4"});
    }

    void refreshKeepsTheCurrentRow()
    {
        TFBarang window;
        showAt(window, 2026, 3);
        // id 3 is dated 9 March and the new row, dated 1 March, sorts first. After the refresh the
        // current row is fourth instead of third but still holds id 3.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 3));
        // Another user adds a row that sorts before it.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("insert into barang values (6, 'Amplop', '2026-03-01', 1)")));
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(window.rows()->rowCount(), 5);
        QCOMPARE(window.rows()->value(QStringLiteral("id")).toInt(), 3);
    }

    // In date order, rows 0 and 3 are Kertas A4 and Stapler. One confirmation deletes both, then
    // the list reads again.
    void deleteRemovesTheSelectedRowsTogether()
    {
        TFBarang window;
        showAt(window, 2026, 3);
        window.grid()->setRowSelected(0, true);  // Kertas A4
        window.grid()->setRowSelected(3, true);  // Stapler
        ScriptedAnswerer answerer;
        answerer.queueYa();
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Konfirmasi);
        QCOMPARE(names(*window.rows()), (QStringList{"Tinta Hitam", "Map O'Neil"}));  // refreshed
    }

    void aRowInUseKeepsEverySelectedRow()
    {
        // The reference to id 3 makes the delete fail. The free row is kept too: the table keeps 5
        // rows, the list keeps 4, and no transaction stays open. The answerer sees the
        // confirmation and then the Error box.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("insert into pakai values (3)")));
        TFBarang window;
        showAt(window, 2026, 3);
        window.grid()->setRowSelected(1, true);  // Tinta Hitam
        window.grid()->setRowSelected(2, true);  // Map O'Neil, in use
        ScriptedAnswerer answerer;
        answerer.queueYa();
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(answerer.count(), 2);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        QCOMPARE(answerer.last().text, ErrorTexts::rowInUse());
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select count(*) from barang")).toInt(), 5);
        QCOMPARE(window.rows()->rowCount(), 4);
        QVERIFY(!GetKoneksi()->transactions().isActive());
    }

    void actionErrorsReachTheErrorBox()
    {
        TFBarang window;
        showAt(window, 2026, 3);
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 3));
        // Naming a missing table makes the refresh fail inside the action. The server's message
        // reaches an Error box, and the rows, the current row and the grid's model stay as they
        // were.
        window.table = QStringLiteral("tidak_ada");
        ScriptedAnswerer answerer;
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        QVERIFY2(answerer.last().text.contains(QStringLiteral("doesn't exist")), qPrintable(answerer.last().text));
        QVERIFY(window.isVisible());  // the window goes on
        // A reload that failed keeps the rows shown and the current row.
        QCOMPARE(names(*window.rows()), (QStringList{"Kertas A4", "Tinta Hitam", "Map O'Neil", "Stapler"}));
        QCOMPARE(window.rows()->value(QStringLiteral("id")).toInt(), 3);
        QCOMPARE(window.grid()->view()->model()->rowCount(), 4);
    }

    // The grid's popup is the window's own menu. QTRY_VERIFY polls because the menu may appear
    // only after the event has been handled.
    void actionsSitOnTheToolBarAndThePopup()
    {
        TFBarang window;
        showAt(window, 2026, 3);
        QStringList toolBar;
        for (QAction *action : window.toolBar()->actions())
            toolBar.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(toolBar, (QStringList{"Close", "|", "Edit", "Delete", "Refresh"}));
        QStringList popup;
        for (QAction *action : window.popupMenu()->actions())
            popup.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(popup, (QStringList{"|", "Edit", "Delete", "Refresh"}));
        // A right click on the rows opens it.
        QCOMPARE(window.grid()->popupMenu(), window.popupMenu());
        QWidget *rows = window.grid()->view()->viewport();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 8), rows->mapToGlobal(QPoint(20, 8)));
        QApplication::sendEvent(rows, &rightClick);
        QTRY_VERIFY(window.popupMenu()->isVisible());
        window.popupMenu()->hide();

        // F2 in the grid runs Edit; a double click runs the default action.
        window.grid()->view()->setFocus();
        QTest::keyClick(window.grid()->view(), Qt::Key_F2);
        QCOMPARE(window.edits, 1);
        const QModelIndex cell = window.grid()->view()->model()->index(0, 1);
        const QPoint at = window.grid()->view()->visualRect(cell).center();
        // The single click makes row 0 current; the double click on the same cell then runs the
        // default action, Edit, so the count reaches 2.
        QTest::mouseClick(window.grid()->view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(window.grid()->view()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(window.edits, 2);

        // The picture always goes to the test home, and also to KV_SHOT_DIR when that variable is
        // set.
        window.grab().save(m_home.filePath(QStringLiteral("list_window.png")));
        if (!qEnvironmentVariableIsEmpty("KV_SHOT_DIR"))
            window.grab().save(qEnvironmentVariable("KV_SHOT_DIR") + QStringLiteral("/list_window.png"));
    }

    // The two dates choose the rows; setting them from code reads nothing, a change by
    // the user reads again. A failed read keeps the rows, or empties a list of figures.
    void dateRangeChoosesTheRows_data()
    {
        QTest::addColumn<bool>("emptiedByFailedRead");
        QTest::newRow("rows kept") << false;
        QTest::newRow("emptied") << true;
    }
    void dateRangeChoosesTheRows()
    {
        QFETCH(bool, emptiedByFailedRead);
        TFBarangTanggal window(emptiedByFailedRead);
        // No read has run before refresh.
        QCOMPARE(window.reads, 0);
        QCOMPARE(NamedChild<QDateEdit>(window, "dp1")->date(), QDate(2026, 3, 1));
        QCOMPARE(NamedChild<QDateEdit>(window, "dp2")->date(), QDate(2026, 3, 9));
        window.refresh();
        QCOMPARE(names(*window.rows()), (QStringList{"Kertas A4", "Tinta Hitam", "Map O'Neil"}));
        // A change to the picker's date counts as the user's change and reads again, so reads is
        // 2. 1 March to 1 April takes all five rows, the April row included.
        NamedChild<QDateEdit>(window, "dp2")->setDate(QDate(2026, 4, 1));
        QCOMPARE(window.reads, 2);
        QCOMPARE(window.rows()->rowCount(), 5);
        NamedChild<QDateEdit>(window, "dp1")->setDate(QDate(2026, 3, 10));
        // From 10 March only Kertas F4 (1 April) and Stapler (11 March) remain, in id order 4 then
        // 5.
        QCOMPARE(names(*window.rows()), (QStringList{"Kertas F4", "Stapler"}));

        window.table = QStringLiteral("tidak_ada");
        ScriptedAnswerer answerer;
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(answerer.count(), 1);
        // With the flag off the failed read keeps the two rows; with it on, both the data set and
        // the grid's model are emptied.
        QCOMPARE(window.rows()->rowCount(), emptiedByFailedRead ? 0 : 2);
        QCOMPARE(window.grid()->view()->model()->rowCount(), emptiedByFailedRead ? 0 : 2);
    }

    // Blank words give "1=1" and no values. With two words each field is compared with each word,
    // so :kw0 and :kw1 serve four comparisons. "a'" is bound as "%A'%": upper-cased, wrapped in
    // wildcards, quote kept. A field name that would change the SQL throws DbError.
    void keywordConditionBindsItsValues()
    {
        const SqlCondition none = KeywordCondition({QStringLiteral("nama")}, {QStringLiteral("  ")});
        QCOMPARE(none.text, QStringLiteral("1=1"));
        QVERIFY(none.values.isEmpty());
        const SqlCondition two = KeywordCondition({QStringLiteral("nama"), QStringLiteral("kode")},
                                                  {QStringLiteral("a'"), QStringLiteral("b")});
        QCOMPARE(two.text,
                 QStringLiteral("((upper(nama) like :kw0 escape '!') or (upper(nama) like :kw1 escape '!') or "
                                "(upper(kode) like :kw0 escape '!') or (upper(kode) like :kw1 escape '!'))"));
        QCOMPARE(two.values.size(), 2);
        QCOMPARE(two.values.at(0).second.toString(), QStringLiteral("%A'%"));
        QVERIFY_THROWS_EXCEPTION(DbError, KeywordCondition({QStringLiteral("nama) or (1")}, {QStringLiteral("a")}));
    }
};

QTEST_MAIN(TestListWindow)
#include "test_list_window.moc"
