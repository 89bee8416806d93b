#pragma once
// The figures of the balance summary beside the work area: the unit's cash and bank (the
// movement on the cash and bank accounts, as get_saldo gives it for the group codes of
// PREFIX_KAS and PREFIX_BANK) and its profit or loss (get_saldo_lr_kini, a loss
// negative), each over the calendar year so far; and the balances of its deposits at the
// airline agents. Read-only statements: they may run while another window holds a
// transaction open on the shared connection.

#include <QDate>
#include <QString>
#include <QVariantList>

class DbConnection;

struct SaldoRingkasan
{
    double kas = 0;
    double bank = 0;
    double labaRugi = 0;
};

// The statement of the three figures: cash, bank, profit or loss of :kdunit for the days
// :dari..:sampai.
QString SaldoRingkasanSql();

// The three figures of the unit for the days from..to (both included). Server errors
// throw DbError.
SaldoRingkasan ReadSaldoRingkasan(DbConnection &connection, const QString &unit, const QDate &from, const QDate &to);

// 1 January of the day's year.
QDate CalendarYearStart(const QDate &day);

// The statement of what the summary's figures of a unit rest on, one row: the database,
// the change mark
// of the unit's journal lines (acc_jurnal_versi, kept by the database's triggers), the
// time the lines' table was made (a restored backup makes it anew), the unit's book start,
// the server's today, the three account groups and a checksum of the chart. :kdunit is the
// unit code. While the row stays the same, so do the figures and the deposits.
QString SaldoRingkasanStampSql();

// That row for the unit, as one list of values. Server errors throw DbError.
QVariantList ReadSaldoRingkasanStamp(DbConnection &connection, const QString &unit);

// The deposit accounts of a unit (the level-5 accounts under PREFIX_JAMINAN_PEMBELIAN)
// with their balance from the unit's book start to the server's today: fields rekening
// and saldo; :kdunit is the unit code.
QString SaldoDepositSql();
