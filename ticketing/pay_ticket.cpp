/*
 * Shows the payment dialog for one ticket, prefilled from its NTC and paid amounts, and writes an
 * accepted payment through SavePaymentChange; the outcome is returned as 1, 0, -1 or 2.
 */
#include "ticketing/pay_ticket.h"

#include "core/dialogs/u_input_float.h"
#include "core/messages.h"
#include "core/records/number_format.h"
#include "core/records/text_utils.h"
#include "platform/login/user_control.h"
#include "ticketing/records/ticket_payments.h"

#include <QDateTime>

int PayTicket(qint64 ticketId, double ntc, double paid, const QString &failText, QWidget *parent)
{
    TPInputFloat::Bayar bayar;
    bayar.caption = QStringLiteral("Pembayaran Tiket");
    bayar.caption1 = QStringLiteral("Jumlah (NTC)");
    bayar.caption2 = QStringLiteral("Terbayar");
    bayar.caption3 = QStringLiteral("Sisa");
    bayar.captionPay = QStringLiteral("Akan dibayar");
    bayar.amount1 = ntc;
    bayar.amount2 = paid;
    // What remains is worked out in whole cents so it has no floating residue: an NTC of 150000.10
    // and 50000.05 paid give 10000005 cents, shown as 100000.05.
    bayar.amount3 = double(Cents(ntc) - Cents(paid)) / 100.0;
    bayar.pay = bayar.amount3;
    bayar.editable = true;
    // The ticket's balance is read before the dialog opens, only to bound the earliest payment
    // date.
    bayar.notBefore = ReadTicketBalance(ticketId).saleDate;
    double amount = 0;
    QDateTime date;
    QString account;
    if (!InputBayar(bayar, amount, date, account, parent))
        return 0;
    // The dialog refuses both already; the books must never get a payment without them.
    if (Cents(amount) <= 0) {
        ShowPeringatan(QStringLiteral("Jumlah tidak boleh nol/minus!"));
        return 0;
    }
    if (IsBlank(account)) {
        ShowPeringatan(QStringLiteral("Rekening Bayar Ke belum dipilih."));
        return 0;
    }

    // The insert is wrapped, not run here, so that SavePaymentChange runs it in its own
    // transaction; only the chosen date's day is stored, not its time.
    const auto write = [&] { InsertTicketPayment(date.date(), ticketId, amount, account, CurrentUser().userName); };
    const PaymentChangeResult result = SavePaymentChange(write, failText);
    if (result.saved())
        return 1;
    ShowPeringatan(result.failureText);
    // The result's unknown flag picks 2 over -1, so callers read their list again rather than
    // treat the payment as absent.
    return result.unknown ? 2 : -1;
}
