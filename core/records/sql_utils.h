#pragma once
// The program's one shared connection: keeping it, opening it again when it was lost,
// and running a script on it.
//
// Everything else is said in the one data vocabulary on that connection:
// - reading and running a statement (a CALL too): DbQuery on RequireKoneksi(), every
//   value bound by name (platform/data/db_query.h);
// - saving what belongs together: CountedSave::runWhole (core/records/counted_save.h), or a
//   TransactionGuard (platform/data/transaction.h) where no window's save is involved;
//   rows of one table by their key: TableWriter (platform/data/table_writer.h).

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"

#include <QStringList>

// The shared connection, stored once at start-up right after it opened. GetKoneksi()
// is null before that; RequireKoneksi throws DbError "No database connection." then.
void SetKoneksi(DbConnection *connection);
DbConnection *GetKoneksi();
// The shared connection for a DbQuery of one's own; throws DbError
// "No database connection." when there is none.
DbConnection &RequireKoneksi();
// The action start of the program (SetActionStart): when the shared connection was lost,
// it is opened again (DbConnection::reopenIfLost) as a shown wait (core/records/wait_notice.h: the
// program's busy cursor). Never throws;
// false when the connection is still lost.
bool ReopenLostKoneksi();

// Runs the lines as a script, one statement at a time, stopping at the first failure.
// True when every statement ran; false after any error (never throws). Statements
// before a failure stay done: no transaction is started here.
bool RunScript(const QStringList &lines);
