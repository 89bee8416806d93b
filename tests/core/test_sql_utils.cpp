// The shared connection of the program and the script routine on it: RunScript stops at
// the first failure and runs DELIMITER blocks; without a connection, RequireKoneksi and
// RunScript fail plainly.
#include "core/records/sql_utils.h"

#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Runs action and returns the message of a DbError it throws, or an empty string when it throws
// none; any other exception type passes through.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

}  // namespace

// initTestCase creates the table once; init runs before each test to put the shared connection
// back and empty the table, since noConnectionIsAnError sets the connection to null.
class TestSqlUtils : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

    // Counts the rows of t through m_db.connection() rather than through the shared connection; -1
    // means the query failed or returned no row.
    int committedRows()
    {
        QSqlQuery q(m_db.connection());
        if (!q.exec(QStringLiteral("select count(*) from t")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        // RunScript takes the statement as several strings, here one statement split over two
        // lines.
        QVERIFY(RunScript({"create table t (id int auto_increment primary key, nama varchar(45), nilai double,",
                           "  tgl date) engine=InnoDB;"}));
    }
    void init()
    {
        SetKoneksi(&m_shared.connection());
        // Emptying t first lets each test count its rows from zero.
        SharedExec(QStringLiteral("delete from t"));
    }

    void theSharedConnectionIsTheOneSet()
    {
        QCOMPARE(GetKoneksi(), &m_shared.connection());
        QCOMPARE(&RequireKoneksi(), &m_shared.connection());
        QVERIFY(ReopenLostKoneksi());  // not lost: nothing to do
    }

    void runScriptStopsAtTheFirstFailure()
    {
        // The first insert succeeds, the second names a table that does not exist, and the third
        // never runs, which leaves one row holding "satu".
        QVERIFY(!RunScript({"insert into t (nama) values ('satu');", "insert into tidak_ada values (1);",
                            "insert into t (nama) values ('tiga');"}));
        QCOMPARE(committedRows(), 1);
        QCOMPARE(SharedValue(QStringLiteral("select nama from t")).toString(), QStringLiteral("satu"));
    }

    void runScriptRunsDelimiterBlocks()
    {
        // DELIMITER $$ switches the terminator, so the semicolons inside the procedure body stay
        // part of one statement up to END$$; DELIMITER ; switches back, and the CALL adds two
        // rows.
        QVERIFY(RunScript({"DROP PROCEDURE IF EXISTS add_two;", "DELIMITER $$",
                           "CREATE PROCEDURE add_two(IN n VARCHAR(45))", "BEGIN", "  INSERT INTO t (nama) VALUES (n);",
                           "  INSERT INTO t (nama) VALUES (CONCAT(n, '2'));", "END$$", "DELIMITER ;",
                           "CALL add_two('dua');"}));
        QCOMPARE(committedRows(), 2);
        QVERIFY(!RunScript({"select * from tidak_ada"}));  // errors never escape
    }

    void noConnectionIsAnError()
    {
        // With no connection set, GetKoneksi returns null and RequireKoneksi throws a DbError
        // instead.
        SetKoneksi(nullptr);
        QCOMPARE(GetKoneksi(), nullptr);
        QCOMPARE(errorOf([] { RequireKoneksi(); }), QStringLiteral("No database connection."));
        QVERIFY(ReopenLostKoneksi());  // no connection is not a lost one
        QVERIFY(!RunScript({"select 1"}));
    }
};

QTEST_MAIN(TestSqlUtils)
#include "test_sql_utils.moc"
