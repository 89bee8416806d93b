#include "ticketing/records/ticket_payments.h"

#include "core/records/counted_save.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"

namespace {

// The account code column is seven characters; the user column 30.
constexpr int AccountCodeSize = 7;
constexpr int UserSize = 30;

}  // namespace

double TicketBalance::remaining() const
{
    return double(Cents(ntc) - Cents(paid)) / 100.0;
}

TicketBalance ReadTicketBalance(qint64 ticketId)
{
    DbQuery q(RequireKoneksi(),
              QStringLiteral("select f.ntc, f.paid, f.tanggal, f.status_tiket, f.kode_booking, "
                             "(select coalesce(sum(p.paid), 0) from trans_issued_bayar p where p.id_tiket = :id) "
                             "from vw_issued_flat f where f.id_tiket = :id"));
    q.bind(QStringLiteral("id"), ticketId);
    q.open();
    TicketBalance balance;
    if (!q.eof()) {
        balance.found = true;
        balance.ntc = q.value(0).toDouble();
        balance.paid = q.value(1).toDouble();
        balance.saleDate = q.value(2).toDate();
        balance.cancelled = IsCancelledStatus(q.value(3).toString());
        balance.kodeBooking = q.value(4).toString();
        balance.payments = q.value(5).toDouble();
    }
    return balance;
}

bool IsCancelledStatus(const QString &statusTiket)
{
    return LowerStr(statusTiket.trimmed()) == QLatin1String("cancel");
}

bool TicketPaidInFull(double ntc, double paid)
{
    return Cents(paid) - Cents(ntc) >= 0;
}

void InsertTicketPayment(const QDate &date, qint64 ticketId, double amount, const QString &accountCode,
                         const QString &userName)
{
    DbQuery insert(RequireKoneksi(),
                   QStringLiteral("insert into trans_issued_bayar (tanggal, id_tiket, paid, akun_bayar, user_id) "
                                  "values (:tanggal, :tiket, :paid, :akun, :user)"));
    insert.bind(QStringLiteral("tanggal"), date);
    insert.bind(QStringLiteral("tiket"), ticketId);
    insert.bind(QStringLiteral("paid"), amount);
    insert.bind(QStringLiteral("akun"), CutText(accountCode, AccountCodeSize));
    insert.bind(QStringLiteral("user"), CutText(userName, UserSize));
    insert.execute();
}

namespace {

// Locks the ticket of a payment before the payment's own row. Every writer of a ticket's
// money (a payment, a fare change, a cancellation) locks the ticket first and its payments
// after; a correction that locked the payment first and the ticket in its trigger met
// them in the opposite order, a deadlock. A payment already gone locks nothing: the write
// after it finds that and refuses.
void LockTicketOfPayment(qint64 paymentId)
{
    DbQuery ticket(RequireKoneksi(), QStringLiteral("select id_tiket from trans_issued_bayar where id = :id"));
    ticket.bind(QStringLiteral("id"), paymentId);
    ticket.open();
    if (ticket.eof())
        return;
    const qint64 ticketId = ticket.value(0).toLongLong();
    ticket.close();
    DbQuery lock(RequireKoneksi(), QStringLiteral("select id from trans_issued_detail where id = :id for update"));
    lock.bind(QStringLiteral("id"), ticketId);
    lock.execute();
}

}  // namespace

void UpdateTicketPayment(qint64 paymentId, const QDate &date, double amount, const QString &accountCode,
                         const RowAsRead &asRead)
{
    LockTicketOfPayment(paymentId);
    WriteRowAsRead(RequireKoneksi(), QStringLiteral("trans_issued_bayar"), {{QStringLiteral("id"), paymentId}}, asRead,
                   {{QStringLiteral("tanggal"), date},
                    {QStringLiteral("paid"), amount},
                    {QStringLiteral("akun_bayar"), CutText(accountCode, AccountCodeSize)}});
}

void DeleteTicketPayment(qint64 paymentId, const RowAsRead &asRead)
{
    LockTicketOfPayment(paymentId);
    TableWriter(RequireKoneksi(), QStringLiteral("trans_issued_bayar"))
        .removeAsRead({{QStringLiteral("id"), paymentId}}, asRead);
}

PaymentChangeResult SavePaymentChange(const std::function<void()> &write, const QString &failText)
{
    CountedSave save;
    if (save.runWhole([&] { save.run(write); }))
        return {};
    if (save.commitUnknown())
        return {UnknownPaymentText(), true};
    return {save.failureText(failText)};
}

QString UnknownPaymentText()
{
    // A cashier who pays again over a payment that was written pays twice.
    return QStringLiteral("Belum dapat dipastikan apakah pembayaran tersimpan.\r"
                          "Koneksi ke database terputus saat pembayaran disimpan, dan server belum dapat dihubungi "
                          "lagi. Setelah koneksi kembali, periksa Riwayat Pembayaran tiket ini sebelum "
                          "mengulanginya.");
}
