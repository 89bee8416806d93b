#pragma once
// Payments of issued tickets after issue (trans_issued_bayar), shared by the ticket list
// and the payment history (the dialog that asks a new payment is ticketing/pay_ticket.h).
// The database adds a payment to the ticket's paid amount and writes its journal as the
// row goes in, moves both when the row changes and takes them back when it goes, so the
// windows only write the payment row and read again.
//
// Every value reaches the server as a bound parameter; an amount of zero or below and a
// payment without a pay-to account are refused before anything is written.

#include "platform/data/row_as_read.h"

#include <QDate>
#include <QString>

#include <functional>

// What the list knows of a ticket's money (vw_issued_flat).
struct TicketBalance
{
    bool found = false;
    double ntc = 0;
    double paid = 0;           // paid at issue plus the payments
    double payments = 0;       // what the payment rows (trans_issued_bayar) add up to
    QDate saleDate;            // the ticket's booking date: no payment is dated before it
    bool cancelled = false;    // status "Cancel": no payment, no change of its money
    QString kodeBooking;       // the booking's code, as the refusals name it
    double remaining() const;  // ntc - paid, in whole cents
};

// The ticket's money, sale date and status as they stand now; not found (zeros, no date)
// for an unknown id.
TicketBalance ReadTicketBalance(qint64 ticketId);

// Whether the status text is the one of a cancelled ticket ("Cancel", in any case).
bool IsCancelledStatus(const QString &statusTiket);

// True when nothing remains to be paid (paid - ntc >= 0, in whole cents).
bool TicketPaidInFull(double ntc, double paid);

// What became of a change of a ticket's payments: saved, or the text the user is to read.
struct PaymentChangeResult
{
    // Empty when saved; else failText with the reasons the user can act on beside it, or,
    // when the commit lost its answer and the server stayed away, unknownPaymentText().
    QString failureText;
    // Whether the change may or may not have been written (CountedSave::commitUnknown).
    bool unknown = false;
    bool saved() const { return failureText.isEmpty(); }
};

// What the user reads when it is not known whether a change of a ticket's payments was
// written: no failure, and where to look before making it again.
QString UnknownPaymentText();

// Runs one change of a ticket's payments (a new payment, a correction, a deletion) as a
// counted save (core/records/counted_save.h), run whole again after a collision with another
// workstation: write must start from what the window holds each time. Saved when it was
// committed; otherwise the work is rolled back and the result holds failText with the
// reasons the user can act on beside it (the database's refusal "Pembayaran melebihi sisa
// piutang.", a lost connection, a payment deleted meanwhile), which the caller shows as a
// warning. Shows nothing itself. Whatever the result, the caller reads its list again: a
// change whose outcome is unknown may stand there.
PaymentChangeResult SavePaymentChange(const std::function<void()> &write, const QString &failText);

// The payment row written with bound values (inside the caller's transaction, or on its own).
// The database refuses a payment above what remains of the ticket ("Pembayaran melebihi
// sisa piutang."). A correction or a deletion goes by the payment row as the window read
// it: when another user changed or deleted the payment since, RowChangedMeanwhile is
// thrown and nothing is written; a correction writes only what differs.
void InsertTicketPayment(const QDate &date, qint64 ticketId, double amount, const QString &accountCode,
                         const QString &userName);
void UpdateTicketPayment(qint64 paymentId, const QDate &date, double amount, const QString &accountCode,
                         const RowAsRead &asRead = {});
void DeleteTicketPayment(qint64 paymentId, const RowAsRead &asRead = {});
