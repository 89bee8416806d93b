/*
 * Stores a corrected journal as steps of a counted save. One check step compares the header and
 * every changed or deleted line with the rows as read. Separate steps then update the header,
 * delete lines, update lines and insert the added ones. The TableWriters and change sets are built
 * inside the check step and reused by the later steps. Unchanged lines are neither locked nor
 * written.
 */
#include "accounting/records/journal_date_writer.h"

#include "core/records/counted_save.h"
#include "core/records/jurnal.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/table_writer.h"

#include <optional>

namespace {

const QString HeaderTable = QStringLiteral("acc_jurnal");
const QString LineTable = QStringLiteral("acc_jurnal_detail");

// Finds the id column by case-insensitive name; a row without one gives 0.
qint64 IdOf(const RowAsRead &row)
{
    for (const auto &[name, value] : row)
        if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            return value.toLongLong();
    return 0;
}

// A line's columns as read, without those the database keeps by itself (the unit and
// booking date copied from the header: a date change of the header moves them).
RowAsRead LineAsRead(const RowAsRead &row)
{
    RowAsRead kept;
    for (const auto &[name, value] : row)
        if (name.compare(QLatin1String("unit"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("tgl_buku"), Qt::CaseInsensitive) != 0)
            kept.append({name, value});
    return kept;
}

// Text columns are cut to the TJurnal widths before changedFrom compares them with the header as
// read.
ColumnValues HeaderValues(const JournalDateChangeRecord &change)
{
    return {{QStringLiteral("tgl_buku"), change.tglBuku},
            {QStringLiteral("tgl_bukti"), change.tglBukti},
            {QStringLiteral("jenis"), CutText(change.jenis, TJurnal::JenisSize)},
            {QStringLiteral("keterangan"), CutText(change.keterangan, TJurnal::KeteranganSize)},
            {QStringLiteral("bukti"), CutText(change.bukti, TJurnal::BuktiSize)}};
}

ColumnValues LineValues(const JournalLineCorrection &line)
{
    return {{QStringLiteral("rekening"), CutText(line.rekening, TJurnalDetail::RekeningSize)},
            {QStringLiteral("detail"), line.detail},
            {QStringLiteral("uraian"), CutText(line.uraian, TJurnalDetail::UraianSize)},
            {QStringLiteral("debet"), line.debet},
            {QStringLiteral("kredit"), line.kredit}};
}

// A read line with no correction of the same id is treated as deleted.
std::optional<JournalLineCorrection> CorrectionOf(const JournalDateChangeRecord &change, qint64 id)
{
    for (const JournalLineCorrection &line : change.lines)
        if (line.id == id)
            return line;
    return std::nullopt;
}

// A line read, and what becomes of it.
struct LineChange
{
    qint64 id = 0;
    RowAsRead asRead;
    ColumnValues changed;  // empty with deleted: nothing to write
    bool deleted = false;
};

}  // namespace

void WriteJournalDateChange(CountedSave &save, const JournalDateChangeRecord &change)
{
    // The same key serves both the header check and the header update.
    const ColumnValues key = {{QStringLiteral("id"), change.journalId}};
    std::optional<TableWriter> header;
    std::optional<TableWriter> lines;
    ColumnValues headerChanged;
    QList<LineChange> lineChanges;
    // What changed is found from the record alone, then checked under the rows' locks. A
    // refusal stops the save: no later step runs.
    save.requireUnchanged([&] {
        header.emplace(RequireKoneksi(), HeaderTable);
        lines.emplace(RequireKoneksi(), LineTable);
        headerChanged = header->changedFrom(HeaderValues(change), change.headerAsRead);
        for (const RowAsRead &read : change.linesAsRead) {
            // Changes are computed against the line as read without unit and tgl_buku, so those
            // columns are neither compared nor written.
            LineChange line{.id = IdOf(read), .asRead = LineAsRead(read), .changed = {}, .deleted = false};
            const std::optional<JournalLineCorrection> corrected = CorrectionOf(change, line.id);
            if (corrected)
                line.changed = lines->changedFrom(LineValues(*corrected), line.asRead);
            line.deleted = !corrected;
            if (line.deleted || !line.changed.isEmpty())
                lineChanges.append(line);
        }
        // The header first, then the lines: every save of a journal locks in this order.
        if (!headerChanged.isEmpty())
            header->checkAsRead(key, change.headerAsRead);
        for (const LineChange &line : lineChanges)
            lines->checkAsRead({{QStringLiteral("id"), line.id}}, line.asRead);
    });
    // A refused check leaves the header and every line untouched.
    if (save.stopped())
        return;

    if (!headerChanged.isEmpty())
        save.run([&] { header->update(headerChanged, key); });
    // Deletes run before updates and inserts, each in its own save.run step.
    for (const LineChange &line : lineChanges)
        if (line.deleted)
            save.run([&] { lines->remove({{QStringLiteral("id"), line.id}}); });
    for (const LineChange &line : lineChanges)
        if (!line.deleted)
            save.run([&] { lines->update(line.changed, {{QStringLiteral("id"), line.id}}); });
    // Added lines are those with id 0; kode_jurnal is put first to attach them to this journal.
    for (const JournalLineCorrection &line : change.lines)
        if (line.id == 0)
            save.run([&] {
                ColumnValues values = LineValues(line);
                values.prepend({QStringLiteral("kode_jurnal"), change.journalId});
                lines->insert(values);
            });
}
