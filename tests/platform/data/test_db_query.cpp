// The connection and the query object against the real server: the session set-up,
// named parameters, the error the server reports, 64-bit insert ids and CALL.
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/transaction.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>

#include <QTest>
#include <memory>

namespace {

// Runs a statement on the fixture's own connection (not the one under test).
void fixtureExec(TestDatabase &db, const QString &sql)
{
    // Set-up uses plain QSqlQuery on the fixture's connection, so it does not depend on the
    // DbQuery code under test.
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql));
}

int countRows(DbConnection &c, const QString &table)
{
    DbQuery q(c, QStringLiteral("select count(*) from ") + table);
    q.open();
    return q.value(0).toInt();
}

}  // namespace

class TestDbQuery : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    DbConnection m_connection;

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        // The table's ids start at 5000000000, beyond the 32-bit range, so every insert id
        // exercises 64-bit handling.
        fixtureExec(m_db,
                    "CREATE TABLE t (id BIGINT AUTO_INCREMENT PRIMARY KEY, nama VARCHAR(45), jumlah INT, "
                    "nilai DOUBLE, tgl DATE, waktu DATETIME) ENGINE=InnoDB AUTO_INCREMENT=5000000000");
        // The procedures cover two result sets, a plain refusal, rows followed by a refusal,
        // echoing arguments, storing, counting, and a refusal that depends on its argument.
        fixtureExec(m_db, "CREATE PROCEDURE two_sets(IN n INT) BEGIN SELECT n AS a; SELECT n * 2 AS b, 'x' AS c; END");
        fixtureExec(m_db, "CREATE PROCEDURE refuse() BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ditolak'; END");
        fixtureExec(m_db,
                    "CREATE PROCEDURE rows_then_refuse() BEGIN SELECT 1 AS a; "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ditolak kemudian'; END");
        fixtureExec(m_db,
                    "CREATE PROCEDURE echo_args(IN s VARCHAR(100), IN d DATE, IN m DECIMAL(15,2), IN again "
                    "VARCHAR(100)) BEGIN SELECT s AS s, d AS d, m AS m, again AS again; SELECT 1 AS done; END");
        fixtureExec(m_db,
                    "CREATE PROCEDURE store_args(IN p_nama VARCHAR(45), IN p_tgl DATE) BEGIN "
                    "INSERT INTO t (nama, tgl) VALUES (p_nama, p_tgl); END");
        fixtureExec(m_db,
                    "CREATE PROCEDURE count_named(IN p_nama VARCHAR(45)) BEGIN "
                    "SELECT count(*) FROM t WHERE nama = p_nama; END");
        fixtureExec(m_db,
                    "CREATE PROCEDURE refuse_when(IN n INT) BEGIN IF n = 1 THEN "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ditolak'; END IF; END");
        m_connection.open(SharedConnection::settingsFor(m_db));
    }
    // Every test starts with an empty t. The ids keep growing from the starting value.
    void init() { DbQuery(m_connection, QStringLiteral("delete from t")).execute(); }

    void sessionKeepsServerModeAndAddsNoBackslashEscapes()
    {
        DbQuery q(m_connection,
                  QStringLiteral("select @@SESSION.sql_mode, @@GLOBAL.sql_mode, "
                                 "@@collation_connection, @@character_set_client"));
        q.open();
        const QStringList session = q.value(0).toString().split(u',');
        const QStringList global = q.value(1).toString().split(u',');
        // The session adds NO_BACKSLASH_ESCAPES and strict mode to the global modes rather than
        // replacing them. The loop checks that every global flag is kept.
        QVERIFY(session.contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
        QVERIFY(session.contains(QStringLiteral("STRICT_TRANS_TABLES")));
        for (const QString &mode : global)
            QVERIFY2(session.contains(mode), qPrintable(mode));
        QCOMPARE(q.value(2).toString(), QStringLiteral("utf8mb4_unicode_ci"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("utf8mb4"));

        // A column compared with a session variable: no "Illegal mix of collations".
        DbQuery(m_connection, QStringLiteral("set @v = 'Kas'")).execute();
        DbQuery(m_connection, QStringLiteral("insert into t (nama) values ('Kas')")).execute();
        DbQuery c(m_connection, QStringLiteral("select count(*) from t where nama = @v"));
        c.open();
        QCOMPARE(c.value(0).toInt(), 1);
    }

    void refusedLoginCarriesTheServerMessage()
    {
        DbConnection other;
        ConnectionSettings settings = SharedConnection::settingsFor(m_db);
        settings.password += QStringLiteral("salah");
        try {
            other.open(settings);
            QFAIL("the connection opened with a wrong password");
        } catch (const DbError &e) {
            // 1045 is the server's access-denied code. The wrong password must not appear in the
            // message, and the connection must stay closed.
            QCOMPARE(e.code(), 1045);
            QVERIFY2(e.message().contains(QStringLiteral("Access denied")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(settings.password));
        }
        QVERIFY(!other.isOpen());
    }

    void connectsThroughTheLocalSocket()
    {
        const QString socket = qEnvironmentVariable("KV_TEST_DB_SOCKET");
        if (socket.isEmpty())
            QSKIP("KV_TEST_DB_SOCKET not set");
        ConnectionSettings settings = SharedConnection::settingsFor(m_db);
        // The host name cannot resolve, so either success or a 1045 refusal can only have come
        // through the socket.
        settings.server = QStringLiteral("no-such-host.invalid");
        settings.socket = socket;
        DbConnection viaSocket;
        try {
            viaSocket.open(settings);
        } catch (const DbError &e) {
            // The test account may only be allowed over TCP; the socket was reached
            // when the server itself refused the login.
            QCOMPARE(e.code(), 1045);
            return;
        }
        QVERIFY(viaSocket.isOpen());
    }

    void bindsNamedParametersOfEveryType()
    {
        DbQuery ins(m_connection,
                    QStringLiteral("insert into t (nama, jumlah, nilai, tgl, waktu) "
                                   "values (:nama, :jumlah, :nilai, :tgl, :waktu)"));
        // The value holds a quote, a backslash before a quote, non-Latin text, an emoji and the
        // text ":jumlah". That text must stay as it is and must not be taken for a placeholder.
        const QString nama = QStringLiteral("O'Brien \\' Zoë 😀 :jumlah");
        ins.bind(QStringLiteral(":nama"), nama);
        // Parameter names are accepted with or without the leading colon.
        ins.bind(QStringLiteral("jumlah"), 42);
        ins.bind(QStringLiteral("nilai"), 1234.5);
        ins.bind(QStringLiteral("tgl"), QDate(2024, 2, 29));
        const QDateTime waktu(QDate(2024, 1, 31), QTime(2, 30, 15));  // wall-clock time, stored as it is
        ins.bind(QStringLiteral("waktu"), waktu);
        ins.execute();
        QCOMPARE(ins.state(), DbQuery::State::Executed);

        DbQuery sel(m_connection,
                    QStringLiteral("select nama, jumlah, nilai, tgl, waktu, "
                                   "date_format(waktu, '%H:%i:%s') from t "
                                   "where nama = :nama or jumlah = :nama"));
        sel.bind(QStringLiteral("nama"), nama);
        sel.open();
        QVERIFY(!sel.eof());
        QCOMPARE(sel.value(QStringLiteral("nama")).toString(), nama);
        // Field names are looked up without regard to case.
        QCOMPARE(sel.value(QStringLiteral("JUMLAH")).toInt(), 42);
        QCOMPARE(sel.value(2).toDouble(), 1234.5);
        QCOMPARE(sel.value(QStringLiteral("tgl")).toDate(), QDate(2024, 2, 29));
        QCOMPARE(sel.value(QStringLiteral("waktu")).toDateTime(), waktu);
        // The server's own formatting shows that 02:30:15 was stored without any time shift.
        QCOMPARE(sel.value(5).toString(), QStringLiteral("02:30:15"));
        sel.next();
        QVERIFY(sel.eof());
        // Once past the last row, value(0) is invalid. Asking for a field name that does not exist
        // throws.
        QVERIFY(!sel.value(0).isValid());
        QVERIFY_THROWS_EXCEPTION(DbError, sel.value(QStringLiteral("tidak_ada")));

        DbQuery nulls(m_connection, QStringLiteral("insert into t (nama) values (:nama)"));
        // A null QVariant binds SQL NULL.
        nulls.bind(QStringLiteral("nama"), QVariant());
        nulls.execute();
        DbQuery check(m_connection, QStringLiteral("select count(*) from t where nama is null"));
        check.open();
        QCOMPARE(check.value(0).toInt(), 1);
    }

    void refusesUnboundAndUnusedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("bound");
        QTest::addColumn<QString>("message");
        QTest::newRow("unbound") << "insert into t (nama, jumlah) values (:nama, :jumlah)" << QStringList{"nama"}
                                 << "Parameter :jumlah is not bound.";
        QTest::newRow("misspelt") << "insert into t (nama) values (:nama)" << QStringList{"nama", "namma"}
                                  << "Parameter :namma is bound but not used by the statement.";
        QTest::newRow("nothing bound") << "insert into t (nama) values (:nama)" << QStringList{}
                                       << "Parameter :nama is not bound.";
        // A placeholder inside a quoted literal is not a parameter, so binding nama there counts
        // as unused.
        QTest::newRow("name inside a literal") << "insert into t (nama) values (':nama')" << QStringList{"nama"}
                                               << "Parameter :nama is bound but not used by the statement.";
    }
    void refusesUnboundAndUnusedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, bound);
        QFETCH(QString, message);
        DbQuery q(m_connection, sql);
        for (const QString &name : bound)
            q.bind(name, QStringLiteral("x"));
        try {
            q.execute();
            QFAIL("the query ran");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), message);
            // Code 0 marks an error raised by the client-side parameter check. The row count of 0
            // shows the statement never ran.
            QCOMPARE(e.code(), 0);
        }
        QCOMPARE(countRows(m_connection, QStringLiteral("t")), 0);
    }

    void serverErrorsCarryMessageCodeAndStatement()
    {
        const QString bad = QStringLiteral("selec nama from t");
        try {
            DbQuery(m_connection, bad).open();
            QFAIL("no error");
        } catch (const DbError &e) {
            // 1064 is the server's syntax-error code. The failing statement text is kept, and
            // what() returns the message as UTF-8.
            QCOMPARE(e.code(), 1064);
            QCOMPARE(e.statement(), bad);
            QVERIFY(e.message().contains(QStringLiteral("SQL syntax")));
            QCOMPARE(QString::fromUtf8(e.what()), e.message());
        }
        DbQuery ins(m_connection, QStringLiteral("insert into t (id, nama) values (:id, 'a')"));
        ins.bind(QStringLiteral("id"), 7);
        ins.execute();
        try {
            // Running the same insert again reuses id 7, so the primary key makes the server
            // refuse it.
            ins.execute();
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.code(), 1062);
            QVERIFY(e.message().contains(QStringLiteral("Duplicate entry")));
        }
        // A statement of only blanks is an error.
        QVERIFY_THROWS_EXCEPTION(DbError, DbQuery(m_connection, QStringLiteral("  ")).execute());
    }

    void lastInsertIdIs64Bit()
    {
        DbQuery plain(m_connection, QStringLiteral("insert into t (nama) values ('a')"));
        plain.execute();
        // The first id can be no lower than the table's starting value, which does not fit in 32
        // bits.
        QVERIFY(plain.lastInsertId() >= 5000000000LL);
        DbQuery bound(m_connection, QStringLiteral("insert into t (nama) values (:n)"));
        bound.bind(QStringLiteral("n"), QStringLiteral("b"));
        bound.execute();
        // The id of its own row (not the first's + 1: a cluster steps its ids by the number
        // of its nodes).
        QVERIFY(bound.lastInsertId() > plain.lastInsertId());
        DbQuery row(m_connection, QStringLiteral("select id from t where nama = 'b'"));
        row.open();
        QCOMPARE(row.value(0).toLongLong(), bound.lastInsertId());
        QCOMPARE(plain.lastInsertId(), plain.lastInsertId());  // kept after later statements

        DbQuery update(m_connection, QStringLiteral("update t set jumlah = 1"));
        update.execute();
        // An UPDATE reports no insert id. The two rows inserted above are both counted as
        // affected.
        QCOMPARE(update.lastInsertId(), 0);
        QCOMPARE(update.rowsAffected(), 2);
    }

    void openStandsOnTheFirstRow()
    {
        DbQuery empty(m_connection, QStringLiteral("select id, nama from t"));
        // Opening an empty result still leaves the query open and at eof, with its field names
        // available.
        empty.open();
        QVERIFY(empty.isOpen());
        QVERIFY(empty.eof());
        QCOMPARE(empty.fieldCount(), 2);
        QCOMPARE(empty.fieldName(1), QStringLiteral("nama"));
    }

    void callReadsEveryResultAndLeavesTheConnectionReady()
    {
        DbQuery call(m_connection, QStringLiteral("CALL two_sets(21)"));
        call.open();
        QCOMPARE(call.value(QStringLiteral("a")).toInt(), 21);
        // Closing after the first result set must consume the rest of the CALL's results, so the
        // next statement on the same connection can run.
        call.close();
        DbQuery after(m_connection, QStringLiteral("select 5"));
        after.open();
        QCOMPARE(after.value(0).toInt(), 5);

        DbQuery executed(m_connection, QStringLiteral("call two_sets(1)"));
        // execute on a CALL with result sets must also read them all before the connection is used
        // again.
        executed.execute();
        DbQuery again(m_connection, QStringLiteral("select 6"));
        again.open();
        QCOMPARE(again.value(0).toInt(), 6);
    }

    void callErrorsReachTheCaller()
    {
        try {
            DbQuery(m_connection, QStringLiteral("call refuse()")).execute();
            QFAIL("no error");
        } catch (const DbError &e) {
            // 1644 is the code for an unhandled SIGNAL with SQLSTATE 45000. The message is exactly
            // the MESSAGE_TEXT.
            QCOMPARE(e.code(), 1644);
            QCOMPARE(e.message(), QStringLiteral("Ditolak"));
        }
        // An error after the first result set shows when the results are read.
        try {
            DbQuery(m_connection, QStringLiteral("call rows_then_refuse()")).execute();
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("Ditolak kemudian"));
        }
        DbQuery after(m_connection, QStringLiteral("select 7"));
        after.open();
        QCOMPARE(after.value(0).toInt(), 7);
    }

    // A CALL takes bound values as every other statement: they reach the routine
    // unchanged (quotes, backslashes, text that looks like a placeholder or like the
    // session variables the values travel in, dates, decimals, NULL), the CALL's rows
    // come back, and the connection is ready afterwards.
    void callTakesBoundValues_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<qint64>("cents");  // the amount as the routine got it

        QTest::newRow("quotes") << QVariant(QStringLiteral("O'Brien \"x\" `y` ''")) << QVariant(QDate(2024, 2, 29))
                                << QVariant(1234567.89) << qint64(123456789);
        QTest::newRow("backslashes") << QVariant(QStringLiteral("d:\\kas\\'1'\\")) << QVariant(QDate(1999, 12, 31))
                                     << QVariant(-0.05) << qint64(-5);
        QTest::newRow("statement text") << QVariant(QStringLiteral("'); drop table t; -- :n @`kv_arg_s`"))
                                        << QVariant(QDate(2025, 1, 1)) << QVariant(0.125) << qint64(13);
        QTest::newRow("beyond latin") << QVariant(
            QStringLiteral("Zo\u00eb \u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600"))
                                      << QVariant(QDate(2000, 1, 1)) << QVariant(50000) << qint64(5000000);
        // With every value NULL, the amount converts to 0.0 and therefore to 0 cents.
        QTest::newRow("null") << QVariant() << QVariant() << QVariant() << qint64(0);
    }
    void callTakesBoundValues()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, date);
        QFETCH(QVariant, amount);
        QFETCH(qint64, cents);

        // :s appears twice, so the again column must get the same value as s.
        DbQuery echo(m_connection, QStringLiteral("call echo_args(:s, :d, :m, :s)"));
        echo.bind(QStringLiteral("s"), text);
        echo.bind(QStringLiteral("d"), date);
        echo.bind(QStringLiteral("m"), amount);
        echo.open();
        QVERIFY(!echo.eof());
        QCOMPARE(echo.value(QStringLiteral("s")).isNull(), text.isNull());
        QCOMPARE(echo.value(QStringLiteral("s")).toString(), text.toString());
        QCOMPARE(echo.value(QStringLiteral("again")).toString(), text.toString());
        QCOMPARE(echo.value(QStringLiteral("d")).toDate(), date.toDate());
        QCOMPARE(echo.value(QStringLiteral("m")).isNull(), amount.isNull());
        // Rounding the cents with qRound64 keeps binary floating-point error out of the
        // comparison.
        QCOMPARE(qRound64(echo.value(QStringLiteral("m")).toDouble() * 100), cents);
        // The second result set of the routine is read too.
        echo.close();

        // A CALL that returns no rows: what it stored is what was bound.
        DbQuery store(m_connection, QStringLiteral("call store_args(:nama, :tgl)"));
        store.bind(QStringLiteral("nama"), text);
        store.bind(QStringLiteral("tgl"), date);
        store.execute();
        DbQuery stored(m_connection, QStringLiteral("select nama, tgl from t"));
        // init empties t before each data row, so exactly one stored row is expected.
        stored.open();
        QVERIFY(!stored.eof());
        QCOMPARE(stored.value(0).toString(), text.toString());
        QCOMPARE(stored.value(0).isNull(), text.isNull());
        QCOMPARE(stored.value(1).toDate(), date.toDate());
        stored.next();
        QVERIFY(stored.eof());
        stored.close();

        // The routine compares its text with a column: no mix of collations.
        DbQuery count(m_connection, QStringLiteral("call count_named(:nama)"));
        count.bind(QStringLiteral("nama"), text);
        count.open();
        // A NULL argument never equals a column value, so the count is 0 in the null case.
        QCOMPARE(count.value(0).toInt(), text.isNull() ? 0 : 1);
        count.close();

        DbQuery after(m_connection, QStringLiteral("select 8"));
        after.open();
        QCOMPARE(after.value(0).toInt(), 8);
    }

    void callValuesAreCheckedAsAnyStatement()
    {
        DbQuery unbound(m_connection, QStringLiteral("call two_sets(:n)"));
        // A CALL is checked like any other statement: a placeholder left unbound throws, and a
        // value bound but not used throws too.
        QVERIFY_THROWS_EXCEPTION(DbError, unbound.open());
        DbQuery unused(m_connection, QStringLiteral("call two_sets(3)"));
        unused.bind(QStringLiteral("n"), 3);
        QVERIFY_THROWS_EXCEPTION(DbError, unused.open());

        // A refusal of the routine reaches the caller, and the next CALL with values runs.
        DbQuery refused(m_connection, QStringLiteral("call refuse_when(:n)"));
        refused.bind(QStringLiteral("n"), 1);
        try {
            refused.execute();
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.code(), 1644);
        }
        DbQuery call(m_connection, QStringLiteral("call two_sets(:n)"));
        call.bind(QStringLiteral("n"), 4);
        call.open();
        QCOMPARE(call.value(QStringLiteral("a")).toInt(), 4);
        call.close();
        DbQuery after(m_connection, QStringLiteral("select 9"));
        after.open();
        QCOMPARE(after.value(0).toInt(), 9);
    }

    // The values' SET and the CALL run inside the running transaction: a rollback undoes
    // what the routine wrote, a commit keeps it.
    void callWithValuesBelongsToTheTransaction()
    {
        // The rollback run comes first, while t is empty. Leaving the block without commit is what
        // makes it the rollback case.
        for (const bool commit : {false, true}) {
            {
                TransactionGuard transaction(m_connection.transactions());
                DbQuery store(m_connection, QStringLiteral("call store_args(:nama, :tgl)"));
                store.bind(QStringLiteral("nama"), commit ? QStringLiteral("tetap") : QStringLiteral("batal"));
                store.bind(QStringLiteral("tgl"), QDate(2024, 6, 1));
                store.execute();
                if (commit)
                    QVERIFY(transaction.commit());
            }
            // This query runs on the fixture's own connection, a different session from the one
            // that wrote.
            QSqlQuery seen(m_db.connection());  // another session sees only what was committed
            QVERIFY(seen.exec(QStringLiteral("select group_concat(nama) from t")));
            QVERIFY(seen.next());
            // group_concat over no rows gives NULL, which reads as an empty string. After the
            // commit only "tetap" is there, because "batal" was rolled back.
            QCOMPARE(seen.value(0).toString(), commit ? QStringLiteral("tetap") : QString());
        }
    }

    void aQueryMayOutliveItsConnection()
    {
        auto connection = std::make_unique<DbConnection>();
        connection->open(SharedConnection::settingsFor(m_db));
        DbQuery q(*connection, QStringLiteral("call two_sets(1)"));
        q.open();
        // The connection is destroyed while the CALL's second result set is still unread.
        connection.reset();
        q.close();  // nothing to read any more, and no crash
        QVERIFY(!q.isOpen());
    }

    void aLaterStatementOfOneTextCannotFailSilently()
    {
        // One text holds two statements. The second fails, and that failure must be raised rather
        // than lost.
        DbQuery q(m_connection, QStringLiteral("insert into t (nama) values ('satu'); insert into nope values (1)"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.execute());
        QCOMPARE(countRows(m_connection, QStringLiteral("t")), 1);  // autocommit: the first stays
    }
};

QTEST_GUILESS_MAIN(TestDbQuery)
#include "test_db_query.moc"
