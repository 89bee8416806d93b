// The database fixture really reaches the private server: a fresh database per fixture,
// text round-trips in utf8mb4, and the database is gone after drop().
#include "tests/support/test_database.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Runs against the real test server; each test is skipped when no server is configured, or fails
// under CI.
class TestTestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void createsTableAndReadsItBack()
    {
        TestDatabase db;
        // Schema::Empty skips loading db/, so each test starts with a database that has no tables.
        KV_CREATE_TEST_DATABASE(db, TestDatabase::Schema::Empty);
        QSqlQuery q(db.connection());
        QVERIFY2(q.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, nama VARCHAR(45))")),
                 qPrintable(q.lastError().text()));
        q.prepare(QStringLiteral("INSERT INTO t VALUES (1, :nama)"));
        // An apostrophe, a non-ASCII letter and a four-byte emoji: the emoji survives only if both
        // the database and the connection use utf8mb4.
        const QString nama = QStringLiteral("O'Brien Zoë 😀");
        q.bindValue(QStringLiteral(":nama"), nama);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT nama FROM t WHERE id = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), nama);
    }

    void twoFixturesGetSeparateDatabasesAndDropRemovesThem()
    {
        TestDatabase a;
        KV_CREATE_TEST_DATABASE(a, TestDatabase::Schema::Empty);
        TestDatabase b;
        KV_CREATE_TEST_DATABASE(b, TestDatabase::Schema::Empty);
        QVERIFY(a.name() != b.name());
        const QString dropped = b.name();
        // Only b is dropped. The check goes through a's still-open connection to the server
        // catalog, since b's own connection is gone.
        b.drop();
        QSqlQuery q(a.connection());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = :n"));
        q.bindValue(QStringLiteral(":n"), dropped);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void loadsScriptsWithDelimiterBlocks()
    {
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db, TestDatabase::Schema::Empty);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.sql"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // DELIMITER lines are read by the mariadb client, not the server, so this passes only if
        // loadScript sends the file through the client.
        f.write("DELIMITER $$\nCREATE FUNCTION twice(x INT) RETURNS INT DETERMINISTIC\n"
                "BEGIN RETURN x * 2; END$$\nDELIMITER ;\n");
        f.close();
        QVERIFY2(db.loadScript(path), qPrintable(db.errorText()));
        QSqlQuery q(db.connection());
        QVERIFY(q.exec(QStringLiteral("SELECT twice(21)")) && q.next());
        // twice(21) is 21 * 2 = 42.
        QCOMPARE(q.value(0).toInt(), 42);
    }
};

// The GUI-less main is enough here, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestTestDatabase)
#include "test_test_database.moc"
