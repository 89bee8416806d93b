#pragma once
// Lookups in the database shared by the windows: account balances, the code prefix of
// a named account group, value lists, distinct prefixes of a column, and the cleanup of
// the session's work tables.

#include <QDate>
#include <QString>
#include <QStringList>

// The four balances of an account that the ledger prints, each as the database's
// get_saldo computes it for the unit.
struct SaldoAkun
{
    double fiscalYearStart = 0;  // on the first day of the fiscal year
    double toPeriodStart = 0;    // from the fiscal-year start to the period start
    double period = 0;           // from the period start to the period end
    double fiscalYear = 0;       // over the whole fiscal year
};

// The fiscal year is the one the period start lies in: it starts on FiscalYearStart of
// the period start's year, or of the year before when that start lies after the period
// start (a year from July begins in the calendar year before for a date in March), and
// ends the day before the next start. A code that is not exactly seven characters, is
// blank, or is "0000000" gives four zeros without asking the database.
SaldoAkun GetSaldoAkun(const QString &unit, const QString &code, const QDate &periodStart, const QDate &periodEnd);

// The code prefix of a named account group ("PREFIX_KAS", ...); empty text when unknown.
QString GeneralAccountPrefix(const QString &name);

// The names of sys_variables of the kind (compared in upper case), in name order.
QStringList ListSysVariables(const QString &kind);

// Clears the list, adds "ALL" first when asked, then the distinct leading characters of
// the column (upper-cased when asked; prefixLength characters, or the whole text when
// prefixLength is 0 or less), ordered by the column. The table and column come from code
// and must be plain identifiers (DbError otherwise).
void FillPrefixList(QStringList &list, const QString &table, const QString &column, bool upperCase, int prefixLength,
                    bool ascending, bool addAll);

// Drops the base tables of the current database whose name holds the session token
// (the session's work tables), and with withStatementTables also every table whose name
// begins with "tbl_neraca". Names are matched literally. The token must be 32
// hexadecimal digits: any other token is refused (false) and nothing is dropped, so a
// wrong token can never match other tables. Failures of the drops are ignored. A shown
// wait meanwhile (core/records/wait_notice.h: the program's busy cursor).
bool DropSessionTables(const QString &token, bool withStatementTables);
