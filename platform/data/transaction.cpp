#include "platform/data/transaction.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/error_text.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The reason a commit gives for a transaction the server rolled back by itself.
QString goneText(int code)
{
    return UserErrorText(
        DbError(QStringLiteral("The server had rolled the transaction back."), code, QStringLiteral("COMMIT")));
}

// A transaction of the program runs with autocommit off rather than after START
// TRANSACTION. Should the server drop the transaction without telling the statement that
// was running (a cluster aborts a transaction whose rows a write of another node touched,
// and a prepared SELECT running at that moment still returns its rows), every later
// statement then opens a new transaction that only COMMIT would write, and the save's own
// check before its commit (core/records/counted_save.cpp) rolls it back; after START TRANSACTION
// each of them would be committed on its own. Autocommit is switched on again as soon as
// the transaction has ended, so that reads between the user's actions see what other
// workstations committed meanwhile.
const QString &autocommitOff()
{
    static const QString sql = QStringLiteral("SET autocommit = 0");
    return sql;
}
const QString &autocommitOn()
{
    static const QString sql = QStringLiteral("SET autocommit = 1");
    return sql;
}

// Runs one statement of the transaction's own (no values) on the connection; false with
// the driver's error in `error` when it was refused.
bool runControl(DbConnection &connection, const QString &sql, QSqlError *error = nullptr)
{
    QSqlError refusal;
    // The query is made, run and destroyed on the connection's own thread.
    const bool ran = connection.runWaiting([&connection, &sql, &refusal] {
        QSqlQuery q(connection.database());
        if (q.exec(sql))
            return true;
        refusal = q.lastError();
        return false;
    });
    if (!ran && error)
        *error = refusal;
    return ran;
}

TransactionManager::StartCheck &startCheck()
{
    static TransactionManager::StartCheck check;
    return check;
}

}  // namespace

void TransactionManager::setStartCheck(StartCheck check)
{
    startCheck() = std::move(check);
}

QString TransactionManager::abandonedText()
{
    return QStringLiteral("Sebagian pekerjaan gagal; seluruh transaksi dibatalkan.");
}

bool TransactionManager::begin()
{
    if (m_depth > 0) {
        ++m_depth;
        return false;
    }
    if (m_connection.isLost())
        throw m_connection.lostError(autocommitOff());
    QSqlError refusal;
    if (!runControl(m_connection, autocommitOff(), &refusal)) {
        const DbError error = m_connection.failureOf(refusal, autocommitOff());
        m_connection.noteFailure(error);
        throw error;
    }
    m_depth = 1;
    m_abandoned = false;
    m_goneCode = 0;
    if (startCheck()) {
        try {
            startCheck()(m_connection);
        } catch (...) {
            m_depth = 0;
            rollBackOnServer();
            throw;
        }
    }
    return true;
}

bool TransactionManager::commit(QString *failure)
{
    if (m_depth == 0)
        return true;
    if (--m_depth > 0) {
        if (m_goneCode != 0) {
            if (failure)
                *failure = goneText(m_goneCode);
            return false;
        }
        if (m_abandoned && failure)
            *failure = abandonedText();
        return !m_abandoned;
    }
    m_commitInDoubt = false;
    m_lastFailureCode = 0;
    if (m_goneCode != 0) {
        // The server rolled it back already; the ROLLBACK ends what a later statement
        // may have opened since.
        m_lastFailureCode = m_goneCode;
        m_goneCode = 0;
        m_abandoned = false;
        rollBackOnServer();
        if (failure)
            *failure = goneText(m_lastFailureCode);
        return false;
    }
    if (m_abandoned) {
        m_abandoned = false;
        rollBackOnServer();
        if (failure)
            *failure = abandonedText();
        return false;
    }
    const QString commit = QStringLiteral("COMMIT");
    if (m_connection.isLost()) {
        // The session, and the transaction with it, died on the server: nothing of it
        // was written.
        if (failure)
            *failure = UserErrorText(m_connection.lostError(commit));
        return false;
    }
    QSqlError refused;
    if (m_connection.runOnDatabase([](QSqlDatabase &db) { return db.commit(); }, &refused)) {
        switchAutocommitOn();
        return true;
    }
    const DbError error = m_connection.failureOf(refused, commit);
    m_connection.noteFailure(error);
    m_lastFailureCode = error.code();
    // The COMMIT went out and its answer did not come back: the server may have written it.
    m_commitInDoubt = m_connection.isLost();
    rollBackOnServer();  // a lost session took it along
    if (failure)
        *failure = UserErrorText(error);
    return false;
}

void TransactionManager::rollBackOnServer()
{
    if (m_connection.isLost())
        return;  // the server dropped the transaction with the session
    // Autocommit comes back only after a rollback that happened: switching it on commits
    // whatever is open.
    if (m_connection.runOnDatabase([](QSqlDatabase &db) { return db.rollback(); }, nullptr))
        switchAutocommitOn();
}

void TransactionManager::switchAutocommitOn()
{
    if (m_connection.isLost())
        return;  // a session opened again starts in autocommit
    QSqlError refusal;
    if (!runControl(m_connection, autocommitOn(), &refusal))
        m_connection.noteFailure(m_connection.failureOf(refusal, autocommitOn()));
}

bool TransactionManager::rollback()
{
    if (m_depth == 0)
        return true;
    if (--m_depth > 0) {
        m_abandoned = true;
        return true;
    }
    m_abandoned = false;
    m_goneCode = 0;
    if (m_connection.isLost())
        return true;  // the server dropped the transaction with the session
    if (!m_connection.runOnDatabase([](QSqlDatabase &db) { return db.rollback(); }, nullptr))
        return false;
    switchAutocommitOn();
    return true;
}

TransactionGuard::TransactionGuard(TransactionManager &manager)
    : m_manager(manager)
    , m_owner(manager.begin())
{
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done)
        m_manager.rollback();
}

bool TransactionGuard::commit(QString *failure)
{
    if (m_done)  // a second commit of the same level changes nothing
        return m_committed;
    m_done = true;
    m_committed = m_manager.commit(failure);
    return m_committed;
}
