#include "platform/data/db_connection.h"

#include "platform/data/db_error.h"
#include "platform/data/error_text.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QAtomicInt connectionCounter;

Q_LOGGING_CATEGORY(connectionLog, "kv.connection")

// The client library's "server has gone away".
constexpr int ServerGoneCode = 2006;

void runSetUpStatement(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError::fromSqlError(q.lastError(), sql);
}

}  // namespace

DbConnection::DbConnection()
    : m_name(QStringLiteral("kv_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_transactions(*this)
    , m_waiter(std::make_unique<StatementWaiter>())
{
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
}

DbConnection::~DbConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::open(const ConnectionSettings &settings)
{
    close();
    QSqlDatabase db = database();
    const bool viaSocket = !settings.socket.isEmpty();
    db.setHostName(viaSocket ? QStringLiteral("localhost") : settings.server);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    m_serverTimeoutSeconds = qMax(1, settings.serverTimeoutSeconds);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                     "MYSQL_OPT_WRITE_TIMEOUT=%2;MYSQL_OPT_RECONNECT=0")
                          .arg(settings.connectTimeoutSeconds)
                          .arg(m_serverTimeoutSeconds);
    if (viaSocket)
        options += QStringLiteral(";UNIX_SOCKET=") + settings.socket;
    db.setConnectOptions(options);
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!db.open()) {
        const DbError error = DbError::fromSqlError(db.lastError(), {});
        db.setPassword(QString());
        throw error;
    }
    db.setPassword(QString());  // not kept in memory longer than the connect needs
    try {
        setUpSession();
    } catch (...) {
        close();
        throw;
    }
    m_lost = false;
}

void DbConnection::noteFailure(const DbError &error)
{
    if (m_lost)
        return;
    if (IsConnectionLostCode(error.code())) {
        m_lost = true;
        qCWarning(connectionLog).noquote() << "The connection" << m_name << "was lost:" << error.message();
        return;
    }
    // A statement the server refused inside a transaction: a deadlock always ends the
    // transaction, a lock wait or an auto-increment lock may, depending on the server's
    // settings; a trigger's refusal does not. The server knows, so it is asked.
    if (error.code() == 0 || !m_transactions.isActive() || m_transactions.isGoneOnServer())
        return;
    QSqlQuery q(database());
    const bool stillRunning = q.exec(QStringLiteral("SELECT @@in_transaction")) && q.next() && q.value(0).toInt() == 1;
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
    try {
        open(*settings);
    } catch (const std::exception &error) {
        m_lost = true;  // still lost: the next action tries again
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
    const bool result = m_waiter->run(call);
    m_lastWaitMs = clock.elapsed();
    return result;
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
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
}

bool DbConnection::isOpen() const
{
    return database().isOpen();
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}
