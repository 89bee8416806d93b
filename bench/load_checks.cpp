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

// The ticket receivable of each booking as its journals book it (the sale, the payments
// of its tickets and its cancellations), against what its tickets owe: NTC - paid for a
// ticket not cancelled; for a cancelled ticket sold on credit, what the cancellation left
// of it: what it owed (R = NTC - paid) less what the refund cleared (min(R, customer
// refund - fee)), 0 when the refund covered it.
const QString ReceivablesWrong = QStringLiteral(
    "select count(*) from (select b.id, "
    "  coalesce((select sum(d.debet - d.kredit) from acc_jurnal j join acc_jurnal_detail d on d.kode_jurnal = j.id "
    "            where j.det_table = 'trans_issued' and j.det_id = b.id and j.jenis in ('KJO', 'KCO') "
    "              and d.rekening = @piutang), 0) "
    "  + coalesce((select sum(d.debet - d.kredit) from trans_issued_detail t "
    "              join trans_issued_bayar p on p.id_tiket = t.id "
    "              join acc_jurnal j on j.det_table = 'trans_issued_bayar' and j.det_id = p.id "
    "              join acc_jurnal_detail d on d.kode_jurnal = j.id "
    "              where t.issue_id = b.id and d.rekening = @piutang), 0) as booked, "
    "  (select coalesce(sum(case when lower(t.status_tiket) <> 'cancel' then t.ntc - t.paid "
    "                            when lower(b.payment_type) = 'kredit' then greatest(t.ntc - t.paid, 0) "
    "                                 - least(greatest(t.ntc - t.paid, 0), greatest(t.retur_cust - t.retur_adm, 0)) "
    "                            else 0 end), 0) "
    "   from trans_issued_detail t where t.issue_id = b.id) as owed "
    "  from trans_issued b) x "
    "where round(booked, 2) <> round(owed, 2)");

// As many stored as were told saved, or more by at most the saves whose commit is not
// known: nothing acknowledged was lost, nothing refused stayed.
BookCheck storedAsTold(const QString &what, const QString &rows, int told, int unknown)
{
    return {what + QStringLiteral(" stored other than acknowledged (stored less told saved, beyond those not known)"),
            QStringLiteral("select case when s.n < k.told then k.told - s.n when s.n > k.most then s.n - k.most "
                           "else 0 end from (select count(*) as n from %1) s "
                           "join (select :told as told, :most as most) k")
                .arg(rows),
            {{QStringLiteral("told"), told}, {QStringLiteral("most"), told + unknown}}};
}

QList<BookCheck> checks(DbConnection &connection, const AcknowledgedSaves &acknowledged)
{
    const QString piutang = [&] {
        DbQuery option(connection, QStringLiteral("select get_option('COMMON_TICKETING_PIUTANG')"));
        option.open();
        return option.value(0).toString().left(7);
    }();
    // The account as a session variable: a bound value inside the receivable check's
    // correlated subqueries keeps the server from using the lines' index (minutes
    // instead of a second).
    DbQuery account(connection, QStringLiteral("set @piutang = :piutang"));
    account.bind(QStringLiteral("piutang"), piutang);
    account.execute();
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
        {QStringLiteral("bookings whose cancellation journals are not as many as their cancelled tickets"),
         QStringLiteral("select count(*) from trans_issued b "
                        "where (select count(*) from acc_jurnal j where j.det_table = 'trans_issued' "
                        "       and j.det_id = b.id and j.jenis = 'KCO') "
                        "   <> (select count(*) from trans_issued_detail t "
                        "       where t.issue_id = b.id and lower(t.status_tiket) = 'cancel')"),
         {}},
        // The cancellation journal names its ticket in the window's description.
        {QStringLiteral("tickets without one cancellation journal when cancelled, or with one when not"),
         QStringLiteral("select count(*) from trans_issued_detail t "
                        "where (select count(*) from acc_jurnal j where j.jenis = 'KCO' "
                        "       and j.det_table = 'trans_issued' and j.det_id = t.issue_id "
                        "       and j.keterangan like concat('Pembatalan/Cancel tiket No. ', t.no_tiket, ',%')) "
                        "   <> (lower(t.status_tiket) = 'cancel')"),
         {}},
        {QStringLiteral("bookings whose ticket receivable in the journals is not what their tickets owe"),
         ReceivablesWrong,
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
        storedAsTold(QStringLiteral("bookings"), QStringLiteral("trans_issued where kode_booking like 'LD%'"),
                     acknowledged.bookings, acknowledged.unknown),
        storedAsTold(QStringLiteral("payments"), QStringLiteral("trans_issued_bayar"), acknowledged.payments,
                     acknowledged.unknown),
        storedAsTold(QStringLiteral("general journals"), QStringLiteral("acc_jurnal where jenis = 'JU0'"),
                     acknowledged.journals, acknowledged.unknown),
        storedAsTold(QStringLiteral("cancellations"), QStringLiteral("acc_jurnal where jenis = 'KCO'"),
                     acknowledged.cancellations, acknowledged.unknown),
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
