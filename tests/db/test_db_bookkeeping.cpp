// What the database books by itself: the sale journal of a booking, the journals of
// ticket payments and the ticket's paid amount, the books following fare changes,
// deleted tickets and new booking dates, a cancelled ticket that cannot be deleted, the
// journals that go with their deleted booking or routine-expense payment, nothing while
// @trigger_disabled is 1, a save refused when an account is missing, accounts that cannot
// be deleted, and a payment above what remains of the ticket refused, also when two
// sessions pay at once.
#include "core/records/number_format.h"
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {
// The journal lines the database writes are checked against these codes, so kCash and kReceivable
// must match the cash and receivable options. missingReceivableOptionRefusesThePayment puts the
// receivable option back to kReceivable after emptying it.
const QString kCash = QStringLiteral("1110103");        // option COMMON_TICKETING_CASH
const QString kReceivable = QStringLiteral("1130101");  // option COMMON_TICKETING_PIUTANG
// initTestCase creates the shared bank account with this code, so a "Bank" booking that points at
// that account is expected to debit this code.
const QString kBankAkun = QStringLiteral("1120102");

// "account=amount" for each debit line, to compare payment lines in one go.
QStringList debitLines(const QList<QVariantList> &lines)
{
    // Column 0 is the account and column 2 the debit, in the column order of saleLines and
    // linesOf. Two decimals turn 1100000 into "1100000.00", the form the expected strings in the
    // data rows use.
    QStringList out;
    for (const QVariantList &l : lines)
        out << l.at(0).toString() + QLatin1Char('=') + QString::number(l.at(2).toDouble(), 'f', 2);
    return out;
}

// Callers pass 2 for debit and 3 for credit, then wrap both sums in Cents before comparing them.
// Sums of fractional fares such as 750000.5 and 800000.25 are therefore not compared as raw
// doubles.
double sumColumn(const QList<QVariantList> &lines, int column)
{
    double sum = 0;
    for (const QVariantList &l : lines)
        sum += l.at(column).toDouble();
    return sum;
}

// Puts @trigger_disabled back to NULL however the test ends.
struct TriggersBackOn
{
    // The connection whose session variable is cleared. The user variable belongs to that session
    // alone, so it must be the connection the test set it on.
    QSqlDatabase db;
    // The destructor runs on every way out of the scope, including the early return of a failed
    // QVERIFY. A failed test therefore cannot leave the bookkeeping switched off for the tests
    // that follow on the same connection.
    ~TriggersBackOn() { QSqlQuery(db).exec(QStringLiteral("SET @trigger_disabled = NULL")); }
};
}  // namespace

// All tests share one database, set up once in initTestCase, and the supplier, bank account and
// customer made there. Rows written by one test stay for the next, so tests that count journals
// compare before and after rather than expect absolute totals.
class TestDbBookkeeping : public QObject
{
    Q_OBJECT

    TestDatabase m_db;
    // Ids filled by initTestCase; they stay 0 until it has run, and every test relies on it having
    // run.
    int m_supplier = 0;
    int m_bankAccount = 0;
    int m_customer = 0;

    // Every booking in the tests goes through here, so all use the shared supplier and customer.
    // missingAccountRefusesTheBooking replaces the supplier on the returned row when it needs one
    // lacking an account.
    BookingRow booking(const QString &paymentType, const QList<TicketRow> &tickets)
    {
        return uniqueBooking(paymentType, m_supplier, m_customer, tickets);
    }

    // journalsOf selects by table and id only, not by journal kind. A hand-written KCO journal on
    // the same booking is therefore counted too, which deletedBookingTakesItsJournals relies on
    // when it expects 2.
    QList<qint64> saleJournals(DbRows &rows, int bookingId)
    {
        return rows.journalsOf(QStringLiteral("trans_issued"), bookingId);
    }

    // The sale lines of one ticket, in the order written.
    QList<QVariantList> saleLines(DbRows &rows, int ticketId)
    {
        // Filtering on jenis KJO keeps the ticket's payment journals out, which also carry the
        // ticket id in detail. Ordering by d.id keeps purchase, deposit and sales first, then the
        // payment lines, the order that mid(3) and the index checks depend on.
        return rows.rows(QStringLiteral("select d.rekening, d.detail, d.debet, d.kredit "
                                        "from acc_jurnal_detail d join acc_jurnal j on j.id = d.kode_jurnal "
                                        "where j.jenis = 'KJO' and d.detail = ? order by d.id"),
                         {ticketId});
    }

private slots:
    // Runs once before every test. A failed QVERIFY here stops the whole run, since every later
    // test uses these ids.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        // DbRows wraps the shared connection; its error() carries the last failure and feeds each
        // QVERIFY2 message.
        DbRows rows(m_db.connection());
        m_supplier = rows.insertSupplier(QStringLiteral("Agen Uji"));
        QVERIFY2(m_supplier > 0, qPrintable(rows.error()));
        m_bankAccount = rows.insertBankAccount(QStringLiteral("Bank Uji"), kBankAkun);
        QVERIFY2(m_bankAccount > 0, qPrintable(rows.error()));
        // The customer is given kReceivable, the account that the credit cases expect on their
        // receivable lines.
        m_customer = rows.insertCustomer(QStringLiteral("Pelanggan Uji"), kReceivable);
        QVERIFY2(m_customer > 0, qPrintable(rows.error()));
    }

    void cashBookingWritesOneBalancedSaleJournal()
    {
        DbRows rows(m_db.connection());
        // Each row is name, ticket number, NTA, NTC and paid. The third ticket's half and quarter
        // amounts check that the journal still balances once cents are involved.
        const QList<TicketRow> tickets = {
            {QStringLiteral("Ani"), QStringLiteral("T-CASH-1"), 1000000, 1100000, 1100000},
            {QStringLiteral("Budi"), QStringLiteral("T-CASH-2"), 1000000, 1150000, 1150000},
            {QStringLiteral("Cici"), QStringLiteral("T-CASH-3"), 750000.5, 800000.25, 800000.25},
        };
        // A cash booking paid in full, so every ticket gets one payment line on kCash and none on
        // the receivable.
        const BookingRow b = booking(QStringLiteral("Cash"), tickets);
        BookingIds ids;
        QVERIFY2(rows.insertBooking(b, &ids), qPrintable(rows.error()));

        // One journal for the whole booking, not one per ticket; its lines carry the ticket id
        // instead.
        const QList<qint64> journals = saleJournals(rows, ids.booking);
        QCOMPARE(journals.size(), 1);
        // The header is read back column by column and compared with the booking row, so the
        // journal's proof number and both dates come from the booking.
        const QList<QVariantList> header =
            rows.rows(QStringLiteral(
                          "select jenis, bukti, unit, tgl_buku, tgl_bukti, user, det_id from acc_jurnal where id = ?"),
                      {journals.first()});
        QCOMPARE(header.first().at(0).toString(), QStringLiteral("KJO"));
        QCOMPARE(header.first().at(1).toString(), b.noPo);
        // Unit "001" is expected on every journal header checked in this file.
        QCOMPARE(header.first().at(2).toString(), QStringLiteral("001"));
        QCOMPARE(header.first().at(3).toString(), b.tanggal);
        QCOMPARE(header.first().at(4).toString(), b.tanggal);
        QCOMPARE(header.first().at(5).toString(), QStringLiteral("Administrator"));  // display name of Admin
        // det_id points back at the booking, the link journalsOf follows.
        QCOMPARE(header.first().at(6).toInt(), ids.booking);

        const QList<QVariantList> lines = rows.linesOf(journals.first());
        // Three tickets with four lines each gives 12. The loop below reads them in blocks of
        // four, so the ticket order must match the insert order.
        QCOMPARE(lines.size(), 12);
        // A default-constructed SupplierAccounts gives the role accounts expected on the shared
        // supplier's lines.
        const SupplierAccounts supplier;
        for (int i = 0; i < 3; ++i) {
            const TicketRow &t = tickets.at(i);
            // Per ticket: purchase debit and deposit credit of NTA, then sales credit and cash
            // debit of NTC. For Ani that is 1000000 + 1100000 on each side, so each block balances
            // on its own.
            const QList<QVariantList> expected = {
                {supplier.transaksi, ids.tickets.at(i), t.nta, 0.0},
                {supplier.deposit, ids.tickets.at(i), 0.0, t.nta},
                {supplier.penjualan, ids.tickets.at(i), 0.0, t.ntc},
                {kCash, ids.tickets.at(i), t.ntc, 0.0},
            };
            for (int k = 0; k < 4; ++k) {
                const QVariantList &line = lines.at(4 * i + k);
                QCOMPARE(line.at(0).toString(), expected.at(k).at(0).toString());
                QCOMPARE(line.at(1).toInt(), expected.at(k).at(1).toInt());
                QCOMPARE(line.at(2).toDouble(), expected.at(k).at(2).toDouble());
                QCOMPARE(line.at(3).toDouble(), expected.at(k).at(3).toDouble());
            }
        }
        // Both columns sum to 2750000.5 + 3050000.25 over the three tickets, compared through
        // Cents.
        QCOMPARE(Cents(sumColumn(lines, 2)), Cents(sumColumn(lines, 3)));
    }

    void paymentAccountFollowsThePaymentType_data()
    {
        QTest::addColumn<QString>("paymentType");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QStringList>("paymentLines");
        // Each row gives the expected debit payment lines after the three sale lines, as
        // account=amount on a ticket of NTC 1100000.
        QTest::newRow("cash") << "Cash" << 1100000.0 << QStringList{kCash + "=1100000.00"};
        QTest::newRow("bank") << "Bank" << 1100000.0 << QStringList{kBankAkun + "=1100000.00"};
        // Nothing paid on credit puts the whole NTC on the receivable account and nothing on cash.
        QTest::newRow("credit, nothing paid") << "Kredit" << 0.0 << QStringList{kReceivable + "=1100000.00"};
        // 400000 paid at issue out of 1100000 splits into 400000 on cash and 1100000 − 400000 =
        // 700000 on the receivable.
        QTest::newRow("credit, part paid at issue")
            << "Kredit" << 400000.0 << QStringList{kCash + "=400000.00", kReceivable + "=700000.00"};
        // A credit booking whose ticket is paid in full gets no receivable line at all, only the
        // cash line.
        QTest::newRow("credit booking, this ticket paid in full")
            << "Kredit" << 1100000.0 << QStringList{kCash + "=1100000.00"};
    }
    void paymentAccountFollowsThePaymentType()
    {
        QFETCH(QString, paymentType);
        QFETCH(double, paid);
        QFETCH(QStringList, paymentLines);
        DbRows rows(m_db.connection());
        BookingRow b =
            booking(paymentType, {{QStringLiteral("Dodi"), QStringLiteral("T-PAY"), 1000000, 1100000, paid}});
        // Only the bank case names a bank account. The other payment types leave paymentBankId
        // unset, and missingAccountRefusesTheBooking shows that "Bank" without it is refused.
        if (paymentType == QLatin1String("Bank"))
            b.paymentBankId = m_bankAccount;
        BookingIds ids;
        QVERIFY2(rows.insertBooking(b, &ids), qPrintable(rows.error()));

        // Three sale lines (purchase, deposit, sales) come before the payment lines, hence 3 +
        // paymentLines.size() and mid(3).
        const QList<QVariantList> lines = saleLines(rows, ids.tickets.first());
        QCOMPARE(lines.size(), 3 + paymentLines.size());
        QCOMPARE(debitLines(lines.mid(3)), paymentLines);
        QCOMPARE(Cents(sumColumn(lines, 2)), Cents(sumColumn(lines, 3)));
    }

    // A payment has its own journal, kept in step with the payment, and moves the
    // ticket's paid amount and what remains.
    void paymentJournalFollowsThePayment()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        // A credit ticket of NTC 1500000 with nothing paid at issue, so the whole amount starts as
        // remaining.
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Eka"), QStringLiteral("T-BYR"), 1400000, 1500000, 0}}),
                                    &ids),
                 qPrintable(rows.error()));
        const int ticket = ids.tickets.first();
        // Re-reads the view each time it is called, so every check sees the state after the latest
        // write.
        const auto viewState = [&] {
            return rows
                .rows(QStringLiteral("select paid, sisa, keterangan_tiket, terjurnal from vw_issued_flat "
                                     "where id_tiket = ?"),
                      {ticket})
                .first();
        };

        // Pays 500000 from account 1120101, dated 2024-05-12. The date is checked on both header
        // dates below.
        const int payment = rows.insertPayment(ticket, 500000, QStringLiteral("1120101"), QStringLiteral("2024-05-12"));
        QVERIFY2(payment > 0, qPrintable(rows.error()));
        // The payment gets its own journal, found through the payment row's id rather than the
        // booking.
        QList<qint64> journals = rows.journalsOf(QStringLiteral("trans_issued_bayar"), payment);
        QCOMPARE(journals.size(), 1);
        const qint64 journal = journals.first();
        QList<QVariantList> header =
            rows.rows(QStringLiteral(
                          "select jenis, bukti, unit, tgl_buku, tgl_bukti, user from acc_jurnal where id = ?"),
                      {journal});
        QCOMPARE(header.first().at(0).toString(), QStringLiteral("PU2"));
        const QString bukti = header.first().at(1).toString();
        // Only the shape of the proof number is checked. Its running part depends on the payments
        // written before this test.
        QVERIFY2(QRegularExpression(QStringLiteral("^KP001TBY-\\d{8}-\\d{5}$")).match(bukti).hasMatch(),
                 qPrintable(bukti));
        QCOMPARE(header.first().at(2).toString(), QStringLiteral("001"));
        QCOMPARE(header.first().at(3).toString(), QStringLiteral("2024-05-12"));
        QCOMPARE(header.first().at(4).toString(), QStringLiteral("2024-05-12"));
        // The header user is the cashier name stored for the payment, not the Administrator of the
        // sale journal.
        QCOMPARE(header.first().at(5).toString(), QStringLiteral("Kasir Uji"));
        QList<QVariantList> lines = rows.linesOf(journal);
        QCOMPARE(lines.size(), 2);
        // Debit on the account the payment names, credit on the receivable, both tagged with the
        // ticket id.
        QCOMPARE(lines.at(0), (QVariantList{QStringLiteral("1120101"), qlonglong(ticket), 500000.0, 0.0}));
        QCOMPARE(lines.at(1), (QVariantList{kReceivable, qlonglong(ticket), 0.0, 500000.0}));
        QVariantList state = viewState();
        QCOMPARE(state.at(0).toDouble(), 500000.0);
        // Remaining is NTC minus paid: 1500000 − 500000 = 1000000.
        QCOMPARE(state.at(1).toDouble(), 1000000.0);
        QCOMPARE(state.at(2).toString(), QStringLiteral("Kurang"));
        QCOMPARE(state.at(3).toInt(), 1);  // the payment journal

        // A correction (the payment history posts tanggal, paid and akun_bayar by id).
        QVERIFY2(rows.exec(QStringLiteral(
                               "update trans_issued_bayar set tanggal = ?, paid = ?, akun_bayar = ? where id = ?"),
                           {QStringLiteral("2024-05-15"), 600000.0, kCash, payment}),
                 qPrintable(rows.error()));
        // The same journal id is still the only one, so the correction rewrites the journal in
        // place rather than adding a second one.
        QCOMPARE(rows.journalsOf(QStringLiteral("trans_issued_bayar"), payment), QList<qint64>{journal});
        header = rows.rows(QStringLiteral("select bukti, tgl_buku, tgl_bukti from acc_jurnal where id = ?"), {journal});
        // The proof number survives the correction; only the dates and lines follow the new
        // values.
        QCOMPARE(header.first().at(0).toString(), bukti);
        QCOMPARE(header.first().at(1).toString(), QStringLiteral("2024-05-15"));
        QCOMPARE(header.first().at(2).toString(), QStringLiteral("2024-05-15"));
        lines = rows.linesOf(journal);
        QCOMPARE(lines.size(), 2);
        // The debit account moved from 1120101 to kCash along with the amount.
        QCOMPARE(lines.at(0), (QVariantList{kCash, qlonglong(ticket), 600000.0, 0.0}));
        QCOMPARE(lines.at(1), (QVariantList{kReceivable, qlonglong(ticket), 0.0, 600000.0}));
        state = viewState();
        QCOMPARE(state.at(0).toDouble(), 600000.0);
        // 1500000 − 600000 = 900000 remains.
        QCOMPARE(state.at(1).toDouble(), 900000.0);

        QVERIFY2(rows.exec(QStringLiteral("delete from trans_issued_bayar where id = ?"), {payment}),
                 qPrintable(rows.error()));
        // Deleting the payment removes its journal header.
        QVERIFY(rows.journalsOf(QStringLiteral("trans_issued_bayar"), payment).isEmpty());
        // Deleting the payment also removes the journal's detail lines, checked by the old journal
        // id.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from acc_jurnal_detail where kode_jurnal = ?"), {journal})
                     .toInt(),
                 0);
        state = viewState();
        QCOMPARE(state.at(0).toDouble(), 0.0);
        QCOMPARE(state.at(1).toDouble(), 1500000.0);
        // paid and remaining are back to 0 and 1500000, so the ticket is as it was before the
        // payment.
        QCOMPARE(state.at(3).toInt(), 0);  // only the sale is left
    }

    // The passenger edit writes the list's paid amount back; it must not count the
    // payments a second time.
    void passengerEditAfterPaymentKeepsPaid()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Fajar"), QStringLiteral("T-EDIT"), 900000, 1000000, 0}}),
                                    &ids),
                 qPrintable(rows.error()));
        const int ticket = ids.tickets.first();
        // After this payment the ticket's paid is 400000, and the view shows that figure to the
        // edit below.
        QVERIFY2(rows.insertPayment(ticket, 400000, kCash) > 0, qPrintable(rows.error()));
        const QList<QVariantList> shown =
            rows.rows(QStringLiteral("select pass_salutation, pass_name, sex, age, no_tiket, nta, ntc, paid "
                                     "from vw_issued_flat where id_tiket = ?"),
                      {ticket});
        const QVariantList &s = shown.first();
        // Writes back every shown field unchanged except the name, paid included. If the database
        // added the payments on top of the written paid, the result would be 800000 instead of
        // 400000.
        QVERIFY2(rows.exec(QStringLiteral("update trans_issued_detail set pass_salutation = ?, pass_name = ?, "
                                          "sex = ?, age = ?, no_tiket = ?, nta = ?, ntc = ?, paid = ? where id = ?"),
                           {s.at(0), QStringLiteral("Fajar Nugroho"), s.at(2), s.at(3), s.at(4), s.at(5), s.at(6),
                            s.at(7), ticket}),
                 qPrintable(rows.error()));
        // paid stays 400000 and remaining 1000000 − 400000 = 600000.
        QCOMPARE(rows.value(QStringLiteral("select paid from vw_issued_flat where id_tiket = ?"), {ticket}).toDouble(),
                 400000.0);
        QCOMPARE(rows.value(QStringLiteral("select sisa from vw_issued_flat where id_tiket = ?"), {ticket}).toDouble(),
                 600000.0);
    }

    // Two workstations both see 250,000 left and both pay it: the first session's insert
    // locks the ticket, the second waits for it and is then refused by the database.
    void paymentAboveTheRemainderIsRefused()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        // NTC 850000 with 600000 paid at issue leaves 250000, the amount both sessions try to pay.
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Gita"), QStringLiteral("T-DUA"), 800000, 850000,
                                              600000}}),
                                    &ids),
                 qPrintable(rows.error()));
        const int ticket = ids.tickets.first();
        const QString refused = QStringLiteral("Pembayaran melebihi sisa piutang.");
        // %1 is the ticket id, %2 the amount and %3 the account. The insert is written as plain
        // SQL so that the second connection can run it without DbRows.
        const QString insert = QStringLiteral("insert into trans_issued_bayar (tanggal, id_tiket, paid, akun_bayar, "
                                              "user_id) values ('2024-05-12', %1, %2, '%3', 'kasir')");

        // A clone opens a separate connection and thus a separate database session, standing in
        // for the second workstation.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(m_db.connection(), QStringLiteral("other_workstation"));
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        {
            QSqlQuery a(m_db.connection());
            QSqlQuery b(other);
            // Limits the wait for the lock to one second, so the blocked insert fails quickly
            // instead of stalling the test.
            QVERIFY(b.exec(QStringLiteral("set session innodb_lock_wait_timeout = 1")));
            // The open transaction keeps the first insert's lock on the ticket until the commit
            // below.
            QVERIFY(m_db.connection().transaction());
            QVERIFY2(a.exec(insert.arg(ticket).arg(250000).arg(kCash)), qPrintable(a.lastError().text()));
            // The other session waits for the ticket's lock, and gives up here.
            QVERIFY(!b.exec(insert.arg(ticket).arg(250000).arg(kCash)));
            // 1205 is MySQL's lock wait timeout, which shows the second insert was blocked by the
            // first and not refused on its amount.
            QCOMPARE(b.lastError().nativeErrorCode(), QStringLiteral("1205"));
            // After the commit the first payment is visible to the other session, which now sees
            // nothing left to pay.
            QVERIFY(m_db.connection().commit());
            // Once the first payment is in, the second is above what remains.
            QVERIFY(!b.exec(insert.arg(ticket).arg(250000).arg(kCash)));
            // 1644 is the MySQL error for an exception raised by SIGNAL, the way the database's
            // own refusal arrives, and its text is checked exactly.
            QCOMPARE(b.lastError().nativeErrorCode(), QStringLiteral("1644"));
            QCOMPARE(b.lastError().databaseText(), refused);
            // Even 0.01 is refused once the remainder is 0.
            QVERIFY(!b.exec(insert.arg(ticket).arg(0.01).arg(kCash)));
        }
        // The queries on this connection were destroyed at the end of the block above. The handle
        // is released before removeDatabase, because Qt expects no copy of a connection to be
        // alive when it is removed.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other_workstation"));
        // 600000 at issue plus the one 250000 payment that got in gives 850000, the NTC.
        QCOMPARE(rows.value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}).toDouble(),
                 850000.0);
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"), {ticket})
                     .toInt(),
                 1);
        const int payment =
            rows.value(QStringLiteral("select id from trans_issued_bayar where id_tiket = ?"), {ticket}).toInt();
        // The single accepted payment has exactly one journal.
        QCOMPARE(rows.journalsOf(QStringLiteral("trans_issued_bayar"), payment).size(), 1);

        // A correction may lower the payment, and raise it again up to what remains.
        QVERIFY2(rows.exec(QStringLiteral("update trans_issued_bayar set paid = 100000 where id = ?"), {payment}),
                 qPrintable(rows.error()));
        // Raising back to 250000 is accepted: the payment's own amount is not counted against what
        // remains when it is corrected.
        QVERIFY2(rows.exec(QStringLiteral("update trans_issued_bayar set paid = 250000 where id = ?"), {payment}),
                 qPrintable(rows.error()));
        // 250000.01 is one cent above the remainder, so it is refused.
        QVERIFY(!rows.exec(QStringLiteral("update trans_issued_bayar set paid = 250000.01 where id = ?"), {payment}));
        QVERIFY2(rows.error().contains(refused), qPrintable(rows.error()));
        // The refused correction leaves paid at 850000.
        QCOMPARE(rows.value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}).toDouble(),
                 850000.0);

        // A backup being restored takes its payments as they were.
        TriggersBackOn back{m_db.connection()};
        QVERIFY(rows.exec(QStringLiteral("set @trigger_disabled = 1")));
        // A payment of 10 on a ticket with nothing left is taken, because the remainder check is
        // off while the flag is 1.
        QVERIFY2(rows.exec(insert.arg(ticket).arg(10).arg(kCash)), qPrintable(rows.error()));
    }

    void nothingIsWrittenWhileTriggersAreDisabled_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("written");
        // Only 1 switches the bookkeeping off; 0 and NULL both leave it on.
        QTest::newRow("1") << QVariant(1) << false;
        QTest::newRow("0") << QVariant(0) << true;
        QTest::newRow("NULL") << QVariant() << true;
    }
    void nothingIsWrittenWhileTriggersAreDisabled()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, written);
        TriggersBackOn guard{m_db.connection()};
        DbRows rows(m_db.connection());
        // The NULL row's empty QVariant is turned into a null of type Int before it is bound for
        // the SET.
        QVERIFY2(rows.exec(QStringLiteral("SET @trigger_disabled = ?"),
                           {flag.isNull() ? QVariant(QMetaType(QMetaType::Int)) : flag}),
                 qPrintable(rows.error()));
        // Both counts are taken before the booking, so the disabled case can prove that no journal
        // header or line was added anywhere.
        const int journalsBefore = rows.value(QStringLiteral("select count(*) from acc_jurnal")).toInt();
        const int linesBefore = rows.value(QStringLiteral("select count(*) from acc_jurnal_detail")).toInt();

        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Gita"), QStringLiteral("T-OFF"), 500000, 600000, 0}}),
                                    &ids),
                 qPrintable(rows.error()));
        const int ticket = ids.tickets.first();
        const int payment = rows.insertPayment(ticket, 100000, kCash);
        QVERIFY2(payment > 0, qPrintable(rows.error()));
        // A fare change is included as well, so no trigger path writes journals while the flag is
        // 1.
        QVERIFY(rows.exec(QStringLiteral("update trans_issued_detail set ntc = 650000 where id = ?"), {ticket}));

        QCOMPARE(saleJournals(rows, ids.booking).size(), written ? 1 : 0);
        QCOMPARE(rows.journalsOf(QStringLiteral("trans_issued_bayar"), payment).size(), written ? 1 : 0);
        // With the bookkeeping off, the payment row exists but the ticket's paid is not raised
        // from 0.
        QCOMPARE(rows.value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}).toDouble(),
                 written ? 100000.0 : 0.0);
        // Global counts are compared only when nothing should be written. With writing on, the
        // other checks already pin the journals.
        if (!written) {
            QCOMPARE(rows.value(QStringLiteral("select count(*) from acc_jurnal")).toInt(), journalsBefore);
            QCOMPARE(rows.value(QStringLiteral("select count(*) from acc_jurnal_detail")).toInt(), linesBefore);
        }
    }

    // "Samakan NTC dengan NTA" and the passenger edit change fares after the sale: the
    // ticket's sale lines follow, the other tickets' stay.
    void fareChangeRewritesTheSaleLines()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        QVERIFY2(
            rows.insertBooking(booking(QStringLiteral("Cash"),
                                       {{QStringLiteral("Hadi"), QStringLiteral("T-FARE-1"), 800000, 900000, 900000},
                                        {QStringLiteral("Indah"), QStringLiteral("T-FARE-2"), 800000, 950000, 950000}}),
                               &ids),
            qPrintable(rows.error()));
        // The second ticket's lines are kept so they can be compared whole after the first
        // ticket's fare changes.
        const QList<QVariantList> otherBefore = saleLines(rows, ids.tickets.at(1));

        // (NTC cannot go below what was paid: the NTA is matched to the NTC here.)
        QVERIFY2(rows.exec(QStringLiteral("update trans_issued_detail set nta = ntc where id = ?"),
                           {ids.tickets.at(0)}),
                 qPrintable(rows.error()));
        const QList<QVariantList> changed = saleLines(rows, ids.tickets.at(0));
        QCOMPARE(changed.size(), 4);
        // NTA now equals the NTC of 900000, so purchase and deposit follow it.
        QCOMPARE(changed.at(0).at(2).toDouble(), 900000.0);  // purchase debit
        QCOMPARE(changed.at(1).at(3).toDouble(), 900000.0);  // deposit credit
        // The sales credit was already 900000 and stays so.
        QCOMPARE(changed.at(2).at(3).toDouble(), 900000.0);  // sales credit
        // Lines of another ticket in the same journal are left exactly as they were.
        QCOMPARE(saleLines(rows, ids.tickets.at(1)), otherBefore);
        const QList<qint64> journals = saleJournals(rows, ids.booking);
        QCOMPARE(journals.size(), 1);
        const QList<QVariantList> all = rows.linesOf(journals.first());
        // Still one journal with 2 × 4 lines, balanced after the change.
        QCOMPARE(all.size(), 8);
        QCOMPARE(Cents(sumColumn(all, 2)), Cents(sumColumn(all, 3)));

        // A credit ticket keeps what was paid at issue on cash; later payments do not
        // move into the sale journal.
        BookingIds credit;
        // NTC 1000000 with 300000 paid at issue.
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Joko"), QStringLiteral("T-FARE-3"), 900000, 1000000,
                                              300000}}),
                                    &credit),
                 qPrintable(rows.error()));
        QVERIFY2(rows.insertPayment(credit.tickets.first(), 200000, kCash) > 0, qPrintable(rows.error()));
        // Raising NTC to 1200000 makes the sale lines be rewritten after the later 200000 payment.
        QVERIFY2(rows.exec(QStringLiteral("update trans_issued_detail set ntc = 1200000 where id = ?"),
                           {credit.tickets.first()}),
                 qPrintable(rows.error()));
        const QList<QVariantList> creditLines = saleLines(rows, credit.tickets.first());
        // Cash keeps the 300000 paid at issue, and the receivable takes 1200000 − 300000 = 900000.
        // The later payment stays in its own journal.
        QCOMPARE(debitLines(creditLines.mid(3)), (QStringList{kCash + "=300000.00", kReceivable + "=900000.00"}));
        QCOMPARE(creditLines.at(2).at(3).toDouble(), 1200000.0);
    }

    // What a ticket's money may become, whoever writes it: a cancelled ticket takes no
    // payment, no correction or removal of one, and keeps its fares and paid amount; paid
    // stays between what its payments add up to and its NTC.
    void aTicketsMoneyStaysWhatTheBooksHold_data()
    {
        QTest::addColumn<QString>("sql");  // ? is the ticket, ! its payment
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("refusal");  // empty: the write is taken
        // %1 is filled with the booking code when the message is checked.
        const QString cancelled = QStringLiteral("Tiket ini [%1] sudah dibatalkan.");
        const QString payment = QStringLiteral("insert into trans_issued_bayar (tanggal, id_tiket, paid, akun_bayar, "
                                               "user_id) values ('2024-05-12', ?, 1000, '1110103', 'Kasir')");
        QTest::newRow("payment") << payment << false << QString();
        QTest::newRow("payment on a cancelled ticket") << payment << true << cancelled;
        QTest::newRow("payment corrected on a cancelled ticket")
            << "update trans_issued_bayar set paid = 1000 where id = !" << true << cancelled;
        QTest::newRow("payment removed from a cancelled ticket")
            << "delete from trans_issued_bayar where id = !" << true << cancelled;
        QTest::newRow("fare of a cancelled ticket")
            << "update trans_issued_detail set nta = 1 where id = ?" << true << cancelled;
        QTest::newRow("paid of a cancelled ticket")
            << "update trans_issued_detail set paid = 0 where id = ?" << true << cancelled;
        QTest::newRow("passenger of a cancelled ticket")
            << "update trans_issued_detail set pass_name = 'Nama Baru' where id = ?" << true << QString();
        // 900000 lies between the 400000 of payments and the NTC of 1000000.
        QTest::newRow("paid raised within NTC")
            << "update trans_issued_detail set paid = 900000 where id = ?" << false << QString();
        // One above the NTC of 1000000.
        QTest::newRow("paid above NTC") << "update trans_issued_detail set paid = 1000001 where id = ?" << false
                                        << "Dibayar tidak boleh melebihi NTC.";
        // One below the 400000 the payment adds up to.
        QTest::newRow("paid below its payments") << "update trans_issued_detail set paid = 399999 where id = ?" << false
                                                 << "Dibayar tidak boleh lebih kecil dari jumlah pembayaran tiket ini.";
        // NTC and paid change in one statement: 1000000 paid on an NTC of 999999 is refused on the
        // NTC rule.
        QTest::newRow("NTC below paid") << "update trans_issued_detail set ntc = 999999, paid = 1000000 where id = ?"
                                        << false << "NTC tidak boleh lebih kecil dari yang sudah dibayar.";
        // Raising the NTC needs no change to paid, so it is taken.
        QTest::newRow("NTC raised") << "update trans_issued_detail set ntc = 1200000 where id = ?" << false
                                    << QString();
    }
    void aTicketsMoneyStaysWhatTheBooksHold()
    {
        QFETCH(QString, sql);
        QFETCH(bool, cancelled);
        QFETCH(QString, refusal);
        DbRows rows(m_db.connection());
        // A credit ticket of NTC 1,000,000: 100,000 paid at issue, 400,000 by a payment.
        BookingIds ids;
        const BookingRow booking =
            this->booking(QStringLiteral("Kredit"),
                          {{QStringLiteral("Lina"), QStringLiteral("T-RULE"), 900000, 1000000, 100000}});
        QVERIFY2(rows.insertBooking(booking, &ids), qPrintable(rows.error()));
        const int ticket = ids.tickets.first();
        const int paymentId = rows.insertPayment(ticket, 400000, kCash);
        QVERIFY2(paymentId > 0, qPrintable(rows.error()));
        // Cancelling goes through the status column alone. The data row on the passenger name
        // shows that the cancelled ticket still takes non-money changes.
        if (cancelled)
            QVERIFY2(rows.exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                               {ticket}),
                     qPrintable(rows.error()));
        // Fares, paid and the number of payments joined into one string, so a refused write can be
        // shown to have changed none of them.
        const QString before = rows.value(QStringLiteral("select concat_ws('|', nta, ntc, paid, (select count(*) "
                                                         "from trans_issued_bayar where id_tiket = t.id)) "
                                                         "from trans_issued_detail t where id = ?"),
                                          {ticket})
                                   .toString();

        QString statement = sql;
        // "!" is replaced in the text by the payment id, while "?" stays a bound parameter for the
        // ticket. Statements on the payment table therefore bind nothing.
        statement.replace(u'!', QString::number(paymentId));
        const bool taken = rows.exec(statement, sql.contains(u'?') ? QVariantList{ticket} : QVariantList{});
        if (refusal.isEmpty()) {
            QVERIFY2(taken, qPrintable(rows.error()));
        } else {
            QVERIFY(!taken);
            // The message must begin with the refusal; extra text the database adds after it is
            // allowed.
            QVERIFY2(rows.error().startsWith(refusal.arg(booking.kodeBooking)), qPrintable(rows.error()));
            QCOMPARE(rows.value(QStringLiteral("select concat_ws('|', nta, ntc, paid, (select count(*) "
                                               "from trans_issued_bayar where id_tiket = t.id)) "
                                               "from trans_issued_detail t where id = ?"),
                                {ticket})
                         .toString(),
                     before);
        }
        // Whatever was taken, paid is still what was paid at issue plus the payments.
        QCOMPARE(Cents(rows.value(QStringLiteral("select paid - (select coalesce(sum(p.paid), 0) from "
                                                 "trans_issued_bayar p where p.id_tiket = t.id) "
                                                 "from trans_issued_detail t where t.id = ?"),
                                  {ticket})
                           .toDouble()),
                 sql.contains(QLatin1String("set paid")) && taken ? Cents(900000 - 400000) : Cents(100000));
    }

    // The list deletes a ticket and then every booking left without tickets.
    void deletedTicketsTakeTheirBooksAlong()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Kiki"), QStringLiteral("T-DEL-1"), 500000, 600000, 0},
                                             {QStringLiteral("Lala"), QStringLiteral("T-DEL-2"), 500000, 600000, 0}}),
                                    &ids),
                 qPrintable(rows.error()));
        // Only the first ticket gets a payment, so its payment journal must go with it.
        const int payment = rows.insertPayment(ids.tickets.at(0), 250000, kCash);
        QVERIFY2(payment > 0, qPrintable(rows.error()));
        const qint64 saleJournal = saleJournals(rows, ids.booking).first();
        const QString deleteTicket = QStringLiteral("delete from trans_issued_detail where id = ?");
        // Removes every booking that has no ticket left, the second step of the list's delete.
        const QString deleteEmptyBookings =
            QStringLiteral("delete from trans_issued where (not id in (select issue_id from trans_issued_detail))");

        QVERIFY2(rows.exec(deleteTicket, {ids.tickets.at(0)}), qPrintable(rows.error()));
        // The booking still has its second ticket, so this statement leaves it in place.
        QVERIFY2(rows.exec(deleteEmptyBookings), qPrintable(rows.error()));
        // The ticket's payment row goes with the ticket.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued_bayar where id = ?"), {payment}).toInt(),
                 0);
        QVERIFY(rows.journalsOf(QStringLiteral("trans_issued_bayar"), payment).isEmpty());
        // The deleted ticket's four sale lines are gone.
        QVERIFY(saleLines(rows, ids.tickets.at(0)).isEmpty());
        // The booking's sale journal keeps its id, and only the deleted ticket's lines leave it.
        QCOMPARE(saleJournals(rows, ids.booking), QList<qint64>{saleJournal});
        // Four lines remain, those of the second ticket.
        QCOMPARE(rows.linesOf(saleJournal).size(), 4);
        // This session variable is NULL again after the delete, so nothing from it stays in the
        // session for later statements.
        QVERIFY(rows.value(QStringLiteral("select @book_ticket_leaving")).isNull());
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued where id = ?"), {ids.booking}).toInt(),
                 1);

        // With the last ticket gone, the empty-booking delete removes the booking and with it the
        // sale journal.
        QVERIFY2(rows.exec(deleteTicket, {ids.tickets.at(1)}), qPrintable(rows.error()));
        QVERIFY2(rows.exec(deleteEmptyBookings), qPrintable(rows.error()));
        QVERIFY(saleJournals(rows, ids.booking).isEmpty());
        // The journal's lines are gone along with its header.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from acc_jurnal_detail where kode_jurnal = ?"),
                            {saleJournal})
                     .toInt(),
                 0);
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued where id = ?"), {ids.booking}).toInt(),
                 0);
    }

    // A cancelled ticket is not deleted: its cancellation journal paid back what was paid
    // and cleared the receivable. The refusal names the ticket and its booking, and the
    // ticket keeps its payment and every journal; its neighbours, paid or not, go with
    // their books as before.
    void aCancelledTicketIsNotDeleted()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        const BookingRow sold = booking(QStringLiteral("Kredit"),
                                        {{QStringLiteral("Nana"), QStringLiteral("T-CDEL-1"), 500000, 600000, 0},
                                         {QStringLiteral("Oni"), QStringLiteral("T-CDEL-2"), 500000, 600000, 0},
                                         {QStringLiteral("Pia"), QStringLiteral("T-CDEL-3"), 500000, 600000, 0}});
        QVERIFY2(rows.insertBooking(sold, &ids), qPrintable(rows.error()));
        const int unpaid = ids.tickets.at(0);
        const int paid = ids.tickets.at(1);
        const int cancelled = ids.tickets.at(2);
        const int paidPayment = rows.insertPayment(paid, 250000, kCash);
        const int cancelledPayment = rows.insertPayment(cancelled, 250000, kCash);
        QVERIFY2(paidPayment > 0 && cancelledPayment > 0, qPrintable(rows.error()));
        // Cancelled with a refund: the status and a cancellation journal naming the booking.
        QVERIFY2(rows.exec(QStringLiteral(
                               "update trans_issued_detail set status_tiket = 'Cancel', retur_cust = 600000, "
                               "retur_adm = 50000 where id = ?"),
                           {cancelled}),
                 qPrintable(rows.error()));
        // The cancellation journal is written by hand and points at the booking, not the ticket,
        // as the test comment above says.
        QVERIFY2(rows.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, unit, det_table, "
                                          "det_id) values ('2024-05-13', '2024-05-13', 'KCO-1', 'KCO', '001', "
                                          "'trans_issued', ?)"),
                           {ids.booking}),
                 qPrintable(rows.error()));
        const QString deleteTicket = QStringLiteral("delete from trans_issued_detail where id = ?");
        // Counts every journal in the database, so the refused delete can be shown to have removed
        // none.
        const auto journalCount = [&] { return rows.value(QStringLiteral("select count(*) from acc_jurnal")).toInt(); };
        const int journalsBefore = journalCount();

        QVERIFY(!rows.exec(deleteTicket, {cancelled}));
        // The message names the ticket number and the booking code.
        QVERIFY2(rows.error().startsWith(
                     QStringLiteral("Tiket T-CDEL-3 [%1] sudah dibatalkan dan tidak dapat dihapus: pembatalannya "
                                    "mencatat uang yang dikembalikan.")
                         .arg(sold.kodeBooking)),
                 qPrintable(rows.error()));
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued_detail where id = ?"), {cancelled})
                     .toInt(),
                 1);
        // The cancelled ticket keeps its payment journal and its four sale lines after the
        // refusal.
        QCOMPARE(rows.journalsOf(QStringLiteral("trans_issued_bayar"), cancelledPayment).size(), 1);
        QCOMPARE(saleLines(rows, cancelled).size(), 4);
        QCOMPARE(journalCount(), journalsBefore);
        // The refused delete leaves this session variable NULL as well.
        QVERIFY(rows.value(QStringLiteral("select @book_ticket_leaving")).isNull());

        // The paid ticket next to it still deletes, taking its payment journal and sale lines.
        QVERIFY2(rows.exec(deleteTicket, {paid}), qPrintable(rows.error()));
        QVERIFY(rows.journalsOf(QStringLiteral("trans_issued_bayar"), paidPayment).isEmpty());
        QVERIFY(saleLines(rows, paid).isEmpty());
        QVERIFY2(rows.exec(deleteTicket, {unpaid}), qPrintable(rows.error()));
        QVERIFY(saleLines(rows, unpaid).isEmpty());
        // Only the cancelled ticket is left on the booking.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued_detail where issue_id = ?"),
                            {ids.booking})
                     .toInt(),
                 1);
        // The booking's cancellation journal stays, since the booking itself is not deleted.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from acc_jurnal where det_table = 'trans_issued' and "
                                           "det_id = ? and jenis = 'KCO'"),
                            {ids.booking})
                     .toInt(),
                 1);
    }

    // A booking deleted while it still has journals (its ticket went with the triggers
    // off, or an older version left a cancellation journal behind) takes them along.
    void deletedBookingTakesItsJournals()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Cash"),
                                            {{QStringLiteral("Mira"), QStringLiteral("T-BDEL"), 500000, 550000,
                                              550000}}),
                                    &ids),
                 qPrintable(rows.error()));
        {
            // The block ends right after the delete, so the guard turns the bookkeeping back on
            // before the journal insert below.
            TriggersBackOn guard{m_db.connection()};
            QVERIFY(rows.exec(QStringLiteral("SET @trigger_disabled = 1")));
            // With the bookkeeping off, the ticket goes but the booking's sale journal stays.
            QVERIFY(rows.exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {ids.tickets.first()}));
        }
        QVERIFY2(rows.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, unit, det_table, "
                                          "det_id) values ('2024-05-13', '2024-05-13', 'KCO-2', 'KCO', '001', "
                                          "'trans_issued', ?)"),
                           {ids.booking}),
                 qPrintable(rows.error()));
        // The sale journal plus the hand-written KCO journal, both pointing at the booking.
        QCOMPARE(saleJournals(rows, ids.booking).size(), 2);
        QVERIFY2(rows.exec(QStringLiteral("delete from trans_issued where id = ?"), {ids.booking}),
                 qPrintable(rows.error()));
        // Deleting the booking removes both journals.
        QVERIFY(saleJournals(rows, ids.booking).isEmpty());
    }

    // A routine-expense payment deleted takes the journal written for it along.
    void deletedRoutinePaymentTakesItsJournal()
    {
        DbRows rows(m_db.connection());
        QVERIFY2(rows.exec(QStringLiteral("insert into tran_rutin_lta (tanggal, penerima, cara_bayar, jumlah_pokok, "
                                          "bukti) values ('2024-05-14', 'PLN', 'Tunai', 250000, 'RT-1')")),
                 qPrintable(rows.error()));
        // The new row's id, which the hand-written journal below points at.
        const int payment = int(rows.lastInsertId());
        // Journal kind JRT tied to the routine-expense table by det_table and det_id.
        QVERIFY2(rows.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, unit, det_table, "
                                          "det_id) values ('2024-05-14', '2024-05-14', 'RT-1', 'JRT', '001', "
                                          "'tran_rutin_lta', ?)"),
                           {payment}),
                 qPrintable(rows.error()));
        QCOMPARE(rows.journalsOf(QStringLiteral("tran_rutin_lta"), payment).size(), 1);
        QVERIFY2(rows.exec(QStringLiteral("delete from tran_rutin_lta where id = ?"), {payment}),
                 qPrintable(rows.error()));
        // Deleting the expense row removes the journal that points at it.
        QVERIFY(rows.journalsOf(QStringLiteral("tran_rutin_lta"), payment).isEmpty());
    }

    void newBookingDateMovesTheSaleJournal()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Nina"), QStringLiteral("T-DATE"), 500000, 550000, 0}}),
                                    &ids),
                 qPrintable(rows.error()));
        // The payment is dated 2024-05-20, before the new booking date.
        const int payment = rows.insertPayment(ids.tickets.first(), 100000, kCash, QStringLiteral("2024-05-20"));
        QVERIFY2(payment > 0, qPrintable(rows.error()));
        QVERIFY2(rows.exec(QStringLiteral("update trans_issued set tanggal = '2024-06-02' where id = ?"),
                           {ids.booking}),
                 qPrintable(rows.error()));
        const QList<QVariantList> sale =
            rows.rows(QStringLiteral("select tgl_buku, tgl_bukti from acc_jurnal where id = ?"),
                      {saleJournals(rows, ids.booking).first()});
        // The sale journal's book and proof dates follow the booking's new date.
        QCOMPARE(sale.first().at(0).toString(), QStringLiteral("2024-06-02"));
        QCOMPARE(sale.first().at(1).toString(), QStringLiteral("2024-06-02"));
        // The payment journal keeps its own date; only the sale journal moves.
        QCOMPARE(rows.value(QStringLiteral("select tgl_buku from acc_jurnal where det_table = 'trans_issued_bayar' "
                                           "and det_id = ?"),
                            {payment})
                     .toString(),
                 QStringLiteral("2024-05-20"));
    }

    // Without an account to book on, the ticket is refused with a message naming it and
    // the whole booking is rolled back.
    void missingAccountRefusesTheBooking_data()
    {
        QTest::addColumn<QString>("paymentType");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("optionValue");
        QTest::addColumn<QString>("emptyRole");
        QTest::addColumn<QString>("message");
        // An empty option leaves cash payments without an account, and the message names the
        // option.
        QTest::newRow("cash option empty") << "Cash"
                                           << "COMMON_TICKETING_CASH"
                                           << ""
                                           << ""
                                           << "COMMON_TICKETING_CASH";
        // An option naming an account that does not exist is refused like an empty one.
        QTest::newRow("receivable option names no account") << "Kredit"
                                                            << "COMMON_TICKETING_PIUTANG"
                                                            << "9999999"
                                                            << ""
                                                            << "COMMON_TICKETING_PIUTANG";
        // No option is touched: a "Bank" booking without paymentBankId has no bank account to book
        // on.
        QTest::newRow("bank without bank account") << "Bank"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "rekening bank";
        // These three rows each leave one supplier role empty. The message names the role as the
        // database describes it.
        QTest::newRow("supplier without deposit account") << "Cash"
                                                          << ""
                                                          << ""
                                                          << "deposit"
                                                          << "Jaminan (Garansi)";
        QTest::newRow("supplier without purchase account") << "Cash"
                                                           << ""
                                                           << ""
                                                           << "transaksi"
                                                           << "Pembelian";
        QTest::newRow("supplier without sales account") << "Cash"
                                                        << ""
                                                        << ""
                                                        << "penjualan"
                                                        << "Penjualan supplier";
        // A payment type outside the known ones is refused, and the message names the payment
        // type.
        QTest::newRow("unknown payment type") << "Transfer"
                                              << ""
                                              << ""
                                              << ""
                                              << "Cara bayar";
    }
    void missingAccountRefusesTheBooking()
    {
        QFETCH(QString, paymentType);
        QFETCH(QString, option);
        QFETCH(QString, optionValue);
        QFETCH(QString, emptyRole);
        QFETCH(QString, message);
        DbRows rows(m_db.connection());
        QString saved;
        // The current value is saved first, so the option can be put back whatever the outcome.
        if (!option.isEmpty()) {
            saved = rows.value(QStringLiteral("select get_option(?)"), {option}).toString();
            QVERIFY(rows.exec(QStringLiteral("select set_option(?, ?)"), {option, optionValue}));
        }
        BookingRow b = booking(paymentType, {{QStringLiteral("Oki"), QStringLiteral("T-MISS"), 500000, 550000, 0}});
        if (!emptyRole.isEmpty()) {
            // Empty text, as the supplier dialog writes an unset role (a null QString
            // would be bound as NULL, which the column refuses).
            SupplierAccounts accounts;
            // Picks the role field to empty; any value other than deposit or transaksi falls
            // through to penjualan.
            QString &role = emptyRole == QLatin1String("deposit") ? accounts.deposit
                : emptyRole == QLatin1String("transaksi")         ? accounts.transaksi
                                                                  : accounts.penjualan;
            role = QStringLiteral("");
            // A new supplier with the empty role replaces the shared one only for this booking.
            b.supplierId = rows.insertSupplier(QStringLiteral("Agen Tanpa Akun"), accounts);
            QVERIFY2(b.supplierId > 0, qPrintable(rows.error()));
        }
        // Counted after the supplier insert, so only journals from the refused booking would
        // change the total.
        const int journalsBefore = rows.value(QStringLiteral("select count(*) from acc_jurnal")).toInt();

        BookingIds ids;
        const bool accepted = rows.insertBooking(b, &ids);
        // The error is taken before the option is restored, because the restore is a new exec that
        // could overwrite rows.error().
        const QString error = rows.error();
        // The option is restored before any check, because a failing QVERIFY returns at once and
        // would leave the option changed for later tests.
        if (!option.isEmpty())
            QVERIFY(rows.exec(QStringLiteral("select set_option(?, ?)"), {option, saved}));

        QVERIFY(!accepted);
        QVERIFY2(error.contains(message), qPrintable(error));
        // No booking row with this code remains, so the tickets that were accepted before the
        // refused one were rolled back too.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued where kode_booking = ?"), {b.kodeBooking})
                     .toInt(),
                 0);
        // No journal remains from the refused booking.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from acc_jurnal")).toInt(), journalsBefore);
    }

    void missingReceivableOptionRefusesThePayment()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Cash"),
                                            {{QStringLiteral("Putri"), QStringLiteral("T-NOPIU"), 500000, 550000, 0}}),
                                    &ids),
                 qPrintable(rows.error()));
        // Empties the receivable option after the sale, so only the payment meets the missing
        // account.
        QVERIFY(rows.exec(QStringLiteral("select set_option('COMMON_TICKETING_PIUTANG', '')")));
        const int payment = rows.insertPayment(ids.tickets.first(), 100000, kCash);
        // The error is captured and the option restored before any check, so a failure cannot
        // leave it empty for later tests.
        const QString error = rows.error();
        QVERIFY(rows.exec(QStringLiteral("select set_option('COMMON_TICKETING_PIUTANG', ?)"), {kReceivable}));
        // insertPayment returns 0 when the insert is refused.
        QCOMPARE(payment, 0);
        QVERIFY2(error.contains(QLatin1String("COMMON_TICKETING_PIUTANG")), qPrintable(error));
        QCOMPARE(rows.value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"),
                            {ids.tickets.first()})
                     .toInt(),
                 0);
        // Neither the payment row nor a raise of paid was kept.
        QCOMPARE(rows.value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ids.tickets.first()})
                     .toDouble(),
                 0.0);
    }

    // Accounts with sub-accounts, and accounts that books, bank accounts or partners use, stay;
    // an unused posting account can be deleted.
    void accountDeletion_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("level 3 with sub-accounts") << "1110000"
                                                   << "masih memiliki sub-perkiraan";
        QTest::newRow("level 1") << "8000000"
                                 << "masih memiliki sub-perkiraan";
        QTest::newRow("level 4 with sub-accounts") << "1160100"
                                                   << "masih memiliki sub-perkiraan";
        // This is kCash, which carries journal lines from this file's bookings.
        QTest::newRow("level 5 with journal lines") << "1110103"
                                                    << "sudah dipakai";
        // This is kBankAkun, the account of the bank account made in initTestCase.
        QTest::newRow("level 5 of a bank account") << "1120102"
                                                   << "sudah dipakai";
        QTest::newRow("role account of a customer") << "2120101"
                                                    << "masih dipakai oleh customer";
        // An empty refusal means the delete must be taken.
        QTest::newRow("unused level 5") << "1160101"
                                        << "";
    }
    void accountDeletion()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        QSqlDatabase db = m_db.connection();
        DbRows rows(db);
        // Journal lines on the cash account exist from the bookings of this test file.
        BookingIds ids;
        // The booking here makes sure cash journal lines exist even when this test runs alone.
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Cash"),
                                            {{QStringLiteral("Rudi"), QStringLiteral("T-AKUN"), 100, 110, 110}}),
                                    &ids),
                 qPrintable(rows.error()));

        // Each delete runs inside a transaction that is rolled back, so an account deleted in one
        // row is back for the next row and later tests.
        QVERIFY(db.transaction());
        const bool deleted = rows.exec(QStringLiteral("delete from sys_akun where kode = ?"), {code});
        // Taken before the count query, which would overwrite the error.
        const QString error = rows.error();
        // Counted inside the transaction, so a taken delete shows 0 here before the rollback
        // restores the account.
        const int left = rows.value(QStringLiteral("select count(*) from sys_akun where kode = ?"), {code}).toInt();
        // The rollback comes before the checks, so a failing check cannot leave the transaction
        // open on the shared connection.
        QVERIFY(db.rollback());
        if (refusal.isEmpty()) {
            QVERIFY2(deleted, qPrintable(error));
            QCOMPARE(left, 0);
        } else {
            QVERIFY(!deleted);
            QVERIFY2(error.contains(refusal), qPrintable(error));
            QCOMPARE(left, 1);
        }
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestDbBookkeeping)
#include "test_db_bookkeeping.moc"
