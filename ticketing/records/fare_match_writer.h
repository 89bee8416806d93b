#pragma once
// The ticket list's "Samakan NTC dengan NTA" as a record, and the writer that stores it;
// neither needs a screen. The list fills the record with the direction the user chose
// and, for each ticket chosen (the current one, or the ticked ones), its id and its fares
// as the list shows them:
//
//     ticket list rows -> FareMatchRecord -> WriteFareMatch -> trans_issued_detail
//
// WriteFareMatch writes, as steps of the caller's counted save (core/records/counted_save.h):
//   1. the check, before anything is written: every ticket's row is locked, in the order
//      of their ids (two workstations matching the same tickets wait for each other
//      rather than deadlock), and compared with its fares as read;
//   2. each ticket's fare taken over from the other (NTA from NTC, or NTC from NTA), a
//      step of its own. The database writes the tickets' sale lines anew.
// Refused, with nothing written, and the save stopped: a ticket another user changed
// (a fare) or deleted since the list read it (RowChangedMeanwhile, whose message the user
// reads alone): no fare is matched to a value this user never saw.
// Refused by the database, with nothing written and its text as the save's reason: a
// change of a cancelled ticket's money, an NTC below what is paid.
// The writer keeps nothing between calls: run whole again after a collision
// (CountedSave::runWhole), it checks and writes anew.

#include <QList>

class CountedSave;

enum class FareMatch {
    NtaFollowsNtc,  // "NTA Mengikuti NTC."
    NtcFollowsNta,  // "NTC Mengikuti NTA."
};

// A ticket chosen, with its fares as the list shows them.
struct FareMatchTicket
{
    qint64 ticketId = 0;  // trans_issued_detail.id
    double nta = 0;
    double ntc = 0;
};

struct FareMatchRecord
{
    FareMatch direction = FareMatch::NtaFollowsNtc;
    QList<FareMatchTicket> tickets;
};

// Writes the match as steps of save (see above).
void WriteFareMatch(CountedSave &save, const FareMatchRecord &match);
