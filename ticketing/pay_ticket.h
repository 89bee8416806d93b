#pragma once
// The payment dialog of a ticket, over the payments' writer (ticketing/records/ticket_payments.h).

#include <QString>

class QWidget;

// A new payment of the ticket: asks the amount, date and pay-to account in the payment
// dialog ("Pembayaran Tiket": "Jumlah (NTC)", "Terbayar", "Sisa", "Akan dibayar" proposed
// at what remains; no date before the ticket's sale date) and writes it in a transaction
// of its own, under the user's display name. Returns 1 when the payment is committed, 0
// when the dialog was cancelled, -1 when writing failed (SavePaymentChange; its failure
// text shown as a warning: failText, then the reason, such as the database's "Tiket ini
// [<kode booking>] sudah dibatalkan." for a ticket another workstation cancelled while
// the dialog was open), 2 when it is not known whether it was written (the warning says
// so and where to look). Callers refuse a cancelled ticket before they call it, and read
// their list again after 1 and 2: the payment may stand there.
int PayTicket(qint64 ticketId, double ntc, double paid, const QString &failText, QWidget *parent = nullptr);
