/*
 * JournalWriter's header and line writes, where a line saved without a positive id also counts as
 * a failure.
 */
#include "accounting/records/journal_writer.h"

qint64 JournalWriter::writeHeader(TJurnal &header)
{
    header.id = 0;
    qint64 id = 0;
    if (!run([&] { id = SaveJurnal(header); }))
        return 0;
    if (id <= 0) {
        fail(QStringLiteral("journal header written without a new id"));
        return 0;
    }
    return id;
}

void JournalWriter::writeLines(qint64 journalId, QList<TJurnalDetail> lines)
{
    if (journalId <= 0)
        return;
    for (TJurnalDetail &line : lines) {
        line.id = 0;
        line.kode_jurnal = journalId;
        qint64 lineId = 0;
        // fail() runs only when the step itself succeeded, so a refused line is counted once, not
        // twice.
        if (run([&] { lineId = SaveJurnalDetail(line); }) && lineId <= 0)
            fail(QStringLiteral("journal line written without a new id"));
    }
}
