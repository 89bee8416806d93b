/*
 * Turns a BookingRecord into one trans_issued row and one trans_issued_detail row per passenger.
 * WriteBooking sets the order: the due-days option, then WriteHeader, which returns the new id,
 * then WriteTicket for each passenger under that id. Each is a step of the caller's CountedSave,
 * so a refused step is counted rather than ending the loop. BookingStatusOf and TransitIdsText
 * derive the header's status and transit text from the record, and the discount column is written
 * as 0 by the SQL itself.
 */
#include "ticketing/records/booking_writer.h"

#include "core/records/counted_save.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "ticketing/records/new_issued_rules.h"

#include <QStringList>

namespace {

const QString HeaderInsertSql = QStringLiteral(
    "insert into trans_issued (no_po, nama, kontak, tanggal, kode_booking, departure_id, arrival_id, "
    "transit_ids, airline_id, id_supp, flight_no, flight_date, flight_time, arrival_date, arrival_time, "
    "status, keterangan, id_cust, payment_type, payment_bank_id, payment_date, user_id, unit, diskon) "
    "values (:no_po, :nama, :kontak, :tanggal, :kode_booking, :departure_id, :arrival_id, :transit_ids, "
    ":airline_id, :id_supp, :flight_no, :flight_date, :flight_time, :arrival_date, :arrival_time, :status, "
    ":keterangan, :id_cust, :payment_type, :payment_bank_id, :payment_date, :user_id, :unit, 0)");

const QString DetailInsertSql =
    QStringLiteral("insert into trans_issued_detail (issue_id, pass_salutation, pass_name, sex, age, no_tiket, "
                   "nta, ntc, paid) values (:issue_id, :salut, :nama, :sex, :age, :no_tiket, :nta, :ntc, :paid)");

// The widths of the remaining columns.
constexpr int PaymentTypeSize = 20;
constexpr int UserIdSize = 30;
constexpr int TransitIdsSize = 100;

// Any method starting with "B" in either case counts as a bank payment; for any other method the
// bank account id is written as 0, whatever the record holds. The payment date is the booking date
// moved forward by dueDays, so 3 due days put it three days after the booking. The new row's id is
// returned; WriteBooking treats 0 or less as a failure.
qint64 WriteHeader(const BookingRecord &b, int dueDays)
{
    const bool bank = b.method.startsWith(u'B', Qt::CaseInsensitive);
    DbQuery header(RequireKoneksi(), HeaderInsertSql);
    header.bind(QStringLiteral("no_po"), StoredCode(b.orderNumber, BookingRecord::NoPoSize));
    header.bind(QStringLiteral("nama"), StoredCode(b.contactName, BookingRecord::NamaSize));
    header.bind(QStringLiteral("kontak"), CutText(b.contactPhone, BookingRecord::KontakSize));
    header.bind(QStringLiteral("tanggal"), b.bookingDate);
    header.bind(QStringLiteral("kode_booking"), StoredCode(b.bookingCode, BookingRecord::KodeBookingSize));
    header.bind(QStringLiteral("departure_id"), b.departureId);
    header.bind(QStringLiteral("arrival_id"), b.arrivalId);
    // The joined ids are cut to the column's 100 characters, so a long transit chain may be stored
    // shortened.
    header.bind(QStringLiteral("transit_ids"), CutText(TransitIdsText(b.transitIds), TransitIdsSize));
    header.bind(QStringLiteral("airline_id"), b.airlineId);
    header.bind(QStringLiteral("id_supp"), b.supplierId);
    header.bind(QStringLiteral("flight_no"), StoredCode(b.flightNo, BookingRecord::FlightNoSize));
    header.bind(QStringLiteral("flight_date"), b.flightDate);
    header.bind(QStringLiteral("flight_time"), b.flightTime);
    header.bind(QStringLiteral("arrival_date"), b.arrivalDate);
    header.bind(QStringLiteral("arrival_time"), b.arrivalTime);
    header.bind(QStringLiteral("status"), BookingStatusOf(b));
    header.bind(QStringLiteral("keterangan"), CutText(b.remarks, -1));
    header.bind(QStringLiteral("id_cust"), b.customerId);
    header.bind(QStringLiteral("payment_type"), CutText(b.method, PaymentTypeSize));
    header.bind(QStringLiteral("payment_bank_id"), bank ? b.bankAccountId : 0);
    header.bind(QStringLiteral("payment_date"), b.bookingDate.addDays(dueDays));
    header.bind(QStringLiteral("user_id"), CutText(b.userLogin, UserIdSize));
    header.bind(QStringLiteral("unit"), b.unit);
    header.execute();
    return header.lastInsertId();
}

// Writes one passenger under the booking's id; it takes no part in the header's status, which
// BookingStatusOf already worked out from all passengers.
void WriteTicket(qint64 bookingId, const TPax &pax)
{
    DbQuery detail(RequireKoneksi(), DetailInsertSql);
    detail.bind(QStringLiteral("issue_id"), bookingId);
    detail.bind(QStringLiteral("salut"), CutText(pax.salutation, TPax::SalutationSize));
    detail.bind(QStringLiteral("nama"), StoredCode(pax.name, BookingRecord::PassNameSize));
    // The sex follows the title, whatever the record carries.
    detail.bind(QStringLiteral("sex"), GenderOfTitle(pax.salutation));
    detail.bind(QStringLiteral("age"), int(pax.age));
    detail.bind(QStringLiteral("no_tiket"), StoredCode(pax.no_tiket, TPax::NoTiketSize));
    detail.bind(QStringLiteral("nta"), pax.nta);
    detail.bind(QStringLiteral("ntc"), pax.ntc);
    detail.bind(QStringLiteral("paid"), pax.paid);
    detail.execute();
}

}  // namespace

// Sums NTC and paid over all passengers; a booking without passengers passes 0 and 0.
QString BookingStatusOf(const BookingRecord &booking)
{
    // BookingStatus compares the totals in whole cents.
    double total = 0;
    double paid = 0;
    for (const TPax &pax : booking.passengers) {
        total += pax.ntc;
        paid += pax.paid;
    }
    return BookingStatus(total, paid);
}

// Keeps the list's order and its repeats, with no spaces: {12, 7, 12} gives "12,7,12", and an
// empty list gives an empty text.
QString TransitIdsText(const QList<qint64> &ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

qint64 WriteBooking(CountedSave &save, const BookingRecord &booking)
{
    int dueDays = 0;
    // The option is read inside the save, so a failed read is counted and ends the booking before
    // any row is written.
    if (!save.run([&] { dueDays = DueDaysOfOption(GetOption(QStringLiteral("default_due_date_j"), false)); }))
        return 0;
    qint64 bookingId = 0;
    if (!save.run([&] { bookingId = WriteHeader(booking, dueDays); }))
        return 0;
    // A header that went in without a usable id cannot take tickets, so this is counted as one
    // failure.
    if (bookingId <= 0) {
        save.fail(QStringLiteral("booking written without a new id"));
        return 0;
    }
    // Each ticket is its own step and the result of run is not checked, so one refused ticket does
    // not stop the rest. The booking's id is still returned then.
    for (const TPax &pax : booking.passengers)
        save.run([&] { WriteTicket(bookingId, pax); });
    return bookingId;
}
