#include "bench/load_operations.h"

#include "accounting/journal_writer.h"
#include "core/counted_save.h"
#include "core/number_format.h"
#include "core/sql_utils.h"
#include "core/trans_num.h"
#include "platform/data/app_error.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/login/user_control.h"
#include "session/session_state.h"
#include "ticketing/booking_writer.h"
#include "ticketing/ticket_payments.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// The tickets a payment picks from: the few oldest of the unit sold on credit with
// something left to pay, so that the unit's workstations pay the same tickets.
constexpr int HotTickets = 5;

QList<qint64> ids(const QString &sql, const QVariantMap &values = {})
{
    DbQuery query(RequireKoneksi(), sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        query.bind(it.key(), it.value());
    query.open();
    QList<qint64> result;
    for (; !query.eof(); query.next())
        result.append(query.value(0).toLongLong());
    return result;
}

template <typename T>
const T &pick(Workstation &station, const QList<T> &list)
{
    return list.at(int(station.random.bounded(quint32(list.size()))));
}

// An amount between low and high, in whole cents.
double amountBetween(Workstation &station, double low, double high)
{
    const qint64 cents = Cents(low) + qint64(station.random.bounded(double(Cents(high) - Cents(low))));
    return double(cents) / 100.0;
}

BookingRecord bookingOf(Workstation &station, const QString &method)
{
    const LoadRows &rows = station.rows;
    BookingRecord b;
    const int supplier = int(station.random.bounded(quint32(rows.suppliers.size())));
    b.bookingCode = QStringLiteral("LD%1-%2").arg(station.index, 2, 10, QLatin1Char('0')).arg(++station.bookings);
    b.contactName = QStringLiteral("Penumpang Beban");
    b.contactPhone = QStringLiteral("0812000");
    b.bookingDate = QDate::currentDate();
    b.customerId = pick(station, rows.customers);
    b.supplierId = rows.suppliers.at(supplier);
    b.airlineId = rows.airlinesOfSuppliers.at(supplier);
    b.departureId = rows.airports.at(0);
    b.arrivalId = rows.airports.at(1 + int(station.random.bounded(quint32(rows.airports.size() - 1))));
    b.flightNo = QStringLiteral("GA%1").arg(100 + station.random.bounded(800));
    b.flightDate = b.bookingDate.addDays(7);
    b.flightTime = QTime(7, 30);
    b.arrivalDate = b.flightDate;
    b.arrivalTime = QTime(9, 45);
    b.method = method;
    b.bankAccountId = rows.bankAccountId;
    b.userLogin = station.login;
    b.unit = station.unit;
    return b;
}

TPax passengerOf(Workstation &station, int number, double nta, double ntc, double paid)
{
    TPax pax;
    pax.salutation = number % 2 ? QStringLiteral("Mr.") : QStringLiteral("Mrs.");
    pax.name = QStringLiteral("Penumpang %1").arg(number);
    pax.sex = GenderOfTitle(pax.salutation);
    pax.age = quint8(20 + station.random.bounded(40));
    pax.no_tiket = QStringLiteral("126%1").arg(station.random.bounded(1000000000));
    pax.nta = nta;
    pax.ntc = ntc;
    pax.paid = paid;
    return pax;
}

SaveAttempt saveBooking(Workstation &station, BookingRecord booking)
{
    // The form takes its order number when it opens a new booking, before the save.
    booking.orderNumber = GenNomorPOTiket(station.unit);
    if (booking.orderNumber.isEmpty()) {
        SaveAttempt attempt;
        attempt.error = QStringLiteral("no order number");
        return attempt;
    }
    CountedSave save;
    return TimedSave(save, [&] { WriteBooking(save, booking); });
}

// A booking of 1-3 passengers, paid in cash, by bank, or on credit (nothing or a part paid
// at issue). Paid in cash or by bank means paid in full: the sale journal books the whole
// fare as received.
SaveAttempt booking(Workstation &station)
{
    const int draw = int(station.random.bounded(10));
    const QString method = draw < 4 ? QStringLiteral("Cash")
        : draw < 6                  ? QStringLiteral("Bank")
                                    : QStringLiteral("Kredit");
    BookingRecord b = bookingOf(station, method);
    const int passengers = 1 + int(station.random.bounded(3));
    for (int i = 1; i <= passengers; ++i) {
        const double nta = amountBetween(station, 400000, 2500000);
        const double ntc = double(Cents(nta * 1.08)) / 100.0;
        double paid = ntc;
        if (method == QLatin1String("Kredit"))
            paid = station.random.bounded(2) ? 0 : double(Cents(ntc * 0.3)) / 100.0;
        b.passengers.append(passengerOf(station, i, nta, ntc, paid));
    }
    return saveBooking(station, b);
}

// A payment of one of the unit's few oldest tickets with something left to pay: a part
// of what remains as the workstation read it, or all of it. Another workstation may pay
// the same ticket meanwhile; the database then refuses what would overpay it.
SaveAttempt payment(Workstation &station)
{
    const QList<qint64> tickets = ids(QStringLiteral("select d.id from trans_issued_detail d "
                                                     "join trans_issued b on b.id = d.issue_id "
                                                     "where b.unit = :unit and b.payment_type = 'Kredit' "
                                                     "and round(d.ntc - d.paid, 2) > 0 order by d.id limit %1")
                                          .arg(HotTickets),
                                      {{QStringLiteral("unit"), station.unit}});
    if (tickets.isEmpty()) {
        SaveAttempt attempt;
        attempt.skipped = true;
        return attempt;
    }
    const qint64 ticket = pick(station, tickets);
    const TicketBalance balance = ReadTicketBalance(ticket);
    if (!balance.found || balance.remaining() <= 0) {
        SaveAttempt attempt;
        attempt.skipped = true;
        return attempt;
    }
    const double amount = station.random.bounded(4) == 0
        ? balance.remaining()
        : std::min(balance.remaining(), amountBetween(station, 1, std::max(1.01, balance.remaining() * 0.4)));
    const QString account = station.random.bounded(2) ? QStringLiteral("1110101") : QStringLiteral("1120101");
    CountedSave save;
    return TimedSave(save, [&] {
        save.run([&] { InsertTicketPayment(balance.saleDate, ticket, amount, account, station.userName); });
    });
}

// A general journal of 2-4 balanced lines, numbered as the journal window numbers it.
SaveAttempt journal(Workstation &station)
{
    TJurnal header;
    header.bukti = GenTransNum(station.unit, QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), true);
    header.tgl_buku = QDate::currentDate().startOfDay();
    header.tgl_bukti = header.tgl_buku;
    header.user = station.userName;
    header.unit = station.unit;
    header.jenis = QStringLiteral("JU0");
    header.keterangan = QStringLiteral("Jurnal beban %1").arg(station.login);
    static const QStringList costs = {QStringLiteral("5110101"), QStringLiteral("1150101"), QStringLiteral("1160101")};
    static const QStringList payers = {QStringLiteral("1110101"), QStringLiteral("1110102"), QStringLiteral("1120102")};
    QList<TJurnalDetail> lines;
    double total = 0;
    const int debits = 1 + int(station.random.bounded(3));
    for (int i = 0; i < debits; ++i) {
        TJurnalDetail line;
        line.rekening = pick(station, costs);
        line.uraian = QStringLiteral("Biaya %1").arg(i + 1);
        line.debet = amountBetween(station, 10000, 900000);
        total = double(Cents(total) + Cents(line.debet)) / 100.0;
        lines.append(line);
    }
    TJurnalDetail credit;
    credit.rekening = pick(station, payers);
    credit.uraian = QStringLiteral("Dibayar");
    credit.kredit = total;
    lines.append(credit);

    JournalWriter writer;
    return TimedSave(writer, [&] {
        const qint64 id = writer.writeHeader(header);
        writer.writeLines(id, lines);
    });
}

}  // namespace

LoadRows LoadRows::read()
{
    LoadRows rows;
    rows.customers = ids(QStringLiteral("select id from ref_customer where nama like 'Beban %' order by id"));
    rows.suppliers = ids(QStringLiteral("select id from ref_agen_supplier where nama like 'Beban %' order by id"));
    rows.airlinesOfSuppliers =
        ids(QStringLiteral("select id_maskapai from ref_agen_supplier where nama like 'Beban %' order by id"));
    rows.airports = ids(QStringLiteral("select id from sys_airport where iata in ('CGK', 'DPS', 'SUB', 'KNO') "
                                       "order by iata = 'CGK' desc, id"));
    const QList<qint64> banks = ids(QStringLiteral("select id from ref_bank_account where no_rek = 'BEBAN-1'"));
    if (rows.customers.isEmpty() || rows.suppliers.isEmpty() || rows.airports.size() < 2 || banks.isEmpty())
        throw AppError(QStringLiteral("the run's rows are missing (bench/load_rows.sql)"));
    rows.bankAccountId = banks.first();
    return rows;
}

void Workstation::logIn() const
{
    TUserDef &user = CurrentUser();
    user.userId = 1000 + index;
    user.userLogin = login;
    user.userName = userName;
    user.activeUnit = unit;
    CurrentUnit().kode = unit;
}

SaveAttempt TimedSave(CountedSave &save, const std::function<void()> &body)
{
    SaveAttempt attempt;
    QElapsedTimer timer;
    timer.start();
    attempt.saved = save.runWhole(body);
    attempt.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    attempt.tries = save.tries();
    if (!attempt.saved) {
        const QStringList reasons = save.reasons();
        attempt.gaveUpAfterConflicts = reasons.contains(ErrorTexts::savedByOthers());
        attempt.refusal = reasons.isEmpty() ? save.failureText() : reasons.join(QStringLiteral(" / "));
    }
    return attempt;
}

QList<LoadOperation> LoadOperations()
{
    return {
        {QStringLiteral("booking"), 4, booking},
        {QStringLiteral("ticket payment"), 4, payment},
        {QStringLiteral("journal"), 2, journal},
        // The cancellation, the ticket's edit, the journal's date change and the customer
        // and supplier edit join the mix here once they have writers of their own.
    };
}

SaveAttempt SaveCreditBooking(Workstation &station)
{
    BookingRecord b = bookingOf(station, QStringLiteral("Kredit"));
    for (int i = 1; i <= 3; ++i)
        b.passengers.append(passengerOf(station, i, 4500000, 5000000, 0));
    return saveBooking(station, b);
}

// ------------------------------------------------------------------------------ tally

void OperationTally::add(const SaveAttempt &attempt)
{
    if (attempt.skipped) {
        ++skipped;
        return;
    }
    if (!attempt.error.isEmpty()) {
        ++failures;
        ++errors[attempt.error];
        return;
    }
    if (attempt.tries > 1) {
        ++retriedSaves;
        extraTries += attempt.tries - 1;
    }
    if (attempt.saved) {
        ++saves;
        savedMilliseconds.append(attempt.milliseconds);
        return;
    }
    ++failures;
    if (attempt.gaveUpAfterConflicts)
        ++gaveUpAfterConflicts;
    ++refusals[attempt.refusal];
}

void OperationTally::merge(const OperationTally &other)
{
    saves += other.saves;
    failures += other.failures;
    skipped += other.skipped;
    retriedSaves += other.retriedSaves;
    extraTries += other.extraTries;
    gaveUpAfterConflicts += other.gaveUpAfterConflicts;
    for (auto it = other.refusals.begin(); it != other.refusals.end(); ++it)
        refusals[it.key()] += it.value();
    for (auto it = other.errors.begin(); it != other.errors.end(); ++it)
        errors[it.key()] += it.value();
    savedMilliseconds += other.savedMilliseconds;
}

namespace {

QJsonObject countsToJson(const QMap<QString, int> &counts)
{
    QJsonObject json;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

QMap<QString, int> countsFromJson(const QJsonObject &json)
{
    QMap<QString, int> counts;
    for (auto it = json.begin(); it != json.end(); ++it)
        counts.insert(it.key(), it.value().toInt());
    return counts;
}

}  // namespace

QJsonObject OperationTally::toJson() const
{
    QJsonArray times;
    for (double ms : savedMilliseconds)
        times.append(ms);
    return {{QStringLiteral("saves"), saves},
            {QStringLiteral("failures"), failures},
            {QStringLiteral("skipped"), skipped},
            {QStringLiteral("retriedSaves"), retriedSaves},
            {QStringLiteral("extraTries"), extraTries},
            {QStringLiteral("gaveUpAfterConflicts"), gaveUpAfterConflicts},
            {QStringLiteral("refusals"), countsToJson(refusals)},
            {QStringLiteral("errors"), countsToJson(errors)},
            {QStringLiteral("savedMilliseconds"), times}};
}

OperationTally OperationTally::fromJson(const QJsonObject &json)
{
    OperationTally tally;
    tally.saves = json.value(QStringLiteral("saves")).toInt();
    tally.failures = json.value(QStringLiteral("failures")).toInt();
    tally.skipped = json.value(QStringLiteral("skipped")).toInt();
    tally.retriedSaves = json.value(QStringLiteral("retriedSaves")).toInt();
    tally.extraTries = json.value(QStringLiteral("extraTries")).toInt();
    tally.gaveUpAfterConflicts = json.value(QStringLiteral("gaveUpAfterConflicts")).toInt();
    tally.refusals = countsFromJson(json.value(QStringLiteral("refusals")).toObject());
    tally.errors = countsFromJson(json.value(QStringLiteral("errors")).toObject());
    for (const QJsonValue &ms : json.value(QStringLiteral("savedMilliseconds")).toArray())
        tally.savedMilliseconds.append(ms.toDouble());
    return tally;
}

double OperationTally::percentile(double fraction) const
{
    if (savedMilliseconds.isEmpty())
        return 0;
    QList<double> sorted = savedMilliseconds;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = qsizetype(std::ceil(fraction * double(sorted.size())));
    return sorted.at(std::clamp<qsizetype>(rank - 1, 0, sorted.size() - 1));
}
