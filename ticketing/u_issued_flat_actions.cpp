// The actions of the issued-ticket list that change tickets: pay, edit a passenger,
// The actions of the issued-ticket list that change tickets: pay, edit a passenger,
// delete (a ticket the database refuses stays, and is named), match NTC and NTA, change
// a booking's date, cancel a ticket (in the cancellation window), and the payment
// history. Each picks its tickets by a rule over the current and the marked rows
// (issued_targets.h), hands what it changes to a writer without widgets (or sends its
// own statements with bound values) and reloads the list.
#include "ticketing/u_issued_flat.h"

#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_input_date.h"
#include "core/dialogs/u_pilih_opsi.h"
#include "core/messages.h"
#include "core/records/counted_save.h"
#include "core/records/jurnal.h"
#include "core/records/pax.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/app_error.h"
#include "platform/data/data_set.h"
#include "platform/data/db_error.h"
#include "platform/data/error_text.h"
#include "platform/data/row_as_read.h"
#include "platform/data/transaction.h"
#include "ticketing/pay_ticket.h"
#include "ticketing/records/booking_date_writer.h"
#include "ticketing/records/fare_match_writer.h"
#include "ticketing/records/issued_targets.h"
#include "ticketing/records/ticket_edit_writer.h"
#include "ticketing/records/ticket_payments.h"
#include "ticketing/u_add_pax.h"
#include "ticketing/u_cancel_issued.h"
#include "ticketing/u_issued_riwayat_bayar.h"

#include <QScopeGuard>

#include <algorithm>

QList<int> TFIssuedFlat::markedRows() const
{
    QList<int> marked;
    for (const Bookmark &mark : grid()->selectedBookmarks()) {
        const int row = rows()->rowOf(mark);
        if (row >= 0)
            marked.append(row);
    }
    return marked;
}

ActionTargets TFIssuedFlat::targets(TargetRule rule)
{
    ActionTargets found = ResolveTargets(rule, rows()->currentRow(), markedRows());
    if (found.outcome == ActionTargets::Outcome::TooMany)
        ShowError(TooManyTicketsText());
    if (found.moveToRow)
        rows()->setCurrentRow(found.rows.first());
    return found;
}

QVariant TFIssuedFlat::rowValue(int row, const QString &field) const
{
    return rows()->valueAt(row, rows()->requireField(field));
}

void TFIssuedFlat::bayarClicked()
{
    // A ticked row is refused before the journal question: the user is not asked about a
    // payment that cannot be made. (An empty list ends silently after the question.)
    const ActionTargets found = ResolveTargets(TargetRule::CurrentOnly, rows()->currentRow(), markedRows());
    if (!rows()->isEmpty() && !found.ok()) {
        ShowInformasi(QStringLiteral("Bayar... membayar tiket pada baris yang aktif. Hapus dulu centang pada "
                                     "baris tiket, lalu pilih baris tiket yang akan dibayar."));
        return;
    }
    if (KonfirmasiJurnal() == mrTidak || rows()->isEmpty())
        return;
    const int row = found.rows.first();
    const qint64 ticketId = rowValue(row, QStringLiteral("id_tiket")).toLongLong();
    // A cancelled ticket takes no payment: refused before the payment dialog, as the list
    // shows it or as it stands now when another workstation cancelled it since the list
    // was read. Cancelled while the dialog is open, the database refuses the payment with
    // the same words.
    if (IsCancelledStatus(rowValue(row, QStringLiteral("status_tiket")).toString())
        || ReadTicketBalance(ticketId).cancelled) {
        ShowInformasi(AlreadyCancelledText(rowValue(row, QStringLiteral("kode_booking")).toString()));
        return;
    }
    const double ntc = rowValue(row, QStringLiteral("ntc")).toDouble();
    const double paid = rowValue(row, QStringLiteral("paid")).toDouble();
    if (TicketPaidInFull(ntc, paid)) {
        ShowInformasi(QStringLiteral("Tiket ini sudah lunas."));
        return;
    }
    // Read again also when it is not known whether the payment was written: it may stand there.
    if (PayTicket(ticketId, ntc, paid, QStringLiteral("Pembayaran gagal. COba lagi..."), this) > 0)
        RefreshList();
}

void TFIssuedFlat::deleteClicked()
{
    if (KonfirmasiJurnal() == mrTidak || rows()->isEmpty())
        return;
    const ActionTargets found = ResolveTargets(TargetRule::Marked, rows()->currentRow(), markedRows());
    if (!found.ok()) {
        ShowInformasi(QStringLiteral("Beri centang tiket yang akan dihapus."));
        return;
    }
    if (ShowKonfirmasi(QStringLiteral("Hapus data yang dipilih?")) == mrTidak)
        return;
    struct Ticket
    {
        qint64 id;
        qint64 booking;
    };
    QList<Ticket> tickets;
    for (int row : found.rows)
        tickets.append(
            {rowValue(row, QStringLiteral("id_tiket")).toLongLong(), rowValue(row, QStringLiteral("id")).toLongLong()});
    // Each ticket goes with its booking when it was the booking's last, in a transaction
    // of its own: a failure stops here, and the tickets deleted before it stay deleted.
    // The database takes the ticket's payments and sale lines along. A ticket the database
    // refuses (a cancelled one: its cancellation journal paid money back) stays, and the
    // others go as they would without it; its refusal, which names it, is shown at the end.
    QStringList refused;
    auto reload = qScopeGuard([this] {
        grid()->clearSelection();
        refresh();
    });
    for (const Ticket &ticket : tickets) {
        TransactionGuard guard(RequireKoneksi().transactions());
        DbQuery ticketDelete(RequireKoneksi(), QStringLiteral("delete from trans_issued_detail where id = :id"));
        ticketDelete.bind(QStringLiteral("id"), ticket.id);
        try {
            ticketDelete.execute();
        } catch (const DbError &error) {
            if (!IsRefusal(error))
                throw;
            refused.append(UserErrorText(error));
            continue;
        }
        DbQuery bookingDelete(RequireKoneksi(),
                              QStringLiteral("delete from trans_issued where id = :booking and not exists "
                                             "(select 1 from trans_issued_detail d where d.issue_id = :booking)"));
        bookingDelete.bind(QStringLiteral("booking"), ticket.booking);
        bookingDelete.execute();
        QString failure;
        if (!guard.commit(&failure)) {
            ShowError(failure);
            return;
        }
    }
    if (!refused.isEmpty())
        throw AppError(refused.join(u'\r'));
}

void TFIssuedFlat::editClicked()
{
    if (rows()->isEmpty())
        return;
    if (!markedRows().isEmpty()) {
        ShowInformasi(QStringLiteral("Pilih satu baris saja untuk diedit."));
        return;
    }
    const int row = rows()->currentRow();
    const qint64 ticketId = rowValue(row, QStringLiteral("id_tiket")).toLongLong();
    if (JurnalExists(QStringLiteral("trans_issued_detail"), QString(), ticketId)) {
        ShowInformasi(QStringLiteral("Tiket ini sudah terjurnal, tak dapat diedit lagi."));
        return;
    }
    // A cancelled ticket keeps the money its cancellation reversed: refused before the
    // dialog, as the list shows it or as it stands now.
    const TicketBalance now = ReadTicketBalance(ticketId);
    if (IsCancelledStatus(rowValue(row, QStringLiteral("status_tiket")).toString()) || now.cancelled) {
        ShowInformasi(AlreadyCancelledText(rowValue(row, QStringLiteral("kode_booking")).toString()));
        return;
    }
    // The passenger as the list read it: the save writes only what the dialog changed,
    // and is refused when another user changed the ticket meanwhile (a payment posted
    // since moves its paid amount) or deleted it. The dialog keeps the amount paid within
    // what the books hold: not below the payment rows, not above the NTC.
    TicketEditRecord edit;
    edit.ticketId = ticketId;
    TPax &pax = edit.asRead;
    ClearPax(pax);
    pax.salutation = rowValue(row, QStringLiteral("pass_salutation")).toString();
    pax.name = rowValue(row, QStringLiteral("pass_name")).toString();
    pax.age = quint8(std::clamp(rowValue(row, QStringLiteral("age")).toInt(), 0, 255));
    pax.sex = rowValue(row, QStringLiteral("sex")).toString();
    pax.no_tiket = rowValue(row, QStringLiteral("no_tiket")).toString();
    pax.nta = rowValue(row, QStringLiteral("nta")).toDouble();
    pax.ntc = rowValue(row, QStringLiteral("ntc")).toDouble();
    pax.paid = rowValue(row, QStringLiteral("paid")).toDouble();
    edit.edited = pax;
    if (!EditIssuedPax(edit.edited, now.payments, this))
        return;
    auto reload = qScopeGuard([this] { RefreshList(); });
    CountedSave save;
    if (save.runWhole([&] { WriteTicketEdit(save, edit); }))
        return;
    // Told in the error box of the action, as every refusal of this action: a ticket
    // changed or deleted meanwhile in its own words, else what the user can act on (the
    // database's own refusal, such as "Dibayar tidak boleh melebihi NTC.", as it stands).
    const QStringList reasons = save.reasons();
    throw AppError(!save.changedMeanwhileText().isEmpty() ? save.changedMeanwhileText()
                       : reasons.isEmpty()                ? save.failureText()
                                                          : reasons.join(u'\r'));
}

void TFIssuedFlat::ntcNtaClicked()
{
    if (KonfirmasiJurnal() == mrTidak || rows()->isEmpty())
        return;
    const int option = PilihOpsi(QStringLiteral("Samakan NTC/NTA"),
                                 {QStringLiteral("NTA Mengikuti NTC."), QStringLiteral("NTC Mengikuti NTA.")}, 0, this);
    if (option < 0)
        return;
    const ActionTargets found = ResolveTargets(TargetRule::CurrentOrMarked, rows()->currentRow(), markedRows());
    if (!found.ok())
        return;
    FareMatchRecord match;
    match.direction = option == 0 ? FareMatch::NtaFollowsNtc : FareMatch::NtcFollowsNta;
    for (int row : found.rows)
        match.tickets.append({rowValue(row, QStringLiteral("id_tiket")).toLongLong(),
                              rowValue(row, QStringLiteral("nta")).toDouble(),
                              rowValue(row, QStringLiteral("ntc")).toDouble()});
    BusyCursor busy;
    auto reload = qScopeGuard([this] { RefreshList(); });
    // One transaction: the fares of every ticket chosen change together, and only over
    // the fares the list shows (fare_match_writer.h).
    CountedSave save;
    if (!save.runWhole([&] { WriteFareMatch(save, match); }))
        save.showFailure();
}

void TFIssuedFlat::ubahTanggalClicked()
{
    if (KonfirmasiJurnal() == mrTidak || rows()->isEmpty())
        return;
    const ActionTargets found = targets(TargetRule::OneTicket);
    if (!found.ok())
        return;
    const int row = found.rows.first();
    QDate date = rowValue(row, QStringLiteral("tanggal")).toDate();
    if (!InputDate(date, QStringLiteral("Tanggal"), this))
        return;
    const BookingDateRecord change{rowValue(row, QStringLiteral("id")).toLongLong(),
                                   rowValue(row, QStringLiteral("tanggal")).toDate(), date};
    auto reload = qScopeGuard([this] { RefreshList(); });
    // Only over the date the list showed: a booking another user moved or deleted
    // meanwhile is left as he left it (booking_date_writer.h).
    CountedSave save;
    if (!save.runWhole([&] { WriteBookingDate(save, change); }))
        save.showFailure();
}

void TFIssuedFlat::riwayatClicked()
{
    const ActionTargets found = targets(TargetRule::OneTicket);
    if (found.outcome == ActionTargets::Outcome::TooMany)
        return;
    const qint64 ticketId = found.ok() ? rowValue(found.rows.first(), QStringLiteral("id_tiket")).toLongLong() : 0;
    if (ShowRiwayatBayar(ticketId, this))
        RefreshList();
}

void TFIssuedFlat::cancelClicked()
{
    if (KonfirmasiJurnal() == mrTidak || rows()->isEmpty())
        return;
    const ActionTargets found = targets(TargetRule::OneTicket);
    if (!found.ok())
        return;
    const int row = found.rows.first();
    if (LowerStr(rowValue(row, QStringLiteral("status_tiket")).toString()) == QLatin1String("cancel")) {
        ShowInformasi(AlreadyCancelledText(rowValue(row, QStringLiteral("kode_booking")).toString()));
        return;
    }
    auto reload = qScopeGuard([this] { refresh(); });
    ShowCancelIssued(rowValue(row, QStringLiteral("id_tiket")).toLongLong(),
                     rowValue(row, QStringLiteral("no_tiket")).toString(), this);
}
