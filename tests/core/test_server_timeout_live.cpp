// A server that stops answering (its process stopped with SIGSTOP, as a hung server or a
// dead network link looks to the program): a private server of this test, started with
// scripts/dev-db. The statement waits as long as the connection's timeout and then fails
// with the plain message, as a lost connection does; meanwhile the program repaints and
// its timers run; nothing of a transaction cut so is written; once the server answers
// again, the next action opens the connection again and works.
#include "core/sql_utils.h"
#include "platform/data/error_text.h"
#include "platform/data/transaction.h"
#include "platform/widgets/action_boundary.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_sql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <functional>

#include <sys/types.h>

namespace {

// A window that counts how often it was painted.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Runs at the end of its scope, however the test ends.
struct AtEnd
{
    std::function<void()> run;
    ~AtEnd() { run(); }
};

}  // namespace

class TestServerTimeoutLive : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_dir;
    ConnectionSettings m_settings;
    pid_t m_server = 0;

    bool devDb(const QString &command)
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(KV_SOURCE_DIR "/scripts/dev-db"), command, m_dir});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qWarning().noquote() << "dev-db" << command << "failed:" << p.errorString() << p.readAllStandardOutput()
                                 << p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Rows of the table as a session of its own sees them, committed ones only.
    int committedRows()
    {
        DbConnection look;
        look.open(m_settings);
        DbQuery q(look, QStringLiteral("select count(*) from t"));
        q.open();
        return q.value(0).toInt();
    }

    // The sessions of the account besides the asking one.
    int otherSessions()
    {
        DbConnection look;
        look.open(m_settings);
        DbQuery q(look,
                  QStringLiteral("select count(*) from information_schema.processlist "
                                 "where user = user() and id <> connection_id() and db = database()"));
        q.open();
        return q.value(0).toInt();
    }

    // Stops the server and waits until every thread of it has stopped: the signal reaches
    // the threads one by one, and a statement sent before the last one stopped could still
    // be answered (seen on a loaded machine).
    bool stopServer()
    {
        if (::kill(m_server, SIGSTOP) != 0)
            return false;
        QElapsedTimer clock;
        clock.start();
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_server));
        while (clock.elapsed() < 10000) {
            bool allStopped = true;
            for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
                if (!stat.open(QIODevice::ReadOnly))
                    continue;  // a thread that ended meanwhile
                // The state follows the command name in parentheses: "pid (name) T ...".
                const QByteArray text = stat.readAll();
                const qsizetype close = text.lastIndexOf(')');
                if (close < 0 || close + 2 >= text.size() || text.at(close + 2) != 'T')
                    allStopped = false;
            }
            if (allStopped)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_dir = m_work.filePath(QStringLiteral("db"));
        QVERIFY(devDb(QStringLiteral("start")));
        QFile env(m_dir + QStringLiteral("/server.env"));
        QVERIFY(env.open(QIODevice::ReadOnly));
        for (const QByteArray &line : env.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).remove(QStringLiteral("export "));
            const QString value = text.section(u'=', 1);
            if (text.startsWith(QLatin1String("KV_TEST_DB_HOST=")))
                m_settings.server = value;
            else if (text.startsWith(QLatin1String("KV_TEST_DB_PORT=")))
                m_settings.port = value.toInt();
            else if (text.startsWith(QLatin1String("KV_TEST_DB_USER=")))
                m_settings.user = value;
            else if (text.startsWith(QLatin1String("KV_TEST_DB_PASSWORD=")))
                m_settings.password = value;
        }
        QFile pid(m_dir + QStringLiteral("/mysqld.pid"));
        QVERIFY(pid.open(QIODevice::ReadOnly));
        m_server = static_cast<pid_t>(pid.readAll().trimmed().toLongLong());
        QVERIFY(m_server > 0);

        m_settings.database = QStringLiteral("information_schema");
        DbConnection setUp;
        setUp.open(m_settings);
        DbQuery(setUp, QStringLiteral("create database if not exists kvtest_timeout")).execute();
        m_settings.database = QStringLiteral("kvtest_timeout");
        m_settings.connectTimeoutSeconds = 3;
        m_settings.serverTimeoutSeconds = 4;
        DbConnection table;
        table.open(m_settings);
        DbQuery(table,
                QStringLiteral("create table if not exists t (id int auto_increment primary key, nama "
                               "varchar(20)) engine=InnoDB"))
            .execute();
    }
    void cleanupTestCase()
    {
        if (m_server > 0)
            ::kill(m_server, SIGCONT);
        devDb(QStringLiteral("stop"));
    }

    void aStoppedServerEndsTheActionWithinTheTimeoutWhileTheProgramRepaints()
    {
        ScriptedAnswerer answers;
        DbConnection own;
        own.open(m_settings);
        own.setReopenSource([this] { return std::optional<ConnectionSettings>(m_settings); });
        SetKoneksi(&own);
        SetActionStart(ReopenLostKoneksi);
        AtEnd restore{[] {
            SetKoneksi(nullptr);
            SetActionStart({});
        }};
        PaintCounter window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer redraw;
        connect(&redraw, &QTimer::timeout, &window, qOverload<>(&QWidget::update));
        redraw.start(50);
        const auto serverVersion = [] { SharedValue(QStringLiteral("select version()")); };
        QVERIFY(RunAction(serverVersion));

        QVERIFY(stopServer());
        AtEnd resume{[this] { ::kill(m_server, SIGCONT); }};
        const int paintsBefore = window.paints;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!RunAction(serverVersion));
        const qint64 waited = clock.elapsed();
        const int paintsDuring = window.paints - paintsBefore;
        qInfo() << "waited" << waited << "ms for a timeout of" << m_settings.serverTimeoutSeconds << "s;"
                << paintsDuring << "paints meanwhile";
        QVERIFY2(waited >= (m_settings.serverTimeoutSeconds - 1) * 1000, qPrintable(QString::number(waited)));
        QVERIFY2(waited <= (m_settings.serverTimeoutSeconds + 2) * 1000, qPrintable(QString::number(waited)));
        QVERIFY2(paintsDuring >= 10, qPrintable(QString::number(paintsDuring)));  // about 20 per second
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, ErrorTexts::serverNoAnswer());
        QVERIFY(own.isLost());

        ::kill(m_server, SIGCONT);
        QVERIFY(RunAction(serverVersion));  // opened again
        QCOMPARE(answers.count(), 1);
    }

    // Statements of a transaction went through, then the server stopped answering: the
    // transaction ends with the connection, and none of its rows is written.
    void aTransactionCutByTheTimeoutWritesNothing()
    {
        DbConnection own;
        own.open(m_settings);
        const int before = committedRows();
        {
            TransactionGuard save(own.transactions());
            DbQuery(own, QStringLiteral("insert into t (nama) values ('pertama')")).execute();
            QVERIFY(stopServer());
            AtEnd resume{[this] { ::kill(m_server, SIGCONT); }};
            try {
                DbQuery(own, QStringLiteral("insert into t (nama) values ('kedua')")).execute();
                QFAIL("the statement went through on a stopped server");
            } catch (const DbError &error) {
                QCOMPARE(error.code(), ServerNoAnswerCode);
                QVERIFY(IsConnectionLost(error));
            }
            QString failure;
            QVERIFY(!save.commit(&failure));
            QVERIFY(!own.transactions().commitInDoubt());  // the COMMIT was never sent
        }
        // The server, answering again, ends the cut session and undoes its transaction.
        QTRY_COMPARE_WITH_TIMEOUT(otherSessions(), 0, 20000);
        QCOMPARE(committedRows(), before);
    }
};

QTEST_MAIN(TestServerTimeoutLive)
#include "test_server_timeout_live.moc"
