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
// - Automatic reconnecting stays off: a reconnected session would run without these
//   settings.
//
// Numbers: the connection uses Qt's LowPrecisionDouble policy, so DECIMAL and DOUBLE
// columns arrive as double, like every amount the program keeps; integers arrive as
// integers. Display formats belong to the grid and the edits, never to the query.

#include "platform/data/transaction.h"

#include <QSqlDatabase>
#include <QString>

struct ConnectionSettings
{
    QString server;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    QString socket;  // local socket path; when set, it is used instead of TCP
    int connectTimeoutSeconds = 10;
};

class DbConnection
{
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Opens (closing first when open) and sets the session up; throws DbError with the
    // server's message when either fails, leaving the connection closed.
    void open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }
    TransactionManager &transactions() { return m_transactions; }

private:
    void setUpSession();

    QString m_name;
    TransactionManager m_transactions;
};
