// How long a backup and a restore take for a book of 1,000,000 journal lines (100,000
// journals of ten lines), through the same routine the program uses. Measures only; the
// numbers are for comparing changes and for planning the automatic backups.
#include "admin/backup.h"
#include "platform/data/db_dump.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class BenchBackup : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    QTemporaryDir m_dir;

    qlonglong value(const QString &sql)
    {
        QSqlQuery q(m_db.connection());
        return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        KV_CREATE_TEST_DATABASE(m_db);
        QSqlQuery q(m_db.connection());
        // Rows as the journals' own routines would leave them, made in bulk with the
        // triggers off (the sequence engine gives the numbers).
        for (const char *sql :
             {"set @trigger_disabled = 1",
              "insert into acc_jurnal (id, tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, keterangan) "
              "select seq, '2024-01-01' + interval (seq mod 365) day, '2024-01-01' + interval (seq mod 365) day, "
              "concat('JU-', seq), 'JU', 'Admin', '001', concat('Jurnal uji ', seq) from seq_1_to_100000",
              "insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) "
              "select j.seq, if(l.seq mod 2 = 0, '1120101', '4110101'), concat('Baris ', l.seq), "
              "if(l.seq mod 2 = 0, 1000.5 * l.seq, 0), if(l.seq mod 2 = 1, 1000.5 * (l.seq + 1), 0) "
              "from seq_1_to_100000 j join seq_1_to_10 l",
              "set @trigger_disabled = null"})
            QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
        QCOMPARE(value(QStringLiteral("select count(*) from acc_jurnal_detail")), 1000000);
    }

    void backupAndRestoreOfAMillionJournalLines()
    {
        const ConnectionSettings settings = SharedConnection::settingsFor(m_db);
        const QString file = m_dir.filePath(QStringLiteral("besar.dbf"));
        const qlonglong checksum = value(QStringLiteral("select sum(crc32(concat_ws('|', id, kode_jurnal, rekening, "
                                                        "uraian, debet, kredit))) from acc_jurnal_detail"));
        QElapsedTimer timer;
        timer.start();
        DumpDatabase(settings, file, DumpTriggerHead(), DumpTriggerTail());
        const qint64 backupMs = timer.restart();
        QSqlQuery(m_db.connection()).exec(QStringLiteral("delete from acc_jurnal"));
        timer.restart();
        RestoreDatabase(settings, file);
        const qint64 restoreMs = timer.elapsed();
        qInfo("backup: %lld ms (%lld MB), restore: %lld ms", backupMs, QFileInfo(file).size() / (1024 * 1024),
              restoreMs);
        QCOMPARE(value(QStringLiteral("select sum(crc32(concat_ws('|', id, kode_jurnal, rekening, uraian, debet, "
                                      "kredit))) from acc_jurnal_detail")),
                 checksum);
    }
};

QTEST_GUILESS_MAIN(BenchBackup)
#include "bench_backup.moc"
