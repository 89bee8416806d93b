// How long the general ledger of one busy account over a year takes to load when the
// book holds 1,000,000 journal lines (100,000 journals of ten lines, one line of each on
// the cash account), through the window itself. Measures only; the number is for
// comparing changes.
#include "accounting/u_buku_besar.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"
#include "tests/support/named_child.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class BenchBukuBesar : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        CurrentUnit().kode = QStringLiteral("001");
        QSqlQuery q(m_db.connection());
        // One line of each journal on the cash account, the other nine spread over bank,
        // sales and cost accounts; a tenth of the journals belong to another unit.
        for (const char *sql :
             {"set @trigger_disabled = 1",
              "insert into acc_jurnal (id, tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, keterangan) "
              "select seq, '2024-01-01' + interval (seq mod 366) day, '2024-01-01' + interval (seq mod 366) day, "
              "concat('JU-', seq), 'CR1', 'Admin', if(seq mod 10 = 0, '002', '001'), concat('Jurnal uji ', seq) "
              "from seq_1_to_100000",
              "insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) "
              "select j.seq, elt(l.seq, '1110101', '1120101', '1120102', '4110101', '4110101', '6110101', "
              "'6110102', '1120103', '1120104', '4110101'), concat('Baris ', l.seq), "
              "if(l.seq mod 2 = 1, 1000.5 * l.seq, 0), if(l.seq mod 2 = 0, 1000.5 * (l.seq - 1), 0) "
              "from seq_1_to_100000 j join seq_1_to_10 l",
              "set @trigger_disabled = null", "analyze table acc_jurnal, acc_jurnal_detail"})
            QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
    }

    void ledgerOfABusyAccountOverAYear()
    {
        TFBukuBesar form;
        QElapsedTimer timer;
        timer.start();
        form.LoadGL(QStringLiteral("1110101"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        qInfo("ledger of 1110101 over 2024: %d lines in %lld ms",
              NamedChild<TDBGridEh>(form, "gGL")->dataSet()->rowCount(), timer.elapsed());
        QCOMPARE(NamedChild<TDBGridEh>(form, "gGL")->dataSet()->rowCount(), 90000);
    }
};

QTEST_MAIN(BenchBukuBesar)
#include "bench_buku_besar.moc"
