#pragma once
// One connection to the MySQL-compatible server, opened from a connection profile.
//
// Right after it opens, the session is set up so that every statement of the program
// runs under the same rules whatever the server's defaults are:
// - SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci, the collation of the tables (with
//   the client library's default collation, comparing a column with a session value
//   fails with "Illegal mix of collations");
// - the session's sql_mode keeps what the server has (its strict mode included) and
//   adds NO_BACKSLASH_ESCAPES. A backslash is then an ordinary character inside a
//   literal, so a literal made by doubling its quotes (QStr) cannot be broken out of.
//   The connection is refused when the mode cannot be set.
// - Automatic reconnecting of the client library stays off: a session it reconnected
//   would run without these settings, and a statement would be sent again silently.
//
// A server that does not answer (stopped, or the network gone) is waited for as long as the
// settings' serverTimeoutSeconds (the client library's read and write timeouts); then the
// statement fails with ServerNoAnswerCode and the connection counts as lost: the server
// ends the session and rolls its open transaction back, so nothing is left half-written.
// Meanwhile the program repaints: the connection belongs to the thread of its
// StatementWaiter, where it is made, opened and set up, runs its statements and
// transactions, and is closed (runWaiting, runOnOwnThread); the caller's thread only waits.
// While a statement waits long, the waiter asks the server on a connection of its own
// whether it answers (with the reopen source's settings, when there is one), so that the
// notice can say whether the server is silent or the statement waits for rows another
// workstation's save holds.
//
// A lost connection (the server went away, restarted, or killed the session) is noted
// by the statement that found it (noteFailure) and reported by that statement as a
// failure. It is opened again, with its session set-up, only when the next user action
// starts (reopenIfLost), never in the middle of one, and never while a transaction of
// the dead session is still open.
//
// Numbers: the connection uses Qt's LowPrecisionDouble policy, so DECIMAL and DOUBLE
// columns arrive as double, like every amount the program keeps; integers arrive as
// integers. Display formats belong to the grid and the edits, never to the query.

#include "platform/data/db_error.h"
#include "platform/data/statement_waiter.h"
#include "platform/data/transaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct ConnectionSettings
{
    QString server;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    QString socket;  // local socket path; when set, it is used instead of TCP
    int connectTimeoutSeconds = 10;
    // How long a statement may wait for the server to take its text (write) or to answer
    // (read) before the connection is given up as lost. Longer than any statement of a
    // window on a book of millions of lines takes (a few seconds, see bench/README.md) and
    // than the server's own lock wait (50 s by default), with margin.
    int serverTimeoutSeconds = DefaultServerTimeoutSeconds;
    static constexpr int DefaultServerTimeoutSeconds = 120;
};

class DbConnection
{
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Opens (closing first when open) and sets the session up; throws DbError with the
    // server's message when either fails, leaving the connection closed. The program
    // repaints while the server is waited for (see runWaiting).
    void open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const { return m_open; }

    // The driver's connection: only on the connection's own thread (in the work handed to
    // runWaiting or runOnOwnThread); elsewhere Qt gives an invalid one.
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }
    // Where the connection was opened last: the host as the driver was given it
    // ("localhost" for a local socket), the port, the database and the account.
    QString hostName() const { return m_hostName; }
    int port() const { return m_port; }
    QString databaseName() const { return m_databaseName; }
    QString userName() const { return m_userName; }
    TransactionManager &transactions() { return m_transactions; }

    // Every failure of a statement on this connection passes here; one that means the
    // connection is gone marks it lost. A lost connection sends nothing more: each
    // statement fails at once as lost, until the connection is opened again.
    void noteFailure(const DbError &error);
    bool isLost() const { return m_lost; }

    // Where the settings come from when a lost connection is opened again: for the
    // program's connection, the enabled connection profile, read at that moment. No
    // settings (no source, or no enabled profile): the connection stays lost.
    using SettingsSource = std::function<std::optional<ConnectionSettings>()>;
    void setReopenSource(SettingsSource source) { m_reopenSource = std::move(source); }

    // Called when a user's action starts. A lost connection with no transaction open on
    // it is opened again from the reopen source and its session set up as after the
    // first open. While a transaction of the dead session is still open the connection
    // stays lost: its remaining statements must fail, not run outside any transaction.
    // Never throws (a failed reopen goes to the log); true when the connection is not
    // lost any more.
    bool reopenIfLost();

    // Runs a call that talks to the server (a statement's exec, prepare, next result;
    // begin, commit, rollback) on the connection's own thread, so that the program
    // repaints while it waits; true when the call returned true. What the call throws is
    // thrown here. See statement_waiter.h.
    bool runWaiting(const std::function<bool()> &call);
    // The same for any work with the connection's driver, its queries included: they are
    // made, used and destroyed on that thread.
    void runOnOwnThread(const std::function<void()> &work);
    // Hands over work for the connection's thread without waiting for it (it runs before
    // the next statement): the end of a query that cannot wait.
    void postToOwnThread(std::function<void()> work);
    // Runs a call on the driver's connection (begin, commit, rollback) on the connection's
    // own thread; when it returns false, *error receives the driver's error.
    bool runOnDatabase(const std::function<bool(QSqlDatabase &)> &call, QSqlError *error);
    // The error a statement's failure gives: the driver's, or ServerNoAnswerCode when the
    // connection dropped after the statement had waited for the whole timeout.
    DbError failureOf(const QSqlError &error, const QString &statement) const;
    int serverTimeoutSeconds() const { return m_serverTimeoutSeconds; }
    // Whether a statement is waiting for the server (the event loop runs meanwhile).
    bool isWaiting() const { return m_waiter->isWaiting(); }

    // Expires when the connection is destroyed: a query that outlives it has nothing left
    // to read or to end on it.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // The error a statement gets while the connection is lost: the server's silence
    // (ServerNoAnswerCode) when that is how it was lost, or when opening it again found
    // the server still silent; else a lost connection.
    DbError lostError(const QString &statement) const;

private:
    void openOnOwnThread(const ConnectionSettings &settings);
    void closeOnOwnThread();
    void setUpSession();
    StatementWaiter::ServerProbe serverProbe() const;

    QString m_name;
    TransactionManager m_transactions;
    bool m_open = false;
    bool m_lost = false;
    int m_lostCode = 0;  // the error number that lost the connection
    QString m_hostName;
    int m_port = 0;
    QString m_databaseName;
    QString m_userName;
    SettingsSource m_reopenSource;
    int m_serverTimeoutSeconds = ConnectionSettings::DefaultServerTimeoutSeconds;
    qint64 m_lastWaitMs = 0;  // how long the last call of runWaiting took
    std::unique_ptr<StatementWaiter> m_waiter;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

// The error a statement gets on a connection that is known to be lost.
DbError LostConnectionError(const QString &statement);
