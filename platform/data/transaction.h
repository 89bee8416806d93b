#pragma once
// The one transaction of a connection. Qt does not say whether a transaction is
// running, so the manager keeps its own flag. There is no nesting: begin() while one is
// active joins it, and the first commit or rollback ends it for everybody. Statements
// that define tables or routines end a running transaction on the server by themselves.

#include <QString>

class DbConnection;

class TransactionManager
{
public:
    explicit TransactionManager(DbConnection &connection) : m_connection(connection) {}

    bool isActive() const { return m_active; }

    // Starts a transaction unless one is active. Returns true when it started one,
    // false when it joined the running one. Throws DbError when the server refuses.
    bool begin();

    // Commits the running transaction. Returns false only when a commit was tried and
    // failed; then the transaction is rolled back as far as the server still can, the
    // flag is cleared and failure (when given) receives the server's message. Without
    // a running transaction it does nothing and returns true.
    bool commit(QString *failure = nullptr);

    // Rolls back the running transaction, if any. The flag is cleared whatever the
    // server answers; returns false when the server refused.
    bool rollback();

    // Clears the flag without telling the server (the connection is being closed).
    void forget() { m_active = false; }

private:
    DbConnection &m_connection;
    bool m_active = false;
};

// A transaction for one block of code: it starts (or joins) the transaction, and rolls
// it back when the block is left without a commit, by an exception or an early return.
// Only the guard that started the transaction commits it; a joining guard's commit
// leaves that to the owner.
class TransactionGuard
{
public:
    explicit TransactionGuard(TransactionManager &manager);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    bool commit(QString *failure = nullptr);
    bool ownsTransaction() const { return m_owner; }

private:
    TransactionManager &m_manager;
    bool m_owner = false;
    bool m_done = false;
};
