// Dropping the session's work tables: only tables that carry the session's own token,
// the "tbl_neraca" tables only when asked and only by that literal prefix, views never,
// and nothing at all for a token that is not 32 hexadecimal digits.
#include "core/file_utils.h"
#include "core/records/db_lookups.h"
#include "core/records/sql_utils.h"
#include "tests/core/db_check.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QTest>

// Tests that dropping a session's work tables removes only what belongs to the given token. Before
// each test, init drops every table that was not in the schema at start, then builds the same set
// of tables: some named with one token, some with another, several lookalikes of the "tbl_neraca"
// prefix, and one view. Each test calls DropSessionTables and compares the tables left against an
// expected list.
class TestSessionTables : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    QStringList m_schemaTables;  // the tables of db/, which must all survive

    // Sorted by name, so two calls on an unchanged database compare equal.
    QStringList tables()
    {
        QSqlQuery q(m_db.connection());
        q.exec(QStringLiteral("select table_name from information_schema.tables where table_schema = database() "
                              "order by table_name"));
        QStringList names;
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    }
    // removeOne takes out each schema table once, leaving only the tables the tests made.
    QStringList workTables()
    {
        QStringList names = tables();
        for (const QString &name : m_schemaTables)
            names.removeOne(name);
        return names;
    }
    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    bool createTable(const QString &name)
    {
        QString quoted = name;
        // Doubling a backtick lets a name such as "q`<token>" sit inside backtick quotes.
        quoted.replace(u'`', QStringLiteral("``"));
        return exec(QStringLiteral("create table `%1` (id int)").arg(quoted));
    }

    // Built from fixed text, so the tokens are the same in every run; the bad-token rows cut or
    // extend one by a single character.
    const QString m_token = Md5Hex(QStringLiteral("sesi pertama"));
    const QString m_other = Md5Hex(QStringLiteral("sesi kedua"));

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        // Read before init creates anything, so this list is exactly the schema's tables.
        m_schemaTables = tables();
        QVERIFY(m_schemaTables.contains(QStringLiteral("acc_jurnal")));
    }
    void init()
    {
        // Each test runs with the shared connection as the program's own.
        SetKoneksi(&m_shared.connection());
        // A leading "v" marks the view; every other leftover is dropped as a table.
        for (const QString &name : workTables())
            QVERIFY(exec(QStringLiteral("drop %1 `%2`")
                             .arg(name.startsWith(u'v') ? QStringLiteral("view") : QStringLiteral("table"),
                                  QString(name).replace(u'`', QStringLiteral("``")))));
        // Names with the tested token, names with the other token, and prefix lookalikes that must
        // not match by wildcard or by a prefix found later in the name.
        const QStringList names = {
            QStringLiteral("tmp_neraca_") + m_token, m_token + QStringLiteral("_nrlr"),
            QStringLiteral("q`") + m_token,  // a backtick in the name
            QStringLiteral("tmp_neraca_") + m_other, QStringLiteral("tbl_neraca"),
            QStringLiteral("tbl_neraca_2024"),
            QStringLiteral("tblXneraca_2024"),  // "_" of the prefix is no wildcard
            QStringLiteral("xtbl_neraca"),
        };
        for (const QString &name : names)
            QVERIFY(createTable(name));
        QVERIFY(exec(QStringLiteral("create view `v%1` as select 1 as x").arg(m_token)));
    }

    void badTokensDropNothing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("empty") << "";
        QTest::newRow("percent") << "%";
        // These rows are LIKE wildcards of valid length, which would match any name if passed
        // through.
        QTest::newRow("underscores") << QString(32, u'_');
        QTest::newRow("percents") << QString(32, u'%');
        QTest::newRow("31 digits") << m_token.left(31);
        QTest::newRow("33 digits") << m_token + u'0';
        QTest::newRow("not hexadecimal") << QString(32, u'g');
        QTest::newRow("blank around") << u' ' + m_token.left(30) + u' ';
        QTest::newRow("quote") << m_token.left(31) + u'\'';
    }
    void badTokensDropNothing()
    {
        QFETCH(QString, token);
        const QStringList before = tables();
        // Both values of the flag must refuse the token and leave every table in place.
        QVERIFY(!DropSessionTables(token, false));
        QVERIFY(!DropSessionTables(token, true));
        QCOMPARE(tables(), before);
    }

    void ownTablesOnly()
    {
        // With the flag off, only the three tables carrying m_token go; the view with the same
        // token stays.
        QVERIFY(DropSessionTables(m_token, false));
        QStringList expected = {QStringLiteral("tbl_neraca"),      QStringLiteral("tbl_neraca_2024"),
                                QStringLiteral("tblXneraca_2024"), QStringLiteral("tmp_neraca_") + m_other,
                                QStringLiteral("v") + m_token,     QStringLiteral("xtbl_neraca")};
        QStringList left = workTables();
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        // The count shows no schema table was dropped.
        QCOMPARE(tables().size(), m_schemaTables.size() + expected.size());
    }

    void statementTablesByTheirLiteralPrefix()
    {
        // An upper-case token is accepted. The other token's table, "tbl_neraca" and
        // "tbl_neraca_2024" go, while "tblXneraca_2024" and "xtbl_neraca" stay because the prefix
        // is literal and must start the name.
        QVERIFY(DropSessionTables(m_other.toUpper(), true));
        QStringList expected = {QStringLiteral("q`") + m_token,          QStringLiteral("tblXneraca_2024"),
                                QStringLiteral("tmp_neraca_") + m_token, m_token + QStringLiteral("_nrlr"),
                                QStringLiteral("v") + m_token,           QStringLiteral("xtbl_neraca")};
        QStringList left = workTables();
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    void nothingToDrop()
    {
        const QStringList before = tables();
        // A valid token with no tables still succeeds.
        QVERIFY(DropSessionTables(Md5Hex(QStringLiteral("sesi tanpa tabel")), false));
        QCOMPARE(tables(), before);
    }
};

QTEST_MAIN(TestSessionTables)
#include "test_session_tables.moc"
