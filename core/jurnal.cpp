#include "core/jurnal.h"

#include "core/sql_utils.h"
#include "core/text_utils.h"

#include <limits>

namespace {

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
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw DbError(QStringLiteral("Nilai %1 (%2) di luar batas kolom.").arg(column).arg(value));
}

void bindHeaderValues(DbQuery &query, const TJurnal &jurnal)
{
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
    query.bind(QStringLiteral("kode_jurnal"), line.kode_jurnal);
    query.bind(QStringLiteral("rekening"), CutText(line.rekening, TJurnalDetail::RekeningSize));
    query.bind(QStringLiteral("detail"), line.detail);
    query.bind(QStringLiteral("uraian"), CutText(line.uraian, TJurnalDetail::UraianSize));
    query.bind(QStringLiteral("debet"), line.debet);
    query.bind(QStringLiteral("kredit"), line.kredit);
}

} // namespace

qint64 SaveJurnal(TJurnal &jurnal)
{
    requireInt32(jurnal.det_id, QStringLiteral("det_id"));
    const QString table = QStringLiteral("acc_jurnal");
    if (jurnal.id > 0 && rowExists(table, jurnal.id)) {
        DbQuery query(RequireKoneksi(),
                      QStringLiteral("update acc_jurnal set tgl_buku = :tgl_buku, tgl_bukti = :tgl_bukti, "
                                     "`user` = :user, bukti = :bukti, unit = :unit, jenis = :jenis, "
                                     "det_table = :det_table, det_id = :det_id, keterangan = :keterangan, "
                                     "crosscheks = :crosscheks where id = :id"));
        bindHeaderValues(query, jurnal);
        query.bind(QStringLiteral("id"), jurnal.id);
        query.execute();
        return jurnal.id;
    }
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, `user`, bukti, unit, jenis, det_table, "
                                 "det_id, keterangan, crosscheks) values (:tgl_buku, :tgl_bukti, :user, :bukti, :unit, "
                                 ":jenis, :det_table, :det_id, :keterangan, :crosscheks)"));
    bindHeaderValues(query, jurnal);
    query.execute();
    jurnal.id = query.lastInsertId();
    return jurnal.id;
}

qint64 SaveJurnalDetail(TJurnalDetail &line)
{
    if (line.kode_jurnal <= 0)
        return 0;
    const QString table = line.work_table ? QStringLiteral("acc_jurnal_detail_tmp") : QStringLiteral("acc_jurnal_detail");
    if (line.id > 0 && rowExists(table, line.id)) {
        DbQuery query(RequireKoneksi(),
                      QStringLiteral("update %1 set kode_jurnal = :kode_jurnal, rekening = :rekening, detail = :detail, "
                                     "uraian = :uraian, debet = :debet, kredit = :kredit where id = :id")
                          .arg(table));
        bindLineValues(query, line);
        query.bind(QStringLiteral("id"), line.id);
        query.execute();
        return line.id;
    }
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("insert into %1 (kode_jurnal, rekening, detail, uraian, debet, kredit) "
                                 "values (:kode_jurnal, :rekening, :detail, :uraian, :debet, :kredit)")
                      .arg(table));
    bindLineValues(query, line);
    query.execute();
    line.id = query.lastInsertId();
    return line.id;
}

bool JurnalExists(const QString &sourceTable, const QString &jenis, qint64 sourceId)
{
    QString sql = QStringLiteral("select count(*) from acc_jurnal where det_table = :det_table and det_id = :det_id");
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
    // Its rollback would also undo a caller's work: the exchange runs on its own.
    Q_ASSERT(!connection.transactions().isActive());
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
    }
    return CommitTrans();
}
