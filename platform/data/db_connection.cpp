#include "platform/data/db_connection.h"

#include "platform/data/db_error.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QAtomicInt connectionCounter;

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
    QString options =
        QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_RECONNECT=0").arg(settings.connectTimeoutSeconds);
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
