#pragma once
// The payment of a routine office expense ("Transaksi" > "Operasional": bills, salaries,
// office supplies) with its journal, as a record, and the writer that stores them;
// neither needs a screen. The window fills the record with the journal as entered (its
// header and lines), the payee and the months paid for:
//
//     routine expense window -> RoutinePaymentRecord -> WriteRoutinePayment
//                                -> tran_rutin_lta, then acc_jurnal + acc_jurnal_detail
//
// WriteRoutinePayment writes, as steps of the caller's journal writer
// (accounting/records/journal_writer.h), in this order:
//   1. the payment row: the journal's voucher date and voucher number, the months, the
//      payee (cut to its column), "Tunai", and the debit total of the lines as its amount;
//   2. the journal, whose source (det_table "tran_rutin_lta", det_id) is that payment;
//   3. its lines, each a step of its own.
// A payment refused, or written without a new id, counts one failure, and neither header
// nor lines are written; a header or line refused counts one failure. Either way the
// writer's save rolls everything back: no payment without its journal.
// Whether the journal balances, has its kind, voucher and lines, and lies in the books is
// the window's check before it calls the writer.
// The writer keeps nothing between calls: run whole again after a collision
// (CountedSave::runWhole), it writes a new payment and names it in the journal.

#include "core/records/jurnal.h"

#include <QList>
#include <QString>

class JournalWriter;

struct RoutinePaymentRecord
{
    TJurnal journal;             // the header as entered; det_table and det_id are the writer's
    QList<TJurnalDetail> lines;  // the lines as entered
    int fromMonth = 1;           // the months paid for, 1 to 12
    int toMonth = 1;
    QString payee;
};

// The width of tran_rutin_lta.penerima.
constexpr int RoutinePayeeSize = 100;

// Writes the payment and its journal as steps of writer (see above). Returns the new
// payment's id; 0 when it was refused.
qint64 WriteRoutinePayment(JournalWriter &writer, const RoutinePaymentRecord &payment);
