#include "platform/data/transaction.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"

#include <QSqlError>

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
    QSqlDatabase db = m_connection.database();
    if (!db.transaction())
        throw DbError::fromSqlError(db.lastError(), QStringLiteral("BEGIN WORK"));
    m_depth = 1;
    m_abandoned = false;
    return true;
}

bool TransactionManager::commit(QString *failure)
{
    if (m_depth == 0)
        return true;
    if (--m_depth > 0) {
        if (m_abandoned && failure)
            *failure = abandonedText();
        return !m_abandoned;
    }
    QSqlDatabase db = m_connection.database();
    if (m_abandoned) {
        m_abandoned = false;
        db.rollback();
        if (failure)
            *failure = abandonedText();
        return false;
    }
    if (db.commit())
        return true;
    const DbError error = DbError::fromSqlError(db.lastError(), QStringLiteral("COMMIT"));
    db.rollback();  // after a lost connection the server has already dropped it
    if (failure)
        *failure = error.message();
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
    return m_connection.database().rollback();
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
