#include "platform/data/transaction.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"

#include <QSqlError>

bool TransactionManager::begin()
{
    if (m_active)
        return false;
    QSqlDatabase db = m_connection.database();
    if (!db.transaction())
        throw DbError::fromSqlError(db.lastError(), QStringLiteral("BEGIN WORK"));
    m_active = true;
    return true;
}

bool TransactionManager::commit(QString *failure)
{
    if (!m_active)
        return true;
    m_active = false;
    QSqlDatabase db = m_connection.database();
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
    if (!m_active)
        return true;
    m_active = false;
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
    m_done = true;
    return m_owner ? m_manager.commit(failure) : true;
}
