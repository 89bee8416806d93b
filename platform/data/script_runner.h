#pragma once
// Runs a script of several statements on a connection, one statement at a time.
//
// The text is split by SplitSqlScript with the rules of our sessions (no backslash
// escapes; DELIMITER lines for routine bodies). Sending the whole text in one call would
// report success when only its first statement ran, so every statement goes on its own,
// as plain text, with all of its results read. The first failing statement stops the
// run and its DbError is thrown; the statements before it stay done: no transaction is
// started here.

#include <QString>

class DbConnection;

// Returns the number of statements run.
int RunSqlScript(DbConnection &connection, const QString &script);
