#pragma once
// Named options, kept in one of two stores chosen by the caller on every call:
// - the database (the stored functions get_option and set_option), shared by all users;
// - the local options file config/_options.cfg in the program's home folder, the
//   settings of one workstation: lines of name=value (the value runs from the first "="
//   to the end of the line), names matched without regard to case, UTF-8 text with
//   CR LF line ends, written whole and atomically (a crash never leaves half a file).
// Per-unit options start with the unit code: "001tahunfiskal", "001_autobackup_dir".

#include <QDate>
#include <QString>

QString LocalOptionsFile();  // <home>/config/_options.cfg

// The option's text; empty text when it has none. Database errors pass on; a missing
// local file reads as empty text for every name.
QString GetOption(const QString &name, bool local);

// Stores the option. Database: returns the text that set_option gives back. Local:
// returns "N"; the name's line is set, appended when the name is new, or removed for an
// empty value; the config folder is made when missing. Local names must not be empty nor
// hold "=" or a line break (AppError otherwise); a line break in a value is stored as a
// blank, since the file keeps one option per line. A file that cannot be written throws
// AppError.
QString SetOption(const QString &name, const QString &value, bool local);

// The number an option holds, as the system variables save it ("12.5", decimal point) or
// as it was typed in the program's forms ("12,5", decimal comma); the default when the
// text is neither (missing, blank, not a number, not finite).
double OptionNumber(const QString &text, double defaultValue);

// The first day of the unit's fiscal year that starts in the given year: the month and
// day of the database option unit + "tahunfiskal" ("yyyyMMdd"; only month and day
// count) in that year. 1 January of the year when the option is missing, not eight
// characters long, or gives no valid date (non-digits count as 0).
QDate FiscalYearStart(const QString &unit, int year);
