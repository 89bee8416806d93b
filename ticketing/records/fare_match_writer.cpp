/*
 * Matches the NTA and NTC of chosen tickets in one direction as steps of a counted save: one check
 * step locks and compares every ticket first, then each ticket gets its own update step.
 */
#include "ticketing/records/fare_match_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"

#include <algorithm>

void WriteFareMatch(CountedSave &save, const FareMatchRecord &match)
{
    QList<FareMatchTicket> tickets = match.tickets;
    // The record's tickets are copied, then sorted by id, so every workstation locks the same rows
    // in the same order.
    std::sort(tickets.begin(), tickets.end(),
              [](const FareMatchTicket &a, const FareMatchTicket &b) { return a.ticketId < b.ticketId; });
    save.requireUnchanged([&] {
        for (const FareMatchTicket &ticket : std::as_const(tickets))
            CheckRowAsRead(RequireKoneksi(), QStringLiteral("trans_issued_detail"),
                           {{QStringLiteral("id"), ticket.ticketId}},
                           {{QStringLiteral("nta"), ticket.nta}, {QStringLiteral("ntc"), ticket.ntc}});
    });
    // A changed or deleted ticket stops the save in the check, so no ticket is updated.
    if (save.stopped())
        return;
    // The database copies one column onto the other within the row; the list's fares are used only
    // for the check.
    const QString sql = match.direction == FareMatch::NtaFollowsNtc
        ? QStringLiteral("update trans_issued_detail set nta = ntc where id = :id")
        : QStringLiteral("update trans_issued_detail set ntc = nta where id = :id");
    for (const FareMatchTicket &ticket : std::as_const(tickets))
        save.run([&] {
            DbQuery update(RequireKoneksi(), sql);
            update.bind(QStringLiteral("id"), ticket.ticketId);
            update.execute();
        });
}
