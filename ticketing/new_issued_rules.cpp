/*
 * Checks the input of a new issued ticket and classifies the payment of a booking.
 * FirstFailedCheck walks a fixed, ordered table of checks and stops at the first one that fails;
 * when none fails, it also checks the issued date. BookingStatus and SummaryOf compare totals in
 * whole cents, so floating-point noise never splits two equal amounts. DueDaysOfOption and
 * IsKreditMethod read the option and method texts the form shows.
 */
#include "ticketing/new_issued_rules.h"

#include "core/controls/data_line_edit.h"
#include "core/date_utils.h"
#include "core/number_format.h"
#include "core/text_utils.h"

namespace {

// True only for a non-empty text whose first character, upper-cased, is the letter: "bank" and
// "Bank" both match u'B', and an empty text matches nothing.
bool StartsWithLetter(const QString &text, QChar letter)
{
    return !text.isEmpty() && text.at(0).toUpper() == letter;
}

}  // namespace

NewIssuedCheck FirstFailedCheck(const NewIssuedInput &in)
{
    using Kind = NewIssuedCheck::Kind;
    struct Check
    {
        bool fails;
        Kind kind;
        const char *message;
    };
    // The order is the order the user is told in, and a check's number is its 1-based position: a
    // blank customer name gives 1, a named but unknown customer gives 2, and no passengers gives
    // 12.
    const Check checks[] = {
        {IsKosong(in.customerText), Kind::BlankField, "Nama customer masih kosong."},
        {in.customerId <= 0, Kind::Warning,
         "Customer tidak valid!\r* Bila Customer belum ada, klik gambar Pensil untuk membuat customer baru.\r"
         "* Untuk pelanggan umum, gunakan customer Umum dan inputkan namanya."},
        {IsKosong(in.contactName), Kind::BlankField, "Nama Contact Person masih kosong."},
        {IsKosong(in.contactPhone), Kind::BlankField, "No. kontak masih kosong."},
        {IsKosong(in.airline), Kind::BlankField, "Airline masih kosong."},
        {IsKosong(in.departure), Kind::BlankField, "Departure masih kosong."},
        {IsKosong(in.arrival), Kind::BlankField, "Arrival masih kosong."},
        {IsKosong(in.bookingCode), Kind::BlankField, "Kode Booking masih kosong."},
        {IsKosong(in.flightNo), Kind::BlankField, "Nomor Penerbangan masih kosong."},
        {StartsWithLetter(in.method, u'B') && in.bankAccountId <= 0, Kind::Warning, "Bank tidak valid."},
        {in.transit && in.transitCount == 0, Kind::Warning, "Daftar Transit masih kosong."},
        {in.passengerCount == 0, Kind::Warning, "Data calon penumpang masih kosong."},
    };
    int number = 0;
    for (const Check &check : checks) {
        ++number;
        if (check.fails)
            return {number, check.kind, QString::fromUtf8(check.message)};
    }
    // The date is checked only when one is set, after every table check has passed; the loop has
    // left number at 12, so a date problem is reported as 13.
    if (in.issuedDate.isValid()) {
        const QString date = BookDateProblem(QStringLiteral("Tgl. Issued"), in.issuedDate);
        if (!date.isEmpty())
            return {number + 1, Kind::Warning, date};
    }
    return {};
}

// Example: an NTC of 1,500,000 against 1,000,000 paid is "Kredit", equal cents are "Lunas", and an
// overpayment is "Lebih".
QString BookingStatus(double totalNtc, double totalPaid)
{
    if (Cents(totalNtc) > Cents(totalPaid))
        return QStringLiteral("Kredit");
    if (Cents(totalNtc) == Cents(totalPaid))
        return QStringLiteral("Lunas");
    return QStringLiteral("Lebih");
}

// An overpayment shows "Cash" and an underpayment shows "Kredit", both highlighted. An exact
// payment keeps the shown method, except that "Kredit" turns into "Cash" once there are
// passengers.
PaymentSummary SummaryOf(double total, double paid, const QString &shownMethod, int passengerCount)
{
    PaymentSummary summary;
    summary.method = shownMethod;
    if (Cents(paid) > Cents(total)) {
        summary.highlight = true;
        summary.note = QStringLiteral("Ada kelebihan pembayaran.");
        summary.method = QStringLiteral("Cash");
    } else if (Cents(paid) < Cents(total)) {
        summary.highlight = true;
        summary.note = QStringLiteral("Kurang. Status: Kredit");
        summary.method = QStringLiteral("Kredit");
    } else if (passengerCount > 0 && shownMethod == QLatin1String("Kredit")) {
        summary.method = QStringLiteral("Cash");
    }
    return summary;
}

int DueDaysOfOption(const QString &optionText)
{
    // 3 is passed as the default for an option text that gives no number.
    return StrToIntDefault(optionText, 3);
}

bool IsKreditMethod(const QString &method)
{
    // Any method whose text starts with "K" or "k".
    return StartsWithLetter(method, u'K');
}
