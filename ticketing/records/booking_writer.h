#pragma once
// A booking of the new-issue form as a record, and the writer that stores it; neither
// needs a screen. The form fills the record from its fields, with the ids of the rows
// the user chose (kept when they were chosen, never read back from what an edit shows)
// and the passengers as the passenger dialog returned them:
//
//     passenger dialog -> TPax -> BookingRecord -> WriteBooking -> trans_issued (+ detail)
//
// WriteBooking writes one trans_issued row and one trans_issued_detail row per passenger
// as steps of the caller's counted save (core/records/counted_save.h): a refused ticket counts
// one failure and the next ticket is still tried; a header that is refused or gets no
// new id counts one and writes no ticket. The database writes the sale journal of the
// booking as the rows go in. Texts are cut to the widths of their columns.

#include "core/records/pax.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class CountedSave;

struct BookingRecord
{
    // The widths of the columns the texts are saved to.
    static constexpr int NoPoSize = 30;
    static constexpr int NamaSize = 100;
    static constexpr int KontakSize = 45;
    static constexpr int KodeBookingSize = 30;
    static constexpr int FlightNoSize = 20;
    static constexpr int PassNameSize = 75;

    QString orderNumber;   // no_po
    QString contactName;   // nama
    QString contactPhone;  // kontak
    QDate bookingDate;     // tanggal; the payment falls due the option's days later
    QString bookingCode;
    qint64 customerId = 0;
    qint64 supplierId = 0;  // the airline agent
    qint64 airlineId = 0;   // its airline (sys_maskapai)
    qint64 departureId = 0;
    qint64 arrivalId = 0;
    QList<qint64> transitIds;  // in flight order; empty without transit
    QString flightNo;
    QDate flightDate;
    QTime flightTime;
    QDate arrivalDate;
    QTime arrivalTime;
    QString remarks;           // keterangan
    QString method;            // as shown: "Cash", "Bank" or "Kredit"
    qint64 bankAccountId = 0;  // written for the method "Bank" only
    QString userLogin;
    QString unit;
    QList<TPax> passengers;
};

// "Kredit", "Lunas" or "Lebih": the passengers' NTC total against their paid total.
QString BookingStatusOf(const BookingRecord &booking);

// The transit ids as trans_issued.transit_ids keeps them: "12,7,12".
QString TransitIdsText(const QList<qint64> &ids);

// Writes the booking and its tickets as steps of save (see above). The payment date is
// the booking date plus the sales due days (the option default_due_date_j, 3 when it is
// empty or no number), read in the same save. Returns the booking's new id; 0 when the
// header was not written.
qint64 WriteBooking(CountedSave &save, const BookingRecord &booking);
