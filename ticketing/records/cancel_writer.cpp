#include "ticketing/records/cancel_writer.h"

#include "accounting/records/journal_writer.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/records/trans_num.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "ticketing/records/issued_targets.h"

namespace {

const QString TicketTable = QStringLiteral("trans_issued_detail");

// The cancellation changed no ticket: says why. Cancelled or deleted by another user since
// the window read it, the save stops with that alone; otherwise one failure is counted.
void RefuseCancelledMeanwhile(JournalWriter &writer, qint64 ticketId)
{
    DbQuery ticket(RequireKoneksi(),
                   QStringLiteral("select d.status_tiket, b.kode_booking from trans_issued_detail d "
                                  "join trans_issued b on b.id = d.issue_id where d.id = :id"));
    ticket.bind(QStringLiteral("id"), ticketId);
    ticket.open();
    if (ticket.eof())
        throw RowChangedMeanwhile(true, TicketTable);
    if (LowerStr(ticket.value(QStringLiteral("status_tiket")).toString()) == QLatin1String("cancel"))
        throw RowChangedMeanwhile(AlreadyCancelledText(ticket.value(QStringLiteral("kode_booking")).toString()),
                                  TicketTable);
    writer.fail(QStringLiteral("ticket %1 not cancelled").arg(ticketId));
}

// Step 0: the ticket under its row lock, as the proposal knew it. Throws
// RowChangedMeanwhile when it is gone, cancelled, or its paid amount or NTC moved (in
// whole cents) since the proposal.
void CheckTicketAsProposed(const CancellationRecord &cancellation)
{
    // The ticket's row alone is locked: the booking's code is read without a lock, and
    // only for the message.
    DbQuery ticket(RequireKoneksi(),
                   QStringLiteral("select status_tiket, paid, ntc, issue_id from trans_issued_detail "
                                  "where id = :id for update"));
    ticket.bind(QStringLiteral("id"), cancellation.ticketId);
    ticket.open();
    if (ticket.eof())
        throw RowChangedMeanwhile(true, TicketTable);
    if (LowerStr(ticket.value(QStringLiteral("status_tiket")).toString().trimmed()) == QLatin1String("cancel")) {
        DbQuery booking(RequireKoneksi(), QStringLiteral("select kode_booking from trans_issued where id = :id"));
        booking.bind(QStringLiteral("id"), ticket.value(QStringLiteral("issue_id")));
        booking.open();
        throw RowChangedMeanwhile(AlreadyCancelledText(booking.eof() ? QString() : booking.value(0).toString()),
                                  TicketTable);
    }
    if (Cents(ticket.value(QStringLiteral("paid")).toDouble()) != Cents(cancellation.paidAsProposed)
        || Cents(ticket.value(QStringLiteral("ntc")).toDouble()) != Cents(cancellation.ntcAsProposed))
        throw RowChangedMeanwhile(false, TicketTable);
}

}  // namespace

QString CancellationSeriesName()
{
    return QStringLiteral("Jurnal Cancel Tiket");
}

QString CancellationJournalKind()
{
    return QStringLiteral("KCO");
}

qint64 WriteCancellation(JournalWriter &writer, const CancellationRecord &cancellation)
{
    // The ticket as the proposal knew it, locked until the commit: the journal's amounts
    // hold for what is written.
    if (!writer.requireUnchanged([&] { CheckTicketAsProposed(cancellation); }))
        return 0;
    // The ticket first; only a ticket not cancelled yet changes. A ticket cancelled
    // meanwhile is refused, so that it never gets a second reversal.
    writer.run([&] {
        DbQuery update(RequireKoneksi(),
                       QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel', retur_supp = :beli, "
                                      "retur_cust = :jual, retur_adm = :admin "
                                      "where id = :id and lower(status_tiket) <> 'cancel'"));
        update.bind(QStringLiteral("beli"), cancellation.agentRefund);
        update.bind(QStringLiteral("jual"), cancellation.customerRefund);
        update.bind(QStringLiteral("admin"), cancellation.adminFee);
        update.bind(QStringLiteral("id"), cancellation.ticketId);
        update.execute();
        if (update.rowsAffected() != 1)
            RefuseCancelledMeanwhile(writer, cancellation.ticketId);
    });

    // A journal without a number is never stored.
    QString bukti;
    writer.run(
        [&] { bukti = GenTransNum(cancellation.unit, CancellationSeriesName(), CancellationJournalKind(), true); });
    if (IsBlank(bukti)) {
        if (writer.errors() == 0)
            writer.fail(QStringLiteral("cancellation journal without a number"));
        return 0;
    }
    TJurnal header;
    header.tgl_buku = cancellation.journalDate.startOfDay();
    header.tgl_bukti = header.tgl_buku;
    header.user = cancellation.userName;
    header.bukti = bukti;
    header.unit = cancellation.unit;
    header.jenis = CancellationJournalKind();
    header.det_table = QStringLiteral("trans_issued");
    header.det_id = cancellation.bookingId;
    header.keterangan = cancellation.description;
    const qint64 id = writer.writeHeader(header);
    writer.writeLines(id, cancellation.lines);
    return id;
}
