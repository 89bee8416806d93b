// The correction of a stored journal without its window (journal_date_writer.h): the
// journal and its lines as read, and as corrected, go to the writer. Checked on the real
// database: a new booking date with changed, deleted and added lines is written as the
// window wrote it (the lines' own date follows the header's); a journal or line another
// workstation changed or deleted meanwhile, or a line the database refuses, writes
// nothing; a correction that collided with another session is run whole again and
// written once.
#include "accounting/records/journal_date_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

// What another workstation does between the window's read and its save.
enum class Meanwhile { LineChanged, JournalDeleted, LineRefused };

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestJournalDateWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    qint64 m_journal = 0;

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }

    // The journal as stored: header, then each line (account, text, debit, credit, date)
    // in account order.
    QStringList journalText()
    {
        QStringList text = {value(QStringLiteral("select concat_ws('|', tgl_buku, tgl_bukti, jenis, keterangan, "
                                                 "bukti) from acc_jurnal where id = ?"),
                                  {m_journal})
                                .toString()};
        for (const QVariantList &line :
             rows().rows(QStringLiteral("select concat_ws('|', rekening, uraian, round(debet), round(kredit), "
                                        "tgl_buku) from acc_jurnal_detail where kode_jurnal = ? order by rekening"),
                         {m_journal}))
            text << line.first().toString();
        return text;
    }

    // The record as the window makes it when it opens the journal: nothing corrected yet.
    JournalDateChangeRecord readAsWindow()
    {
        JournalDateChangeRecord change;
        change.journalId = m_journal;
        DbQuery header(RequireKoneksi(), QStringLiteral("select * from acc_jurnal where id = :id"));
        header.bind(QStringLiteral("id"), m_journal);
        header.open();
        if (header.eof())
            return change;
        change.headerAsRead = RowValuesOf(header);
        change.tglBuku = header.value(QStringLiteral("tgl_buku")).toDate();
        change.tglBukti = header.value(QStringLiteral("tgl_bukti")).toDate();
        change.jenis = header.value(QStringLiteral("jenis")).toString();
        change.keterangan = header.value(QStringLiteral("keterangan")).toString();
        change.bukti = header.value(QStringLiteral("bukti")).toString();
        DbQuery lines(RequireKoneksi(),
                      QStringLiteral("select * from acc_jurnal_detail where kode_jurnal = :id "
                                     "order by id"));
        lines.bind(QStringLiteral("id"), m_journal);
        lines.open();
        for (; !lines.eof(); lines.next()) {
            change.linesAsRead.append(RowValuesOf(lines));
            change.lines.append({.id = lines.value(QStringLiteral("id")).toLongLong(),
                                 .rekening = lines.value(QStringLiteral("rekening")).toString(),
                                 .detail = lines.value(QStringLiteral("detail")).toLongLong(),
                                 .uraian = lines.value(QStringLiteral("uraian")).toString(),
                                 .debet = lines.value(QStringLiteral("debet")).toDouble(),
                                 .kredit = lines.value(QStringLiteral("kredit")).toDouble()});
        }
        return change;
    }

    static JournalLineCorrection *lineOf(JournalDateChangeRecord &change, const QString &rekening)
    {
        for (JournalLineCorrection &line : change.lines)
            if (line.rekening == rekening)
                return &line;
        return nullptr;
    }

    // The correction of the main path: moved to 12 March, described anew, the bank line
    // deleted, the cash line at 125,000 and two lines added that take its credit.
    JournalDateChangeRecord corrected()
    {
        JournalDateChangeRecord change = readAsWindow();
        change.tglBuku = QDate(2026, 3, 12);
        change.keterangan = QStringLiteral("Tarik tunai, dikoreksi");
        lineOf(change, QStringLiteral("1110101"))->debet = 125000;
        change.lines.removeIf([](const JournalLineCorrection &l) { return l.rekening == QLatin1String("1120101"); });
        change.lines.append({.id = 0,
                             .rekening = QStringLiteral("1120102"),
                             .detail = 0,
                             .uraian = QStringLiteral("Bank dua"),
                             .debet = 0,
                             .kredit = 100000});
        change.lines.append(
            {.id = 0, .rekening = QStringLiteral("1110102"), .detail = 0, .uraian = {}, .debet = 0, .kredit = 25000});
        return change;
    }

    const QStringList correctedText = {
        QStringLiteral("2026-03-12|2026-03-09|JU0|Tarik tunai, dikoreksi|B-1"),
        QStringLiteral("1110101|Kas|125000|0|2026-03-12"),
        QStringLiteral("1110102||0|25000|2026-03-12"),
        QStringLiteral("1120102|Bank dua|0|100000|2026-03-12"),
    };

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
    }

    // Every test starts from one journal: cash 100,000 debit against bank 100,000 credit.
    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY(db.exec(QStringLiteral("drop trigger if exists test_refuse_line")));
        QVERIFY(db.exec(QStringLiteral("delete from acc_jurnal")));
        QVERIFY(db.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, "
                                       "keterangan) values ('2026-03-10', '2026-03-09', 'B-1', 'JU0', 'budi', '001', "
                                       "'Tarik tunai')")));
        m_journal = db.lastInsertId();
        QVERIFY(db.exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) "
                                       "values (?, '1110101', 'Kas', 100000, 0), (?, '1120101', 'Bank', 0, 100000)"),
                        {m_journal, m_journal}));
    }

    // The main path: the header's new date and text, the line changed, the line deleted
    // and the lines added, every line dated with the header.
    void writesTheCorrection()
    {
        const JournalDateChangeRecord change = corrected();
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteJournalDateChange(save, change); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 1);
        QCOMPARE(journalText(), correctedText);
    }

    // A record with nothing corrected writes nothing and is no failure.
    void nothingCorrectedWritesNothing()
    {
        const QStringList before = journalText();
        const JournalDateChangeRecord change = readAsWindow();
        QVERIFY(rows().exec(QStringLiteral("update acc_jurnal set keterangan = 'Lain' where id = ?"), {m_journal}));
        CountedSave save;
        // The header read is stale, but nothing of it is written: no check, no refusal.
        QVERIFY2(save.runWhole([&] { WriteJournalDateChange(save, change); }), qPrintable(save.failureText()));
        QCOMPARE(journalText().mid(1), before.mid(1));
    }

    // Each refusal leaves the journal as it was and says what the window says.
    void aRefusalWritesNothing_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("a line changed by another workstation") << Meanwhile::LineChanged;
        QTest::newRow("the journal deleted by another workstation") << Meanwhile::JournalDeleted;
        QTest::newRow("a line refused by the database") << Meanwhile::LineRefused;
    }
    void aRefusalWritesNothing()
    {
        QFETCH(Meanwhile, meanwhile);
        const JournalDateChangeRecord change = corrected();
        DbRows db = rows();
        switch (meanwhile) {
        case Meanwhile::LineChanged:
            QVERIFY(db.exec(QStringLiteral("update acc_jurnal_detail set uraian = 'Bank BCA' where rekening = "
                                           "'1120101' and kode_jurnal = ?"),
                            {m_journal}));
            break;
        case Meanwhile::JournalDeleted:
            QVERIFY(db.exec(QStringLiteral("delete from acc_jurnal where id = ?"), {m_journal}));
            break;
        case Meanwhile::LineRefused:
            QVERIFY(db.exec(
                QStringLiteral("create trigger test_refuse_line before insert on acc_jurnal_detail for each row "
                               "begin if new.rekening = '1110102' then signal sqlstate '45000' set message_text = "
                               "'Baris uji ditolak.'; end if; end")));
            break;
        }
        const QStringList before = journalText();
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteJournalDateChange(save, change); }));
        QCOMPARE(save.tries(), 1);
        switch (meanwhile) {
        case Meanwhile::LineChanged: QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText()); break;
        case Meanwhile::JournalDeleted:
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
            break;
        case Meanwhile::LineRefused:
            QCOMPARE(save.failureText(QStringLiteral("Gagal mengupdate data jurnal.")),
                     QStringLiteral("Gagal mengupdate data jurnal.\rBaris uji ditolak."));
            break;
        }
        QCOMPARE(journalText(), before);
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // The correction collides with another session at its first line insert: run whole
    // again from the record, and the added lines are there once.
    void aCollisionRunsTheWholeCorrectionAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("insert"), QStringLiteral("acc_jurnal_detail")),
                 qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        const JournalDateChangeRecord change = corrected();
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteJournalDateChange(save, change); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(journalText(), correctedText);
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestJournalDateWriter)
#include "test_journal_date_writer.moc"
