// The script runner against the real server: one statement at a time, stopping at the
// first failure with the earlier statements kept, and routine bodies in DELIMITER blocks.
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/script_runner.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

// Reads nama from every row in id order, so a comparison also checks the order in which the rows
// went in.
QStringList namesIn(DbConnection &c)
{
    QStringList names;
    DbQuery q(c, QStringLiteral("select nama from t order by id"));
    for (q.open(); !q.eof(); q.next())
        names << q.value(0).toString();
    return names;
}

}  // namespace

class TestScriptRunner : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    DbConnection m_connection;

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        m_connection.open(SharedConnection::settingsFor(m_db));
    }
    // Runs before each slot, so every slot starts with an empty t and no add_two procedure.
    void init()
    {
        RunSqlScript(m_connection,
                     QStringLiteral("drop table if exists t; drop procedure if exists add_two;"
                                    "create table t (id int auto_increment primary key, nama varchar(45));"));
    }

    void stopsAtTheFirstFailureKeepingWhatRan()
    {
        const QString script = QStringLiteral("insert into t (nama) values ('satu');\n"
                                              "insert into tidak_ada values (1);\n"
                                              "insert into t (nama) values ('tiga');\n");
        try {
            RunSqlScript(m_connection, script);
            QFAIL("the script ran through");
        } catch (const DbError &e) {
            // 1146 is the server's number for the missing table tidak_ada. The statement is
            // recorded without its trailing semicolon.
            QCOMPARE(e.code(), 1146);
            QCOMPARE(e.statement(), QStringLiteral("insert into tidak_ada values (1)"));
        }
        // The first insert stays, so the runner does not roll back what already ran. The third
        // insert never ran.
        QCOMPARE(namesIn(m_connection), QStringList{"satu"});
    }

    void runsRoutineBodiesInDelimiterBlocks()
    {
        const QString script = QStringLiteral("-- two rows per call\n"
                                              "DELIMITER $$\n"
                                              "CREATE PROCEDURE add_two(IN n VARCHAR(45))\n"
                                              "BEGIN\n"
                                              "  INSERT INTO t (nama) VALUES (n);\n"
                                              "  INSERT INTO t (nama) VALUES (CONCAT(n, ';2'));\n"
                                              "END$$\n"
                                              "DELIMITER ;\n"
                                              "CALL add_two('dua');\n"
                                              "select * from t;\n");
        // The count of 3 is the CREATE PROCEDURE, the CALL and the select. The comment and the
        // DELIMITER lines do not count, and the semicolons inside the $$ body do not split it.
        QCOMPARE(RunSqlScript(m_connection, script), 3);
        // The ';2' inside the CONCAT literal does not end the statement either.
        QCOMPARE(namesIn(m_connection), (QStringList{"dua", "dua;2"}));
    }

    void backslashesInLiteralsAreOrdinary()
    {
        // The C++ '\\' is a single backslash. The runner does not treat it as an escape, so 'a\'
        // closes at its quote, and in the second literal '' is the quote that stays.
        QCOMPARE(RunSqlScript(m_connection,
                              QStringLiteral("insert into t (nama) values ('a\\');\n"
                                             "insert into t (nama) values ('\\'' or 1=1 -- ');")),
                 2);
        // The "--" inside the literal is kept as text and is not read as a comment.
        QCOMPARE(namesIn(m_connection), (QStringList{"a\\", "\\' or 1=1 -- "}));
    }
};

QTEST_GUILESS_MAIN(TestScriptRunner)
#include "test_script_runner.moc"
