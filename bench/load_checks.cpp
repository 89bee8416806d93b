#include "bench/load_checks.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"

#include <QVariantMap>

namespace {

struct BookCheck
{
    QString what;
    QString sql;  // one row, one column: the number of violations
    QVariantMap values;
};

qint64 countOf(DbConnection &connection, const QString &sql, const QVariantMap &values = {})
{
    DbQuery query(connection, sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        query.bind(it.key(), it.value());
    query.open();
    return query.value(0).toLongLong();
}

// What a ticket was paid at issue, as its sale journal shows it: the fare less what the
// sale left in the ticket receivable (a ticket sold in cash or by bank was paid in full).
const QString TicketsPaidWrongly =
    QStringLiteral("select count(*) from trans_issued_detail t "
                   "left join (select id_tiket, sum(paid) as paid from trans_issued_bayar group by id_tiket) p "
                   "  on p.id_tiket = t.id "
                   "left join (select j.det_id, d.detail, sum(d.debet) as owed from acc_jurnal j "
                   "           join acc_jurnal_detail d on d.kode_jurnal = j.id "
                   "           where j.det_table = 'trans_issued' and j.jenis = 'KJO' and d.rekening = :piutang "
                   "           group by j.det_id, d.detail) s on s.det_id = t.issue_id and s.detail = t.id "
                   "where round(t.paid, 2) <> round(t.ntc - coalesce(s.owed, 0) + coalesce(p.paid, 0), 2)");

QList<BookCheck> checks(DbConnection &connection, const AcknowledgedSaves &acknowledged)
{
    const QString piutang = [&] {
        DbQuery option(connection, QStringLiteral("select get_option('COMMON_TICKETING_PIUTANG')"));
        option.open();
        return option.value(0).toString().left(7);
    }();
    return {
        {QStringLiteral("journals whose debits and credits differ (in cents)"),
         QStringLiteral("select count(*) from (select d.kode_jurnal from acc_jurnal_detail d group by d.kode_jurnal "
                        "having round(sum(d.debet), 2) <> round(sum(d.kredit), 2)) x"),
         {}},
        {QStringLiteral("journals without lines"),
         QStringLiteral("select count(*) from acc_jurnal j "
                        "where not exists (select 1 from acc_jurnal_detail d where d.kode_jurnal = j.id)"),
         {}},
        {QStringLiteral("tickets whose paid is not the paid at issue plus their payments"),
         TicketsPaidWrongly,
         {{QStringLiteral("piutang"), piutang}}},
        {QStringLiteral("tickets paid above their NTC"),
         QStringLiteral("select count(*) from trans_issued_detail where round(paid, 2) > round(ntc, 2)"),
         {}},
        {QStringLiteral("bookings with more cancellation journals than cancelled tickets"),
         QStringLiteral("select count(*) from trans_issued b "
                        "where (select count(*) from acc_jurnal j where j.det_table = 'trans_issued' "
                        "       and j.det_id = b.id and j.jenis = 'KCO') "
                        "    > (select count(*) from trans_issued_detail t "
                        "       where t.issue_id = b.id and lower(t.status_tiket) = 'cancel')"),
         {}},
        {QStringLiteral("journal lines whose unit or date is not their header's"),
         QStringLiteral("select count(*) from acc_jurnal_detail d join acc_jurnal j on j.id = d.kode_jurnal "
                        "where not (d.unit <=> j.unit) or not (d.tgl_buku <=> j.tgl_buku)"),
         {}},
        {QStringLiteral("bookings without exactly one sale journal"),
         QStringLiteral("select count(*) from trans_issued b "
                        "where (select count(*) from acc_jurnal j where j.det_table = 'trans_issued' "
                        "       and j.det_id = b.id and j.jenis = 'KJO') <> 1"),
         {}},
        {QStringLiteral("tickets without 4-5 lines in their booking's sale journal"),
         QStringLiteral("select count(*) from trans_issued_detail t "
                        "where (select count(*) from acc_jurnal j join acc_jurnal_detail d on d.kode_jurnal = j.id "
                        "       where j.det_table = 'trans_issued' and j.det_id = t.issue_id and j.jenis = 'KJO' "
                        "         and d.detail = t.id) not between 4 and 5"),
         {}},
        {QStringLiteral("payments without one journal of two lines of their amount"),
         QStringLiteral("select count(*) from trans_issued_bayar p "
                        "left join (select j.det_id, count(distinct j.id) as journals, count(d.id) as line_count, "
                        "           round(sum(d.debet), 2) as debet, round(sum(d.kredit), 2) as kredit "
                        "           from acc_jurnal j left join acc_jurnal_detail d on d.kode_jurnal = j.id "
                        "           where j.det_table = 'trans_issued_bayar' group by j.det_id) s on s.det_id = p.id "
                        "where not (s.journals <=> 1) or not (s.line_count <=> 2) "
                        "   or not (s.debet <=> round(p.paid, 2)) or not (s.kredit <=> round(p.paid, 2))"),
         {}},
        {QStringLiteral("bookings saved other than acknowledged (stored less told saved)"),
         QStringLiteral("select abs(count(*) - :told) from trans_issued where kode_booking like 'LD%'"),
         {{QStringLiteral("told"), acknowledged.bookings}}},
        {QStringLiteral("payments saved other than acknowledged"),
         QStringLiteral("select abs(count(*) - :told) from trans_issued_bayar"),
         {{QStringLiteral("told"), acknowledged.payments}}},
        {QStringLiteral("general journals saved other than acknowledged"),
         QStringLiteral("select abs(count(*) - :told) from acc_jurnal where jenis = 'JU0'"),
         {{QStringLiteral("told"), acknowledged.journals}}},
    };
}

}  // namespace

QList<BookCheckResult> CheckBooks(DbConnection &connection, const AcknowledgedSaves &acknowledged)
{
    QList<BookCheckResult> results;
    for (const BookCheck &check : checks(connection, acknowledged))
        results.append({check.what, countOf(connection, check.sql, check.values)});
    return results;
}
