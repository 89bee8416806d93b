#pragma once
// The one place that turns an error into the message the user reads. For a database
// error the server's number decides:
//   - a routine's or trigger's SIGNAL: its own text, as it stands;
//   - a duplicate key (of an order or ticket number: which number, and what holds it),
//     a foreign-key refusal (the row is still in use, or the row it points at is gone),
//     a lost connection, a lock wait timeout or deadlock, a text too long for its column,
//     a number out of its column's range, a value of the wrong kind (truncated,
//     incorrect), a required value left empty (NOT NULL, no default), a division by zero,
//     a CHECK constraint, a missing right, a full or read-only database: a plain
//     Indonesian message (naming the column where the server named it); the server's
//     text goes to the program's log;
//   - anything else: the server's text.
// The program's own errors (AppError, ReportError, DbError with code 0) carry the user's
// text already; any other exception gives its what().

#include <QLoggingCategory>
#include <QString>

#include <exception>

// The program's log of errors ("kv.error"): the whole text behind a short message, such
// as the server's own text of a failure the user was told of in plain words.
Q_DECLARE_LOGGING_CATEGORY(lcError)

class DbError;

QString UserErrorText(const std::exception &error);
QString UserErrorText(const DbError &error);

// The user's text of an error when it tells the user something to act on: a routine's or
// trigger's refusal, a plain message (duplicate, still in use, gone, locked, connection
// lost), the program's own refusal. Empty for a server error known only by the server's
// text, which goes to the log: the saves that count failures show the count instead.
QString UserReasonText(const std::exception &error);

// Whether the server's or the client library's error number means that the connection
// is gone (the server went away or shut down, the connection was killed or timed out):
// nothing more can be sent on it until it is opened again.
bool IsConnectionLostCode(int code);
// The same for an error of any kind: a DbError with such a number.
bool IsConnectionLost(const std::exception &error);

// Whether the number means that another session held the rows a statement needed: a
// deadlock (also a cluster's certification conflict), a lock wait that timed out, an
// auto-increment lock the server gave up, a row changed since the transaction read it.
// Running the whole work again a moment later is expected to succeed.
bool IsConflictCode(int code);
bool IsConflict(const std::exception &error);

// Whether a routine or trigger refused the statement by a rule of its own (SIGNAL): the
// statement wrote nothing, and the connection and its transaction go on.
bool IsRefusal(const std::exception &error);

// The plain messages, for the tests and for windows that compare against them.
namespace ErrorTexts {
// Each names the column when it is given: "... (kolom ref) ...".
QString textTooLong(const QString &column = {});
QString numberOutOfRange(const QString &column = {});
QString wrongValue(const QString &column = {});
QString valueRequired(const QString &column = {});
QString divisionByZero();
QString ruleBroken();
QString noRight();
QString databaseFull();
QString readOnly();
QString duplicateKey();
QString rowInUse();
QString referencedRowMissing();
QString connectionLost();
// The server did not answer within the connection's timeout (ServerNoAnswerCode).
QString serverNoAnswer();
QString rowLocked();
// A save retried after conflicts with other sessions that still could not be written.
QString savedByOthers();
// A commit whose connection dropped, when it cannot be found out whether it was written.
QString commitUnknown();
}  // namespace ErrorTexts
