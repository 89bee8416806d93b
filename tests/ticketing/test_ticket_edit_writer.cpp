// The ticket list's Edit without the list (ticket_edit_writer.h): the ticket's id, the
// passenger as the list read it and as the dialog returned it go to the writer. Checked
// on the real database: the edit writes the passenger's fields cut to their columns and
// the database follows the new fare in the sale journal; a ticket another workstation
// paid, changed or deleted meanwhile is refused and nothing is written; an edit that
// collided with another session is run whole again. And the list's payment change
// (SavePaymentChange): it shows nothing itself, returns the text its caller shows, and a
// payment that collided is run again and paid once.
#include "ticketing/records/ticket_edit_writer.h"

#include "core/records/counted_save.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "tests/db/db_rows.h"
#include "tests/support/commit_cutting_proxy.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "ticketing/records/ticket_payments.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// What another workstation does between the list's read and the save.
enum class Meanwhile { Paid, Renamed, Deleted };

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestTicketEditWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    int m_supplierId = 0;
    int m_customerId = 0;
    BookingIds m_booking;

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    int ticket() const { return m_booking.tickets.first(); }
    QString ticketText()
    {
        return value(QStringLiteral("select concat_ws('|', coalesce(pass_salutation, ''), pass_name, "
                                    "coalesce(sex, ''), coalesce(age, 0), no_tiket, round(nta), round(ntc), "
                                    "round(paid)) from trans_issued_detail where id = ?"),
                     {ticket()})
            .toString();
    }

    // The passenger as the list reads it from its row.
    TPax readAsList()
    {
        const QList<QVariantList> row =
            rows().rows(QStringLiteral("select pass_salutation, pass_name, sex, age, no_tiket, nta, ntc, paid "
                                       "from vw_issued_flat where id_tiket = ?"),
                        {ticket()});
        TPax pax;
        ClearPax(pax);
        if (row.size() != 1)
            return pax;
        const QVariantList &r = row.first();
        pax.salutation = r.at(0).toString();
        pax.name = r.at(1).toString();
        pax.sex = r.at(2).toString();
        pax.age = quint8(r.at(3).toInt());
        pax.no_tiket = r.at(4).toString();
        pax.nta = r.at(5).toDouble();
        pax.ntc = r.at(6).toDouble();
        pax.paid = r.at(7).toDouble();
        return pax;
    }

    // The sale journal's lines of the booking: debit total and credit total, in cents.
    QPair<qint64, qint64> saleTotals()
    {
        qint64 debet = 0;
        qint64 kredit = 0;
        for (qint64 journal : rows().journalsOf(QStringLiteral("trans_issued"), m_booking.booking))
            for (const QVariantList &line : rows().linesOf(journal)) {
                debet += Cents(line.at(2).toDouble());
                kredit += Cents(line.at(3).toDouble());
            }
        return {debet, kredit};
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        DbRows db = rows();
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Edit"));
        m_customerId = db.insertCustomer(QStringLiteral("PT Edit"), QStringLiteral("1130101"));
        QVERIFY2(m_supplierId > 0 && m_customerId > 0, qPrintable(db.error()));
    }

    // Every test starts from a fresh credit booking of one ticket, 600,000 of 850,000 paid.
    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY2(db.deleteTicketsNumbered({QStringLiteral("T-20")}), qPrintable(db.error()));
        const BookingRow booking =
            uniqueBooking(QStringLiteral("Kredit"), m_supplierId, m_customerId,
                          {{QStringLiteral("Gita"), QStringLiteral("T-20"), 800000, 850000, 600000}});
        QVERIFY2(db.insertBooking(booking, &m_booking), qPrintable(db.error()));
    }

    // The main path: what the dialog changed is written, texts cut to their columns, and
    // the database moves the sale journal with the new fare; it stays balanced.
    void writesWhatTheDialogChanged()
    {
        TicketEditRecord edit{.ticketId = ticket(), .asRead = readAsList(), .edited = {}};
        QCOMPARE(edit.asRead.name, QStringLiteral("Gita"));
        edit.edited = edit.asRead;
        edit.edited.salutation = QStringLiteral("Mrs.");
        edit.edited.sex = GenderOfTitle(QStringLiteral("Mrs."));
        edit.edited.name = QStringLiteral("Gita ") + QString(100, u'S');  // the column holds 75
        edit.edited.age = 31;
        edit.edited.ntc = 900000;
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteTicketEdit(save, edit); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 1);
        QCOMPARE(ticketText(),
                 QStringLiteral("Mrs.|Gita %1|Perempuan|31|T-20|800000|900000|600000").arg(QString(70, u'S')));
        const QPair<qint64, qint64> totals = saleTotals();
        QVERIFY(totals.first > 0);
        QCOMPARE(totals.first, totals.second);
        QVERIFY2(rows().value(QStringLiteral("select count(*) from acc_jurnal_detail d join acc_jurnal j on j.id = "
                                             "d.kode_jurnal where j.det_table = 'trans_issued' and j.det_id = ? and "
                                             "round(d.debet + d.kredit) = 900000"),
                              {m_booking.booking})
                         .toInt()
                     > 0,
                 "the sale journal does not carry the new fare");
    }

    // A ticket another workstation changed (a payment posted, a name corrected) or deleted
    // since the list read it: refused with the plain message, nothing written.
    void anEditOverAChangeIsRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("paid meanwhile") << Meanwhile::Paid;
        QTest::newRow("renamed meanwhile") << Meanwhile::Renamed;
        QTest::newRow("deleted meanwhile") << Meanwhile::Deleted;
    }
    void anEditOverAChangeIsRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        TicketEditRecord edit{.ticketId = ticket(), .asRead = readAsList(), .edited = {}};
        edit.edited = edit.asRead;
        edit.edited.name = QStringLiteral("Gita Savitri");
        DbRows db = rows();
        switch (meanwhile) {
        case Meanwhile::Paid:
            QVERIFY2(db.insertPayment(ticket(), 100000, QStringLiteral("1110103")) > 0, qPrintable(db.error()));
            break;
        case Meanwhile::Renamed:
            QVERIFY(db.exec(QStringLiteral("update trans_issued_detail set pass_name = 'Gita S.' where id = ?"),
                            {ticket()}));
            break;
        case Meanwhile::Deleted:
            QVERIFY(db.exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {ticket()}));
            break;
        }
        const QString before = ticketText();
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteTicketEdit(save, edit); }));
        QCOMPARE(save.tries(), 1);
        if (meanwhile == Meanwhile::Deleted)
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
        else
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
        QCOMPARE(ticketText(), before);
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // An edit that reaches the writer without the dialog's checks (600,000 paid, of which
    // 250,000 by a payment row): the database refuses what the books cannot hold, the
    // save's reason is its text as it stands, and nothing is written.
    void anEditTheBooksCannotHoldIsRefused_data()
    {
        QTest::addColumn<double>("ntc");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("reason");  // empty: written
        QTest::newRow("paid below the payments")
            << 850000.0 << 200000.0 << false << "Dibayar tidak boleh lebih kecil dari jumlah pembayaran tiket ini.";
        QTest::newRow("paid above NTC") << 850000.0 << 850000.5 << false << "Dibayar tidak boleh melebihi NTC.";
        QTest::newRow("NTC below paid") << 500000.0 << 600000.0 << false
                                        << "NTC tidak boleh lebih kecil dari yang sudah dibayar.";
        QTest::newRow("paid of a cancelled ticket")
            << 850000.0 << 700000.0 << true << "Tiket ini [%1] sudah dibatalkan.";
        QTest::newRow("paid within the books") << 850000.0 << 250000.0 << false << QString();
    }
    void anEditTheBooksCannotHoldIsRefused()
    {
        QFETCH(double, ntc);
        QFETCH(double, paid);
        QFETCH(bool, cancelled);
        QFETCH(QString, reason);
        DbRows db = rows();
        QVERIFY2(db.insertPayment(ticket(), 250000, QStringLiteral("1110103")) > 0, qPrintable(db.error()));
        if (cancelled)
            QVERIFY(db.exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                            {ticket()}));
        TicketEditRecord edit{.ticketId = ticket(), .asRead = readAsList(), .edited = {}};
        QCOMPARE(edit.asRead.paid, 850000.0);
        edit.edited = edit.asRead;
        edit.edited.ntc = ntc;
        edit.edited.paid = paid;
        const QString before = ticketText();
        CountedSave save;
        const bool saved = save.runWhole([&] { WriteTicketEdit(save, edit); });
        if (reason.isEmpty()) {
            QVERIFY2(saved, qPrintable(save.failureText()));
            QCOMPARE(value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket()}).toDouble(),
                     paid);
            return;
        }
        QVERIFY(!saved);
        const QString kodeBooking =
            value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {m_booking.booking}).toString();
        QCOMPARE(save.reasons(), QStringList{reason.arg(kodeBooking)});
        QVERIFY(save.changedMeanwhileText().isEmpty());
        QCOMPARE(ticketText(), before);
    }

    // The edit collides with another session: run whole again from the record, and the
    // ticket is as the dialog left it.
    void aCollisionRunsTheWholeEditAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("update"), QStringLiteral("trans_issued_detail")),
                 qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        TicketEditRecord edit{.ticketId = ticket(), .asRead = readAsList(), .edited = {}};
        edit.edited = edit.asRead;
        edit.edited.name = QStringLiteral("Gita Tabrak");
        edit.edited.nta = 810000;
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteTicketEdit(save, edit); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(ticketText(),
                 QStringLiteral("%1|Gita Tabrak|%2|%3|T-20|810000|850000|600000")
                     .arg(edit.asRead.salutation, edit.asRead.sex)
                     .arg(edit.asRead.age));
        const QPair<qint64, qint64> totals = saleTotals();
        QCOMPARE(totals.first, totals.second);
    }

    // A payment above what remains is refused by the database: no box is shown (this test
    // links no widgets, so none can be), the result carries the caller's headline and the database's words, nothing is
    // paid. A payment that collides is run again and paid once.
    void aPaymentChangeReturnsItsFailure()
    {
        const QString failText = QStringLiteral("Pembayaran gagal. Coba lagi...");
        const auto pay = [this](double amount) {
            return [this, amount] {
                InsertTicketPayment(QDate(2024, 5, 12), ticket(), amount, QStringLiteral("1110103"),
                                    QStringLiteral("Kasir"));
            };
        };
        const PaymentChangeResult refused = SavePaymentChange(pay(300000), failText);
        QVERIFY(!refused.saved());
        QCOMPARE(refused.failureText, failText + QStringLiteral("\rPembayaran melebihi sisa piutang."));
        QCOMPARE(
            value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"), {ticket()}).toInt(), 0);

        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("insert"), QStringLiteral("trans_issued_bayar")),
                 qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        const PaymentChangeResult saved = SavePaymentChange(pay(250000), failText);
        QVERIFY2(saved.saved(), qPrintable(saved.failureText));
        QCOMPARE(
            value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"), {ticket()}).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select round(paid) from trans_issued_detail where id = ?"), {ticket()}).toInt(),
                 850000);
    }

    // A payment whose COMMIT reached the server and whose answer was lost (the connection
    // cut, the server away for a moment): once the server is back within the wait, the
    // cashier is told it was paid. When the server stays away, the warning says that it
    // is not known and where to look, never that the payment failed or to try again.
    void aPaymentWhoseCommitAnswerIsLostIsToldTruly_data()
    {
        QTest::addColumn<int>("serverBackAfterMs");  // -1: not within the wait
        QTest::newRow("server back within the wait") << 2000;
        QTest::newRow("server away") << -1;
    }
    void aPaymentWhoseCommitAnswerIsLostIsToldTruly()
    {
        QFETCH(int, serverBackAfterMs);
        CommitCuttingProxy proxy(m_db.server().host, m_db.server().port, CommitCuttingProxy::AtCommit::AnswerWithheld);
        QVERIFY2(proxy.start(), qPrintable(proxy.errorText()));
        const ConnectionSettings direct = SharedConnection::settingsFor(m_db);
        DbConnection &program = RequireKoneksi();
        OpenThroughProxy(program, proxy, direct, serverBackAfterMs);
        const auto reconnect = qScopeGuard([&] {
            program.open(direct);
            program.setReopenSource([direct] { return std::optional(direct); });
        });
        const QString failText = QStringLiteral("Pembayaran gagal. COba lagi...");
        const qint64 paymentsBefore =
            value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"), {ticket()})
                .toLongLong();

        const PaymentChangeResult result = SavePaymentChange(
            [this] {
                InsertTicketPayment(QDate(2024, 5, 12), ticket(), 1000, QStringLiteral("1110103"),
                                    QStringLiteral("Kasir"));
            },
            failText);

        QCOMPARE(proxy.commitsSeen(), 1);
        QCOMPARE(proxy.withheldAnswer(), CommitCuttingProxy::ServerAnswer::Ok);
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"), {ticket()})
                     .toLongLong(),
                 paymentsBefore + 1);
        if (serverBackAfterMs >= 0) {
            QVERIFY2(result.saved(), qPrintable(result.failureText));
            QVERIFY(!result.unknown);
        } else {
            QVERIFY(result.unknown);
            QCOMPARE(result.failureText, UnknownPaymentText());
            QVERIFY(!result.failureText.contains(QStringLiteral("gagal"), Qt::CaseInsensitive));
            QVERIFY(!result.failureText.contains(QStringLiteral("coba lagi"), Qt::CaseInsensitive));
            QVERIFY(result.failureText.contains(QStringLiteral("Riwayat Pembayaran")));
        }
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestTicketEditWriter)
#include "test_ticket_edit_writer.moc"
