// The payment of a routine expense without its window (routine_payment_writer.h): the
// journal as entered, the payee and the months go to the writer. Checked on the real
// database: the payment row carries the voucher date and number, the months, the payee
// cut to its column and the debit total, and the journal names it as its source; a
// payment or a line the database refuses writes neither; a save that collided with
// another session is run whole again and writes one payment, which its journal names.
#include "accounting/records/routine_payment_writer.h"

#include "accounting/records/journal_writer.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

class TestRoutinePaymentWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    int count(const QString &table) { return value(QStringLiteral("select count(*) from ") + table).toInt(); }

    static TJurnalDetail line(const QString &rekening, double debet, double kredit)
    {
        TJurnalDetail detail;
        detail.rekening = rekening;
        detail.uraian = QStringLiteral("Listrik ") + rekening;
        detail.debet = debet;
        detail.kredit = kredit;
        return detail;
    }

    // A payment of the electricity of May and June: two expense lines against cash.
    static RoutinePaymentRecord payment()
    {
        RoutinePaymentRecord p;
        p.journal.tgl_buku = QDate(2026, 6, 2).startOfDay();
        p.journal.tgl_bukti = QDate(2026, 6, 1).startOfDay();
        p.journal.bukti = QStringLiteral("KR-0001");
        p.journal.jenis = QStringLiteral("KR1");
        p.journal.user = QStringLiteral("budi");
        p.journal.unit = QStringLiteral("001");
        p.journal.keterangan = QStringLiteral("Listrik kantor");
        p.lines = {line(QStringLiteral("1110102"), 700000, 0), line(QStringLiteral("1120101"), 150000.5, 0),
                   line(QStringLiteral("1110101"), 0, 850000.5)};
        p.fromMonth = 5;
        p.toMonth = 6;
        p.payee = QStringLiteral("PLN O'Neil ") + QString(120, u'x');  // the column holds 100
        return p;
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
    }

    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY(db.exec(QStringLiteral("drop trigger if exists test_refuse_payment")));
        QVERIFY(db.exec(QStringLiteral("delete from acc_jurnal")));
        QVERIFY(db.exec(QStringLiteral("delete from tran_rutin_lta")));
    }

    // The payment, then the journal that names it, with every line.
    void writesThePaymentAndItsJournal()
    {
        JournalWriter writer;
        qint64 paymentId = 0;
        QVERIFY2(writer.runWhole([&] { paymentId = WriteRoutinePayment(writer, payment()); }),
                 qPrintable(writer.failureText()));
        QVERIFY(paymentId > 0);
        QCOMPARE(value(QStringLiteral("select concat_ws('|', tanggal, bulan_1, bulan_2, penerima, cara_bayar, "
                                      "jumlah_pokok, jumlah_denda, bukti) from tran_rutin_lta where id = ?"),
                       {paymentId})
                     .toString(),
                 QStringLiteral("2026-06-01|5|6|PLN O'Neil %1|Tunai|850000.5|0|KR-0001").arg(QString(89, u'x')));
        QCOMPARE(value(QStringLiteral("select concat_ws('|', tgl_buku, jenis, det_table, det_id, keterangan) from "
                                      "acc_jurnal"))
                     .toString(),
                 QStringLiteral("2026-06-02|KR1|tran_rutin_lta|%1|Listrik kantor").arg(paymentId));
        QCOMPARE(count(QStringLiteral("acc_jurnal_detail")), 3);
        QCOMPARE(value(QStringLiteral("select sum(debet) - sum(kredit) from acc_jurnal_detail")).toDouble(), 0.0);
    }

    // The database refuses the payment, or a line of its journal: one failure counted,
    // and neither the payment nor any of its journal is written.
    void aRefusalWritesNothing_data()
    {
        QTest::addColumn<bool>("paymentRefused");
        QTest::newRow("payment refused") << true;
        QTest::newRow("line refused") << false;
    }
    void aRefusalWritesNothing()
    {
        QFETCH(bool, paymentRefused);
        RoutinePaymentRecord p = payment();
        if (paymentRefused)
            QVERIFY(rows().exec(QStringLiteral("create trigger test_refuse_payment before insert on tran_rutin_lta "
                                               "for each row signal sqlstate '45000' set message_text = "
                                               "'Pembayaran uji ditolak.'")));
        else
            p.lines[1].rekening = QStringLiteral("9999999");  // no such account
        JournalWriter writer;
        qint64 paymentId = -1;
        QVERIFY(!writer.runWhole([&] { paymentId = WriteRoutinePayment(writer, p); }));
        QCOMPARE(writer.errors(), 1);
        if (paymentRefused) {
            QCOMPARE(paymentId, 0);
            QCOMPARE(writer.failureText(), CountedSave::countText(1) + QStringLiteral("\rPembayaran uji ditolak."));
        }
        QCOMPARE(count(QStringLiteral("tran_rutin_lta")), 0);
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        QCOMPARE(count(QStringLiteral("acc_jurnal_detail")), 0);
    }

    // The save collides with another session at a journal line (a deadlock) after the
    // payment was written: run whole again, one payment stands, and its journal names
    // the payment of this run, not the first try's.
    void aCollisionRunsTheWholePaymentAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("insert"), QStringLiteral("acc_jurnal_detail")),
                 qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        JournalWriter writer;
        qint64 paymentId = 0;
        QVERIFY2(writer.runWhole([&] { paymentId = WriteRoutinePayment(writer, payment()); }),
                 qPrintable(writer.failureText()));
        QCOMPARE(writer.tries(), 2);
        QCOMPARE(count(QStringLiteral("tran_rutin_lta")), 1);
        QCOMPARE(value(QStringLiteral("select id from tran_rutin_lta")).toLongLong(), paymentId);
        QCOMPARE(value(QStringLiteral("select det_id from acc_jurnal")).toLongLong(), paymentId);
        QCOMPARE(count(QStringLiteral("acc_jurnal_detail")), 3);
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestRoutinePaymentWriter)
#include "test_routine_payment_writer.moc"
