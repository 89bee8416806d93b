#pragma once
// The one transaction of a connection, with nesting that cannot lie. Qt does not say
// whether a transaction is running, so the manager keeps its own count. The outermost
// begin() starts the transaction on the server; an inner begin() joins it and only
// counts. An inner step that ends with rollback() (or a guard left without commit)
// cannot undo only its own part, so it marks the whole transaction abandoned: the work
// stays pending until the outermost step ends, and the outermost commit() then rolls
// everything back and returns false. A window therefore never says "Data telah
// disimpan." after part of its work was undone. Statements that define tables or
// routines end a running transaction on the server by themselves.
//
// The server may also give the transaction up by itself: a deadlock, a lock wait or
// auto-increment lock it rolled back, a certification conflict of a cluster. When a
// statement fails inside a transaction the connection asks the server whether the
// transaction still runs (markGoneOnServer); from then on no statement is sent until the
// outermost level ends, and that end reports the failure.
//
// A transaction is the session with autocommit off (SET autocommit = 0), not START
// TRANSACTION, and autocommit is on again once it has committed or rolled back. A
// cluster can give a transaction up without any statement hearing of it (a prepared
// SELECT that was running returns its rows); the statements after it then run in a new
// transaction, never committed one by one, which the save's check of its own token before
// COMMIT finds and rolls back (core/records/counted_save.h).
//
// A COMMIT whose connection is lost before its answer arrives may have been written or
// not; commitInDoubt() says so, and the save that made it finds out (CountedSave).

#include <QString>

#include <functional>

class DbConnection;

class TransactionManager
{
public:
    explicit TransactionManager(DbConnection &connection)
        : m_connection(connection)
    {
    }

    bool isActive() const { return m_depth > 0; }
    // How many begin() calls are open: 1 for a transaction without inner steps.
    int depth() const { return m_depth; }
    // Whether an inner step rolled back: the running transaction can only be undone.
    bool isAbandoned() const { return m_abandoned; }
    // Whether the server rolled the running transaction back by itself; goneCode() is
    // the error number of the statement that found it.
    bool isGoneOnServer() const { return m_goneCode != 0; }
    int goneCode() const { return m_goneCode; }
    // Called by the connection when a statement inside the transaction found it gone.
    void markGoneOnServer(int code)
    {
        if (m_depth > 0 && m_goneCode == 0)
            m_goneCode = code;
    }
    // The server's error number of the last refused outermost commit (or of the
    // statement that found the transaction gone); 0 after a commit that succeeded.
    int lastFailureCode() const { return m_lastFailureCode; }
    // Whether the last outermost COMMIT lost its connection before the server answered:
    // it may have been written.
    bool commitInDoubt() const { return m_commitInDoubt; }

    // Starts a transaction unless one is active, else joins it (one level deeper).
    // Returns true when it started one. Throws DbError when the server refuses; the
    // count is then unchanged.
    bool begin();

    // Ends one level. An inner level returns false (with the reason in failure) when the
    // transaction was abandoned, true otherwise; the server is not told. The outermost
    // level commits, or rolls back and returns false when the transaction was abandoned
    // or the server refused the commit (failure then receives the reason as the user
    // reads it, UserErrorText). On a lost connection it fails at once: the server
    // dropped the transaction with the session, so nothing of it was written. Without a
    // running transaction it does nothing and returns true.
    bool commit(QString *failure = nullptr);

    // Ends one level. An inner level marks the transaction abandoned; the outermost
    // level rolls the work back (false when the server refused). Without a running
    // transaction it does nothing and returns true.
    bool rollback();

    // A check that every transaction the program starts runs first, inside it, right after
    // BEGIN (the program's: no save while the database is being restored elsewhere, see
    // core/restore_state.h). When it throws, the transaction is rolled back and begin()
    // passes the error on. One for the whole program; none by default.
    using StartCheck = std::function<void(DbConnection &)>;
    static void setStartCheck(StartCheck check);

    // Clears the count without telling the server (the connection is being closed).
    void forget()
    {
        m_depth = 0;
        m_abandoned = false;
        m_goneCode = 0;
    }

    // The reason commit() gives for a transaction abandoned by an inner step.
    static QString abandonedText();

private:
    // ROLLBACK, then autocommit on again; nothing when the connection is lost.
    void rollBackOnServer();
    void switchAutocommitOn();

    DbConnection &m_connection;
    int m_depth = 0;
    bool m_abandoned = false;
    int m_goneCode = 0;
    int m_lastFailureCode = 0;
    bool m_commitInDoubt = false;
};

// A transaction for one block of code: it starts (or joins) the transaction, and ends
// its level with rollback() when the block is left without a commit, by an exception
// or an early return. commit() ends its level as TransactionManager::commit does.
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
    bool m_committed = false;
};
