// The ticket list's "Samakan NTC dengan NTA" (fare_match_writer.h) and "Ubah Tanggal..."
// (booking_date_writer.h) without the list: the tickets or the booking as the list read
// them, and what the user chose, go to the writers. Checked on the real database: the
// fares and the date are written and the sale journal follows them; a ticket or booking
// another workstation changed or deleted meanwhile writes nothing; the rows stay locked
// until the save ends, so the other workstation's change waits for it; a save that
// collided with another session is run whole again and written once.
#include "ticketing/records/booking_date_writer.h"
#include "ticketing/records/fare_match_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

// What another workstation does between the list's read and the save.
enum class Meanwhile { Changed, Deleted };

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)
Q_DECLARE_METATYPE(FareMatch)

class TestIssuedListWriters : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    int m_supplierId = 0;
    int m_customerId = 0;
    BookingIds m_booking;  // two tickets: NTA 100 / NTC 150 and NTA 200 / NTC 250
    QDate m_bookingDate;

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }

    // "nta/ntc" of each ticket of the booking, in id order.
    QStringList fares()
    {
        QStringList text;
        for (const QVariantList &row : rows().rows(QStringLiteral("select concat(round(nta), '/', round(ntc)) from "
                                                                  "trans_issued_detail where issue_id = ? order by id"),
                                                   {m_booking.booking}))
            text << row.first().toString();
        return text;
    }
    // The sale journal's credit on the sales account: the NTC of the tickets.
    double saleCredit()
    {
        return value(QStringLiteral("select coalesce(sum(d.kredit), 0) from acc_jurnal_detail d join acc_jurnal j on "
                                    "j.id = d.kode_jurnal where j.det_table = 'trans_issued' and j.det_id = ? and "
                                    "d.rekening = '4110101'"),
                     {m_booking.booking})
            .toDouble();
    }
    QDate bookingDate()
    {
        return value(QStringLiteral("select tanggal from trans_issued where id = ?"), {m_booking.booking}).toDate();
    }
    QDate saleJournalDate()
    {
        return value(QStringLiteral("select tgl_buku from acc_jurnal where det_table = 'trans_issued' and det_id = ? "
                                    "and jenis = 'KJO'"),
                     {m_booking.booking})
            .toDate();
    }

    // The tickets as the list shows them: both, the second one first (the grid's order
    // is the user's, not the ids').
    FareMatchRecord readAsList(FareMatch direction)
    {
        FareMatchRecord match;
        match.direction = direction;
        for (int ticket : {m_booking.tickets.at(1), m_booking.tickets.at(0)}) {
            const QList<QVariantList> row =
                rows().rows(QStringLiteral("select nta, ntc from vw_issued_flat where id_tiket = ?"), {ticket});
            if (row.size() == 1)
                match.tickets.append({ticket, row.first().at(0).toDouble(), row.first().at(1).toDouble()});
        }
        return match;
    }
    BookingDateRecord dateChange(const QDate &date) { return {m_booking.booking, m_bookingDate, date}; }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        DbRows db = rows();
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Daftar"));
        m_customerId = db.insertCustomer(QStringLiteral("PT Daftar"), QStringLiteral("1130101"));
        QVERIFY2(m_supplierId > 0 && m_customerId > 0, qPrintable(db.error()));
    }

    // Every test starts from a fresh cash booking of two tickets, nothing paid.
    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY2(db.deleteTicketsNumbered({QStringLiteral("L-1"), QStringLiteral("L-2")}), qPrintable(db.error()));
        const BookingRow booking = uniqueBooking(QStringLiteral("Cash"), m_supplierId, m_customerId,
                                                 {{QStringLiteral("Gani"), QStringLiteral("L-1"), 100, 150, 0},
                                                  {QStringLiteral("Hana"), QStringLiteral("L-2"), 200, 250, 0}});
        QVERIFY2(db.insertBooking(booking, &m_booking), qPrintable(db.error()));
        m_bookingDate = QDate::fromString(booking.tanggal, Qt::ISODate);
    }

    // Either way round, every ticket chosen takes the other fare over, and the sale
    // journal follows the NTC.
    void faresAreMatched_data()
    {
        QTest::addColumn<FareMatch>("direction");
        QTest::addColumn<QStringList>("fares");
        QTest::addColumn<double>("saleCredit");
        QTest::newRow("NTA follows NTC") << FareMatch::NtaFollowsNtc << QStringList{"150/150", "250/250"} << 400.0;
        QTest::newRow("NTC follows NTA") << FareMatch::NtcFollowsNta << QStringList{"100/100", "200/200"} << 300.0;
    }
    void faresAreMatched()
    {
        QFETCH(FareMatch, direction);
        QFETCH(QStringList, fares);
        QFETCH(double, saleCredit);
        const FareMatchRecord match = readAsList(direction);
        QCOMPARE(match.tickets.size(), 2);
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteFareMatch(save, match); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 1);
        QCOMPARE(this->fares(), fares);
        QCOMPARE(this->saleCredit(), saleCredit);
    }

    // A ticket the other workstation changed or deleted since the list read it: neither
    // ticket is matched, and the user reads why.
    void aMatchOverAChangeIsRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("fare changed meanwhile") << Meanwhile::Changed;
        QTest::newRow("ticket deleted meanwhile") << Meanwhile::Deleted;
    }
    void aMatchOverAChangeIsRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        const FareMatchRecord match = readAsList(FareMatch::NtaFollowsNtc);
        DbRows db = rows();
        if (meanwhile == Meanwhile::Changed)
            QVERIFY(db.exec(QStringLiteral("update trans_issued_detail set ntc = 275 where id = ?"),
                            {m_booking.tickets.at(1)}));
        else
            QVERIFY(db.exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {m_booking.tickets.at(1)}));
        const QStringList before = fares();
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteFareMatch(save, match); }));
        QCOMPARE(save.tries(), 1);
        if (meanwhile == Meanwhile::Changed)
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
        else
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
        QCOMPARE(fares(), before);
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // From the check to the end of the save the tickets are locked: the other
    // workstation's change of a fare waits (and gives up here), so it can never slip in
    // between the check and the match. Once the match is committed it goes through.
    void theTicketsStayLockedUntilTheMatchEnds()
    {
        const FareMatchRecord match = readAsList(FareMatch::NtaFollowsNtc);
        CountedSave save;  // its transaction stays open until finish()
        WriteFareMatch(save, match);
        QCOMPARE(save.errors(), 0);
        const QString change = QStringLiteral("update trans_issued_detail set ntc = 500 where id = ?");
        DbRows other = rows();
        QVERIFY(!other.execWaitingBriefly(change, {m_booking.tickets.at(0)}));
        QVERIFY2(other.error().contains(QStringLiteral("Lock wait timeout")), qPrintable(other.error()));
        QVERIFY(save.finish());
        QVERIFY2(other.execWaitingBriefly(change, {m_booking.tickets.at(0)}), qPrintable(other.error()));
        QCOMPARE(fares(), QStringList({"150/500", "250/250"}));
    }

    // The match collides with another session at its second ticket (a deadlock): the
    // whole match runs again and each ticket is matched once.
    void aCollisionRunsTheWholeMatchAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("update"), QStringLiteral("trans_issued_detail")),
                 qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        const FareMatchRecord match = readAsList(FareMatch::NtcFollowsNta);
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteFareMatch(save, match); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(fares(), QStringList({"100/100", "200/200"}));
        QCOMPARE(saleCredit(), 300.0);
    }

    // The booking moves to the date chosen, its sale journal with it.
    void theBookingMovesWithItsSaleJournal()
    {
        const QDate moved = m_bookingDate.addDays(-40);
        QCOMPARE(saleJournalDate(), m_bookingDate);
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteBookingDate(save, dateChange(moved)); }), qPrintable(save.failureText()));
        QCOMPARE(bookingDate(), moved);
        QCOMPARE(saleJournalDate(), moved);
    }

    // A booking the other workstation moved or deleted since the list read it keeps what
    // he left; the user reads why.
    void aDateChangeOverAChangeIsRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("moved meanwhile") << Meanwhile::Changed;
        QTest::newRow("deleted meanwhile") << Meanwhile::Deleted;
    }
    void aDateChangeOverAChangeIsRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        DbRows db = rows();
        const QDate others = m_bookingDate.addDays(2);
        if (meanwhile == Meanwhile::Changed) {
            QVERIFY(db.exec(QStringLiteral("update trans_issued set tanggal = ? where id = ?"),
                            {others.toString(Qt::ISODate), m_booking.booking}));
        } else {
            QVERIFY(db.exec(QStringLiteral("delete from trans_issued_detail where issue_id = ?"), {m_booking.booking}));
            QVERIFY(db.exec(QStringLiteral("delete from trans_issued where id = ?"), {m_booking.booking}));
        }
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteBookingDate(save, dateChange(m_bookingDate.addDays(5))); }));
        QCOMPARE(save.tries(), 1);
        if (meanwhile == Meanwhile::Changed) {
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
            QCOMPARE(bookingDate(), others);
            QCOMPARE(saleJournalDate(), others);
        } else {
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
            QCOMPARE(value(QStringLiteral("select count(*) from trans_issued where id = ?"), {m_booking.booking}),
                     QVariant(0));
        }
    }

    // Two workstations move the same booking at once: the second waits for the first,
    // then finds the date changed and writes nothing over it.
    void theSecondOfTwoMovesIsRefused()
    {
        CountedSave first;  // its transaction stays open until finish()
        WriteBookingDate(first, dateChange(m_bookingDate.addDays(3)));
        QCOMPARE(first.errors(), 0);
        DbRows other = rows();
        QVERIFY(!other.execWaitingBriefly(QStringLiteral("update trans_issued set tanggal = ? where id = ?"),
                                          {m_bookingDate.addDays(4).toString(Qt::ISODate), m_booking.booking}));
        QVERIFY2(other.error().contains(QStringLiteral("Lock wait timeout")), qPrintable(other.error()));
        QVERIFY(first.finish());
        CountedSave second;
        QVERIFY(!second.runWhole([&] { WriteBookingDate(second, dateChange(m_bookingDate.addDays(4))); }));
        QCOMPARE(second.changedMeanwhileText(), RowChangedMeanwhile::changedText());
        QCOMPARE(bookingDate(), m_bookingDate.addDays(3));
    }

    // The move collides with another session: run whole again, written once.
    void aCollisionRunsTheWholeMoveAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("update"), QStringLiteral("trans_issued")), qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        const QDate moved = m_bookingDate.addDays(-1);
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteBookingDate(save, dateChange(moved)); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(bookingDate(), moved);
        QCOMPARE(saleJournalDate(), moved);
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestIssuedListWriters)
#include "test_issued_list_writers.moc"
