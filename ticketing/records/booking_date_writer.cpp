/*
 * Stores a booking's new date as one step of the caller's counted save: the trans_issued row is
 * locked and compared with the date as read, then written.
 */
#include "ticketing/records/booking_date_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/row_as_read.h"

void WriteBookingDate(CountedSave &save, const BookingDateRecord &change)
{
    save.run([&] {
        WriteRowAsRead(RequireKoneksi(), QStringLiteral("trans_issued"), {{QStringLiteral("id"), change.bookingId}},
                       {{QStringLiteral("tanggal"), change.asRead}}, {{QStringLiteral("tanggal"), change.date}});
    });
}
