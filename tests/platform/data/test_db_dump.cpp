// Dump and restore with the client tools against the real server: a round trip that
// brings back rows, routines and triggers; failures reported as failures, with nothing
// half-written under the target's name; credentials that the option file must carry
// through quoting intact.
#include "platform/data/db_connection.h"
#include "platform/data/db_dump.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/script_runner.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Reads a result as lines, with each row's fields joined by '|'. A DbError becomes the single line
// "<error>", so a comparison fails instead of the exception leaving the test.
QStringList rowsOf(DbConnection &c, const QString &sql)
{
    try {
        DbQuery q(c, sql);
        QStringList rows;
        for (q.open(); !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.value(i).toString();
            rows << fields.join(u'|');
        }
        return rows;
    } catch (const DbError &) {
        return {QStringLiteral("<error>")};
    }
}

// Runs a statement; the server's text when it refused, empty when it ran.
QString refusalOf(DbConnection &c, const QString &sql)
{
    try {
        DbQuery(c, sql).execute();
        return {};
    } catch (const DbError &e) {
        return e.message();
    }
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    // A missing or unreadable file gives an empty array, which fails every content check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestDbDump : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    DbConnection m_connection;
    // The temporary folder lives as long as the test object. init empties it, so filesInDir sees
    // only what the current test wrote.
    QTemporaryDir m_dir;

    ConnectionSettings settings() const { return SharedConnection::settingsFor(m_db); }
    // Lists plain files by name. Tests use it to prove nothing else, such as a partly written
    // file, is left beside the target.
    QStringList filesInDir() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        m_connection.open(settings());
    }
    void init()
    {
        QDir dir(m_dir.path());
        for (const QString &name : dir.entryList(QDir::Files))
            dir.remove(name);
        // Every test starts from three rows with awkward text: a quote with a semicolon, non-Latin
        // letters with an emoji, and backslashes. There is also a trigger that logs inserts unless
        // @trigger_disabled is 1, and a procedure. The DELIMITER lines let the trigger body
        // contain semicolons.
        RunSqlScript(
            m_connection,
            QStringLiteral(
                "drop table if exists log_t; drop table if exists t; drop procedure if exists hitung;"
                "create table t (id int primary key, nama varchar(45), nilai double);"
                "create table log_t (id int auto_increment primary key, t_id int);"
                "insert into t values (1, 'O''Brien; drop table t', 10.5), (2, 'Zoë 😀', -3),"
                " (3, 'back\\\\slash', 0);\n"
                "DELIMITER $$\n"
                "create trigger t_ai after insert on t for each row begin\n"
                "  if coalesce(@trigger_disabled, 0) <> 1 then insert into log_t (t_id) values (new.id); end if;\n"
                "end$$\n"
                "DELIMITER ;\n"
                "create procedure hitung() select count(*) from t;"));
    }

    void restoreBringsBackRowsRoutinesAndTriggers()
    {
        const QStringList before = rowsOf(m_connection, QStringLiteral("select id, nama, nilai from t order by id"));
        QCOMPARE(before.size(), 3);
        const QString file = m_dir.filePath(QStringLiteral("Backup.dbf"));
        // The opening text switches the trigger off for the replay, and the closing text switches
        // it back on. Both are written into the file around the dump.
        DumpDatabase(settings(), file, "set @trigger_disabled = 1;\r\n", "\r\nset @trigger_disabled = 0;");
        // The mask keeps only the group and other bits. An empty result means only the owner may
        // read or write the backup.
        QCOMPARE(QFile(file).permissions()
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                        | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        // The file is the only one in the folder.
        QCOMPARE(filesInDir(), QStringList{"Backup.dbf"});

        RunSqlScript(m_connection,
                     QStringLiteral("delete from t where id = 1; update t set nama = 'diubah' where id = 2;"
                                    "insert into t values (9, 'baru', 1); drop procedure hitung;"));
        // Of the three changes only the insert of 9 fires the trigger, so the log holds one row
        // before the restore.
        QCOMPARE(rowsOf(m_connection, QStringLiteral("select count(*) from log_t")), QStringList{"1"});

        RestoreDatabase(settings(), file);
        // The rows come back exactly as dumped, awkward text included. Row 9 is gone and row 2 has
        // its old name again.
        QCOMPARE(rowsOf(m_connection, QStringLiteral("select id, nama, nilai from t order by id")), before);
        QCOMPARE(rowsOf(m_connection,
                        QStringLiteral("select count(*) from information_schema.routines where "
                                       "routine_schema = database() and routine_name = 'hitung'")),
                 QStringList{"1"});
        // The replay ran with the triggers switched off by the file's first line: the log
        // holds what it held at the dump (nothing), and the trigger works again afterwards.
        QCOMPARE(rowsOf(m_connection, QStringLiteral("select count(*) from log_t")), QStringList{"0"});
        RunSqlScript(m_connection, QStringLiteral("insert into t values (20, 'sesudah', 0);"));
        // The trigger itself was restored: an insert on the test's own session logs 20, and only
        // 20.
        QCOMPARE(rowsOf(m_connection, QStringLiteral("select t_id from log_t")), QStringList{"20"});
    }

    void headAndTailStandAroundTheDump()
    {
        const QString file = m_dir.filePath(QStringLiteral("b.dbf"));
        DumpDatabase(settings(), file, "HEAD;\r\n", "\r\nTAIL;");
        // The file starts with the opening text exactly as given and ends with the closing text.
        // Between them are the tool's completion marker and the table definition.
        const QByteArray text = readAll(file);
        QVERIFY(text.startsWith("HEAD;\r\n"));
        QVERIFY(text.endsWith("\r\nTAIL;"));
        QVERIFY(text.contains("-- Dump completed"));
        QVERIFY(text.contains("CREATE TABLE `t`"));
    }

    void failuresLeaveTheTargetAsItWas_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("oldFile");
        // Login, connection and database failures are tried, with and without an earlier file
        // already at the target name.
        QTest::newRow("wrong password, no old file") << "password" << false;
        QTest::newRow("wrong password, old file") << "password" << true;
        QTest::newRow("unknown database") << "database" << true;
        QTest::newRow("no server at the port") << "port" << false;
    }
    void failuresLeaveTheTargetAsItWas()
    {
        QFETCH(QString, what);
        QFETCH(bool, oldFile);
        const QString file = m_dir.filePath(QStringLiteral("target.dbf"));
        if (oldFile) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old backup");
        }
        ConnectionSettings wrong = settings();
        if (what == u"password")
            wrong.password += QStringLiteral("x");
        else if (what == u"database")
            wrong.database = QStringLiteral("tidak_ada_db");
        else
            wrong.port = 1;
        // A short timeout keeps the port 1 case from waiting long.
        wrong.connectTimeoutSeconds = 2;

        try {
            DumpDatabase(wrong, file, "HEAD;\r\n", "\r\nTAIL;");
            QFAIL("the dump reported success");
        } catch (const DbError &e) {
            QVERIFY2(!e.message().isEmpty(), "a failure without a message");
        }
        // A failed dump must not replace or shorten an earlier backup, and must leave no file when
        // there was none before.
        if (oldFile) {
            QCOMPARE(filesInDir(), QStringList{"target.dbf"});
            QCOMPARE(readAll(file), QByteArray("old backup"));
        } else {
            QCOMPARE(filesInDir(), QStringList());
        }
    }

    void missingFolderIsAFailure()
    {
        // A target inside a folder that does not exist is a failure, and the folder is not
        // created.
        QVERIFY_THROWS_EXCEPTION(DbError, DumpDatabase(settings(), m_dir.filePath(QStringLiteral("nope/x.dbf"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("nope"))));
    }

    void failingReplayIsReported()
    {
        const QString file = m_dir.filePath(QStringLiteral("rusak.dbf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The refused statement is long: the client echoes it before its error line.
            QByteArray refused = "insert into tidak_ada values (1)";
            // The statement is grown to about 8000 characters, so echoing it would make the
            // message far longer than the limit checked below.
            while (refused.size() < 8000)
                refused += ", (1)";
            f.write("insert into t values (50, 'a', 1);\n" + refused + ";\ninsert into t values (51, 'b', 1);\n");
        }
        try {
            RestoreDatabase(settings(), file);
            QFAIL("the restore reported success");
        } catch (const DbError &e) {
            // The client's error line, short; the statement is left to the log.
            QVERIFY2(e.message().startsWith(QStringLiteral("ERROR")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("tidak_ada")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(u'\n'));
            // The message must be a single line of at most 201 characters.
            QVERIFY(e.message().size() <= 201);
        }
        // Row 50 ran before the refused statement and stays. Row 51 never ran, so the replay stops
        // at the first error.
        QCOMPARE(rowsOf(m_connection, QStringLiteral("select id from t where id >= 50")), QStringList{"50"});

        // A backup file that does not exist is also a failure.
        QVERIFY_THROWS_EXCEPTION(DbError, RestoreDatabase(settings(), m_dir.filePath(QStringLiteral("tidak-ada.dbf"))));
    }

    // The replay's own closing statements run in its session once every statement of the
    // file ran, and only then; its opening statements run first in any case. A file name
    // with blanks reaches the client whole.
    void closingStatementsRunOnlyAfterTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("fileText");
        QTest::addColumn<QStringList>("idsAfter");
        QTest::newRow("the whole file runs")
            << QByteArray("insert into t values (70, 'berkas', 0);\n") << QStringList{"60", "70", "80"};
        QTest::newRow("a statement is refused midway")
            << QByteArray("insert into t values (70, 'berkas', 0);\ninsert into tidak_ada values (1);\n"
                          "insert into t values (71, 'tidak', 0);\n")
            << QStringList{"60", "70"};
    }
    void closingStatementsRunOnlyAfterTheWholeFile()
    {
        QFETCH(QByteArray, fileText);
        QFETCH(QStringList, idsAfter);
        // The blanks in the name test that the name is passed to the client as one argument.
        const QString file = m_dir.filePath(QStringLiteral("nama dengan spasi.dbf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileText);
        }
        const QByteArray before = "insert into t values (60, 'sebelum', 0);";
        // The closing statement stores @sesi_pemutaran, which the opening statements set to 5. Row
        // 80 holds 5 only if both ran in the same session.
        const QByteArray after = "insert into t (id, nilai) values (80, @sesi_pemutaran);";
        bool failed = false;
        try {
            RestoreDatabase(settings(), file, before + "\nset @sesi_pemutaran = 5;", after);
        } catch (const DbError &) {
            failed = true;
        }
        // A failure is expected exactly when 80 is missing from the expected ids. In the
        // refused-midway case, 60 and 70 exist while 71 and 80 do not.
        QCOMPARE(failed, idsAfter.size() < 3);
        QCOMPARE(rowsOf(m_connection, QStringLiteral("select id from t where id >= 60 order by id")), idsAfter);
        if (!failed)  // one session from the first statement to the last
            QCOMPARE(rowsOf(m_connection, QStringLiteral("select nilai from t where id = 80")), QStringList{"5"});
    }

    // The option file carries any password: quotes, backslashes, "#" and blanks included.
    void passwordsWithSpecialCharactersReachTheTool()
    {
        // Accounts are made by the server's administrator, through the socket as the system
        // user who runs it (scripts/dev-db): the tests' own account may not make them.
        const QString socket = qEnvironmentVariable("KV_TEST_DB_SOCKET");
        if (socket.isEmpty())
            QSKIP("KV_TEST_DB_SOCKET not set: no administrator to make the account");
        ConnectionSettings administrator;
        administrator.socket = socket;
        administrator.user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        administrator.database = QStringLiteral("information_schema");
        DbConnection adminConnection;
        adminConnection.open(administrator);

        // The process id in the account name keeps concurrent runs from clashing.
        const QString user = QStringLiteral("kvdump_%1").arg(QCoreApplication::applicationPid());
        // The password contains a double quote, backslash, '#', blank, single quote, ';' and '='.
        // Each of these has a special meaning in an option file or in SQL.
        const QString password = QStringLiteral("a\"b\\c#d e'f;g=");
        // The result is ignored, because this drop only clears an account left over from an
        // earlier run.
        refusalOf(adminConnection, QStringLiteral("drop user if exists '%1'@'%'").arg(user));
        // CREATE USER takes no parameters; the session has no backslash escapes, so
        // doubling the quotes makes the literal.
        QString literal = password;
        literal.replace(u'\'', QStringLiteral("''"));
        // An empty refusal means the server accepted the statement.
        QCOMPARE(refusalOf(adminConnection,
                           QStringLiteral("create user '%1'@'%' identified by '%2'").arg(user, literal)),
                 QString());
        QCOMPARE(refusalOf(adminConnection, QStringLiteral("grant all on `%1`.* to '%2'@'%'").arg(m_db.name(), user)),
                 QString());
        // Dumping routines needs rights on the server's routine table, which this account
        // has no need of here.
        QCOMPARE(refusalOf(m_connection, QStringLiteral("drop procedure hitung")), QString());

        ConnectionSettings special = settings();
        special.user = user;
        special.password = password;
        const QString file = m_dir.filePath(QStringLiteral("special.dbf"));
        // On failure the account is dropped before QFAIL, because QFAIL returns from the test and
        // the later drop would never run.
        try {
            DumpDatabase(special, file);
        } catch (const DbError &e) {
            refusalOf(adminConnection, QStringLiteral("drop user '%1'@'%'").arg(user));
            QFAIL(qPrintable(e.message()));
        }
        refusalOf(adminConnection, QStringLiteral("drop user '%1'@'%'").arg(user));
        // Data rows in the file show the tool logged in with the exact password.
        QVERIFY(readAll(file).contains("INSERT INTO `t`"));
    }
};

QTEST_GUILESS_MAIN(TestDbDump)
#include "test_db_dump.moc"
