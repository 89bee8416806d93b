// The SQL routines of u_utils on the shared connection: the statement dispatch of
// OpenSQL, QueryValue, the literal helpers (with the backslash round trip that shows a
// QStr literal cannot be broken out of), RunScript, and the one transaction with a
// commit that fails for real.
#include "core/sql_utils.h"

#include "core/messages.h"
#include "platform/widgets/action_boundary.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTest>

#include <limits>

namespace {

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

class TestSqlUtils : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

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
        QVERIFY(RunScript({"create table t (id int auto_increment primary key, nama varchar(45), nilai double,",
                           "  tgl date) engine=InnoDB;", "create procedure noop() begin end;"}));
        OpenSQL(QStringLiteral("create procedure two_sets() begin select 1 as a; select 2 as b; end"));
    }
    void init()
    {
        SetKoneksi(&m_shared.connection());
        OpenSQL(QStringLiteral("delete from t"));
    }

    void openSqlDispatch_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("blanks only") << " \t\r\n "
                                     << "empty";
        QTest::newRow("select after blanks") << "  \r\n select 1 as x"
                                             << "opened";
        QTest::newRow("lower-case select") << "select 1 as x"
                                           << "opened";
        QTest::newRow("with") << "with a as (select 1 as x) select x from a"
                              << "opened";
        QTest::newRow("show") << "show tables"
                              << "opened";
        QTest::newRow("describe") << "describe t"
                                  << "opened";
        QTest::newRow("insert") << "insert into t (nama) values ('a')"
                                << "executed";
        QTest::newRow("update") << "update t set nama = 'b'"
                                << "executed";
        QTest::newRow("delete") << "DELETE FROM t"
                                << "executed";
        QTest::newRow("create") << "create temporary table tmp_x (id int)"
                                << "executed";
        QTest::newRow("alter") << "alter table tmp_x add nama varchar(5)"
                               << "executed";
        QTest::newRow("drop") << "drop temporary table if exists tmp_x"
                              << "executed";
        QTest::newRow("call") << "call noop()"
                              << "executed";
        QTest::newRow("call returning rows") << "Call two_sets()"
                                             << "executed";
        QTest::newRow("call(") << "call(noop)"
                               << "not run";
        QTest::newRow("desc") << "desc t"
                              << "not run";
        QTest::newRow("replace") << "replace into t (id, nama) values (1, 'x')"
                                 << "not run";
        QTest::newRow("set") << "set @x = 1"
                             << "not run";
        QTest::newRow("lock") << "lock tables t read"
                              << "not run";
        QTest::newRow("bracket") << "(select 1)"
                                 << "not run";
        QTest::newRow("comment") << "/* c */ select 1"
                                 << "not run";
    }
    void openSqlDispatch()
    {
        QFETCH(QString, sql);
        QFETCH(QString, outcome);
        if (outcome == QLatin1String("empty")) {
            QCOMPARE(errorOf([&] { OpenSQL(sql); }), QStringLiteral("SQL is empty."));
        } else if (outcome == QLatin1String("not run")) {
            QCOMPARE(errorOf([&] { OpenSQL(sql); }), QStringLiteral("SQL not run: statement kind not handled."));
        } else {
            const auto query = OpenSQL(sql);
            QCOMPARE(query->sql(), sql);  // sent as given, blanks included
            if (outcome == QLatin1String("opened")) {
                QCOMPARE(query->state(), DbQuery::State::Opened);
                QVERIFY(!query->eof());
                QVERIFY(query->value(0).isValid());
            } else {
                QCOMPARE(query->state(), DbQuery::State::Executed);
            }
        }
        QCOMPARE(QueryValue(QStringLiteral("select 9")).toString(), QStringLiteral("9"));  // connection usable
    }

    void notRunStatementsChangeNothing()
    {
        OpenSQL(QStringLiteral("insert into t (id, nama) values (1, 'a')"));
        QVERIFY_THROWS_EXCEPTION(DbError, OpenSQL(QStringLiteral("replace into t (id, nama) values (1, 'x')")));
        QVERIFY_THROWS_EXCEPTION(DbError, OpenSQL(QStringLiteral("set @tidak_dijalankan = 1")));
        QCOMPARE(QueryValue(QStringLiteral("select nama from t where id = 1")).toString(), QStringLiteral("a"));
        QVERIFY(QueryValue(QStringLiteral("select @tidak_dijalankan is null"), QueryValueInteger).toInt() == 1);
    }

    void insertHandsBackTheNewId()
    {
        const auto first = OpenSQL(QStringLiteral("insert into t (nama) values ('a')"));
        const auto second = OpenSQL(QStringLiteral("insert into t (nama) values ('b')"));
        QVERIFY(first->lastInsertId() > 0);
        // Each the id of its own row (not first + 1: a cluster steps its ids by the number
        // of its nodes).
        QVERIFY(second->lastInsertId() > first->lastInsertId());
        for (const auto &[insert, nama] : {std::pair{first.get(), "a"}, std::pair{second.get(), "b"}}) {
            QSqlQuery row(m_db.connection());
            QVERIFY(row.exec(QStringLiteral("select id from t where nama = '%1'").arg(QLatin1String(nama))));
            QVERIFY(row.next());
            QCOMPARE(insert->lastInsertId(), row.value(0).toLongLong());
        }
    }

    void queryValueTypes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text") << "select 'abc'" << QueryValueText << QVariant(QStringLiteral("abc"));
        QTest::newRow("text of a number") << "select 1234.5" << QueryValueText << QVariant(QStringLiteral("1234.5"));
        QTest::newRow("text of NULL") << "select null" << QueryValueText << QVariant(QString(""));
        QTest::newRow("text of no row") << "select nama from t" << QueryValueText << QVariant(QString(""));
        QTest::newRow("text of a statement") << "update t set nama = 'x'" << QueryValueText << QVariant(QString(""));
        QTest::newRow("integer") << "select 42" << QueryValueInteger << QVariant(42);
        QTest::newRow("integer of no row") << "select id from t" << QueryValueInteger << QVariant(0);
        QTest::newRow("float") << "select 2.5" << QueryValueFloat << QVariant(2.5);
        QTest::newRow("float of NULL") << "select null" << QueryValueFloat << QVariant(0.0);
        QTest::newRow("date-time") << "select cast('2024-03-01 10:20:30' as datetime)" << QueryValueDate
                                   << QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        QTest::newRow("date") << "select cast('2024-03-01' as date)" << QueryValueDate
                              << QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QTest::newRow("date of no row") << "select tgl from t" << QueryValueDate << QVariant(ZeroDateTime());
        QTest::newRow("other code") << "select 1" << 2 << QVariant();
    }
    void queryValueTypes()
    {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QVariant, expected);
        const QVariant value = QueryValue(sql, code);
        QCOMPARE(value, expected);
        QCOMPARE(value.metaType(), expected.metaType());
    }

    void queryValuePassesServerErrorsOn()
    {
        try {
            QueryValue(QStringLiteral("select x from tidak_ada"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.code(), 1146);
        }
    }

    void literalsBuiltByCode()
    {
        QCOMPARE(QStr(QString()), QStringLiteral("''"));
        QCOMPARE(QStr(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
        QCOMPARE(QStr(QStringLiteral("a\\")), QStringLiteral("'a\\'"));  // backslash untouched
        QCOMPARE(DateToSql(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))), QStringLiteral("2024-03-05"));
        QCOMPARE(DateToSql(QDate(999, 1, 2)), QStringLiteral("0999-01-02"));
    }

    // A text ending in a backslash, or holding \' , goes into the database unchanged and
    // cannot end the literal early: the session runs with NO_BACKSLASH_ESCAPES.
    void qstrRoundTripsBackslashes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ends in a backslash") << "C:\\data\\";
        QTest::newRow("backslash quote") << "\\'";
        QTest::newRow("escape attempt") << "\\' or 1=1 -- ";
        QTest::newRow("stacked statement attempt") << "x\\'; delete from t; -- ";
        QTest::newRow("escape sequences stay text") << "\\n\\t\\0\\\\";
        QTest::newRow("quotes") << "O'Brien ''";
        QTest::newRow("wide characters") << "Zoë 😀";
    }
    void qstrRoundTripsBackslashes()
    {
        QFETCH(QString, text);
        QCOMPARE(QueryValue(QStringLiteral("select ") + QStr(text)).toString(), text);
        OpenSQL(QStringLiteral("insert into t (nama) values ('keep')"));
        const auto insert = OpenSQL(QStringLiteral("insert into t (nama) values (") + QStr(text) + u')');
        const QString id = QString::number(insert->lastInsertId());
        QCOMPARE(QueryValue(QStringLiteral("select nama from t where id = ") + id).toString(), text);
        QCOMPARE(QueryValue(QStringLiteral("select count(*) from t where nama = ") + QStr(text), QueryValueInteger)
                     .toInt(),
                 1);
        QCOMPARE(QueryValue(QStringLiteral("select count(*) from t"), QueryValueInteger).toInt(), 2);
    }

    void floatToSqlStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5") << 1234.5 << "1234.5";
        QTest::newRow("50000") << 50000.0 << "50000";
        QTest::newRow("0.1") << 0.1 << "0.1";
        QTest::newRow("negative") << -1234.5 << "-1234.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("15 digits") << 123456789012.345 << "123456789012.345";
        QTest::newRow("a third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("large") << 1e20 << "1e+20";
        QTest::newRow("small") << 0.00001 << "1e-05";
    }
    void floatToSqlStr()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        QCOMPARE(FloatToSqlStr(value), text);
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));  // the UI keeps its commas
        QLocale::setDefault(before);
        QCOMPARE(QueryValue(QStringLiteral("select ") + text + QStringLiteral(" = ") + FloatToSqlStr(value),
                            QueryValueInteger)
                     .toInt(),
                 1);
    }

    void floatToSqlStrRefusesWhatSqlCannotHold()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, FloatToSqlStr(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(DbError, FloatToSqlStr(std::numeric_limits<double>::infinity()));
        QVERIFY_THROWS_EXCEPTION(DbError, FloatToSqlStr(-std::numeric_limits<double>::infinity()));
    }

    void runScriptStopsAtTheFirstFailure()
    {
        QVERIFY(!RunScript({"insert into t (nama) values ('satu');", "insert into tidak_ada values (1);",
                            "insert into t (nama) values ('tiga');"}));
        QCOMPARE(committedRows(), 1);
        QCOMPARE(QueryValue(QStringLiteral("select nama from t")).toString(), QStringLiteral("satu"));
    }

    void runScriptRunsDelimiterBlocks()
    {
        QVERIFY(RunScript({"DROP PROCEDURE IF EXISTS add_two;", "DELIMITER $$",
                           "CREATE PROCEDURE add_two(IN n VARCHAR(45))", "BEGIN", "  INSERT INTO t (nama) VALUES (n);",
                           "  INSERT INTO t (nama) VALUES (CONCAT(n, '2'));", "END$$", "DELIMITER ;",
                           "CALL add_two('dua');"}));
        QCOMPARE(committedRows(), 2);
        QVERIFY(!RunScript({"select * from tidak_ada"}));  // errors never escape
    }

    void callWithRowsLeavesTheConnectionReady()
    {
        const auto call = OpenSQL(QStringLiteral("call two_sets()"));
        QCOMPARE(call->state(), DbQuery::State::Executed);
        QCOMPARE(QueryValue(QStringLiteral("select 5"), QueryValueInteger).toInt(), 5);
        const auto opened = OpenSQL(QStringLiteral("select * from t"));
        QVERIFY(opened->eof());
    }

    void nestedBeginWithOneRollback()
    {
        ScriptedAnswerer answerer;
        BeginTrans();
        OpenSQL(QStringLiteral("insert into t (nama) values ('a')"));
        BeginTrans();  // joins
        OpenSQL(QStringLiteral("insert into t (nama) values ('b')"));
        RollbackTrans();  // the inner step gives up: the whole work is lost
        QCOMPARE(answerer.count(), 0);
        // The outer one cannot save it: it throws, and shows nothing itself.
        QVERIFY(errorOf([] { CommitTrans(); }).startsWith(QStringLiteral("Terjadi error saat menyimpan transaksi:\r")));
        QCOMPARE(answerer.count(), 0);
        QVERIFY(!GetKoneksi()->transactions().isActive());
        QCOMPARE(committedRows(), 0);
        QCOMPARE(QueryValue(QStringLiteral("select count(*) from t"), QueryValueInteger).toInt(), 0);
        RollbackTrans();                                      // nothing running: nothing happens
        QCOMPARE(errorOf([] { CommitTrans(); }), QString());  // likewise
        QCOMPARE(answerer.count(), 0);
        OpenSQL(QStringLiteral("insert into t (nama) values ('c')"));  // back in autocommit
        QCOMPARE(committedRows(), 1);
    }

    void nestedCommitsSaveOnceAtTheOutermost()
    {
        ScriptedAnswerer answerer;
        BeginTrans();
        OpenSQL(QStringLiteral("insert into t (nama) values ('a')"));
        BeginTrans();
        OpenSQL(QStringLiteral("insert into t (nama) values ('b')"));
        CommitTrans();  // inner: nothing reaches the server yet
        QCOMPARE(committedRows(), 0);
        CommitTrans();
        QCOMPARE(committedRows(), 2);
        QCOMPARE(answerer.count(), 0);
    }

    void commitMakesTheWorkVisible()
    {
        BeginTrans();
        OpenSQL(QStringLiteral("insert into t (nama) values ('a')"));
        QCOMPARE(committedRows(), 0);
        CommitTrans();
        QCOMPARE(committedRows(), 1);
    }

    // The failure goes up to the boundary of the action, which shows it.
    void failedCommitIsShownAndReportedAsFailure()
    {
        SharedConnection doomed;
        KV_OPEN_SHARED_CONNECTION(doomed, m_db);
        ScriptedAnswerer answerer;
        BeginTrans();
        OpenSQL(QStringLiteral("insert into t (nama) values ('a')"));
        const QString id = QueryValue(QStringLiteral("select connection_id()")).toString();
        QSqlQuery kill(m_db.connection());
        QVERIFY(kill.exec(QStringLiteral("KILL CONNECTION ") + id));

        QVERIFY(!RunAction([] {
            CommitTrans();
            ShowInformasi(QStringLiteral("Data telah disimpan."));  // never reached
        }));
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        const QString prefix = QStringLiteral("Terjadi error saat menyimpan transaksi:\r");
        QVERIFY(answerer.last().text.startsWith(prefix));
        QVERIFY(answerer.last().text.size() > prefix.size());  // the server's message follows
        QVERIFY(!GetKoneksi()->transactions().isActive());
        QCOMPARE(committedRows(), 0);
    }

    void noConnectionIsAnError()
    {
        SetKoneksi(nullptr);
        QCOMPARE(errorOf([] { OpenSQL(QStringLiteral("select 1")); }), QStringLiteral("No database connection."));
        QVERIFY(!RunScript({"select 1"}));
    }
};

QTEST_MAIN(TestSqlUtils)
#include "test_sql_utils.moc"
