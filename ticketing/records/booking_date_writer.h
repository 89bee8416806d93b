#pragma once
// The ticket list's "Ubah Tanggal..." of a booking as a record, and the writer that stores
// it; neither needs a screen. The list fills the record with the booking's id, its date as
// the list shows it and the date the user chose:
//
//     ticket list row + date dialog -> BookingDateRecord -> WriteBookingDate -> trans_issued
//
// WriteBookingDate writes one step of the caller's counted save (core/records/counted_save.h):
// the booking's row is locked and compared with its date as read, then the new date is
// written (nothing when it is the same). The database moves the booking's sale journal
// to the new date with it.
// Refused, with nothing written: a booking another user moved or deleted since the list
// read it (RowChangedMeanwhile, whose message the user reads alone).
// The writer keeps nothing between calls: run whole again after a collision
// (CountedSave::runWhole), it compares and writes anew.

#include <QDate>

class CountedSave;

struct BookingDateRecord
{
    qint64 bookingId = 0;  // trans_issued.id
    QDate asRead;          // the booking's date as the list shows it
    QDate date;            // the date chosen
};

// Writes the change as a step of save (see above).
void WriteBookingDate(CountedSave &save, const BookingDateRecord &change);
