#pragma once
// Whole-database dump and replay with the server's own client tools, `mariadb-dump` and
// `mariadb`, each in a session of its own (never the program's shared connection).
//
// The credentials reach the tools as an option file that is a pipe the tool inherits
// (--defaults-file=/dev/fd/N): the password is never written into a file, so none is left
// behind however the program ends, and nothing secret stands on a command line, where any
// user of the machine could read it.
//
// Both routines wait for the tool while the application keeps painting its windows
// (user input is held back), and throw DbError with the tool's own message when it fails.

#include "platform/data/db_connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Dumps the settings' database into fileName: tables with their rows, views, triggers and
// stored routines, as text the `mariadb` client replays. `head` is written before the
// dump text and `tail` after it, unchanged.
//
// The text is gathered in a temporary file of mode 0600 beside fileName and renamed over
// it only after the tool succeeded and its text is complete. On any failure the
// temporary file is removed and a file already standing under fileName is left as it was.
// The tables named in leftOut are not dumped at all (neither made nor filled on replay).
void DumpDatabase(const ConnectionSettings &settings, const QString &fileName, const QByteArray &head = {},
                  const QByteArray &tail = {}, const QStringList &leftOut = {});

// Replays a dump file into the settings' database. The replay stops at the first failing
// statement; the statements before it stay done. The statements of `before` run in the
// replay's session ahead of the file, those of `after` once every statement of the file
// has run, and only then: the replay itself records that it reached its end. The client
// tool has its whole input before the waiting starts, so a replay goes on to its end (and
// its `after` runs) even when this program ends meanwhile.
void RestoreDatabase(const ConnectionSettings &settings, const QString &fileName, const QByteArray &before = {},
                     const QByteArray &after = {});

// The line mariadb-dump writes last ("-- Dump completed on ..."); a dump without it as its
// last line was cut short.
QByteArray DumpCompletedMark();
// Whether the text, trailing blanks aside, ends with the dump's completion line.
bool EndsWithCompletedDump(const QByteArray &text);

// The text of the option file for the settings ([client] group, values quoted).
QByteArray ClientOptionFileText(const ConnectionSettings &settings);
