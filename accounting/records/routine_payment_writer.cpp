/*
 * Inserts the routine payment row inside one step of the caller's JournalWriter and takes its new
 * id out of the step through a captured variable. Only with a positive id does it copy the entered
 * header, point the copy at that row, and pass the copy and the entered lines on to the writer.
 */
#include "accounting/records/routine_payment_writer.h"

#include "accounting/records/journal_writer.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/db_query.h"

qint64 WriteRoutinePayment(JournalWriter &writer, const RoutinePaymentRecord &payment)
{
    // The payment's amount is the debit side alone: lines of 150000 and 50000 debit against one
    // 200000 credit give jumlah_pokok 200000.
    double total = 0;
    for (const TJurnalDetail &line : payment.lines)
        total += line.debet;
    // The payment first: the journal names it as its source.
    qint64 paymentId = 0;
    writer.run([&] {
        DbQuery insert(RequireKoneksi(),
                       QStringLiteral("insert into tran_rutin_lta (tanggal, bulan_1, bulan_2, penerima, cara_bayar,"
                                      " jumlah_pokok, jumlah_denda, bukti) values (:tanggal, :bulan_1, :bulan_2,"
                                      " :penerima, 'Tunai', :jumlah_pokok, 0, :bukti)"));
        insert.bind(QStringLiteral("tanggal"), payment.journal.tgl_bukti.date());
        insert.bind(QStringLiteral("bulan_1"), payment.fromMonth);
        insert.bind(QStringLiteral("bulan_2"), payment.toMonth);
        insert.bind(QStringLiteral("penerima"), CutText(payment.payee, RoutinePayeeSize));
        insert.bind(QStringLiteral("jumlah_pokok"), total);
        insert.bind(QStringLiteral("bukti"), CutText(payment.journal.bukti, TJurnal::BuktiSize));
        insert.execute();
        paymentId = insert.lastInsertId();
    });
    if (paymentId <= 0) {
        // A refused insert has already left the writer with an error, so nothing more is added;
        // only a step that succeeded without a positive id is recorded here, keeping the count at
        // one.
        if (writer.errors() == 0)
            writer.fail(QStringLiteral("payment written without a new id"));
        return 0;  // neither header nor lines without the payment
    }
    // The record is const, so the journal's source fields are set on this copy; the record itself
    // is left as entered.
    TJurnal header = payment.journal;
    header.det_table = QStringLiteral("tran_rutin_lta");
    header.det_id = paymentId;
    const qint64 journalId = writer.writeHeader(header);
    writer.writeLines(journalId, payment.lines);
    return paymentId;
}
