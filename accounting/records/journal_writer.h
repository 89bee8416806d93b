#pragma once
// JournalWriter: the counted save (core/records/counted_save.h) of a journal: the header, then
// its lines, each a step of its own. A header written without a positive new id counts
// as a failure, and its lines are not written.
//
//     JournalWriter writer;
//     const bool saved = writer.runWhole([&] {           // again after a collision
//         TJurnal header = ...;                          // from the entry, each time
//         const qint64 id = writer.writeHeader(header);  // SaveJurnal
//         writer.writeLines(id, lines.detailLines(id));  // only when id > 0
//     });
//     if (saved) ShowInformasi("Data telah disimpan.");
//     else writer.showFailure();
//
// Windows that write a row of their own first (a payment the journal points to) run it
// as a step: writer.run([&] { ... paymentId = query.lastInsertId(); }).

#include "core/records/counted_save.h"
#include "core/records/jurnal.h"

#include <QList>

class JournalWriter : public CountedSave
{
public:
    JournalWriter() = default;

    // SaveJurnal of the header as a new row (its id is reset to 0 first). Returns the new
    // id; 0 when the step failed or gave no positive id (counted).
    qint64 writeHeader(TJurnal &header);
    // SaveJurnalDetail of each line with kode_jurnal = journalId; each refused line counts.
    // Nothing is written for a journal id of 0 or below.
    void writeLines(qint64 journalId, QList<TJurnalDetail> lines);
};
