#include "bench/load_operations.h"

#include "accounting/records/journal_date_writer.h"
#include "accounting/records/journal_writer.h"
#include "core/records/akun.h"
#include "core/records/counted_save.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/trans_num.h"
#include "platform/data/app_error.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/data/row_as_read.h"
#include "ticketing/records/booking_writer.h"
#include "ticketing/records/cancel_refund_journal.h"
#include "ticketing/records/cancel_writer.h"
#include "ticketing/records/partner_writer.h"
#include "ticketing/records/ticket_edit_writer.h"
#include "ticketing/records/ticket_payments.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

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

// The row of id as a window reads the record it opens; none when it is gone.
std::optional<RowAsRead> rowAsRead(const QString &sql, qint64 id)
{
    DbQuery query(RequireKoneksi(), sql);
    query.bind(QStringLiteral("id"), id);
    query.open();
    if (query.eof())
        return std::nullopt;
    return RowValuesOf(query);
}

QVariant valueOf(const RowAsRead &row, const QString &name)
{
    for (const auto &[column, value] : row)
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString centsText(double amount)
{
    return QString::number(Cents(amount));
}

SaveAttempt nothingToDo()
{
    SaveAttempt attempt;
    attempt.skipped = true;
    return attempt;
}

// The unit's few oldest tickets sold on credit, not cancelled, with something left to
// pay: the tickets the unit's payments, ticket edits and cancellations meet on.
QList<qint64> hotTickets(const Workstation &station)
{
    return ids(QStringLiteral("select d.id from trans_issued_detail d "
                              "join trans_issued b on b.id = d.issue_id "
                              "where b.unit = :unit and b.payment_type = 'Kredit' "
                              "and lower(d.status_tiket) <> 'cancel' "
                              "and round(d.ntc - d.paid, 2) > 0 order by d.id limit %1")
                   .arg(HotTickets),
               {{QStringLiteral("unit"), station.unit}});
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
    SaveAttempt attempt = TimedSave(save, [&] { WriteBooking(save, booking); });
    attempt.record.key = booking.bookingCode;
    return attempt;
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
    const QList<qint64> tickets = hotTickets(station);
    if (tickets.isEmpty())
        return nothingToDo();
    const qint64 ticket = pick(station, tickets);
    const TicketBalance balance = ReadTicketBalance(ticket);
    if (!balance.found || balance.remaining() <= 0)
        return nothingToDo();
    const double amount = station.random.bounded(4) == 0
        ? balance.remaining()
        : std::min(balance.remaining(), amountBetween(station, 1, std::max(1.01, balance.remaining() * 0.4)));
    const QString account = station.random.bounded(2) ? QStringLiteral("1110101") : QStringLiteral("1120101");
    // The payment's user carries a tag of this save, so that the checks find it again.
    const QString user = station.userName + u' ' + station.nextTag();
    CountedSave save;
    SaveAttempt attempt = TimedSave(save, [&] {
        save.run([&] { InsertTicketPayment(balance.saleDate, ticket, amount, account, user); });
    });
    attempt.record.key = user;
    attempt.record.row = ticket;
    attempt.record.to = centsText(amount);
    return attempt;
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
    SaveAttempt attempt = TimedSave(writer, [&] {
        const qint64 id = writer.writeHeader(header);
        writer.writeLines(id, lines);
    });
    attempt.record.key = header.bukti;
    attempt.record.unit = header.unit;
    return attempt;
}

// A correction of one of the unit's latest payments of a ticket not cancelled, as the
// payment history saves it (SavePaymentChange): a new amount between 1 and what the
// ticket allows as read (this payment plus what remains), date and account kept. Another
// workstation may pay or correct the same ticket meanwhile: the database then refuses
// what would overpay it, and a payment changed since it was read is refused by its row.
SaveAttempt paymentCorrection(Workstation &station)
{
    const QList<qint64> payments = ids(QStringLiteral("select p.id from trans_issued_bayar p "
                                                      "join trans_issued_detail d on d.id = p.id_tiket "
                                                      "join trans_issued b on b.id = d.issue_id "
                                                      "where b.unit = :unit and lower(d.status_tiket) <> 'cancel' "
                                                      "order by p.id desc limit %1")
                                           .arg(HotTickets),
                                       {{QStringLiteral("unit"), station.unit}});
    if (payments.isEmpty())
        return nothingToDo();
    const qint64 id = pick(station, payments);
    const std::optional<RowAsRead> asRead =
        rowAsRead(QStringLiteral("select * from trans_issued_bayar where id = :id"), id);
    if (!asRead)
        return nothingToDo();
    const double paid = valueOf(*asRead, QStringLiteral("paid")).toDouble();
    const TicketBalance balance = ReadTicketBalance(valueOf(*asRead, QStringLiteral("id_tiket")).toLongLong());
    if (!balance.found)
        return nothingToDo();
    const double ceiling = double(Cents(paid) + Cents(std::max(0.0, balance.remaining()))) / 100.0;
    const double amount = amountBetween(station, 1, std::max(1.01, ceiling));
    if (Cents(amount) == Cents(paid))
        return nothingToDo();
    const QDate date = valueOf(*asRead, QStringLiteral("tanggal")).toDate();
    const QString account = valueOf(*asRead, QStringLiteral("akun_bayar")).toString();

    SaveAttempt attempt;
    QElapsedTimer timer;
    timer.start();
    const PaymentChangeResult result =
        SavePaymentChange([&] { UpdateTicketPayment(id, date, amount, account, *asRead); },
                          QStringLiteral("Pembayaran gagal diubah."));
    attempt.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    attempt.saved = result.saved();
    attempt.tries = 0;  // SavePaymentChange does not tell
    if (!attempt.saved) {
        attempt.gaveUpAfterConflicts = result.failureText.contains(ErrorTexts::savedByOthers());
        attempt.refusal = result.failureText;
        attempt.unknown = result.unknown;
    }
    attempt.record.row = id;
    attempt.record.from = centsText(paid);
    attempt.record.to = centsText(amount);
    return attempt;
}

// The cancellation of one of the unit's hot tickets as the cancellation window proposes
// it: the agent refunds the NTA to the agent's deposit, the customer is refunded the NTC
// in cash less the usual administration fee, and what the ticket still owes is cleared
// from the ticket receivable. One in five cancellations is of a ticket this workstation
// cancelled before (a window left open on it): it must be refused with "Tiket ini [..]
// sudah dibatalkan." and write nothing.
SaveAttempt cancellation(Workstation &station)
{
    qint64 ticket = 0;
    if (!station.cancelledTickets.isEmpty() && station.random.bounded(5) == 0) {
        ticket = pick(station, station.cancelledTickets);
    } else {
        const QList<qint64> tickets = hotTickets(station);
        if (tickets.isEmpty())
            return nothingToDo();
        ticket = pick(station, tickets);
    }
    const std::optional<RowAsRead> read =
        rowAsRead(QStringLiteral("select * from vw_issued_flat where id_tiket = :id"), ticket);
    if (!read)
        return nothingToDo();
    const auto text = [&](const char *name) { return valueOf(*read, QLatin1String(name)).toString(); };
    const auto amount = [&](const char *name) { return valueOf(*read, QLatin1String(name)).toDouble(); };

    const auto account = [](const QString &code) {
        TAkun akun;
        if (!code.isEmpty())
            LoadAkun(akun, code);
        return akun;
    };
    std::array<TAkun, CancelAccountCount> accounts;
    {
        DbQuery deposit(RequireKoneksi(), QStringLiteral("select akun_deposit from vw_supplier_akun where id = :supp"));
        deposit.bind(QStringLiteral("supp"), valueOf(*read, QStringLiteral("id_supp")));
        deposit.open();
        accounts[SupplierSide] = account(deposit.eof() ? QString() : deposit.value(0).toString().trimmed());
    }
    accounts[ReturBeli] = account(GetOption(QStringLiteral("COMMON_RETUR_BELI"), false).trimmed());
    accounts[ReturJual] = account(GetOption(QStringLiteral("COMMON_RETUR_JUAL"), false).trimmed());
    accounts[AdminIncome] = account(GetOption(QStringLiteral("COMMON_PENDAPATAN_ADMN_RETUR_JUAL"), false).trimmed());
    accounts[CustomerSide] = account(GetOption(QStringLiteral("COMMON_TICKETING_CASH"), false).trimmed());
    CancelReceivable receivable;
    if (IsRefundMethod(text("payment_type"), QStringLiteral("kredit")))
        receivable.outstanding = std::max(amount("sisa"), 0.0);
    if (receivable.outstanding > 0)
        receivable.akun = account(GetOption(QStringLiteral("COMMON_TICKETING_PIUTANG"), false).trimmed());

    CancellationRecord record;
    record.ticketId = ticket;
    record.bookingId = valueOf(*read, QStringLiteral("id")).toLongLong();
    record.agentRefund = amount("nta");
    record.customerRefund = amount("ntc");
    record.adminFee = RefundAdminFee(GetOption(QStringLiteral("RefundCustomerPotongan"), false));
    // What the proposal is made from: the writer refuses it when the ticket was paid or
    // its NTC changed since.
    record.paidAsProposed = amount("paid");
    record.ntcAsProposed = amount("ntc");
    const CancelJournalProposal proposal =
        ProposeCancelJournal(record.agentRefund, record.customerRefund, record.adminFee, accounts, receivable);
    if (!proposal.invalidAccounts.isEmpty()) {
        SaveAttempt attempt;
        attempt.error = QStringLiteral("cancellation accounts: ") + proposal.invalidAccounts.join(u' ');
        return attempt;
    }
    for (const CancelJournalLine &line : proposal.lines) {
        TJurnalDetail detail;
        detail.rekening = line.akun.kode;
        detail.uraian = line.akun.rekening;
        detail.debet = line.debet;
        detail.kredit = line.kredit;
        record.lines.append(detail);
    }
    record.journalDate = QDate::currentDate();
    // The window's text, and a tag of this save that finds its journal again.
    record.description = QStringLiteral("Pembatalan/Cancel tiket No. %1, a.n. %2. %3")
                             .arg(text("no_tiket"), text("pass_name"), station.nextTag());
    record.userName = station.userName;
    record.unit = station.unit;

    JournalWriter writer;
    SaveAttempt attempt = TimedSave(writer, [&] { WriteCancellation(writer, record); });
    if (attempt.saved && !station.cancelledTickets.contains(ticket)) {
        station.cancelledTickets.append(ticket);
        if (station.cancelledTickets.size() > 10)
            station.cancelledTickets.removeFirst();
    }
    attempt.record.key = record.description;
    attempt.record.row = ticket;
    // The ticket's money as the window read it: the check compares it with the ticket's
    // (which no payment or edit changes once it is cancelled).
    attempt.record.from = centsText(amount("ntc")) + u'|' + centsText(amount("paid"));
    return attempt;
}

// The ticket list's Edit of one of the unit's hot tickets: a new passenger name (a tag of
// this save) and, one time in two, the fares moved by up to 5 % either way, the NTC never
// below what is paid. A payment posted since the list read the ticket moves its paid
// amount: the edit is then refused as changed meanwhile.
SaveAttempt ticketEdit(Workstation &station)
{
    const QList<qint64> tickets = hotTickets(station);
    if (tickets.isEmpty())
        return nothingToDo();
    const qint64 ticket = pick(station, tickets);
    const std::optional<RowAsRead> read =
        rowAsRead(QStringLiteral("select pass_salutation, pass_name, sex, age, no_tiket, nta, ntc, paid "
                                 "from trans_issued_detail where id = :id"),
                  ticket);
    if (!read)
        return nothingToDo();
    TicketEditRecord edit;
    edit.ticketId = ticket;
    edit.asRead.salutation = valueOf(*read, QStringLiteral("pass_salutation")).toString();
    edit.asRead.name = valueOf(*read, QStringLiteral("pass_name")).toString();
    edit.asRead.sex = valueOf(*read, QStringLiteral("sex")).toString();
    edit.asRead.age = quint8(valueOf(*read, QStringLiteral("age")).toInt());
    edit.asRead.no_tiket = valueOf(*read, QStringLiteral("no_tiket")).toString();
    edit.asRead.nta = valueOf(*read, QStringLiteral("nta")).toDouble();
    edit.asRead.ntc = valueOf(*read, QStringLiteral("ntc")).toDouble();
    edit.asRead.paid = valueOf(*read, QStringLiteral("paid")).toDouble();
    edit.edited = edit.asRead;
    edit.edited.name = QStringLiteral("Penumpang ") + station.nextTag();
    if (station.random.bounded(2)) {
        const double factor = 0.95 + station.random.bounded(0.10);
        edit.edited.ntc = double(std::max(Cents(edit.asRead.paid), Cents(edit.asRead.ntc * factor))) / 100.0;
        edit.edited.nta = double(Cents(edit.edited.ntc / 1.08)) / 100.0;
    }
    CountedSave save;
    SaveAttempt attempt = TimedSave(save, [&] { WriteTicketEdit(save, edit); });
    attempt.record.row = ticket;
    attempt.record.from = edit.asRead.name;
    attempt.record.to = edit.edited.name;
    return attempt;
}

// The correction of one of the unit's latest general journals in "Detail Jurnal": a new
// booking date within the last ten days of the year and a new description (a tag of
// this save); the lines kept as read. The database moves the lines' copied date.
SaveAttempt journalDateChange(Workstation &station)
{
    const QList<qint64> journals = ids(QStringLiteral("select id from acc_jurnal where unit = :unit "
                                                      "and jenis = 'JU0' order by id desc limit %1")
                                           .arg(HotTickets),
                                       {{QStringLiteral("unit"), station.unit}});
    if (journals.isEmpty())
        return nothingToDo();
    JournalDateChangeRecord change;
    change.journalId = pick(station, journals);
    const std::optional<RowAsRead> header =
        rowAsRead(QStringLiteral("select * from acc_jurnal where id = :id"), change.journalId);
    if (!header)
        return nothingToDo();
    change.headerAsRead = *header;
    DbQuery lines(RequireKoneksi(),
                  QStringLiteral("select * from acc_jurnal_detail where kode_jurnal = :id "
                                 "order by id"));
    lines.bind(QStringLiteral("id"), change.journalId);
    lines.open();
    for (; !lines.eof(); lines.next()) {
        const RowAsRead line = RowValuesOf(lines);
        change.linesAsRead.append(line);
        change.lines.append({.id = valueOf(line, QStringLiteral("id")).toLongLong(),
                             .rekening = valueOf(line, QStringLiteral("rekening")).toString(),
                             .detail = valueOf(line, QStringLiteral("detail")).toLongLong(),
                             .uraian = valueOf(line, QStringLiteral("uraian")).toString(),
                             .debet = valueOf(line, QStringLiteral("debet")).toDouble(),
                             .kredit = valueOf(line, QStringLiteral("kredit")).toDouble()});
    }
    const QDate today = QDate::currentDate();
    change.tglBuku = std::max(QDate(today.year(), 1, 1), today.addDays(-qint64(station.random.bounded(10))));
    change.tglBukti = change.tglBuku;
    change.jenis = valueOf(*header, QStringLiteral("jenis")).toString();
    change.bukti = valueOf(*header, QStringLiteral("bukti")).toString();
    change.keterangan = QStringLiteral("Jurnal beban dikoreksi ") + station.nextTag();

    CountedSave save;
    SaveAttempt attempt = TimedSave(save, [&] { WriteJournalDateChange(save, change); });
    attempt.record.row = change.journalId;
    attempt.record.from = valueOf(*header, QStringLiteral("keterangan")).toString();
    attempt.record.to = change.keterangan;
    return attempt;
}

// The customer or supplier dialog's edit of one of the run's few partners: a new address
// (a tag of this save). Two workstations editing the same partner: the second is refused
// as changed meanwhile.
SaveAttempt partnerEdit(Workstation &station, const QString &table, const QString &view, const QList<qint64> &rows)
{
    PartnerRecord partner;
    partner.table = table;
    partner.id = pick(station, rows);
    const std::optional<RowAsRead> read =
        rowAsRead(QStringLiteral("select * from %1 where id = :id").arg(view), partner.id);
    if (!read)
        return nothingToDo();
    partner.asRead = *read;
    const QString address = QStringLiteral("Jl. Beban ") + station.nextTag();
    partner.values = {{QStringLiteral("alamat"), address}};
    CountedSave save;
    SaveAttempt attempt = TimedSave(save, [&] { WritePartner(save, partner); });
    attempt.record.row = partner.id;
    attempt.record.from = valueOf(*read, QStringLiteral("alamat")).toString();
    attempt.record.to = address;
    return attempt;
}

SaveAttempt customerEdit(Workstation &station)
{
    return partnerEdit(station, QStringLiteral("ref_customer"), QStringLiteral("vw_customer"), station.rows.customers);
}

SaveAttempt supplierEdit(Workstation &station)
{
    return partnerEdit(station, QStringLiteral("ref_agen_supplier"), QStringLiteral("vw_supplier"),
                       station.rows.suppliers);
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
        attempt.unknown = save.commitUnknown();
    }
    return attempt;
}

QString Workstation::nextTag()
{
    return QStringLiteral("W%1-%2").arg(index).arg(++saves);
}

SaveOutcome SaveAttempt::outcome() const
{
    if (saved)
        return SaveOutcome::Saved;
    return unknown ? SaveOutcome::Unknown : SaveOutcome::Refused;
}

QList<LoadOperation> LoadOperations()
{
    // Out of 24: bookings and payments most, as at a ticket counter.
    return {
        {QStringLiteral("booking"), 7, booking},
        {QStringLiteral("ticket payment"), 7, payment},
        {QStringLiteral("journal"), 3, journal},
        {QStringLiteral("payment fix"), 2, paymentCorrection},
        {QStringLiteral("cancellation"), 1, cancellation},
        {QStringLiteral("ticket edit"), 1, ticketEdit},
        {QStringLiteral("journal date"), 1, journalDateChange},
        {QStringLiteral("customer edit"), 1, customerEdit},
        {QStringLiteral("supplier edit"), 1, supplierEdit},
    };
}

SaveAttempt SaveCreditBooking(Workstation &station)
{
    BookingRecord b = bookingOf(station, QStringLiteral("Kredit"));
    for (int i = 1; i <= 3; ++i)
        b.passengers.append(passengerOf(station, i, 4500000, 5000000, 0));
    return saveBooking(station, b);
}

// ------------------------------------------------------------------------------ records

namespace {

QString outcomeName(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::Saved: return QStringLiteral("saved");
    case SaveOutcome::Unknown: return QStringLiteral("unknown");
    case SaveOutcome::Refused: break;
    }
    return QStringLiteral("refused");
}

}  // namespace

QJsonObject SaveRecord::toJson() const
{
    return {{QStringLiteral("operation"), operation},
            {QStringLiteral("outcome"), outcomeName(outcome)},
            {QStringLiteral("key"), key},
            {QStringLiteral("row"), QString::number(row)},
            {QStringLiteral("from"), from},
            {QStringLiteral("to"), to},
            {QStringLiteral("unit"), unit}};
}

SaveRecord SaveRecord::fromJson(const QJsonObject &json)
{
    SaveRecord record;
    record.operation = json.value(QStringLiteral("operation")).toString();
    const QString outcome = json.value(QStringLiteral("outcome")).toString();
    record.outcome = outcome == outcomeName(SaveOutcome::Saved) ? SaveOutcome::Saved
        : outcome == outcomeName(SaveOutcome::Unknown)          ? SaveOutcome::Unknown
                                                                : SaveOutcome::Refused;
    record.key = json.value(QStringLiteral("key")).toString();
    record.row = json.value(QStringLiteral("row")).toString().toLongLong();
    record.from = json.value(QStringLiteral("from")).toString();
    record.to = json.value(QStringLiteral("to")).toString();
    record.unit = json.value(QStringLiteral("unit")).toString();
    return record;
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
    if (attempt.tries == 0)
        ++untracedTries;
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
    // A refusal that names its booking ("Tiket ini [LD03-17] sudah dibatalkan.") is
    // counted with the others of its text.
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]"));
    const QString refusal = QString(attempt.refusal).replace(bracketed, QStringLiteral("[..]"));
    if (attempt.gaveUpAfterConflicts)
        ++gaveUpAfterConflicts;
    if (attempt.outcome() == SaveOutcome::Unknown)
        ++unknownOutcomes;
    ++refusals[refusal];
}

void OperationTally::merge(const OperationTally &other)
{
    saves += other.saves;
    failures += other.failures;
    skipped += other.skipped;
    retriedSaves += other.retriedSaves;
    extraTries += other.extraTries;
    gaveUpAfterConflicts += other.gaveUpAfterConflicts;
    unknownOutcomes += other.unknownOutcomes;
    untracedTries += other.untracedTries;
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
            {QStringLiteral("unknownOutcomes"), unknownOutcomes},
            {QStringLiteral("untracedTries"), untracedTries},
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
    tally.unknownOutcomes = json.value(QStringLiteral("unknownOutcomes")).toInt();
    tally.untracedTries = json.value(QStringLiteral("untracedTries")).toInt();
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
