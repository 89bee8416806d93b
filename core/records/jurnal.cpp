/*
 * Writes journal headers and lines through TableWriter, and answers the two journal lookups.
 * writeRecordRow chooses between update and insert by checking that the record's id names an
 * existing row, and writes a new id back through the reference. SaveJurnal and SaveJurnalDetail
 * only build the column lists, cutting texts to the widths in jurnal.h. A line's kode_jurnal must
 * already hold a saved header's id. ExchangeJurnalId runs the database's exchange_jurnal_id inside
 * a CountedSave.
 */
#include "core/records/jurnal.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/table_writer.h"

#include <limits>

namespace {

// The table name is put into the SQL text because a table cannot be a bound parameter.
bool rowExists(const QString &table, qint64 id)
{
    // table is one of this file's own table names.
    DbQuery query(RequireKoneksi(), QStringLiteral("select count(*) from %1 where id = :id").arg(table));
    query.bind(QStringLiteral("id"), id);
    query.open();
    return query.value(0).toLongLong() > 0;
}

void requireInt32(qint64 value, const QString &column)
{
    // Example: a det_id of 3000000000 is above 2147483647 and throws.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("Nilai %1 (%2) di luar batas kolom.").arg(column).arg(value));
}

// Updates the row of the record's id when there is one, else inserts a new row and sets
// the id to the server's new id.
qint64 writeRecordRow(const QString &table, qint64 &id, const ColumnValues &values)
{
    TableWriter writer(RequireKoneksi(), table);
    // An id of 0 or below skips the lookup and goes straight to insert. A positive id that names
    // no row also inserts, and the caller's id is replaced.
    if (id > 0 && rowExists(table, id)) {
        writer.update(values, {{QStringLiteral("id"), id}});
        return id;
    }
    id = writer.insert(values);
    return id;
}

}  // namespace

qint64 SaveJurnal(TJurnal &jurnal)
{
    // The check runs before writeRecordRow, so a refused det_id leaves the table untouched.
    requireInt32(jurnal.det_id, QStringLiteral("det_id"));
    // The id is not in the column list: the update locates the row by it and the insert gets a new
    // one from the server. Only the date parts of tgl_buku and tgl_bukti are written, so any time
    // of day is dropped.
    return writeRecordRow(QStringLiteral("acc_jurnal"), jurnal.id,
                          {{QStringLiteral("tgl_buku"), jurnal.tgl_buku.date()},
                           {QStringLiteral("tgl_bukti"), jurnal.tgl_bukti.date()},
                           {QStringLiteral("user"), CutText(jurnal.user, TJurnal::UserSize)},
                           {QStringLiteral("bukti"), CutText(jurnal.bukti, TJurnal::BuktiSize)},
                           {QStringLiteral("unit"), CutText(jurnal.unit, TJurnal::UnitSize)},
                           {QStringLiteral("jenis"), CutText(jurnal.jenis, TJurnal::JenisSize)},
                           {QStringLiteral("det_table"), CutText(jurnal.det_table, TJurnal::DetTableSize)},
                           {QStringLiteral("det_id"), jurnal.det_id},
                           {QStringLiteral("keterangan"), CutText(jurnal.keterangan, TJurnal::KeteranganSize)},
                           {QStringLiteral("crosscheks"), CutText(jurnal.crosscheks, TJurnal::CrosscheksSize)}});
}

qint64 SaveJurnalDetail(TJurnalDetail &line)
{
    // A line whose header was never saved is skipped instead of written with a dangling reference.
    if (line.kode_jurnal <= 0)
        return 0;
    const QString table =
        line.work_table ? QStringLiteral("acc_jurnal_detail_tmp") : QStringLiteral("acc_jurnal_detail");
    return writeRecordRow(table, line.id,
                          {{QStringLiteral("kode_jurnal"), line.kode_jurnal},
                           {QStringLiteral("rekening"), CutText(line.rekening, TJurnalDetail::RekeningSize)},
                           {QStringLiteral("detail"), line.detail},
                           {QStringLiteral("uraian"), CutText(line.uraian, TJurnalDetail::UraianSize)},
                           {QStringLiteral("debet"), line.debet},
                           {QStringLiteral("kredit"), line.kredit}});
}

bool JurnalExists(const QString &sourceTable, const QString &jenis, qint64 sourceId)
{
    QString sql = QStringLiteral("select count(*) from acc_jurnal where det_table = :det_table and det_id = :det_id");
    // A blank kind removes the condition altogether rather than matching rows whose jenis is
    // empty.
    const bool withKind = !IsBlank(jenis);
    if (withKind)
        sql += QStringLiteral(" and jenis = :jenis");
    DbQuery query(RequireKoneksi(), sql);
    query.bind(QStringLiteral("det_table"), CutText(sourceTable, -1));
    query.bind(QStringLiteral("det_id"), sourceId);
    // The jenis is bound as given, while det_table is passed through CutText.
    if (withKind)
        query.bind(QStringLiteral("jenis"), jenis);
    query.open();
    return query.value(0).toLongLong() > 0;
}

bool ExchangeJurnalId(qint64 id1, qint64 id2)
{
    CountedSave save;
    // runWhole returns whether the work stands. The select is run only for the database function's
    // effect, and its result is never read.
    return save.runWhole([&] {
        save.run([&] {
            DbQuery query(RequireKoneksi(), QStringLiteral("select exchange_jurnal_id(:id1, :id2)"));
            query.bind(QStringLiteral("id1"), id1);
            query.bind(QStringLiteral("id2"), id2);
            query.open();
        });
    });
}
