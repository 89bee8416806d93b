#pragma once
// The correction of a stored journal in "Detail Jurnal" (its booking date above all, with
// its voucher date, kind, description, voucher and lines) as a record, and the writer
// that stores it; neither needs a screen. The window fills the record with the journal
// and its lines as it read them and as the user left them:
//
//     Detail Jurnal -> JournalDateChangeRecord -> WriteJournalDateChange
//                                              -> acc_jurnal + acc_jurnal_detail
//
// WriteJournalDateChange writes, as steps of the caller's counted save
// (core/records/counted_save.h), in this order:
//   1. the check, before anything is written: the header when it changed, and every line
//      the user changed or deleted, is locked (header first) and compared with the row as
//      read;
//   2. the header: only the columns that changed (the database moves the lines' own
//      booking date and unit with it);
//   3. the lines deleted, then the lines changed (only their changed columns), then the
//      lines added, each a step of its own.
// Refused, with nothing written: a header or line another user changed or deleted since
// the window read it (RowChangedMeanwhile, whose message the user reads alone: the save
// stops at the check); a statement the database refuses (an account the chart does not
// have) counts one failure, and the whole correction is rolled back.
// Whether the corrected journal balances, lies in the books and has no negative line is
// the window's check before it calls the writer.
// The writer keeps nothing between calls: run whole again after a collision
// (CountedSave::runWhole), it checks and writes the same correction anew.

#include "platform/data/row_as_read.h"

#include <QDate>
#include <QList>
#include <QString>

class CountedSave;

// A line of the corrected journal.
struct JournalLineCorrection
{
    qint64 id = 0;     // the stored line; 0 for a line added
    QString rekening;  // account code
    qint64 detail = 0;
    QString uraian;
    double debet = 0;
    double kredit = 0;
};

struct JournalDateChangeRecord
{
    qint64 journalId = 0;
    RowAsRead headerAsRead;        // the acc_jurnal row as the window read it
    QList<RowAsRead> linesAsRead;  // each acc_jurnal_detail row as read, its "id" among them
    // The header as corrected.
    QDate tglBuku;
    QDate tglBukti;
    QString jenis;
    QString keterangan;
    QString bukti;
    // The lines as corrected: a line read that is not among them is deleted.
    QList<JournalLineCorrection> lines;
};

// Writes the correction as steps of save (see above).
void WriteJournalDateChange(CountedSave &save, const JournalDateChangeRecord &change);
