/*
 * Holds the new-issue form's save checks as a fixed table of rules and finds the first that fails.
 * It also derives the booking status, the summary's note and method, the due days and the credit
 * test from plain values. FirstFailedCheck walks NewIssuedRules in order, so a check's number is
 * its place in the table. Amounts go through Cents and are compared in whole cents.
 */
#include "ticketing/records/new_issued_rules.h"

#include "core/records/date_utils.h"
#include "core/records/number_format.h"
#include "core/records/text_utils.h"

namespace {

// False for an empty text; the first character is upper-cased before comparing, so "bank" counts
// as a B method.
bool StartsWithLetter(const QString &text, QChar letter)
{
    return !text.isEmpty() && text.at(0).toUpper() == letter;
}

}  // namespace

const QList<NewIssuedRule> &NewIssuedRules()
{
    using Field = NewIssuedField;
    using Kind = NewIssuedRule::Kind;
    // Built once on the first call and shared afterwards; its order is the order in which checks
    // are made and numbered, so inserting a rule shifts the number of every rule after it.
    static const QList<NewIssuedRule> rules = {
        {Field::Customer, Kind::BlankField, QStringLiteral("Nama customer masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.customerText); }},
        {Field::Customer, Kind::Warning,
         QStringLiteral("Customer tidak valid!\r* Bila Customer belum ada, klik gambar Pensil untuk membuat customer "
                        "baru.\r* Untuk pelanggan umum, gunakan customer Umum dan inputkan namanya."),
         [](const NewIssuedInput &in) { return in.customerId <= 0; }},
        {Field::ContactName, Kind::BlankField, QStringLiteral("Nama Contact Person masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.contactName); }},
        {Field::ContactPhone, Kind::BlankField, QStringLiteral("No. kontak masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.contactPhone); }},
        {Field::Airline, Kind::BlankField, QStringLiteral("Airline masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.airline); }},
        {Field::Departure, Kind::BlankField, QStringLiteral("Departure masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.departure); }},
        {Field::Arrival, Kind::BlankField, QStringLiteral("Arrival masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.arrival); }},
        {Field::BookingCode, Kind::BlankField, QStringLiteral("Kode Booking masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.bookingCode); }},
        {Field::FlightNo, Kind::BlankField, QStringLiteral("Nomor Penerbangan masih kosong."),
         [](const NewIssuedInput &in) { return IsKosong(in.flightNo); }},
        {Field::Bank, Kind::Warning, QStringLiteral("Bank tidak valid."),
         [](const NewIssuedInput &in) { return StartsWithLetter(in.method, u'B') && in.bankAccountId <= 0; }},
        {Field::Transit, Kind::Warning, QStringLiteral("Daftar Transit masih kosong."),
         [](const NewIssuedInput &in) { return in.transit && in.transitCount == 0; }},
        {Field::Passengers, Kind::Warning, QStringLiteral("Data calon penumpang masih kosong."),
         [](const NewIssuedInput &in) { return in.passengerCount == 0; }},
        {Field::IssuedDate, Kind::BookDate, QStringLiteral("Tgl. Issued"), nullptr},
    };
    return rules;
}

NewIssuedCheck FirstFailedCheck(const NewIssuedInput &in)
{
    using Kind = NewIssuedCheck::Kind;
    int number = 0;
    for (const NewIssuedRule &rule : NewIssuedRules()) {
        // Incremented for every rule, skipped or not, so each check keeps the number of its place
        // in the table.
        ++number;
        if (rule.kind == NewIssuedRule::Kind::BookDate) {
            // An invalid issued date is not checked at all, and the loop goes on with any rule
            // after it.
            if (!in.issuedDate.isValid())
                continue;
            // BookDateProblem gets the caption as its first argument and returns an empty text
            // when the date is acceptable; any text it returns becomes a Warning.
            const QString problem = BookDateProblem(rule.message, in.issuedDate);
            if (!problem.isEmpty())
                return {number, Kind::Warning, problem};
        } else if (rule.fails(in)) {
            return {number, rule.kind == NewIssuedRule::Kind::BlankField ? Kind::BlankField : Kind::Warning,
                    rule.message};
        }
    }
    // The default NewIssuedCheck has number 0, kind None and no message, meaning every check held.
    return {};
}

QString BookingStatus(double totalNtc, double totalPaid)
{
    // For example, NTC 150000.00 and paid 149999.99 differ by one cent, so the status is Kredit.
    if (Cents(totalNtc) > Cents(totalPaid))
        return QStringLiteral("Kredit");
    if (Cents(totalNtc) == Cents(totalPaid))
        return QStringLiteral("Lunas");
    return QStringLiteral("Lebih");
}

PaymentSummary SummaryOf(double total, double paid, const QString &shownMethod, int passengerCount)
{
    PaymentSummary summary;
    summary.method = shownMethod;
    // Overpaid or underpaid, the shown method is replaced. For example, total 500 and paid 600
    // give the highlight, the overpayment note and the method Cash.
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
    return StrToIntDefault(optionText, 3);
}

bool IsKreditMethod(const QString &method)
{
    return StartsWithLetter(method, u'K');
}
