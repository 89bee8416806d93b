/*
 * Writes journal headers to acc_jurnal and journal lines to acc_jurnal_detail or to
 * acc_jurnal_detail_tmp. It also checks whether a source row already has a journal, and swaps two
 * journal ids through a server function. Both save routines go through saveRow. saveRow updates
 * the row when the record's id names an existing row; otherwise it inserts a new row and writes
 * the new id back into the record. Text fields pass through CutText with their field size from
 * TJurnal or TJurnalDetail before they are bound.
 */
#include "core/jurnal.h"

#include "core/sql_utils.h"
#include "core/text_utils.h"

#include <functional>
#include <limits>

namespace {

// Counts the matching rows instead of fetching one, so the answer is the single value in the first
// column, and it is true for any count above zero.
bool rowExists(const QString &table, qint64 id)
{
    // table is one of this file's own table names.
    DbQuery query(RequireKoneksi(), QStringLiteral("select count(*) from %1 where id = :id").arg(table));
    query.bind(QStringLiteral("id"), id);
    query.open();
    return query.value(0).toLongLong() > 0;
}

// Throws AppError naming the column and the value when the value does not fit a signed 32-bit
// integer. For example, det_id = 2147483648 is refused.
void requireInt32(qint64 value, const QString &column)
{
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("Nilai %1 (%2) di luar batas kolom.").arg(column).arg(value));
}

void bindHeaderValues(DbQuery &query, const TJurnal &jurnal)
{
    // Only the date part of each timestamp is bound, so any time of day in tgl_buku or tgl_bukti
    // is dropped.
    query.bind(QStringLiteral("tgl_buku"), jurnal.tgl_buku.date());
    query.bind(QStringLiteral("tgl_bukti"), jurnal.tgl_bukti.date());
    query.bind(QStringLiteral("user"), CutText(jurnal.user, TJurnal::UserSize));
    query.bind(QStringLiteral("bukti"), CutText(jurnal.bukti, TJurnal::BuktiSize));
    query.bind(QStringLiteral("unit"), CutText(jurnal.unit, TJurnal::UnitSize));
    query.bind(QStringLiteral("jenis"), CutText(jurnal.jenis, TJurnal::JenisSize));
    query.bind(QStringLiteral("det_table"), CutText(jurnal.det_table, TJurnal::DetTableSize));
    query.bind(QStringLiteral("det_id"), jurnal.det_id);
    query.bind(QStringLiteral("keterangan"), CutText(jurnal.keterangan, TJurnal::KeteranganSize));
    query.bind(QStringLiteral("crosscheks"), CutText(jurnal.crosscheks, TJurnal::CrosscheksSize));
}

void bindLineValues(DbQuery &query, const TJurnalDetail &line)
{
    // rekening and uraian pass through CutText with their sizes; kode_jurnal, detail, debet and
    // kredit are bound as they are.
    query.bind(QStringLiteral("kode_jurnal"), line.kode_jurnal);
    query.bind(QStringLiteral("rekening"), CutText(line.rekening, TJurnalDetail::RekeningSize));
    query.bind(QStringLiteral("detail"), line.detail);
    query.bind(QStringLiteral("uraian"), CutText(line.uraian, TJurnalDetail::UraianSize));
    query.bind(QStringLiteral("debet"), line.debet);
    query.bind(QStringLiteral("kredit"), line.kredit);
}

// Updates the row of the id when there is one, else inserts a new row and sets the id to
// the server's new id. Every column is bound by the name of its column; "user" is quoted.
// table and columns are this file's own names.
qint64 saveRow(const QString &table, const QStringList &columns, qint64 &id,
               const std::function<void(DbQuery &)> &bindValues)
{
    // For the columns tgl_buku and user this gives `tgl_buku`,`user`, then :tgl_buku,:user, then
    // `tgl_buku` = :tgl_buku,`user` = :user. These are the pieces of the insert and the update
    // text.
    QStringList quoted;
    QStringList placeholders;
    QStringList assignments;
    for (const QString &column : columns) {
        quoted.append(u'`' + column + u'`');
        placeholders.append(u':' + column);
        assignments.append(quoted.last() + QStringLiteral(" = ") + placeholders.last());
    }
    // An id of zero or below, or an id whose row no longer exists, falls through to the insert.
    // The record then gets a fresh id from the server, not its old one.
    if (id > 0 && rowExists(table, id)) {
        DbQuery query(RequireKoneksi(),
                      QStringLiteral("update %1 set %2 where id = :id").arg(table, assignments.join(u',')));
        bindValues(query);
        // bindValues binds only the column placeholders; :id appears only in the update text, so
        // it is bound here on its own.
        query.bind(QStringLiteral("id"), id);
        query.execute();
        return id;
    }
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, quoted.join(u','), placeholders.join(u',')));
    bindValues(query);
    query.execute();
    // id is a reference to the record's own id field, so after an insert the caller's record holds
    // the new id; the same value is returned.
    id = query.lastInsertId();
    return id;
}

}  // namespace

qint64 SaveJurnal(TJurnal &jurnal)
{
    // Checked before anything is written, so an out-of-range det_id throws and leaves the table
    // unchanged.
    requireInt32(jurnal.det_id, QStringLiteral("det_id"));
    static const QStringList columns = {"tgl_buku", "tgl_bukti", "user",   "bukti",      "unit",
                                        "jenis",    "det_table", "det_id", "keterangan", "crosscheks"};
    return saveRow(QStringLiteral("acc_jurnal"), columns, jurnal.id,
                   [&jurnal](DbQuery &query) { bindHeaderValues(query, jurnal); });
}

qint64 SaveJurnalDetail(TJurnalDetail &line)
{
    // A line without a header id is not written; 0 is returned and line.id is left as it was.
    if (line.kode_jurnal <= 0)
        return 0;
    static const QStringList columns = {"kode_jurnal", "rekening", "detail", "uraian", "debet", "kredit"};
    // The id lookup and the write both use the chosen table only, so a line's id refers to a row
    // of that table.
    const QString table =
        line.work_table ? QStringLiteral("acc_jurnal_detail_tmp") : QStringLiteral("acc_jurnal_detail");
    return saveRow(table, columns, line.id, [&line](DbQuery &query) { bindLineValues(query, line); });
}

bool JurnalExists(const QString &sourceTable, const QString &jenis, qint64 sourceId)
{
    QString sql = QStringLiteral("select count(*) from acc_jurnal where det_table = :det_table and det_id = :det_id");
    // With a blank jenis the jenis test is left out of the query, so a journal of any kind for the
    // source row counts.
    const bool withKind = !IsBlank(jenis);
    if (withKind)
        sql += QStringLiteral(" and jenis = :jenis");
    DbQuery query(RequireKoneksi(), sql);
    query.bind(QStringLiteral("det_table"), CutText(sourceTable, -1));
    query.bind(QStringLiteral("det_id"), sourceId);
    if (withKind)
        query.bind(QStringLiteral("jenis"), jenis);
    query.open();
    return query.value(0).toLongLong() > 0;
}

bool ExchangeJurnalId(qint64 id1, qint64 id2)
{
    DbConnection &connection = RequireKoneksi();
    // The server function runs inside its own transaction. A DbError rolls back and gives false;
    // any other exception rolls back and is thrown on; only a completed call is committed. The
    // query lives in the try block, so it is closed and destroyed before the commit.
    BeginTrans();
    try {
        DbQuery query(connection, QStringLiteral("select exchange_jurnal_id(:id1, :id2)"));
        query.bind(QStringLiteral("id1"), id1);
        query.bind(QStringLiteral("id2"), id2);
        query.open();
        query.close();
    } catch (const DbError &) {
        RollbackTrans();
        return false;
    } catch (...) {
        RollbackTrans();
        throw;
    }
    CommitTrans();
    return true;
}
