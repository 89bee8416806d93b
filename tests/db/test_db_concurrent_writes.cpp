// Several workstations saving at once on one server. A save under way holds nothing that
// another workstation's save of the same unit needs, in the common cases: two sales, a
// sale and a payment, two journals. The other session gives up a lock wait after one
// second (innodb_lock_wait_timeout = 1), so a wait shows as a refused statement. And many
// sessions saving that mix at the same time: none is refused, every journal balances.
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

const QString kCash = QStringLiteral("1110103");        // option COMMON_TICKETING_CASH
const QString kReceivable = QStringLiteral("1130101");  // option COMMON_TICKETING_PIUTANG

// Journals whose lines do not balance, or that have no line.
const QString kUnbalancedJournals = QStringLiteral(
    "select count(*) from (select j.id from acc_jurnal j left join acc_jurnal_detail d on d.kode_jurnal = j.id "
    "group by j.id having count(d.id) = 0 or round(sum(d.debet), 2) <> round(sum(d.kredit), 2)) x");

}  // namespace

class TestDbConcurrentWrites : public QObject
{
    Q_OBJECT

    TestDatabase m_db;
    int m_supplier = 0;
    int m_customer = 0;

    // Each booking's tickets get numbers of their own: sessions save at once.
    static int nextTicketSerial()
    {
        static std::atomic<int> serial{0};
        return ++serial;
    }

    // The writes of one save, inside the caller's transaction. ticketToPay is a Kredit
    // ticket with enough left to pay.
    bool sale(DbRows &rows)
    {
        BookingIds ids;
        const QString sold = QString::number(nextTicketSerial());  // a ticket number is issued once
        return rows.writeBooking(uniqueBooking(QStringLiteral("Cash"), m_supplier, m_customer,
                                               {{QStringLiteral("Ani"), QStringLiteral("T-1-") + sold, 900000, 1000000,
                                                 1000000},
                                                {QStringLiteral("Budi"), QStringLiteral("T-2-") + sold, 900000, 1000000,
                                                 1000000}}),
                                 &ids);
    }
    bool payment(DbRows &rows, int ticketToPay) { return rows.insertPayment(ticketToPay, 1000, kCash) > 0; }
    bool journal(DbRows &rows)
    {
        if (!rows.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, unit) values "
                                      "('2024-05-10', '2024-05-10', 'JU-UJI', 'JU0', '001')")))
            return false;
        const qint64 id = rows.lastInsertId();
        return rows.exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet, kredit) values "
                                        "(?, '1110103', 500, 0), (?, '1120102', 0, 500)"),
                         {id, id});
    }
    bool runOperation(const QString &name, DbRows &rows, int ticketToPay)
    {
        if (name == QLatin1String("sale"))
            return sale(rows);
        if (name == QLatin1String("payment"))
            return payment(rows, ticketToPay);
        return journal(rows);
    }

    // A Kredit ticket of unit 001 with nothing paid at issue.
    int creditTicket(DbRows &rows, double ntc = 100000000)
    {
        BookingIds ids;
        if (!rows.insertBooking(uniqueBooking(QStringLiteral("Kredit"), m_supplier, m_customer,
                                              {{QStringLiteral("Citra"),
                                                QStringLiteral("T-K-%1").arg(nextTicketSerial()), ntc - 1000, ntc, 0}}),
                                &ids))
            return 0;
        return ids.tickets.value(0);
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        DbRows rows(m_db.connection());
        m_supplier = rows.insertSupplier(QStringLiteral("Agen Uji"));
        QVERIFY2(m_supplier > 0, qPrintable(rows.error()));
        m_customer = rows.insertCustomer(QStringLiteral("Pelanggan Uji"), kReceivable);
        QVERIFY2(m_customer > 0, qPrintable(rows.error()));
    }

    // The first session's save is under way (written, not committed) while the second
    // saves and commits: the second does not wait for the first. Two payments of one unit
    // are not among these: each takes the next number of the unit's payment series, which
    // has no gaps, so the second waits until the first has committed.
    void aSaveUnderWayHoldsNoOtherSave_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QStringList operations = {QStringLiteral("sale"), QStringLiteral("payment"), QStringLiteral("journal")};
        for (const QString &first : operations)
            for (const QString &second : operations)
                if (!(first == QLatin1String("payment") && second == QLatin1String("payment")))
                    QTest::addRow("%s, then %s", qPrintable(first), qPrintable(second)) << first << second;
    }
    void aSaveUnderWayHoldsNoOtherSave()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        DbRows setup(m_db.connection());
        const int firstTicket = creditTicket(setup);
        const int secondTicket = creditTicket(setup);
        QVERIFY2(firstTicket > 0 && secondTicket > 0, qPrintable(setup.error()));
        const int journalsBefore = setup.value(QStringLiteral("select count(*) from acc_jurnal")).toInt();

        QSqlDatabase one = openConnection(m_db, QStringLiteral("first"));
        QSqlDatabase two = openConnection(m_db, QStringLiteral("second"));
        {
            DbRows a(one);
            DbRows b(two);
            QVERIFY2(b.exec(QStringLiteral("set session innodb_lock_wait_timeout = 1")), qPrintable(b.error()));
            QVERIFY2(a.exec(QStringLiteral("start transaction")), qPrintable(a.error()));
            QVERIFY2(runOperation(first, a, firstTicket), qPrintable(a.error()));

            QVERIFY2(b.exec(QStringLiteral("start transaction")), qPrintable(b.error()));
            QVERIFY2(runOperation(second, b, secondTicket),
                     qPrintable(QStringLiteral("the second save waited for the first: ") + b.error()));
            QVERIFY2(b.exec(QStringLiteral("commit")), qPrintable(b.error()));
            QVERIFY2(a.exec(QStringLiteral("commit")), qPrintable(a.error()));
        }
        one.close();
        two.close();
        QSqlDatabase::removeDatabase(QStringLiteral("first"));
        QSqlDatabase::removeDatabase(QStringLiteral("second"));

        QVERIFY(setup.value(QStringLiteral("select count(*) from acc_jurnal")).toInt() > journalsBefore + 1);
        QCOMPARE(setup.value(kUnbalancedJournals).toInt(), 0);
    }

    // Many sessions save sales, payments and journals of one unit at the same time, each
    // save in a transaction of its own: none is refused (no deadlock, no auto-increment
    // lock given up), and the books are whole.
    void manySessionsSaveAtOnce()
    {
        constexpr int sessions = 8;
        constexpr int rounds = 12;
        DbRows setup(m_db.connection());
        QList<int> tickets;
        for (int i = 0; i < sessions; ++i) {
            tickets << creditTicket(setup);
            QVERIFY2(tickets.last() > 0, qPrintable(setup.error()));
        }
        const double paidBefore =
            setup.value(QStringLiteral("select coalesce(sum(paid), 0) from trans_issued_detail")).toDouble();
        const int bookingsBefore = setup.value(QStringLiteral("select count(*) from trans_issued")).toInt();

        std::atomic<int> saved{0};
        std::vector<QString> failures(sessions);
        std::vector<std::thread> threads;
        for (int s = 0; s < sessions; ++s) {
            threads.emplace_back([&, s] {
                const QString name = QStringLiteral("session%1").arg(s);
                {
                    QSqlDatabase db = openConnection(m_db, name);
                    DbRows rows(db);
                    for (int round = 0; round < rounds && failures[s].isEmpty(); ++round) {
                        for (const char *operation : {"sale", "payment", "journal"}) {
                            const bool ok = rows.exec(QStringLiteral("start transaction"))
                                && runOperation(QLatin1String(operation), rows, tickets[s])
                                && rows.exec(QStringLiteral("commit"));
                            if (!ok) {
                                failures[s] = QLatin1String(operation) + QStringLiteral(": ") + rows.error();
                                rows.exec(QStringLiteral("rollback"));
                                break;
                            }
                            ++saved;
                        }
                    }
                    db.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (std::thread &t : threads)
            t.join();
        for (const QString &failure : failures)
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(saved.load(), sessions * rounds * 3);

        QCOMPARE(setup.value(kUnbalancedJournals).toInt(), 0);
        QCOMPARE(setup.value(QStringLiteral("select count(*) from trans_issued")).toInt(),
                 bookingsBefore + sessions * rounds);
        // Each payment of 1000 reached its ticket once.
        const double paidAfter =
            setup.value(QStringLiteral("select coalesce(sum(paid), 0) from trans_issued_detail")).toDouble();
        QCOMPARE(qRound64(paidAfter - paidBefore), qint64(sessions * rounds) * (1000 + 2 * 1000000));
        // Every booking names its own sale journal.
        QCOMPARE(setup
                     .value(QStringLiteral("select count(*) from trans_issued b left join acc_jurnal j on j.id = "
                                           "b.kode_jurnal and j.det_table = 'trans_issued' and j.det_id = b.id "
                                           "and j.jenis = 'KJO' where j.id is null"))
                     .toInt(),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestDbConcurrentWrites)
#include "test_db_concurrent_writes.moc"
