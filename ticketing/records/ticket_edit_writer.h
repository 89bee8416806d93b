#pragma once
// The ticket list's "Edit" of one passenger ticket as a record, and the writer that
// stores it; neither needs a screen. The list fills the record with the ticket's id, the
// passenger as the list read it, and the passenger as the passenger dialog returned it:
//
//     ticket list row -> TPax (as read) -+
//     passenger dialog -> TPax (edited) -+-> TicketEditRecord -> WriteTicketEdit
//                                                             -> trans_issued_detail
//
// WriteTicketEdit writes one step of the caller's counted save (core/records/counted_save.h):
// the ticket row is locked and compared with the passenger as read (title, name, sex,
// age, ticket number, NTA, NTC, paid), then only the columns the dialog changed are
// written, texts cut to their columns. The database writes the ticket's sale lines anew
// when a fare changes.
// Refused, with nothing written, and the save stopped: a ticket another user changed
// since the list read it (a payment posted since moves its paid amount) or deleted
// (RowChangedMeanwhile, whose message the user reads alone).
// Refused by the database, with nothing written and its text as the save's reason: an
// amount paid below what the ticket's payment rows add up to or above its NTC, an NTC
// below what is paid, any change of a cancelled ticket's money (the passenger dialog
// EditIssuedPax checks the same first, for a friendlier message).
// The writer keeps nothing between calls: run whole again after a collision
// (CountedSave::runWhole), it compares and writes anew.

#include "core/records/pax.h"

class CountedSave;

struct TicketEditRecord
{
    qint64 ticketId = 0;  // trans_issued_detail.id
    TPax asRead;          // the passenger as the list showed it
    TPax edited;          // the passenger as the dialog returned it
};

// Writes the edit as a step of save (see above).
void WriteTicketEdit(CountedSave &save, const TicketEditRecord &edit);
