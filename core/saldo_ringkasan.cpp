/*
 * Builds and runs one summary query that returns three balances for a unit over a date range, all
 * computed by the server: get_saldo for the account groups named PREFIX_KAS and PREFIX_BANK, and
 * get_saldo_lr_kini. The group codes are spliced into the SQL text as server expressions, while
 * the unit and the dates go in as bound parameters.
 */
#include "core/saldo_ringkasan.h"

#include "platform/data/db_query.h"

namespace {

// The group code of a named account prefix: the prefix padded with "0" to 7 characters.
QString groupCode(const char *prefixName)
{
    return QStringLiteral("RPAD(GetGeneralAccountPrefix('%1'),7,'0')").arg(QLatin1String(prefixName));
}

}  // namespace

QString SaldoRingkasanSql()
{
    // %1 and %2 receive the groupCode expressions, so the server resolves each prefix itself; each
    // named parameter appears in all three calls but is bound only once by name.
    return QStringLiteral("select get_saldo(%1, :kdunit, :dari, :sampai), "
                          "get_saldo(%2, :kdunit, :dari, :sampai), "
                          "get_saldo_lr_kini(:kdunit, :dari, :sampai)")
        .arg(groupCode("PREFIX_KAS"), groupCode("PREFIX_BANK"));
}

SaldoRingkasan ReadSaldoRingkasan(DbConnection &connection, const QString &unit, const QDate &from, const QDate &to)
{
    DbQuery query(connection, SaldoRingkasanSql());
    query.bind(QStringLiteral("kdunit"), unit);
    query.bind(QStringLiteral("dari"), from);
    query.bind(QStringLiteral("sampai"), to);
    query.open();
    SaldoRingkasan figures;
    // When no row comes back, figures keeps its default-constructed values.
    if (!query.eof()) {
        figures.kas = query.value(0).toDouble();
        figures.bank = query.value(1).toDouble();
        figures.labaRugi = query.value(2).toDouble();
    }
    query.close();
    return figures;
}

QDate CalendarYearStart(const QDate &day)
{
    // Any day gives January 1 of its own year.
    return QDate(day.year(), 1, 1);
}

QString SaldoDepositSql()
{
    // Lists every level-5 account whose code starts with the prefix named
    // PREFIX_JAMINAN_PEMBELIAN, with its get_saldo from get_tgl_start for the unit up to the
    // server's current date; :kdunit appears twice but needs one binding.
    return QStringLiteral(
        "select s.rekening, get_saldo(s.kode, :kdunit, get_tgl_start(:kdunit), CURRENT_DATE()) as saldo "
        "from sys_akun s "
        "inner join ref_general_account_akun_prefix r on s.kode like concat(r.akun,'%') "
        "where r.nama = 'PREFIX_JAMINAN_PEMBELIAN' and s.level = 5");
}
