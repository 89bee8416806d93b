#pragma once
// Reading SQL text without a server: splitting a script into statements, finding the
// named parameters (":kdunit") of a statement, and checking that a table or column name
// written into a statement by code is a plain identifier.
//
// Quoted text ('...', "...", `...`) and comments (-- to the end of the line, # to the end
// of the line, /* ... */) are skipped as a whole, so a ";" or ":name" inside them counts
// for nothing. A quote is escaped by doubling it. Whether a backslash escapes the next
// character inside '...' and "..." depends on the session: our sessions run with
// NO_BACKSLASH_ESCAPES, where it does not (see SqlSyntax).

#include <QList>
#include <QString>
#include <QStringList>

struct SqlSyntax
{
    // False for our own sessions (NO_BACKSLASH_ESCAPES); true for text written for a
    // server in its default mode.
    bool backslashEscapes = false;
};

// Splits a script the way the mariadb client does: statements end at the delimiter
// (";" until a line "DELIMITER <text>" changes it); the DELIMITER lines themselves are
// not statements. Each statement comes back trimmed, without its delimiter; pieces
// holding only blanks and comments are dropped.
QStringList SplitSqlScript(const QString &script, SqlSyntax syntax = {});

struct SqlPlaceholder
{
    QString name;            // without the colon
    qsizetype position = 0;  // of the colon
    qsizetype length = 0;    // colon included
};

// The named parameters of a statement in text order (a name used twice appears twice).
// ":=" and a colon right after a name (a label) are not parameters.
QList<SqlPlaceholder> FindSqlPlaceholders(const QString &sql, SqlSyntax syntax = {});

// The statement with every named parameter replaced by "?", for positional binding.
QString ToPositionalPlaceholders(const QString &sql, const QList<SqlPlaceholder> &placeholders);

// A table or column name fit to be written into a statement as it is: letters, digits,
// "_" and "$", not starting with a digit, optionally qualified once ("db.table",
// "t.column").
bool IsSqlIdentifier(const QString &name);

// The first word of a statement, upper-cased, after leading blanks and comments
// ("CALL", "SELECT"); empty when there is none.
QString LeadingSqlKeyword(const QString &sql, SqlSyntax syntax = {});
