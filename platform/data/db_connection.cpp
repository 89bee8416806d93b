#include "platform/data/db_connection.h"

#include "platform/data/db_error.h"
#include "platform/data/error_text.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QAtomicInt connectionCounter;

Q_LOGGING_CATEGORY(connectionLog, "kv.connection")

// The client library's "server has gone away".
constexpr int ServerGoneCode = 2006;

// How long the look at the server beside a waiting statement waits for it to answer.
constexpr int ProbeTimeoutSeconds = 2;

void runSetUpStatement(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError::fromSqlError(q.lastError(), sql);
}

// Where and how the driver connects; the password is left to the caller.
void configure(QSqlDatabase &db, const ConnectionSettings &settings, int connectTimeoutSeconds,
               int serverTimeoutSeconds)
{
    const bool viaSocket = !settings.socket.isEmpty();
    db.setHostName(viaSocket ? QStringLiteral("localhost") : settings.server);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                     "MYSQL_OPT_WRITE_TIMEOUT=%2;MYSQL_OPT_RECONNECT=0")
                          .arg(connectTimeoutSeconds)
                          .arg(serverTimeoutSeconds);
    if (viaSocket)
        options += QStringLiteral(";UNIX_SOCKET=") + settings.socket;
    db.setConnectOptions(options);
}

// Whether the server lets a connection of its own in within a short time: a server that
// answers does, a stopped one or one behind a broken network does not. Runs on a thread
// of its own while a statement waits, with a connection made, used and closed there.
bool ServerAnswers(const ConnectionSettings &settings)
{
    const QString name = QStringLiteral("kv_probe_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    bool answers = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        configure(db, settings, ProbeTimeoutSeconds, ProbeTimeoutSeconds);
        db.setPassword(settings.password);
        answers = db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return answers;
}

}  // namespace

DbConnection::DbConnection()
    : m_name(QStringLiteral("kv_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_transactions(*this)
    , m_waiter(std::make_unique<StatementWaiter>())
{
    // The driver belongs to the thread that makes it: the waiter's, where it is used.
    m_waiter->run([this] { QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name); });
}

DbConnection::~DbConnection()
{
    m_transactions.forget();
    // After the work already handed over; the waiter's thread ends once it has run.
    m_waiter->post([this] {
        closeOnOwnThread();
        QSqlDatabase::removeDatabase(m_name);
    });
    m_waiter.reset();
}

void DbConnection::open(const ConnectionSettings &settings)
{
    close();
    m_serverTimeoutSeconds = qMax(1, settings.serverTimeoutSeconds);
    runOnOwnThread([this, &settings] { openOnOwnThread(settings); });
    m_open = true;
    m_lost = false;
    m_lostCode = 0;
    m_hostName = settings.socket.isEmpty() ? settings.server : QStringLiteral("localhost");
    m_port = settings.port;
    m_databaseName = settings.database;
    m_userName = settings.user;
}

void DbConnection::openOnOwnThread(const ConnectionSettings &settings)
{
    QSqlDatabase db = database();
    configure(db, settings, settings.connectTimeoutSeconds, m_serverTimeoutSeconds);
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    db.setPassword(settings.password);
    if (!db.open()) {
        const DbError error = DbError::fromSqlError(db.lastError(), {});
        db.setPassword(QString());
        throw error;
    }
    db.setPassword(QString());  // not kept in memory longer than the connect needs
    try {
        setUpSession();
    } catch (...) {
        closeOnOwnThread();
        throw;
    }
}

void DbConnection::noteFailure(const DbError &error)
{
    if (m_lost)
        return;
    if (IsConnectionLostCode(error.code())) {
        m_lost = true;
        m_lostCode = error.code();
        qCWarning(connectionLog).noquote() << "The connection" << m_name << "was lost:" << error.message();
        return;
    }
    // A statement the server refused inside a transaction: a deadlock always ends the
    // transaction, a lock wait or an auto-increment lock may, depending on the server's
    // settings; a trigger's refusal does not. The server knows, so it is asked.
    if (error.code() == 0 || !m_transactions.isActive() || m_transactions.isGoneOnServer())
        return;
    bool stillRunning = false;
    try {
        stillRunning = runWaiting([this] {
            QSqlQuery q(database());
            return q.exec(QStringLiteral("SELECT @@in_transaction")) && q.next() && q.value(0).toInt() == 1;
        });
    } catch (const std::exception &) {
        stillRunning = false;  // not asked: the rest of the transaction is not sent
    }
    if (!stillRunning) {
        m_transactions.markGoneOnServer(error.code());
        qCWarning(connectionLog).noquote() << "The server rolled back the transaction of" << m_name << "after error"
                                           << error.code() << error.message();
    }
}

bool DbConnection::reopenIfLost()
{
    if (!m_lost)
        return true;
    if (m_transactions.isActive())
        return false;  // the dead session's transaction has not ended yet
    const std::optional<ConnectionSettings> settings = m_reopenSource ? m_reopenSource() : std::nullopt;
    if (!settings) {
        qCWarning(connectionLog).noquote()
            << "The connection" << m_name << "is lost and has no settings to reopen with";
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    try {
        open(*settings);
    } catch (const std::exception &error) {
        // Still lost: the next action tries again. A server that let the connect wait its
        // whole timeout is silent still, and the statements say so.
        m_lost = true;
        m_lostCode = clock.elapsed() >= qint64(settings->connectTimeoutSeconds) * 1000 - 500 ? ServerNoAnswerCode
                                                                                             : ServerGoneCode;
        qCWarning(connectionLog).noquote() << "Reopening the connection" << m_name << "to" << settings->server
                                           << "failed:" << QString::fromUtf8(error.what());
        return false;
    }
    qCInfo(connectionLog).noquote() << "The connection" << m_name << "was opened again on" << settings->server;
    return true;
}

bool DbConnection::runWaiting(const std::function<bool()> &call)
{
    QElapsedTimer clock;
    clock.start();
    const auto timed = qScopeGuard([this, &clock] { m_lastWaitMs = clock.elapsed(); });
    return m_waiter->run(call, serverProbe());
}

void DbConnection::runOnOwnThread(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    const auto timed = qScopeGuard([this, &clock] { m_lastWaitMs = clock.elapsed(); });
    m_waiter->run(work);
}

void DbConnection::postToOwnThread(std::function<void()> work)
{
    m_waiter->post(std::move(work));
}

bool DbConnection::runOnDatabase(const std::function<bool(QSqlDatabase &)> &call, QSqlError *error)
{
    return runWaiting([this, &call, error] {
        QSqlDatabase db = database();
        if (call(db))
            return true;
        if (error)
            *error = db.lastError();
        return false;
    });
}

StatementWaiter::ServerProbe DbConnection::serverProbe() const
{
    if (!m_reopenSource)
        return {};
    return [this]() -> std::function<bool()> {
        const std::optional<ConnectionSettings> settings = m_reopenSource();
        if (!settings)
            return {};
        return [settings = *settings] { return ServerAnswers(settings); };
    };
}

DbError DbConnection::failureOf(const QSqlError &error, const QString &statement) const
{
    const DbError failure = DbError::fromSqlError(error, statement);
    // The client library reports a read or write timeout as a lost connection; one that
    // came after the whole timeout is the server's silence, which the user is told.
    if (IsConnectionLostCode(failure.code()) && m_lastWaitMs >= qint64(m_serverTimeoutSeconds) * 1000 - 500) {
        qCWarning(connectionLog).noquote()
            << "The server did not answer" << m_name << "within" << m_serverTimeoutSeconds << "s:" << failure.message();
        return DbError(failure.message(), ServerNoAnswerCode, statement);
    }
    return failure;
}

DbError DbConnection::lostError(const QString &statement) const
{
    if (m_lostCode == ServerNoAnswerCode)
        return DbError(QStringLiteral("The server did not answer, and the connection is not open again yet."),
                       ServerNoAnswerCode, statement);
    return LostConnectionError(statement);
}

DbError LostConnectionError(const QString &statement)
{
    return DbError(QStringLiteral("The connection to the server was lost and is not open again yet."), ServerGoneCode,
                   statement);
}

void DbConnection::setUpSession()
{
    QSqlDatabase db = database();
    runSetUpStatement(db, QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    runSetUpStatement(db,
                      QStringLiteral("SET SESSION sql_mode = "
                                     "TRIM(BOTH ',' FROM CONCAT(@@SESSION.sql_mode, ',NO_BACKSLASH_ESCAPES'))"));
    const QString check = QStringLiteral("SELECT FIND_IN_SET('NO_BACKSLASH_ESCAPES', @@SESSION.sql_mode)");
    QSqlQuery q(db);
    if (!q.exec(check))
        throw DbError::fromSqlError(q.lastError(), check);
    if (!q.next() || q.value(0).toInt() == 0)
        throw DbError(QStringLiteral("The session could not be set to NO_BACKSLASH_ESCAPES."), 0, check);
}

void DbConnection::close()
{
    m_transactions.forget();
    if (!m_open)
        return;
    m_open = false;
    runOnOwnThread([this] { closeOnOwnThread(); });
}

void DbConnection::closeOnOwnThread()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}
