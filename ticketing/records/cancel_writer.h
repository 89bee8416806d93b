#pragma once
// The cancellation of one issued ticket as a record, and the writer that stores it;
// neither needs a screen. The cancellation window fills the record from the ticket it
// loaded, its three refund amounts, the journal date and description, and the journal
// lines as the user left them:
//
//     cancellation window -> CancellationRecord -> WriteCancellation -> trans_issued_detail
//                                                                      + acc_jurnal (KCO)
//
// WriteCancellation writes, as steps of the caller's journal writer (JournalWriter, a
// counted save), in this order:
//   0. reads the ticket again under its row lock (select ... for update) and compares it
//      with what the proposal was made from: what was paid and the NTC. The journal
//      clears what was still owed and pays back what was paid; a payment posted since
//      (or an NTC changed) would leave the receivable wrong, so the lock holds them as
//      compared until the cancellation is committed;
//   1. the ticket: status "Cancel" and the refunds (retur_supp, retur_cust, retur_adm),
//      changed only while the ticket is not cancelled yet;
//   2. a number of the series "Jurnal Cancel Tiket" (KCO) of the unit;
//   3. the journal header of kind KCO, dated on the journal date, naming the booking
//      (trans_issued) as its source;
//   4. its lines, each a step of its own.
// Refused, with nothing written:
//   - a ticket whose paid amount or NTC changed since the proposal (another workstation
//     paid it): RowChangedMeanwhile with its changed-meanwhile text, which stops the
//     save; the window reads the ticket anew and proposes the journal again;
//   - a ticket cancelled meanwhile (another window, another user): RowChangedMeanwhile
//     with the ticket list's words "Tiket ini [<booking code>] sudah dibatalkan.", which
//     stops the save;
//   - a ticket deleted meanwhile: RowChangedMeanwhile of a deleted row;
//   - a ticket the update did not change for another reason: one failure counted;
//   - a journal without a number: one failure counted (no header, no lines);
//   - a header or line the database refuses: counted as the journal writer counts it.
// The writer reads nothing of the window and keeps nothing between calls: run whole again
// after a collision (CountedSave::runWhole), it writes the same cancellation anew.

#include "core/records/jurnal.h"

#include <QDate>
#include <QList>
#include <QString>

class JournalWriter;

struct CancellationRecord
{
    qint64 ticketId = 0;         // trans_issued_detail.id
    qint64 bookingId = 0;        // trans_issued.id: the journal's source
    double agentRefund = 0;      // retur_supp: what the airline agent gives back
    double customerRefund = 0;   // retur_cust: what the customer gets back
    double adminFee = 0;         // retur_adm: the fee the agency keeps
    QDate journalDate;           // the journal's booking and voucher date
    QString description;         // the journal's keterangan
    QString userName;            // the user's display name, written to the journal
    QString unit;                // the work unit: the journal's and its number's
    QList<TJurnalDetail> lines;  // account, text, debit and credit; ids are not read
    // What the proposal was made from: the ticket's paid amount and NTC as the window
    // read them when it proposed the lines.
    double paidAsProposed = 0;
    double ntcAsProposed = 0;
};

// The series the cancellation journals are numbered in, and their kind.
QString CancellationSeriesName();   // "Jurnal Cancel Tiket"
QString CancellationJournalKind();  // "KCO"

// Writes the cancellation as steps of writer (see above). Returns the new journal's id;
// 0 when no journal header was written.
qint64 WriteCancellation(JournalWriter &writer, const CancellationRecord &cancellation);
