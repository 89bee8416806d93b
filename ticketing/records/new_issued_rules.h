#pragma once
// The rules of the new-issue form that need no screen: the checks before a booking is
// saved, in their fixed order; the status of a booking from its fares and payments; the
// note and method the summary shows; the due days of the payment date. Amounts are
// compared in whole cents.

#include <QDate>
#include <QList>
#include <QString>

// What the checks read from the form.
struct NewIssuedInput
{
    QString customerText;
    qint64 customerId = 0;
    QString contactName;
    QString contactPhone;
    QString airline;
    QString departure;
    QString arrival;
    QString bookingCode;
    QString flightNo;
    QString method;            // as shown: "Cash", "Bank" or "Kredit"
    qint64 bankAccountId = 0;  // the bank account chosen; 0 when none
    bool transit = false;
    int transitCount = 0;
    int passengerCount = 0;
    QDate issuedDate;  // "Tgl. Issued"; not checked when invalid
};

// The field of the form a check is about: the form flags and focuses it.
enum class NewIssuedField {
    Customer,
    ContactName,
    ContactPhone,
    Airline,
    Departure,
    Arrival,
    BookingCode,
    FlightNo,
    Bank,
    Transit,
    Passengers,
    IssuedDate
};

// One check before a booking is saved. A "blank field" check fails while its field is
// blank and flags it (CheckKosong with the message); a warning fails when `fails` says so
// and shows the message in a box; the date check reads "Tgl. Issued" as a date of the
// books (BookDateProblem, the message being the field's caption).
struct NewIssuedRule
{
    enum class Kind { BlankField, Warning, BookDate };
    NewIssuedField field;
    Kind kind;
    QString message;
    bool (*fails)(const NewIssuedInput &);  // unused for BookDate
};

// The checks in the order the form makes them (the form puts them in its ValidationList).
const QList<NewIssuedRule> &NewIssuedRules();

// The first check that fails, without a screen. number: 1-13 in the order of
// NewIssuedRules, 0 when every check holds; kind BlankField for a blank-field check,
// Warning for the others (the date's message made by BookDateProblem).
struct NewIssuedCheck
{
    enum class Kind { None, BlankField, Warning };
    int number = 0;
    Kind kind = Kind::None;
    QString message;
};

NewIssuedCheck FirstFailedCheck(const NewIssuedInput &input);

// "Kredit" while less than the NTC total is paid, "Lunas" when it is paid exactly,
// "Lebih" when more is paid.
QString BookingStatus(double totalNtc, double totalPaid);

// What the summary under the passengers shows for the totals.
struct PaymentSummary
{
    bool highlight = false;  // the paid total in orange
    QString note;            // the red note; empty when none
    QString method;          // the method the box shows afterwards
};

// paid above total: "Ada kelebihan pembayaran." and "Cash"; below: "Kurang. Status:
// Kredit" and "Kredit"; equal: "Kredit" becomes "Cash" again, any other method stays.
// Without passengers nothing is owed, and the method stays as the user chose it.
PaymentSummary SummaryOf(double total, double paid, const QString &shownMethod, int passengerCount);

// The due days of the option text: its integer, or 3 when it is empty or no number.
int DueDaysOfOption(const QString &optionText);

// Whether the method is the credit one (its first letter "K", any case).
bool IsKreditMethod(const QString &method);
