// Recovery of the shared connection after it was lost, against real servers: the test
// server ends the program's session (KILL), and a private server of this test is stopped
// and started again with scripts/dev-db. The action that finds the connection gone fails
// with the plain message; the next action opens the connection again, with the session
// set-up, and works; nothing of a transaction whose session died is written; a running
// transaction keeps the dead session until it ends.
#include "core/records/sql_utils.h"
#include "platform/data/error_text.h"
#include "platform/data/transaction.h"
#include "platform/widgets/action_boundary.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

qint64 sessionOf(DbConnection &connection)
{
    DbQuery q(connection, QStringLiteral("select connection_id()"));
    q.open();
    return q.value(0).toLongLong();
}

}  // namespace

class TestConnectionRecoveryLive : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

    DbConnection &connection() { return m_shared.connection(); }

    // Rows as another session sees them (the fixture's own connection).
    int committedRows()
    {
        QSqlQuery q(m_db.connection());
        if (!q.exec(QStringLiteral("select count(*) from t")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    void killProgramSession()
    {
        const qint64 id = sessionOf(connection());
        QSqlQuery q(m_db.connection());
        QVERIFY2(q.exec(QStringLiteral("KILL CONNECTION %1").arg(id)), qPrintable(q.lastError().text()));
    }
    static void insert(const QString &nama)
    {
        DbQuery q(RequireKoneksi(), QStringLiteral("insert into t (nama) values (:nama)"));
        q.bind(QStringLiteral("nama"), nama);
        q.execute();
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("create table t (id int auto_increment primary key, nama varchar(45)) "
                                      "engine=InnoDB")));
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        const ConnectionSettings settings = SharedConnection::settingsFor(m_db);
        connection().setReopenSource([settings] { return std::optional<ConnectionSettings>(settings); });
        SetActionStart(ReopenLostKoneksi);
    }
    void cleanupTestCase() { SetActionStart({}); }
    void init()
    {
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("delete from t")));
        QVERIFY(ReopenLostKoneksi());
    }

    void theNextActionReconnectsWithTheSessionSetUp()
    {
        ScriptedAnswerer answers;
        const qint64 before = sessionOf(connection());
        killProgramSession();

        // The action that meets the dead session fails, in plain words, and sends nothing
        // again by itself.
        QVERIFY(!RunAction([] { insert(QStringLiteral("hilang")); }));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, ErrorTexts::connectionLost());
        QVERIFY(connection().isLost());
        QCOMPARE(committedRows(), 0);

        // The next one opens the connection again and runs.
        QVERIFY(RunAction([] { insert(QStringLiteral("baru")); }));
        QCOMPARE(answers.count(), 1);
        QVERIFY(!connection().isLost());
        QCOMPARE(committedRows(), 1);
        QVERIFY(sessionOf(connection()) != before);

        // ...with the program's session rules.
        QCOMPARE(SharedValue(QStringLiteral("select @@session.collation_connection")).toString(),
                 QStringLiteral("utf8mb4_unicode_ci"));
        QCOMPARE(SharedValue(QStringLiteral("select find_in_set('NO_BACKSLASH_ESCAPES', @@session.sql_mode) > 0"))
                     .toInt(),
                 1);
    }

    // A transaction whose session died: its statements after the death and its commit
    // fail, and nothing of it reaches the table, neither in the same action nor by a
    // reconnect in between (a nested action while the transaction is open).
    void aTransactionWhoseSessionDiedWritesNothing_data()
    {
        QTest::addColumn<bool>("writeAfterDeath");
        QTest::addColumn<bool>("nestedAction");
        QTest::newRow("commit after the death") << false << false;
        QTest::newRow("write after the death") << true << false;
        QTest::newRow("nested action after the death") << false << true;
    }
    void aTransactionWhoseSessionDiedWritesNothing()
    {
        QFETCH(bool, writeAfterDeath);
        QFETCH(bool, nestedAction);
        ScriptedAnswerer answers;
        bool committed = false;
        bool nestedRan = true;
        const bool ran = RunAction([&] {
            TransactionGuard transaction(connection().transactions());
            insert(QStringLiteral("satu"));
            killProgramSession();
            if (nestedAction) {
                // The first finds the session gone; the second starts while the dead
                // transaction is still open and must not get a new session.
                RunAction([] { insert(QStringLiteral("dalam 1")); });
                nestedRan = RunAction([] { insert(QStringLiteral("dalam 2")); });
            }
            if (writeAfterDeath)
                insert(QStringLiteral("dua"));
            QString failure;
            if (!transaction.commit(&failure))
                throw DbError(failure, 0, QStringLiteral("COMMIT"));
            committed = true;
        });
        QVERIFY(!connection().transactions().isActive());
        QCOMPARE(committedRows(), 0);
        QVERIFY(!answers.boxes().isEmpty());
        QVERIFY(!ran);  // the failing statement, or else the failed commit, ended the action
        QVERIFY(!committed);
        // The failing statement, or else the refused commit, tells that the connection was lost.
        QCOMPARE(answers.last().text, ErrorTexts::connectionLost());
        if (nestedAction) {
            QVERIFY(!nestedRan);  // no reconnect while the dead transaction was open
            QCOMPARE(answers.count(), 3);
            QCOMPARE(answers.boxes()[0].text, ErrorTexts::connectionLost());
            QCOMPARE(answers.boxes()[1].text, ErrorTexts::connectionLost());
        }

        // Afterwards the next action works on a new session.
        QVERIFY(RunAction([] { insert(QStringLiteral("sesudah")); }));
        QCOMPARE(committedRows(), 1);
    }

    void withoutSettingsTheConnectionStaysLost()
    {
        ScriptedAnswerer answers;
        connection().setReopenSource({});  // no enabled profile, say
        killProgramSession();
        QVERIFY(!RunAction([] { SharedValue(QStringLiteral("select 1")); }));
        QVERIFY(!RunAction([] { SharedValue(QStringLiteral("select 1")); }));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.boxes()[1].text, ErrorTexts::connectionLost());
        QVERIFY(connection().isLost());

        const ConnectionSettings settings = SharedConnection::settingsFor(m_db);
        connection().setReopenSource([settings] { return std::optional<ConnectionSettings>(settings); });
        QVERIFY(RunAction([] { SharedValue(QStringLiteral("select 1")); }));
    }

    // A private server of this test, stopped and started again with the project's script,
    // as an administrator would restart the real one.
    void aRestartedServerIsReachedAgain()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString script = QStringLiteral(KV_SOURCE_DIR "/scripts/dev-db");
        const QString dir = work.filePath(QStringLiteral("db"));
        auto devDb = [&](const QString &command) {
            QProcess p;
            p.start(QStringLiteral("bash"), {script, command, dir});
            if (!p.waitForFinished(120000) || p.exitCode() != 0)
                qWarning().noquote() << "dev-db" << command << "failed:" << p.errorString() << p.readAllStandardOutput()
                                     << p.readAllStandardError();
            return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        QVERIFY(devDb(QStringLiteral("start")));
        struct Stop
        {
            std::function<void()> run;
            ~Stop() { run(); }
        } stopAtEnd{[&] { devDb(QStringLiteral("stop")); }};

        QFile env(dir + QStringLiteral("/server.env"));
        QVERIFY(env.open(QIODevice::ReadOnly));
        ConnectionSettings settings;
        settings.database = QStringLiteral("information_schema");  // open to every account
        settings.connectTimeoutSeconds = 5;
        for (const QByteArray &line : env.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).remove(QStringLiteral("export "));
            const QString value = text.section(u'=', 1);
            if (text.startsWith(QLatin1String("KV_TEST_DB_HOST=")))
                settings.server = value;
            else if (text.startsWith(QLatin1String("KV_TEST_DB_PORT=")))
                settings.port = value.toInt();
            else if (text.startsWith(QLatin1String("KV_TEST_DB_USER=")))
                settings.user = value;
            else if (text.startsWith(QLatin1String("KV_TEST_DB_PASSWORD=")))
                settings.password = value;
        }

        ScriptedAnswerer answers;
        DbConnection own;
        own.open(settings);
        own.setReopenSource([settings] { return std::optional<ConnectionSettings>(settings); });
        SetKoneksi(&own);
        struct Restore
        {
            DbConnection *shared;
            ~Restore() { SetKoneksi(shared); }
        } restore{&connection()};
        auto serverVersion = [] { return SharedValue(QStringLiteral("select version()")).toString(); };
        QVERIFY(RunAction(serverVersion));

        QVERIFY(devDb(QStringLiteral("stop")));
        QVERIFY(!RunAction(serverVersion));  // found gone
        QVERIFY(!RunAction(serverVersion));  // cannot be opened again yet
        QCOMPARE(answers.count(), 2);
        for (const RecordedBox &box : answers.boxes())
            QCOMPARE(box.text, ErrorTexts::connectionLost());

        QVERIFY(devDb(QStringLiteral("start")));
        QVERIFY(RunAction(serverVersion));
        QCOMPARE(answers.count(), 2);
        QVERIFY(!own.isLost());
    }
};

QTEST_MAIN(TestConnectionRecoveryLive)
#include "test_connection_recovery_live.moc"
