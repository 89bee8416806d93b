#pragma once
// The SQL routines through which code (as opposed to the datasets of the windows) talks
// to the program's one shared connection: keeping the connection, running a statement,
// a script or a one-value query, writing values into SQL text, and the one transaction.
//
// Values from users go into statements as bound parameters (DbQuery). Where a text is
// built by hand (every CALL), values enter it only through QStr, DateToSql and
// FloatToSqlStr, or as bare integers. QStr only doubles quotes: that is safe because
// every session of the program runs with NO_BACKSLASH_ESCAPES (DbConnection).

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The shared connection, stored once at start-up right after it opened. GetKoneksi()
// is null before that; the routines below throw DbError "No database connection." then.
void SetKoneksi(DbConnection *connection);
DbConnection *GetKoneksi();
// The shared connection for a DbQuery of one's own; throws DbError
// "No database connection." when there is none.
DbConnection &RequireKoneksi();
// The action start of the program (SetActionStart): when the shared connection was lost,
// it is opened again (DbConnection::reopenIfLost) as a shown wait (core/wait_notice.h: the
// program's busy cursor). Never throws;
// false when the connection is still lost.
bool ReopenLostKoneksi();

// Runs one statement on the shared connection and hands the query to the caller.
// The first five characters of the trimmed, upper-cased text choose what happens:
//   "UPDAT", "INSER", "DELET", "ALTER", "CREAT", "CALL ", "DROP ": executed;
//   "SELEC", "OPEN ", "SHOW ", "WITH ", "DESCR": opened, standing on the first row.
// The caller's text goes to the server as given (untrimmed). A blank text throws
// "SQL is empty." and makes no query. Any other kind of statement (REPLACE, SET, LOCK,
// a bracket, a comment, "call(", "desc ") is not sent; rather than hand back a query
// that silently never ran, OpenSQL throws DbError "SQL not run: statement kind not
// handled." for it. After an INSERT the new row's id is the query's lastInsertId().
std::unique_ptr<DbQuery> OpenSQL(const QString &sql);

// Runs the lines as a script, one statement at a time, stopping at the first failure.
// True when every statement ran; false after any error (never throws). Statements
// before a failure stay done: no transaction is started here.
bool RunScript(const QStringList &lines);

// Field-type codes of QueryValue.
constexpr int QueryValueText = 1;
constexpr int QueryValueInteger = 3;  // 32-bit
constexpr int QueryValueFloat = 6;
constexpr int QueryValueDate = 9;  // date and time

// The first column of the first row, read as the code says: text (NULL and no row give
// ""), 32-bit integer (0), floating point (0.0) or date-time (the zero date,
// 30 December 1899). Any other code gives an invalid QVariant. Server errors pass on.
QVariant QueryValue(const QString &sql, int fieldType = QueryValueText);
QDateTime ZeroDateTime();

// 'text' with every single quote doubled; nothing else is changed.
QString QStr(const QString &text);
// The date part as "yyyy-MM-dd" (callers wrap it in QStr).
QString DateToSql(const QDateTime &value);
QString DateToSql(const QDate &value);
// The shortest general form with up to 15 significant digits, "." as the decimal
// separator and no grouping, whatever the user's locale: 1234.5 -> "1234.5",
// 50000 -> "50000", 1e20 -> "1e+20". NaN and infinities throw DbError: they have no
// SQL form.
QString FloatToSqlStr(double value);

// The one transaction of the shared connection (TransactionManager): BeginTrans starts
// one unless one is running, else joins it one level deeper; CommitTrans and
// RollbackTrans end one level. An inner RollbackTrans cannot undo only its own part: it
// marks the whole transaction abandoned, and the outermost CommitTrans then rolls all
// of it back and returns false. Without a running transaction both do nothing.
// BeginTrans throws DbError when the server refuses.
// CommitTrans shows nothing: when the outermost commit fails or the transaction was
// abandoned, it rolls back what the server still holds and throws DbError
// "Terjadi error saat menyimpan transaksi:\r" and the reason, which goes up to the
// boundary of the user's action like every other error; so a save never goes on to say it
// saved. An inner CommitTrans of an abandoned transaction throws the same (the caller's
// rollback then ends the outermost level). Without a running transaction it does nothing.
void BeginTrans();
void CommitTrans();
void RollbackTrans();
