#include "platform/data/transaction.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/error_text.h"

#include <QSqlError>

namespace {

// The reason a commit gives for a transaction the server rolled back by itself.
QString goneText(int code)
{
    return UserErrorText(
        DbError(QStringLiteral("The server had rolled the transaction back."), code, QStringLiteral("COMMIT")));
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
    const QString begin = QStringLiteral("BEGIN WORK");
    if (m_connection.isLost())
        throw m_connection.lostError(begin);
    QSqlError refused;
    if (!m_connection.runOnDatabase([](QSqlDatabase &db) { return db.transaction(); }, &refused)) {
        const DbError error = m_connection.failureOf(refused, begin);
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
            if (!m_connection.isLost())
                m_connection.runOnDatabase([](QSqlDatabase &db) { return db.rollback(); }, nullptr);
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
        // The server rolled it back already; the ROLLBACK only ends Qt's own state.
        m_lastFailureCode = m_goneCode;
        m_goneCode = 0;
        m_abandoned = false;
        if (!m_connection.isLost())
            m_connection.runOnDatabase([](QSqlDatabase &db) { return db.rollback(); }, nullptr);
        if (failure)
            *failure = goneText(m_lastFailureCode);
        return false;
    }
    if (m_abandoned) {
        m_abandoned = false;
        m_connection.runOnDatabase([](QSqlDatabase &db) { return db.rollback(); }, nullptr);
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
    if (m_connection.runOnDatabase([](QSqlDatabase &db) { return db.commit(); }, &refused))
        return true;
    const DbError error = m_connection.failureOf(refused, commit);
    m_connection.noteFailure(error);
    m_lastFailureCode = error.code();
    // The COMMIT went out and its answer did not come back: the server may have written it.
    m_commitInDoubt = m_connection.isLost();
    if (!m_connection.isLost())  // a lost session took it along
        m_connection.runOnDatabase([](QSqlDatabase &db) { return db.rollback(); }, nullptr);
    if (failure)
        *failure = UserErrorText(error);
    return false;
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
    return m_connection.runOnDatabase([](QSqlDatabase &db) { return db.rollback(); }, nullptr);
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
