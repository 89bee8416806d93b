/*
 * Builds and runs the read-only statements behind the balance summary. The figures statement gets
 * two group codes put into its text, then runs with the unit and date range bound by name. The
 * stamp statement returns one row whose values a caller can compare between reads to tell whether
 * the figures may have changed. The deposit statement is only returned as text, with the leaf
 * level put in.
 */
#include "core/records/saldo_ringkasan.h"

#include "core/records/akun.h"
#include "platform/data/db_query.h"

namespace {

// The group code of a named account prefix: the prefix padded with "0" to 7 characters.
QString groupCode(const char *prefixName)
{
    // The prefix name is put into the SQL text, not bound, so only the fixed names passed in this
    // file reach it; a prefix of "11" is padded to "1100000".
    return QStringLiteral("RPAD(GetGeneralAccountPrefix('%1'),7,'0')").arg(QLatin1String(prefixName));
}

}  // namespace

QString SaldoRingkasanSql()
{
    // %1 and %2 are replaced before the statement reaches the server; :kdunit, :dari and :sampai
    // appear three times each and are bound once each by name.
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
    // With no row the three figures stay zero.
    if (!query.eof()) {
        figures.kas = query.value(0).toDouble();
        figures.bank = query.value(1).toDouble();
        figures.labaRugi = query.value(2).toDouble();
    }
    query.close();
    return figures;
}

// The change mark is the sum of the unit's rows, read as text: a double would lose the
// last digits of numbers this large, and with them the change.
QString SaldoRingkasanStampSql()
{
    return QStringLiteral(
        "select database() as basis_data, "
        "(select cast(sum(v.versi) as char) from acc_jurnal_versi v where v.unit = :kdunit) as versi, "
        "(select t.create_time from information_schema.tables t "
        "where t.table_schema = database() and t.table_name = 'acc_jurnal_detail') as dibuat, "
        "get_tgl_start(:kdunit) as mulai, current_date() as hari_ini, "
        "GetGeneralAccountPrefix('PREFIX_KAS') as kas, GetGeneralAccountPrefix('PREFIX_BANK') as bank, "
        "GetGeneralAccountPrefix('PREFIX_JAMINAN_PEMBELIAN') as deposit, "
        "(select concat(count(*), ':', coalesce(sum(crc32(concat_ws('|', a.kode, a.rekening, a.level, a.tipe, "
        "a.prefix))), 0)) from sys_akun a) as bagan");
}

QVariantList ReadSaldoRingkasanStamp(DbConnection &connection, const QString &unit)
{
    DbQuery query(connection, SaldoRingkasanStampSql());
    query.bind(QStringLiteral("kdunit"), unit);
    query.open();
    QVariantList stamp;
    // No row gives an empty list; otherwise there is one value per field, in the statement's
    // order.
    if (!query.eof())
        for (int i = 0; i < query.fieldCount(); ++i)
            stamp << query.value(i);
    query.close();
    return stamp;
}

QDate CalendarYearStart(const QDate &day)
{
    return QDate(day.year(), 1, 1);
}

QString SaldoDepositSql()
{
    // s.kode like concat(r.akun,'%') takes every account whose code starts with the prefix's
    // account; the level filter keeps only leaf accounts.
    return QStringLiteral(
               "select s.rekening, get_saldo(s.kode, :kdunit, get_tgl_start(:kdunit), CURRENT_DATE()) as saldo "
               "from sys_akun s "
               "inner join ref_general_account_akun_prefix r on s.kode like concat(r.akun,'%') "
               "where r.nama = 'PREFIX_JAMINAN_PEMBELIAN' and s.level = %1")
        .arg(TAkun::LeafLevel);
}
