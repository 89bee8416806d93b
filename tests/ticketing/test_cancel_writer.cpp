// The cancellation of a ticket without its window (cancel_writer.h): the record goes to
// the writer, which cancels the ticket with its refunds and writes one KCO journal naming
// the booking, in one counted save. Checked on the real database: what the main path
// writes, that a ticket cancelled or deleted meanwhile or a refused line writes nothing
// (and says what the window says), and that a save that collided with another session is
// run whole again and writes the cancellation once.
#include "ticketing/records/cancel_writer.h"

#include "accounting/records/journal_writer.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "ticketing/records/issued_targets.h"

#include <QTest>

namespace {

TJurnalDetail line(const QString &rekening, double debet, double kredit)
{
    TJurnalDetail detail;
    detail.rekening = rekening;
    detail.uraian = QStringLiteral("Batal ") + rekening;
    detail.debet = debet;
    detail.kredit = kredit;
    return detail;
}

// What another workstation does between the window's load and its save.
enum class Meanwhile { Cancelled, Deleted, LineRefused };

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestCancelWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    int m_supplierId = 0;
    int m_customerId = 0;
    BookingIds m_booking;

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    int kcoJournals() { return value(QStringLiteral("select count(*) from acc_jurnal where jenis = 'KCO'")).toInt(); }
    int ticket() const { return m_booking.tickets.first(); }
    // status, retur_supp, retur_cust, retur_adm of a ticket, as one text.
    QString ticketState(int ticketId)
    {
        return value(QStringLiteral("select concat(status_tiket, '|', round(retur_supp), '|', round(retur_cust), '|', "
                                    "round(retur_adm)) from trans_issued_detail where id = ?"),
                     {ticketId})
            .toString();
    }

    // The cancellation the window would hand over for the first ticket: refunds of
    // 800,000 and 900,000, a fee of 75,000, and the five lines of the proposal.
    CancellationRecord record() const
    {
        CancellationRecord c;
        c.ticketId = ticket();
        c.bookingId = m_booking.booking;
        c.agentRefund = 800000;
        c.customerRefund = 900000;
        c.adminFee = 75000;
        c.journalDate = QDate::currentDate().addDays(-1);
        c.description = QStringLiteral("Pembatalan/Cancel tiket No. 126-1111111, a.n. Budi Santoso.");
        c.userName = QStringLiteral("Sari O'Hara");
        c.unit = QStringLiteral("001");
        c.lines = {line(QStringLiteral("1140101"), 800000, 0), line(QStringLiteral("5120101"), 0, 800000),
                   line(QStringLiteral("4120101"), 900000, 0), line(QStringLiteral("4130101"), 0, 75000),
                   line(QStringLiteral("1110103"), 0, 825000)};
        c.paidAsProposed = 900000;
        c.ntcAsProposed = 900000;
        return c;
    }

    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    // The receivable account's balance (1130101) over every journal of the booking: its
    // sale and cancellation journals and the journals of its tickets' payments.
    double receivable(int bookingId)
    {
        return value(QStringLiteral("select coalesce(round(sum(d.debet - d.kredit), 2), 0) from acc_jurnal_detail d "
                                    "join acc_jurnal j on j.id = d.kode_jurnal where d.rekening = '1130101' and "
                                    "((j.det_table = 'trans_issued' and j.det_id = ?) or "
                                    "(j.det_table = 'trans_issued_bayar' and j.det_id in (select p.id from "
                                    "trans_issued_bayar p join trans_issued_detail t on t.id = p.id_tiket "
                                    "where t.issue_id = ?)))"),
                     {bookingId, bookingId})
            .toDouble();
    }
    // NTC - paid of the booking's tickets that are not cancelled: what the books must hold.
    double stillOwed(int bookingId)
    {
        return value(QStringLiteral("select coalesce(round(sum(ntc - paid), 2), 0) from trans_issued_detail "
                                    "where issue_id = ? and lower(status_tiket) <> 'cancel'"),
                     {bookingId})
            .toDouble();
    }

    void checkCancelledOnce(qint64 journalId)
    {
        QCOMPARE(ticketState(ticket()), QStringLiteral("Cancel|800000|900000|75000"));
        QCOMPARE(ticketState(m_booking.tickets.at(1)), QStringLiteral("issued|0|0|0"));
        QCOMPARE(kcoJournals(), 1);
        const QList<QVariantList> header = rows().rows(
            QStringLiteral("select id, tgl_buku, tgl_bukti, user, bukti, unit, det_table, det_id, keterangan "
                           "from acc_jurnal where jenis = 'KCO'"));
        QCOMPARE(header.size(), 1);
        const QVariantList &h = header.first();
        QCOMPARE(h.at(0).toLongLong(), journalId);
        QCOMPARE(h.at(1).toDate(), QDate::currentDate().addDays(-1));
        QCOMPARE(h.at(2).toDate(), QDate::currentDate().addDays(-1));
        QCOMPARE(h.at(3).toString(), QStringLiteral("Sari O'Hara"));
        QVERIFY2(h.at(4).toString().contains(QStringLiteral("KCO")), qPrintable(h.at(4).toString()));
        QCOMPARE(h.at(5).toString(), QStringLiteral("001"));
        QCOMPARE(h.at(6).toString(), QStringLiteral("trans_issued"));
        QCOMPARE(h.at(7).toInt(), m_booking.booking);
        QCOMPARE(h.at(8).toString(), record().description);
        const QList<QVariantList> lines = rows().linesOf(journalId);
        const QList<TJurnalDetail> expected = record().lines;
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines.at(i).at(0).toString(), expected.at(i).rekening);
            QCOMPARE(lines.at(i).at(2).toDouble(), expected.at(i).debet);
            QCOMPARE(lines.at(i).at(3).toDouble(), expected.at(i).kredit);
        }
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        DbRows db = rows();
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Batal"));
        m_customerId = db.insertCustomer(QStringLiteral("PT Batal"), QStringLiteral("1130101"));
        QVERIFY2(m_supplierId > 0 && m_customerId > 0, qPrintable(db.error()));
    }

    // Every test starts from one fresh booking of two tickets and no KCO journal.
    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY(db.exec(QStringLiteral("drop trigger if exists test_refuse_kco_line")));
        QVERIFY(db.exec(QStringLiteral("delete from acc_jurnal where jenis = 'KCO'")));
        BookingRow booking =
            uniqueBooking(QStringLiteral("Cash"), m_supplierId, m_customerId,
                          {{QStringLiteral("Budi Santoso"), QStringLiteral("126-1111111"), 800000, 900000, 900000},
                           {QStringLiteral("Ani Santoso"), QStringLiteral("126-2222222"), 700000, 750000, 750000}});
        booking.tanggal = QDate::currentDate().addDays(-2).toString(Qt::ISODate);
        QVERIFY2(db.insertBooking(booking, &m_booking), qPrintable(db.error()));
    }

    // The main path: the ticket cancelled with its refunds, its sibling untouched, one KCO
    // journal of the record's date, user, unit, source and lines.
    void writesTheTicketAndOneJournal()
    {
        JournalWriter writer;
        qint64 journalId = 0;
        QVERIFY2(writer.runWhole([&] { journalId = WriteCancellation(writer, record()); }),
                 qPrintable(writer.failureText()));
        QCOMPARE(writer.tries(), 1);
        QVERIFY(journalId > 0);
        checkCancelledOnce(journalId);
    }

    // Each refusal writes nothing: the ticket keeps its state, no KCO journal stays, and
    // the user is told what the window tells.
    void aRefusalWritesNothing_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("cancelled by another workstation") << Meanwhile::Cancelled;
        QTest::newRow("deleted by another workstation") << Meanwhile::Deleted;
        QTest::newRow("a journal line refused by the database") << Meanwhile::LineRefused;
    }
    void aRefusalWritesNothing()
    {
        QFETCH(Meanwhile, meanwhile);
        const QString kodeBooking =
            value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {m_booking.booking}).toString();
        QString before;
        switch (meanwhile) {
        case Meanwhile::Cancelled:
            QVERIFY(rows().exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                                {ticket()}));
            before = ticketState(ticket());
            break;
        case Meanwhile::Deleted:
            QVERIFY(rows().exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {ticket()}));
            break;
        case Meanwhile::LineRefused:
            QVERIFY(rows().exec(QStringLiteral(
                "create trigger test_refuse_kco_line before insert on acc_jurnal_detail for each row "
                "begin if new.rekening = '4130101' then signal sqlstate '45000' set message_text = 'ditolak'; "
                "end if; end")));
            before = ticketState(ticket());
            break;
        }

        JournalWriter writer;
        QVERIFY(!writer.runWhole([&] { WriteCancellation(writer, record()); }));
        QCOMPARE(writer.tries(), 1);  // a refusal is no collision: not run again
        switch (meanwhile) {
        case Meanwhile::Cancelled: QCOMPARE(writer.changedMeanwhileText(), AlreadyCancelledText(kodeBooking)); break;
        case Meanwhile::Deleted:
            QVERIFY2(writer.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(writer.changedMeanwhileText()));
            break;
        case Meanwhile::LineRefused:
            QVERIFY(writer.changedMeanwhileText().isEmpty());
            QCOMPARE(writer.failureText(), CountedSave::countText(1) + QStringLiteral("\rditolak"));
            break;
        }
        QCOMPARE(kcoJournals(), 0);
        if (meanwhile != Meanwhile::Deleted)
            QCOMPARE(ticketState(ticket()), before);
        QCOMPARE(ticketState(m_booking.tickets.at(1)), QStringLiteral("issued|0|0|0"));
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // The first try collides with another session at a journal line (a deadlock): the
    // whole cancellation runs again on a fresh transaction, from the record, and is
    // written once: one ticket update, one journal, one number, five lines.
    void aCollisionRunsTheWholeCancellationAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("insert"), QStringLiteral("acc_jurnal_detail")),
                 qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        JournalWriter writer;
        qint64 journalId = 0;
        const CancellationRecord cancellation = record();
        QVERIFY2(writer.runWhole([&] { journalId = WriteCancellation(writer, cancellation); }),
                 qPrintable(writer.failureText()));
        QCOMPARE(writer.tries(), 2);
        checkCancelledOnce(journalId);
    }

    // Two sessions: this one proposes the cancellation of a credit ticket paid 500,000 of
    // 850,000 (the proposal clears 350,000 of receivable and pays back 450,000); the other
    // pays 200,000 before this one saves. The save re-reads the ticket under its lock and
    // is refused with the changed-meanwhile text, writing nothing; the proposal made anew
    // from what is paid now (clears 150,000, pays back 650,000) is written. The
    // receivable stays NTC - paid after the sale, the payment and the cancellation.
    void aPaymentSinceTheProposalRefusesTheCancellation()
    {
        DbRows db = rows();
        BookingRow credit =
            uniqueBooking(QStringLiteral("Kredit"), m_supplierId, m_customerId,
                          {{QStringLiteral("Gita"), QStringLiteral("126-5555555"), 800000, 850000, 500000}});
        credit.tanggal = QDate::currentDate().addDays(-2).toString(Qt::ISODate);
        BookingIds ids;
        QVERIFY2(db.insertBooking(credit, &ids), qPrintable(db.error()));
        const int ticketId = ids.tickets.first();
        QCOMPARE(receivable(ids.booking), 350000.0);
        QCOMPARE(stillOwed(ids.booking), 350000.0);

        const auto proposal = [&](double paid) {
            CancellationRecord c = record();
            c.ticketId = ticketId;
            c.bookingId = ids.booking;
            c.agentRefund = 800000;
            c.customerRefund = 850000;
            c.adminFee = 50000;
            const double cleared = 850000 - paid;
            c.lines = {line(QStringLiteral("1140101"), 800000, 0),
                       line(QStringLiteral("5120101"), 0, 800000),
                       line(QStringLiteral("4120101"), 850000, 0),
                       line(QStringLiteral("4130101"), 0, 50000),
                       line(QStringLiteral("1110103"), 0, 800000 - cleared),
                       line(QStringLiteral("1130101"), 0, cleared)};
            c.paidAsProposed = paid;
            c.ntcAsProposed = 850000;
            return c;
        };
        const CancellationRecord stale = proposal(500000);

        // The other workstation pays while this one's window shows the proposal.
        QVERIFY2(db.insertPayment(ticketId, 200000, QStringLiteral("1110103"), today()) > 0, qPrintable(db.error()));
        QCOMPARE(receivable(ids.booking), 150000.0);
        QCOMPARE(stillOwed(ids.booking), 150000.0);

        JournalWriter refused;
        QVERIFY(!refused.runWhole([&] { WriteCancellation(refused, stale); }));
        QCOMPARE(refused.tries(), 1);
        QCOMPARE(refused.changedMeanwhileText(), RowChangedMeanwhile::changedText());
        QCOMPARE(ticketState(ticketId), QStringLiteral("issued|0|0|0"));
        QCOMPARE(kcoJournals(), 0);
        QCOMPARE(receivable(ids.booking), 150000.0);
        QVERIFY(!RequireKoneksi().transactions().isActive());  // the lock is given back

        // An NTC changed since the proposal is refused the same way.
        CancellationRecord otherNtc = proposal(700000);
        otherNtc.ntcAsProposed = 900000;
        JournalWriter refusedAgain;
        QVERIFY(!refusedAgain.runWhole([&] { WriteCancellation(refusedAgain, otherNtc); }));
        QCOMPARE(refusedAgain.changedMeanwhileText(), RowChangedMeanwhile::changedText());
        QCOMPARE(kcoJournals(), 0);

        JournalWriter writer;
        QVERIFY2(writer.runWhole([&] { WriteCancellation(writer, proposal(700000)); }),
                 qPrintable(writer.failureText()));
        QCOMPARE(ticketState(ticketId), QStringLiteral("Cancel|800000|850000|50000"));
        QCOMPARE(kcoJournals(), 1);
        QCOMPARE(receivable(ids.booking), 0.0);
        QCOMPARE(stillOwed(ids.booking), 0.0);
    }

    // The ticket's row is locked from the check to the commit: a payment the other
    // session sends while the cancellation is being written waits for it, and is then
    // refused by the database because the ticket is cancelled.
    void aPaymentWaitsForTheCancellationAndIsRefused()
    {
        DbRows db = rows();
        BookingRow credit =
            uniqueBooking(QStringLiteral("Kredit"), m_supplierId, m_customerId,
                          {{QStringLiteral("Hana"), QStringLiteral("126-6666666"), 800000, 850000, 850000}});
        credit.tanggal = QDate::currentDate().addDays(-2).toString(Qt::ISODate);
        BookingIds ids;
        QVERIFY2(db.insertBooking(credit, &ids), qPrintable(db.error()));
        CancellationRecord c = record();
        c.ticketId = ids.tickets.first();
        c.bookingId = ids.booking;
        c.paidAsProposed = 850000;
        c.ntcAsProposed = 850000;
        JournalWriter writer;  // its transaction stays open until finish()
        WriteCancellation(writer, c);
        QCOMPARE(writer.errors(), 0);
        // The other session cannot take the ticket's row while the cancellation holds it.
        QVERIFY(db.exec(QStringLiteral("set session innodb_lock_wait_timeout = 1")));
        QVERIFY(!db.exec(QStringLiteral("select paid from trans_issued_detail where id = ? for update"),
                         {ids.tickets.first()}));
        QVERIFY2(db.error().contains(QStringLiteral("Lock wait timeout")), qPrintable(db.error()));
        QVERIFY(writer.finish());
        const QString kodeBooking =
            value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {ids.booking}).toString();
        QCOMPARE(db.insertPayment(ids.tickets.first(), 1000, QStringLiteral("1110103"), today()), 0);
        QVERIFY2(db.error().startsWith(AlreadyCancelledText(kodeBooking)), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("set session innodb_lock_wait_timeout = default")));
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestCancelWriter)
#include "test_cancel_writer.moc"
