// The connection belongs to one thread, its waiter's: the driver is made there and every
// call on it (connect, the session set-up, statements, transactions, the question whether
// a failed statement's transaction still runs, close) runs there, so the calling thread's
// event loop keeps running even while a connect waits for a server that does not greet.
// Whatever the waiter's work or the wait around it throws reaches the caller, and the
// waiter stays ready for the next statement.
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/statement_waiter.h"
#include "platform/data/transaction.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Whether the connection's driver belongs to the thread that runs its statements: asked
// from that thread, where Qt finds the connection only when it was made there.
bool driverIsOnStatementThread(DbConnection &c)
{
    bool same = false;
    c.runWaiting([&c, &same] {
        const QSqlDatabase db = QSqlDatabase::database(c.connectionName(), false);
        same = db.isValid() && db.driver() && db.driver()->thread() == QThread::currentThread();
        return true;
    });
    return same;
}

// The warnings Qt gives when a connection is used from a thread that did not make it.
QStringList &foreignThreadWarnings()
{
    static QStringList warnings;
    return warnings;
}

QtMessageHandler g_previousHandler = nullptr;

void recordForeignThreadUse(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not belong to the calling thread")))
        foreignThreadWarnings().append(message);
    g_previousHandler(type, context, message);
}

// A port on this machine that takes connections and never says anything: a server that
// hangs before its greeting, as the client library meets it.
class SilentListener
{
public:
    SilentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

}  // namespace

class TestConnectionThread : public QObject
{
    Q_OBJECT
    TestDatabase m_db;

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("create table t (id int primary key, nama varchar(45)) engine=InnoDB")));
    }
    void cleanup() { StatementWaiter::setLongWaitNotice({}); }

    // From its making to its end, nothing of the connection runs on another thread: the
    // driver lives on the statements' thread after connecting, reading, a transaction, a
    // statement the server refuses inside it, a reconnect and a close, and Qt never had to
    // refuse a call from a foreign thread.
    void theConnectionLivesOnTheThreadThatRunsItsStatements()
    {
        foreignThreadWarnings().clear();
        g_previousHandler = qInstallMessageHandler(recordForeignThreadUse);
        const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });
        {
            DbConnection c;
            QVERIFY(driverIsOnStatementThread(c));
            c.open(SharedConnection::settingsFor(m_db));
            QVERIFY(driverIsOnStatementThread(c));
            c.setReopenSource(
                [this] { return std::optional<ConnectionSettings>(SharedConnection::settingsFor(m_db)); });

            DbQuery(c, QStringLiteral("insert into t (id, nama) values (1, 'satu')")).execute();
            {
                TransactionGuard save(c.transactions());
                DbQuery insert(c, QStringLiteral("insert into t (id, nama) values (:id, :nama)"));
                insert.bind(QStringLiteral("id"), 1);
                insert.bind(QStringLiteral("nama"), QStringLiteral("lagi"));
                QVERIFY_THROWS_EXCEPTION(DbError, insert.execute());  // a duplicate: the server is asked
                QVERIFY(!c.transactions().isGoneOnServer());          // ... and says it still runs
                QVERIFY(driverIsOnStatementThread(c));
            }
            DbQuery read(c, QStringLiteral("select nama from t where id = 1"));
            read.open();
            QCOMPARE(read.value(0).toString(), QStringLiteral("satu"));
            read.close();

            // A session the server ends is opened again on the same thread.
            DbQuery id(c, QStringLiteral("select connection_id()"));
            id.open();
            QSqlQuery kill(m_db.connection());
            QVERIFY(kill.exec(QStringLiteral("kill connection %1").arg(id.value(0).toLongLong())));
            id.close();
            QVERIFY_THROWS_EXCEPTION(DbError, DbQuery(c, QStringLiteral("select 1")).open());
            QVERIFY(c.isLost());
            QVERIFY(c.reopenIfLost());
            QVERIFY(driverIsOnStatementThread(c));
            c.close();
            QVERIFY(!c.isOpen());
        }
        QCOMPARE(foreignThreadWarnings(), QStringList());
        QSqlQuery(m_db.connection()).exec(QStringLiteral("delete from t"));
    }

    // Rows come over from the statements' thread in parts; a long result reads whole and
    // in order, and the statement after it runs.
    void aLongResultReadsWhole()
    {
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, m_db);
        DbQuery numbers(shared.connection(), QStringLiteral("select seq, concat('n', seq) from seq_1_to_1000"));
        int rows = 0;
        qint64 sum = 0;
        for (numbers.open(); !numbers.eof(); numbers.next()) {
            ++rows;
            sum += numbers.value(0).toLongLong();
            QCOMPARE(numbers.value(1).toString(), QStringLiteral("n%1").arg(rows));
        }
        QCOMPARE(numbers.size(), 1000);
        QCOMPARE(rows, 1000);
        QCOMPARE(sum, qint64(500500));
        DbQuery after(shared.connection(), QStringLiteral("select 7"));
        after.open();
        QCOMPARE(after.value(0).toInt(), 7);
    }

    // Connecting to a server that takes the connection and never greets waits for the
    // connect timeout; meanwhile the calling thread's timers keep firing.
    void timersRunWhileAConnectWaits()
    {
        SilentListener silent;
        QVERIFY(silent.port() > 0);
        ConnectionSettings settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = silent.port();
        settings.user = QStringLiteral("nobody");
        settings.database = QStringLiteral("none");
        settings.connectTimeoutSeconds = 2;
        settings.serverTimeoutSeconds = 2;
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
        tick.start(20);
        DbConnection c;
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(DbError, c.open(settings));
        const qint64 waited = clock.elapsed();
        qInfo() << "the connect waited" << waited << "ms;" << ticks << "ticks meanwhile";
        QVERIFY2(waited >= 1500, qPrintable(QString::number(waited)));
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));  // about 50 a second
        QVERIFY(!c.isOpen());
    }

    // What the waiter's work throws, or what the program's wait around it throws (the
    // long-wait notice), reaches the caller after the work has ended, and the connection
    // runs its next statement.
    void anExceptionLeavesTheConnectionReady_data()
    {
        QTest::addColumn<bool>("fromTheNotice");
        QTest::newRow("thrown by the work on the statements' thread") << false;
        QTest::newRow("thrown by the notice on the waiting thread") << true;
    }
    void anExceptionLeavesTheConnectionReady()
    {
        QFETCH(bool, fromTheNotice);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, m_db);
        DbConnection &c = shared.connection();
        bool thrown = false;
        if (fromTheNotice) {
            StatementWaiter::setLongWaitNotice([](bool shown) {
                if (shown)
                    throw std::runtime_error("the notice failed");
            });
            try {
                DbQuery(c, QStringLiteral("do sleep(2.5)")).execute();
            } catch (const std::runtime_error &error) {
                thrown = QByteArray(error.what()) == "the notice failed";
            }
            StatementWaiter::setLongWaitNotice({});
        } else {
            try {
                c.runWaiting([]() -> bool { throw std::runtime_error("the work failed"); });
            } catch (const std::runtime_error &error) {
                thrown = QByteArray(error.what()) == "the work failed";
            }
        }
        QVERIFY(thrown);
        QVERIFY(!c.isWaiting());
        DbQuery next(c, QStringLiteral("select 42"));
        next.open();
        QCOMPARE(next.value(0).toInt(), 42);
    }
};

QTEST_GUILESS_MAIN(TestConnectionThread)
#include "test_connection_thread.moc"
