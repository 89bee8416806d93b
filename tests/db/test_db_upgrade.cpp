// A database made by an older version of the scripts, brought up to date by loading the
// scripts of db/ again: journal lines made before they carried their journal's unit and
// booking date get the columns, the indexes and the values, and from then on the
// triggers keep them; loading the scripts once more changes nothing.
#include "core/records/number_format.h"
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

// The columns and the indexes of a table as the server describes them, one text per
// column and per indexed column, in a fixed order.
const QString kShapeSql =
    QStringLiteral("select concat_ws('|', 'column', column_name, ordinal_position, column_type, is_nullable, "
                   "coalesce(column_default, 'NULL')) from information_schema.columns "
                   "where table_schema = database() and table_name = ? "
                   "union all "
                   "select concat_ws('|', 'index', index_name, non_unique, seq_in_index, column_name) "
                   "from information_schema.statistics where table_schema = database() and table_name = ? "
                   "order by 1");

// Every journal line with what the old program wrote, as one checksum.
const QString kLinesChecksum =
    QStringLiteral("select concat(count(*), ':', sum(crc32(concat_ws('|', id, kode_jurnal, rekening, detail, uraian, "
                   "round(debet * 100), round(kredit * 100))))) from acc_jurnal_detail");

}  // namespace

class TestDbUpgrade : public QObject
{
    Q_OBJECT

    TestDatabase m_db;
    QStringList m_currentLines;     // acc_jurnal_detail as the current scripts make it
    QStringList m_currentTickets;   // trans_issued_detail likewise
    QStringList m_currentBookings;  // trans_issued likewise
    QStringList m_currentMarks;     // acc_jurnal_versi likewise
    qint64 m_oldBooking = 0;        // a booking with its sale journal, written by the old program
    qint64 m_oldSaleJournal = 0;

    DbRows rows() { return DbRows(m_db.connection()); }

    QStringList shapeOf(const QString &table)
    {
        QStringList shape;
        for (const QVariantList &row : rows().rows(kShapeSql, {table, table}))
            shape << row.value(0).toString();
        return shape;
    }

    // -1 when the lines have no such columns.
    int linesOffTheirJournal()
    {
        const QVariant count = rows().value(
            QStringLiteral("select count(*) from acc_jurnal_detail d join acc_jurnal j on j.id = d.kode_jurnal "
                           "where not (d.unit <=> j.unit and d.tgl_buku <=> j.tgl_buku)"));
        return count.isValid() ? count.toInt() : -1;
    }

    bool loadScripts()
    {
        for (const QString &script : TestDatabase::schemaScripts()) {
            if (!m_db.loadScript(script)) {
                qWarning("%s", qPrintable(m_db.errorText()));
                return false;
            }
        }
        return true;
    }

private slots:
    // A database as the scripts made it before the lines carried unit and date: no such
    // columns, the lines' journal index on the journal alone, no triggers on the lines,
    // no index on the passengers' names; and a book written by the program of then.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        m_currentLines = shapeOf(QStringLiteral("acc_jurnal_detail"));
        m_currentTickets = shapeOf(QStringLiteral("trans_issued_detail"));
        m_currentBookings = shapeOf(QStringLiteral("trans_issued"));
        m_currentMarks = shapeOf(QStringLiteral("acc_jurnal_versi"));
        QVERIFY(m_currentLines.contains(QStringLiteral("column|tgl_buku|9|date|YES|NULL")));
        QVERIFY(m_currentTickets.join(QLatin1Char('\n')).contains(QLatin1String("ix_trans_issued_detail_pass_name")));

        QVERIFY2(m_db.loadScript(QStringLiteral(KV_SOURCE_DIR "/bench/books_generator.sql")),
                 qPrintable(m_db.errorText()));
        DbRows r = rows();
        for (const char *sql :
             {"drop trigger acc_jurnal_detail_bi", "drop trigger acc_jurnal_detail_bu", "drop trigger acc_jurnal_au",
              "alter table acc_jurnal_detail drop index ix_acc_jurnal_detail_books, "
              "drop index ix_acc_jurnal_detail_jurnal, add index ix_acc_jurnal_detail_jurnal (kode_jurnal), "
              "drop column unit, drop column tgl_buku",
              "alter table trans_issued_detail drop index ix_trans_issued_detail_pass_name",
              // Order and ticket numbers had no unique keys.
              "alter table trans_issued_detail drop index uq_trans_issued_detail_no_tiket, drop column no_tiket_unik",
              "alter table trans_issued drop index uq_trans_issued_no_po, drop column no_po_unik",
              // Bookings did not name their sale journal, and the change mark had a row per unit.
              "drop trigger trans_issued_detail_ai", "alter table trans_issued drop column kode_jurnal",
              "alter table acc_jurnal_versi drop primary key, drop column slot, add primary key (unit)",
              "insert into acc_jurnal_versi (unit, versi) values ('001', 5)"})
            QVERIFY2(r.exec(QString::fromLatin1(sql)), qPrintable(r.error()));
        QVERIFY2(r.call(QStringLiteral("CALL bench_generate_books(3000, 0)")), qPrintable(r.error()));
        QVERIFY(r.value(QStringLiteral("select count(*) from acc_jurnal_detail")).toInt() > 2500);
        QVERIFY2(r.exec(QStringLiteral("insert into trans_issued (no_po, tanggal, unit) values ('PO-LAMA', "
                                       "'2025-02-01', '001')")),
                 qPrintable(r.error()));
        m_oldBooking = r.lastInsertId();
        QVERIFY2(r.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, jenis, unit, det_table, det_id) "
                                       "values ('2025-02-01', '2025-02-01', 'KJO', '001', 'trans_issued', ?)"),
                        {m_oldBooking}),
                 qPrintable(r.error()));
        m_oldSaleJournal = r.lastInsertId();
        QVERIFY(shapeOf(QStringLiteral("acc_jurnal_detail")) != m_currentLines);
    }

    void loadingTheScriptsAgainBringsTheLinesUpToDate()
    {
        const QString before = rows().value(kLinesChecksum).toString();
        QVERIFY(loadScripts());

        QCOMPARE(shapeOf(QStringLiteral("acc_jurnal_detail")), m_currentLines);
        QCOMPARE(shapeOf(QStringLiteral("trans_issued_detail")), m_currentTickets);
        QCOMPARE(shapeOf(QStringLiteral("trans_issued")), m_currentBookings);
        QCOMPARE(shapeOf(QStringLiteral("acc_jurnal_versi")), m_currentMarks);
        QCOMPARE(rows().value(kLinesChecksum).toString(), before);
        // The old booking names its sale journal; the unit's change mark keeps its number.
        QCOMPARE(rows()
                     .value(QStringLiteral("select kode_jurnal from trans_issued where id = ?"), {m_oldBooking})
                     .toLongLong(),
                 m_oldSaleJournal);
        QCOMPARE(rows()
                     .value(QStringLiteral("select concat(slot, ':', versi) from acc_jurnal_versi where unit = "
                                           "'001'"))
                     .toString(),
                 QStringLiteral("0:5"));
        QCOMPARE(linesOffTheirJournal(), 0);
        QCOMPARE(rows().value(QStringLiteral("select count(*) from acc_jurnal_detail where tgl_buku is null")).toInt(),
                 0);
        // Both units' lines, as their journals say.
        QCOMPARE(rows().value(QStringLiteral("select count(distinct unit) from acc_jurnal_detail")).toInt(), 2);
        // The balances read the lines' own columns: the same as joining every line to its header.
        QVERIFY2(m_db.loadScript(QStringLiteral(KV_SOURCE_DIR "/tests/db/books_reference.sql")),
                 qPrintable(m_db.errorText()));
        for (const char *unit : {"001", "002"}) {
            const QString args = QStringLiteral("'%1', '2025-01-01', '2025-06-30'").arg(QLatin1String(unit));
            for (const char *account : {"1", "1120101", "4"}) {
                const QString call = QStringLiteral("('%1', %2)").arg(QLatin1String(account), args);
                QCOMPARE(Cents(rows().value(QStringLiteral("select get_saldo") + call).toDouble()),
                         Cents(rows().value(QStringLiteral("select ref_get_saldo") + call).toDouble()));
            }
        }
    }

    // The triggers are back: a new line, a header's new date and a moved line keep the
    // lines right.
    void theTriggersKeepTheUpgradedLines()
    {
        DbRows r = rows();
        const qint64 journal =
            r.value(QStringLiteral("select min(id) from acc_jurnal where unit = '002'")).toLongLong();
        const qint64 other = r.value(QStringLiteral("select min(id) from acc_jurnal where unit = '001'")).toLongLong();
        QVERIFY(journal > 0 && other > 0);
        QVERIFY2(r.exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet) "
                                       "values (?, '1110101', 'baru', 10)"),
                        {journal}),
                 qPrintable(r.error()));
        QVERIFY2(r.exec(QStringLiteral("update acc_jurnal set tgl_buku = '2025-03-03' where id = ?"), {journal}),
                 qPrintable(r.error()));
        QVERIFY2(r.exec(QStringLiteral(
                            "update acc_jurnal_detail set kode_jurnal = ? where kode_jurnal = ? and uraian = 'baru'"),
                        {other, journal}),
                 qPrintable(r.error()));
        QCOMPARE(linesOffTheirJournal(), 0);
    }

    // A database of the old program may hold an order number or a ticket number twice (a
    // booking saved twice). Loading the scripts over it does not fail and changes none of
    // those rows; the key is made by the first load after the duplicates are mended, and
    // from then on the database refuses a number used again (an empty number is none).
    void duplicatesFromBeforeTheKeysHoldThemBack()
    {
        DbRows r = rows();
        for (const char *sql :
             {"alter table trans_issued_detail drop index uq_trans_issued_detail_no_tiket",
              "alter table trans_issued drop index uq_trans_issued_no_po", "set @trigger_disabled = 1",
              "insert into trans_issued (no_po, tanggal, unit) values ('PO-DUA', '2025-02-02', '001'), "
              "('PO-DUA', '2025-02-02', '001'), ('', '2025-02-02', '001'), ('', '2025-02-02', '001')",
              "insert into trans_issued_detail (issue_id, no_tiket) select id, 'TK-DUA' from trans_issued "
              "where no_po = 'PO-DUA'",
              "insert into trans_issued_detail (issue_id, no_tiket) select id, '' from trans_issued where no_po = ''",
              "set @trigger_disabled = null"})
            QVERIFY2(r.exec(QString::fromLatin1(sql)), qPrintable(r.error()));
        const QString keys = QStringLiteral("select count(*) from information_schema.statistics where table_schema = "
                                            "database() and index_name in ('uq_trans_issued_no_po', "
                                            "'uq_trans_issued_detail_no_tiket')");
        const QString held =
            QStringLiteral("select concat((select count(*) from trans_issued where no_po = 'PO-DUA'), "
                           "':', (select count(*) from trans_issued_detail where no_tiket = 'TK-DUA'))");
        QVERIFY(loadScripts());
        QCOMPARE(r.value(keys).toInt(), 0);
        QCOMPARE(r.value(held).toString(), QStringLiteral("2:2"));

        // Mended: one booking of the two goes, with its ticket.
        const qint64 second =
            r.value(QStringLiteral("select max(id) from trans_issued where no_po = 'PO-DUA'")).toLongLong();
        QVERIFY2(r.exec(QStringLiteral("delete from trans_issued_detail where issue_id = ?"), {second}),
                 qPrintable(r.error()));
        QVERIFY2(r.exec(QStringLiteral("delete from trans_issued where id = ?"), {second}), qPrintable(r.error()));
        QVERIFY(loadScripts());
        QCOMPARE(r.value(keys).toInt(), 2);
        QCOMPARE(shapeOf(QStringLiteral("trans_issued")), m_currentBookings);
        QCOMPARE(shapeOf(QStringLiteral("trans_issued_detail")), m_currentTickets);
        // The keys alone are tried: the sale journal's triggers stay out of it.
        QVERIFY(r.exec(QStringLiteral("set @trigger_disabled = 1")));
        const qint64 booking =
            r.value(QStringLiteral("select id from trans_issued where no_po = 'PO-DUA'")).toLongLong();
        QVERIFY(!r.exec(
            QStringLiteral("insert into trans_issued (no_po, tanggal, unit) values ('PO-DUA', curdate(), '001')")));
        QVERIFY2(r.error().contains(QStringLiteral("uq_trans_issued_no_po")), qPrintable(r.error()));
        QVERIFY(!r.exec(QStringLiteral("insert into trans_issued_detail (issue_id, no_tiket) values (?, 'TK-DUA')"),
                        {booking}));
        QVERIFY2(r.error().contains(QStringLiteral("uq_trans_issued_detail_no_tiket")), qPrintable(r.error()));
        QVERIFY2(r.exec(QStringLiteral("insert into trans_issued_detail (issue_id, no_tiket) values (?, '')"),
                        {booking}),
                 qPrintable(r.error()));
        QVERIFY(r.exec(QStringLiteral("set @trigger_disabled = null")));
    }

    // Loading the scripts once more leaves the table, its indexes and its values alone.
    void loadingAgainChangesNothing()
    {
        const QString before = rows().value(kLinesChecksum).toString();
        const QString datesBefore =
            rows()
                .value(QStringLiteral("select sum(crc32(concat_ws('|', id, unit, tgl_buku))) from acc_jurnal_detail"))
                .toString();
        QVERIFY(loadScripts());
        QCOMPARE(shapeOf(QStringLiteral("acc_jurnal_detail")), m_currentLines);
        QCOMPARE(rows().value(kLinesChecksum).toString(), before);
        QCOMPARE(rows()
                     .value(
                         QStringLiteral("select sum(crc32(concat_ws('|', id, unit, tgl_buku))) from acc_jurnal_detail"))
                     .toString(),
                 datesBefore);
    }
};

QTEST_MAIN(TestDbUpgrade)
#include "test_db_upgrade.moc"
