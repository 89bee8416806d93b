// The four ledger balances of an account (GetSaldoAkun) for a fiscal year from January
// and one from July, including a period start before the July start, and the exchange of
// two journals' ids in a transaction of its own.
#include "core/records/db_lookups.h"
#include "core/records/jurnal.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "tests/core/db_check.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QTest>

// Every test shares one test database and one shared connection; the journals booked in
// initTestCase serve all balance rows, and the exchange tests book theirs in a later year.
class TestSaldoAkun : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

    // One journal of the unit on the day with one debit line on the account.
    qint64 book(const QString &unit, const QDate &day, double debet, const QString &bukti = QString())
    {
        TJurnal jurnal;
        jurnal.tgl_buku = QDateTime(day, QTime(0, 0));
        jurnal.tgl_bukti = jurnal.tgl_buku;
        jurnal.unit = unit;
        jurnal.jenis = QStringLiteral("JU0");
        jurnal.bukti = bukti;
        // SaveJurnal's returned id ties the detail line to its header.
        const qint64 id = SaveJurnal(jurnal);
        TJurnalDetail line;
        line.kode_jurnal = id;
        line.rekening = QStringLiteral("1110101");
        // The line's uraian repeats bukti, so the exchange test can tell whose lines a header
        // holds.
        line.uraian = bukti;
        line.debet = debet;
        SaveJurnalDetail(line);
        return id;
    }
    // Reads through the test database's own connection, not the shared one the code under test
    // uses, so it sees only committed work.
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("insert into sys_unit (kode, nama, prefix) values ('002', 'Cabang', 'CB')")));
        // With a July start for unit 002, its 2000 booking falls in the year before the one that
        // begins with the 10, and the 500 opens the year after.
        SetOption(QStringLiteral("002tahunfiskal"), QStringLiteral("20130701"), false);  // "001" starts in January

        book(QStringLiteral("001"), QDate(2014, 1, 1), 100);
        book(QStringLiteral("001"), QDate(2014, 2, 10), 50);
        book(QStringLiteral("001"), QDate(2014, 3, 5), 30);
        book(QStringLiteral("001"), QDate(2014, 6, 1), 7);
        // The 1 on the year's last day still counts in the year balance; the 1000 after it belongs
        // to the next year.
        book(QStringLiteral("001"), QDate(2014, 12, 31), 1);
        book(QStringLiteral("001"), QDate(2015, 1, 1), 1000);

        book(QStringLiteral("002"), QDate(2013, 6, 30), 2000);
        book(QStringLiteral("002"), QDate(2013, 7, 1), 10);
        book(QStringLiteral("002"), QDate(2013, 9, 1), 20);
        book(QStringLiteral("002"), QDate(2014, 3, 10), 5);
        book(QStringLiteral("002"), QDate(2014, 6, 30), 3);
        book(QStringLiteral("002"), QDate(2014, 7, 1), 500);
    }
    // Restores the shared connection before each test, since codesWithoutBalanceAskNothing clears
    // it and later tests would otherwise have none.
    void init() { SetKoneksi(&m_shared.connection()); }

    void balances_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("d1");
        QTest::addColumn<QDate>("d2");
        QTest::addColumn<QList<double>>("expected");  // year start, to D1, period, year
        // Traced for March: the year start is the 100 booked on the year's first day, before the
        // period lie 100+50=150, within it 30, and the whole year adds 7 and 1 to make 188.
        QTest::newRow("January year") << "001"
                                      << "1110101" << QDate(2014, 3, 1) << QDate(2014, 3, 31)
                                      << QList<double>{100, 150, 30, 188};
        // The group code gathers the line booked on 1110101 and gives the same four sums.
        QTest::newRow("January year, group code")
            << "001"
            << "1110100" << QDate(2014, 3, 1) << QDate(2014, 3, 31) << QList<double>{100, 150, 30, 188};
        // A period start in March lies in the fiscal year that began the July before.
        QTest::newRow("July year, period before July")
            << "002"
            << "1110101" << QDate(2014, 3, 1) << QDate(2014, 3, 31) << QList<double>{10, 30, 5, 38};
        // The year from July holds 10, 20, 5 and 3, so for March the sums are 10, 30, 5 and 38
        // with the 2000 of the year before left out; from July the 500 opens a new year and is the
        // year start, the sum to D1, the period and the year at once.
        QTest::newRow("July year, period from July")
            << "002"
            << "1110101" << QDate(2014, 7, 1) << QDate(2014, 7, 31) << QList<double>{500, 500, 500, 500};
        // Unit 001's 1000 on this day is left out, so the period sums 0 while unit 002's year
        // still holds its 500.
        QTest::newRow("other unit's lines are not counted")
            << "002"
            << "1110101" << QDate(2015, 1, 1) << QDate(2015, 1, 1) << QList<double>{500, 500, 0, 500};
    }
    void balances()
    {
        QFETCH(QString, unit);
        QFETCH(QString, code);
        QFETCH(QDate, d1);
        QFETCH(QDate, d2);
        QFETCH(QList<double>, expected);
        const SaldoAkun saldo = GetSaldoAkun(unit, code, d1, d2);
        QCOMPARE(saldo.fiscalYearStart, expected.at(0));
        QCOMPARE(saldo.toPeriodStart, expected.at(1));
        QCOMPARE(saldo.period, expected.at(2));
        QCOMPARE(saldo.fiscalYear, expected.at(3));
    }

    // Each code here has no balance: all zeros, not seven characters, blank or empty.
    void codesWithoutBalanceAskNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("zeros") << "0000000";
        QTest::newRow("six characters") << "111010";
        QTest::newRow("eight characters") << "11101011";
        QTest::newRow("blank") << "       ";
        QTest::newRow("empty") << "";
    }
    void codesWithoutBalanceAskNothing()
    {
        QFETCH(QString, code);
        SetKoneksi(nullptr);  // any query would throw
        const SaldoAkun saldo = GetSaldoAkun(QStringLiteral("001"), code, QDate(2014, 3, 1), QDate(2014, 3, 31));
        // Zero sums with no connection show the result is decided before any query.
        QCOMPARE(saldo.fiscalYearStart, 0.0);
        QCOMPARE(saldo.toPeriodStart, 0.0);
        QCOMPARE(saldo.period, 0.0);
        QCOMPARE(saldo.fiscalYear, 0.0);
    }

    // Two journals swap ids: each header moves with its lines to the other's id.
    void exchangeJurnalIdSwapsHeadersWithTheirLines()
    {
        const qint64 a = book(QStringLiteral("001"), QDate(2016, 1, 5), 11, QStringLiteral("A"));
        const qint64 b = book(QStringLiteral("001"), QDate(2016, 1, 6), 22, QStringLiteral("B"));
        QVERIFY(ExchangeJurnalId(a, b));
        // The exchange runs in a transaction of its own and leaves none open after it.
        QVERIFY(!GetKoneksi()->transactions().isActive());
        // Seen from another connection: the exchange is committed.
        QCOMPARE(value(QStringLiteral("select bukti from acc_jurnal where id = %1").arg(a)).toString(),
                 QStringLiteral("B"));
        QCOMPARE(value(QStringLiteral("select bukti from acc_jurnal where id = %1").arg(b)).toString(),
                 QStringLiteral("A"));
        QCOMPARE(value(
                     QStringLiteral("select group_concat(uraian) from acc_jurnal_detail where kode_jurnal = %1").arg(a))
                     .toString(),
                 QStringLiteral("B"));
        // The 11 booked on a now sits under b.
        QCOMPARE(value(QStringLiteral("select sum(debet) from acc_jurnal_detail where kode_jurnal = %1").arg(b))
                     .toDouble(),
                 11.0);

        // Equal ids change nothing and succeed.
        QVERIFY(ExchangeJurnalId(a, a));
        QCOMPARE(value(QStringLiteral("select bukti from acc_jurnal where id = %1").arg(a)).toString(),
                 QStringLiteral("B"));
    }

    // An id that does not exist makes the whole exchange fail.
    void exchangeJurnalIdFailsWholeAndReportsIt()
    {
        const qint64 a = book(QStringLiteral("001"), QDate(2016, 2, 5), 1, QStringLiteral("C"));
        QVERIFY(!ExchangeJurnalId(a, a + 100000));
        // No transaction is left open, and journal a keeps its bukti and its single line.
        QVERIFY(!GetKoneksi()->transactions().isActive());
        QCOMPARE(value(QStringLiteral("select bukti from acc_jurnal where id = %1").arg(a)).toString(),
                 QStringLiteral("C"));
        QCOMPARE(value(QStringLiteral("select count(*) from acc_jurnal_detail where kode_jurnal = %1").arg(a)).toInt(),
                 1);
        // The connection goes on working.
        QVERIFY(JurnalExists(QString(), QString(), 0));
    }
};

QTEST_GUILESS_MAIN(TestSaldoAkun)
#include "test_saldo_akun.moc"
