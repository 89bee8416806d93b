// The views the windows read: the computed ticket columns over a table of fares and
// payments, the count of a ticket's journals, tickets whose references are missing, the
// partner views with their account texts, a customer's receivable lines and the bank
// accounts.
#include "core/records/number_format.h"
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Each test adds its own rows to the one database made in initTestCase and never deletes them, so
// rows from earlier tests stay behind; every query therefore selects by the ids or names the test
// itself just inserted.
class TestDbViews : public QObject
{
    Q_OBJECT

    TestDatabase m_db;
    // Filled by initTestCase; stays 0 until then, and booking() passes it as the supplier of every
    // booking.
    int m_supplier = 0;
    // Id of the airline with IATA code GA, looked up once and reused as the airline of the test
    // supplier and of the references test.
    int m_airline = 0;

    // Customer 1 is the general customer Umum.
    BookingRow booking(const QString &paymentType, const QList<TicketRow> &tickets, int customerId = 1)
    {
        return uniqueBooking(paymentType, m_supplier, customerId, tickets);
    }

private slots:
    void initTestCase()
    {
        // Every later test relies on what this macro sets up: the seeded airline, airports,
        // customer Umum and default accounts.
        KV_CREATE_TEST_DATABASE(m_db);
        DbRows rows(m_db.connection());
        // A missing GA row yields a null value, whose toInt() is 0, so the check below stops the
        // whole test case before any test books against airline 0.
        m_airline = rows.value(QStringLiteral("select id from sys_maskapai where iata = 'GA'")).toInt();
        QVERIFY(m_airline > 0);
        // Passing empty accounts leaves the supplier on the defaults that
        // supplierViewSpellsOutAccountsAndAirline reads back as texts.
        m_supplier = rows.insertSupplier(QStringLiteral("Agen Garuda Uji"), {}, m_airline);
        QVERIFY2(m_supplier > 0, qPrintable(rows.error()));
    }

    void ticketColumns_data()
    {
        // Inputs are the fares and payment of one ticket; the last four columns are what
        // vw_issued_flat must compute for it.
        QTest::addColumn<double>("nta");
        QTest::addColumn<double>("ntc");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<double>("profit");
        QTest::addColumn<double>("percentProfit");
        QTest::addColumn<double>("sisa");
        QTest::addColumn<QString>("keterangan");
        // Profit is NTC less NTA and percent is profit over NTA times 100: 1,100,000 − 1,000,000 =
        // 100,000, which is 10% of 1,000,000; sisa is NTC less paid, 0 here, shown as Lunas.
        QTest::newRow("paid in full") << 1000000.0 << 1100000.0 << 1100000.0 << false << 100000.0 << 10.0 << 0.0
                                      << "Lunas";
        QTest::newRow("nothing paid") << 1000000.0 << 1100000.0 << 0.0 << false << 100000.0 << 10.0 << 1100000.0
                                      << "Kurang";
        // 1,000,000 − 800,000 = 200,000 profit, 25% of 800,000; 1,000,000 − 250,000 = 750,000
        // still owed, and a positive sisa reads Kurang.
        QTest::newRow("part paid") << 800000.0 << 1000000.0 << 250000.0 << false << 200000.0 << 25.0 << 750000.0
                                   << "Kurang";
        // Paying 100,000 more than NTC gives a negative sisa of −100,000, which reads Lebih
        // instead of Kurang.
        QTest::newRow("overpaid") << 1000000.0 << 1100000.0 << 1200000.0 << false << 100000.0 << 10.0 << -100000.0
                                  << "Lebih";
        QTest::newRow("NTC equals NTA") << 900000.0 << 900000.0 << 900000.0 << false << 0.0 << 0.0 << 0.0 << "Lunas";
        // With NTA 0 the percent cannot come from a division, and the view must give 100 for it.
        QTest::newRow("NTA 0") << 0.0 << 500000.0 << 500000.0 << false << 500000.0 << 100.0 << 0.0 << "Lunas";
        QTest::newRow("loss") << 1000000.0 << 950000.0 << 950000.0 << false << -50000.0 << -5.0 << 0.0 << "Lunas";
        // 0.1 + 0.2 is summed in double and is not exactly 0.3, yet sisa must be 0 and read Lunas;
        // profit 0.3 − 100 = −99.7 is also −99.7% of 100.
        QTest::newRow("cents add up") << 100.0 << 0.3 << 0.1 + 0.2 << false << -99.7 << -99.7 << 0.0 << "Lunas";
        // A cancelled ticket keeps its profit and percent from NTC and NTA, but its keterangan is
        // Cancel whatever it owes.
        QTest::newRow("cancelled") << 1000000.0 << 1100000.0 << 1100000.0 << true << 100000.0 << 10.0 << 0.0
                                   << "Cancel";
        // A cancelled credit ticket owes what its cancellation left in the receivable: the
        // refund (NTC) less the fee of 50,000 cleared what was still owed.
        QTest::newRow("cancelled, part paid")
            << 900000.0 << 1065000.50 << 400000.25 << true << 165000.50 << 165000.50 / 900000 * 100 << 0.0 << "Cancel";
        // With nothing paid the ticket still owes the 50,000 fee set in ticketColumns.
        QTest::newRow("cancelled, nothing paid")
            << 1000000.0 << 1100000.0 << 0.0 << true << 100000.0 << 10.0 << 50000.0 << "Cancel";
        // 20,000 paid against the 50,000 fee leaves 30,000; in the part-paid row 400,000.25
        // exceeds the fee, and sisa stays 0 instead of going negative.
        QTest::newRow("cancelled, paid less than the fee")
            << 1000000.0 << 1100000.0 << 20000.0 << true << 100000.0 << 10.0 << 30000.0 << "Cancel";
    }
    void ticketColumns()
    {
        QFETCH(double, nta);
        QFETCH(double, ntc);
        QFETCH(double, paid);
        QFETCH(bool, cancelled);
        QFETCH(double, profit);
        QFETCH(double, percentProfit);
        QFETCH(double, sisa);
        QFETCH(QString, keterangan);
        DbRows rows(m_db.connection());
        BookingIds ids;
        // Credit is the payment type, so paid is taken from the row rather than equal to NTC; the
        // ticket entry is passenger, ticket number, NTA, NTC and paid.
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Vina"), QStringLiteral("T-VW"), nta, ntc, paid}}),
                                    &ids),
                 qPrintable(rows.error()));
        // Cancelling is a direct update after the booking exists; it refunds NTA to the supplier
        // and NTC to the customer and charges the 50,000 fee the cancelled data rows expect.
        if (cancelled)
            QVERIFY(rows.exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel', retur_supp = ?, "
                                             "retur_cust = ?, retur_adm = 50000 where id = ?"),
                              {nta, ntc, ids.tickets.first()}));
        const QList<QVariantList> r = rows.rows(
            QStringLiteral(
                "select profit, percent_profit, sisa, keterangan_tiket from vw_issued_flat where id_tiket = ?"),
            {ids.tickets.first()});
        QCOMPARE(r.size(), 1);
        // Money is compared through Cents rather than as raw doubles, which the cents-add-up row
        // depends on.
        QCOMPARE(Cents(r.first().at(0).toDouble()), Cents(profit));
        QCOMPARE(Cents(r.first().at(1).toDouble()), Cents(percentProfit));
        QCOMPARE(Cents(r.first().at(2).toDouble()), Cents(sisa));
        // The keterangan text is compared exactly, including its case.
        QCOMPARE(r.first().at(3).toString(), keterangan);
    }

    // terjurnal counts the journals of the ticket after its sale: its payment journals (not
    // its neighbour's) and the cancellation journal of a cancelled ticket; 0 for a ticket
    // only sold, and for a ticket booked while the triggers were off.
    void terjurnalCountsTheTicketsJournals()
    {
        DbRows rows(m_db.connection());
        BookingIds ids;
        // Two tickets in one credit booking, neither paid, so the only journals linked to them are
        // the ones this test adds.
        QVERIFY2(rows.insertBooking(booking(QStringLiteral("Kredit"),
                                            {{QStringLiteral("Wati"), QStringLiteral("T-J1"), 100, 200, 0},
                                             {QStringLiteral("Yuni"), QStringLiteral("T-J2"), 100, 200, 0}}),
                                    &ids),
                 qPrintable(rows.error()));
        // Two payments of 50 each on the first ticket only; the view must count 2 for it and 0 for
        // its neighbour in the same booking.
        QVERIFY(rows.insertPayment(ids.tickets.at(0), 50, QStringLiteral("1110103")) > 0);
        QVERIFY(rows.insertPayment(ids.tickets.at(0), 50, QStringLiteral("1110103")) > 0);
        const QString terjurnal = QStringLiteral("select terjurnal from vw_issued_flat where id_tiket = ?");
        QCOMPARE(rows.value(terjurnal, {ids.tickets.at(0)}).toLongLong(), 2);
        QCOMPARE(rows.value(terjurnal, {ids.tickets.at(1)}).toLongLong(), 0);

        // A cancelled ticket whose booking has its cancellation journal.
        QVERIFY(rows.exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                          {ids.tickets.at(1)}));
        // Setting the status alone adds no journal, so the count stays 0 until the cancellation
        // journal exists.
        QCOMPARE(rows.value(terjurnal, {ids.tickets.at(1)}).toLongLong(), 0);  // no journal yet
        // The cancellation journal points at the booking (det_table trans_issued, det_id the
        // booking id), not at a ticket, yet it counts only for the cancelled ticket.
        QVERIFY(rows.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, "
                                         "det_table, det_id, keterangan, crosscheks) values ('2024-05-20', "
                                         "'2024-05-20', 'KCO-1', 'KCO', 'Uji', '001', 'trans_issued', ?, "
                                         "'Cancel/Pembatalan Tiket', '')"),
                          {ids.booking}));
        QCOMPARE(rows.value(terjurnal, {ids.tickets.at(1)}).toLongLong(), 1);
        QCOMPARE(rows.value(terjurnal, {ids.tickets.at(0)}).toLongLong(), 2);  // not cancelled

        // Session variable read by the triggers; the booking inserted while it is 1 gets no
        // journals.
        QVERIFY(rows.exec(QStringLiteral("SET @trigger_disabled = 1")));
        BookingIds silent;
        const bool inserted =
            rows.insertBooking(booking(QStringLiteral("Cash"),
                                       {{QStringLiteral("Zaki"), QStringLiteral("T-J3"), 100, 200, 200}}),
                               &silent);
        // Reset before checking the insert, so that a failed insert, which ends the test at the
        // next QVERIFY2, cannot leave the triggers off for the tests after it.
        QVERIFY(rows.exec(QStringLiteral("SET @trigger_disabled = NULL")));
        QVERIFY2(inserted, qPrintable(rows.error()));
        // A Cash booking paid in full still counts 0 when its journals were never written.
        QCOMPARE(rows.value(terjurnal, {silent.tickets.first()}).toLongLong(), 0);
    }

    // One row per ticket with the booking's flight, airports, airline, customer and bank.
    void ticketRowCarriesItsReferences()
    {
        DbRows rows(m_db.connection());
        // The expected 555-1 and PT Uji below are the number and holder that insertBankAccount
        // gives every account, as bankAccountView also expects.
        const int bankAccount = rows.insertBankAccount(QStringLiteral("Bank Lihat"), QStringLiteral("1120103"));
        QVERIFY2(bankAccount > 0, qPrintable(rows.error()));
        BookingRow b =
            booking(QStringLiteral("Bank"), {{QStringLiteral("Ayu"), QStringLiteral("T-REF"), 100, 150, 150}});
        b.paymentBankId = bankAccount;
        b.airlineId = m_airline;
        // Airports are looked up by IATA code in the seeded table rather than by a fixed id.
        b.departureId = rows.value(QStringLiteral("select id from sys_airport where iata = 'CGK'")).toInt();
        b.arrivalId = rows.value(QStringLiteral("select id from sys_airport where iata = 'DPS'")).toInt();
        BookingIds ids;
        QVERIFY2(rows.insertBooking(b, &ids), qPrintable(rows.error()));
        const QList<QVariantList> r =
            rows.rows(QStringLiteral(
                          "select id, kode_booking, kode_maskapai, nama_maskapai, kode_departure, departure, "
                          "kode_arrival, nama_bank, no_rek_bank, atas_nama_bank, kode_akun_bank, cust_nama, "
                          "kategori, pass_name, nta, ntc, paid, status_tiket, unit "
                          "from vw_issued_flat where id_tiket = ?"),
                      {ids.tickets.first()});
        QCOMPARE(r.size(), 1);
        // Customer 1 supplies both cust_nama and kategori Umum; issued and 001 are what
        // insertBooking leaves in status_tiket and unit.
        const QVariantList expected = {ids.booking,
                                       b.kodeBooking,
                                       QStringLiteral("GA"),
                                       QStringLiteral("Garuda Indonesia"),
                                       QStringLiteral("CGK"),
                                       QStringLiteral("Soekarno-Hatta, Jakarta"),
                                       QStringLiteral("DPS"),
                                       QStringLiteral("Bank Lihat"),
                                       QStringLiteral("555-1"),
                                       QStringLiteral("PT Uji"),
                                       QStringLiteral("1120103"),
                                       QStringLiteral("Umum"),
                                       QStringLiteral("Umum"),
                                       QStringLiteral("Ayu"),
                                       100.0,
                                       150.0,
                                       150.0,
                                       QStringLiteral("issued"),
                                       QStringLiteral("001")};
        // Each cell is compared as text, so the int and double types of this list need not match
        // the types the driver returns.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(r.first().at(i).toString(), expected.at(i).toString());
    }

    // References that name no row leave their columns empty but never hide the ticket.
    void ticketWithMissingReferencesIsStillListed()
    {
        DbRows rows(m_db.connection());
        // Customer 99999, airline 99999 and departure 99999 name no rows and arrival 0 names none
        // either, while a Cash booking sets no bank.
        BookingRow b =
            booking(QStringLiteral("Cash"), {{QStringLiteral("Bayu"), QStringLiteral("T-LOST"), 100, 150, 150}}, 99999);
        b.airlineId = 99999;
        b.departureId = 99999;
        b.arrivalId = 0;
        BookingIds ids;
        QVERIFY2(rows.insertBooking(b, &ids), qPrintable(rows.error()));
        const QList<QVariantList> r =
            rows.rows(QStringLiteral("select pass_name, nama_maskapai, departure, arrival, cust_nama, nama_bank "
                                     "from vw_issued_flat where id_tiket = ?"),
                      {ids.tickets.first()});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().at(0).toString(), QStringLiteral("Bayu"));
        // Columns 1 to 5 must be null rather than empty text, and the row must still exist, so no
        // join on these references may drop the ticket.
        for (int i = 1; i < 6; ++i)
            QVERIFY(r.first().at(i).isNull());
    }

    void supplierViewSpellsOutAccountsAndAirline()
    {
        DbRows rows(m_db.connection());
        SupplierAccounts accounts;
        // An empty bank account code must give an empty rek_bank text below, not a code with a
        // blank name.
        accounts.bank = QStringLiteral("");
        const int supplier = rows.insertSupplier(QStringLiteral("Agen Tampil"), accounts, m_airline);
        QVERIFY2(supplier > 0, qPrintable(rows.error()));
        const QList<QVariantList> r =
            rows.rows(QStringLiteral(
                          "select nama, tipe, jenis, rek_deposit, rek_transaksi, rek_penjualan, rek_piutang, "
                          "rek_hutang, rek_bank, iata, nama_maskapai, akun_deposit from vw_supplier where id = ?"),
                      {supplier});
        QCOMPARE(r.size(), 1);
        // Each rek_ column spells its account as the dotted code and name: the deposit account
        // 1140101 becomes 1.1.4.01.01 : Deposit Garuda Indonesia, while akun_deposit keeps the
        // bare code.
        const QStringList expected = {
            QStringLiteral("Agen Tampil"),
            QStringLiteral("S"),
            QStringLiteral("Supplier"),
            QStringLiteral("1.1.4.01.01 : Deposit Garuda Indonesia"),
            QStringLiteral("5.1.1.01.01 : Pembelian Tiket Domestik"),
            QStringLiteral("4.1.1.01.01 : Penjualan Tiket Domestik"),
            QStringLiteral("1.1.3.02.01 : Piutang Agen Tiket"),
            QStringLiteral("2.1.1.01.01 : Hutang Agen Tiket"),
            QString(),
            QStringLiteral("GA"),
            QStringLiteral("Garuda Indonesia"),
            QStringLiteral("1140101"),
        };
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(r.first().at(i).toString(), expected.at(i));
        // vw_supplier_akun gives the same supplier's deposit and receivable accounts as bare codes
        // only.
        QCOMPARE(rows.rows(QStringLiteral("select id, akun_deposit, akun_piutang from vw_supplier_akun where id = ?"),
                           {supplier})
                     .first(),
                 (QVariantList{supplier, QStringLiteral("1140101"), QStringLiteral("1130201")}));
    }

    void customerViewSpellsOutAccounts()
    {
        DbRows rows(m_db.connection());
        // Umum is the seeded general customer, so this reads its default accounts without
        // inserting anything.
        const QList<QVariantList> r = rows.rows(QStringLiteral(
            "select kategori, rek_piutang, rek_hutang, rek_deposit from vw_customer where nama = 'Umum'"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first(),
                 (QVariantList{QStringLiteral("Umum"), QStringLiteral("1.1.3.01.01 : Piutang Penjualan Tiket"),
                               QStringLiteral("2.1.1.02.01 : Hutang Customer"),
                               QStringLiteral("2.1.2.01.01 : Deposit Customer")}));
    }

    // A customer's receivable lines: entered receivable journals, the sale on credit and
    // its payments, in booking order; lines on other accounts and of other customers stay
    // out.
    void customerReceivableLines()
    {
        DbRows rows(m_db.connection());
        // Both customers share receivable account 1130101, so the view must tell their lines apart
        // by customer, not by account.
        const int customer = rows.insertCustomer(QStringLiteral("Sub Agen Piutang"), QStringLiteral("1130101"));
        const int other = rows.insertCustomer(QStringLiteral("Sub Agen Lain"), QStringLiteral("1130101"));
        QVERIFY2(customer > 0 && other > 0, qPrintable(rows.error()));

        BookingRow sale = booking(QStringLiteral("Kredit"),
                                  {{QStringLiteral("Cahya"), QStringLiteral("T-PIU"), 400, 500, 0}}, customer);
        // Dates are chosen so booking order is journal 06-01, sale 06-03, payment 06-05.
        sale.tanggal = QStringLiteral("2024-06-03");
        BookingIds ids;
        QVERIFY2(rows.insertBooking(sale, &ids), qPrintable(rows.error()));
        // A payment of 200 on the 500 credit sale, dated after the sale.
        QVERIFY(rows.insertPayment(ids.tickets.first(), 200, QStringLiteral("1110103"), QStringLiteral("2024-06-05"))
                > 0);
        BookingRow otherSale =
            booking(QStringLiteral("Kredit"), {{QStringLiteral("Dani"), QStringLiteral("T-LAIN"), 400, 500, 0}}, other);
        BookingIds otherIds;
        QVERIFY2(rows.insertBooking(otherSale, &otherIds), qPrintable(rows.error()));

        // A receivable recognised by hand for the customer, dated before the sale.
        QVERIFY(rows.exec(QStringLiteral(
                              "insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, "
                              "det_table, det_id, keterangan) values ('2024-06-01', '2024-06-01', "
                              "'KP001JU0-1', 'PU1', 'Uji', '001', 'ref_customer', ?, 'Pengakuan piutang usaha.')"),
                          {customer}));
        // The id of the journal just inserted, which both detail lines below need.
        const qint64 manual = rows.lastInsertId();
        // A balanced pair of 75: the debit on 1130101 belongs in the view, the credit on 4130101
        // is on another account and must stay out.
        QVERIFY(rows.exec(QStringLiteral(
                              "insert into acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, debet, kredit) "
                              "values (?, '1130101', 0, 'Piutang a.n. Sub Agen Piutang', 75, 0), "
                              "(?, '4130101', 0, 'Jasa', 0, 75)"),
                          {manual, manual}));

        const QList<QVariantList> r =
            rows.rows(QStringLiteral(
                          "select jenis, jenis_jurnal, tgl_buku, akun_piutang, debet, kredit from vw_customer_piutang "
                          "where customer_id = ? and unit = '001' order by tgl_buku, id_jurnal, id_jurnal_detail"),
                      {customer});
        // Three lines: the manual debit of 75, the sale debiting NTC 500 and the payment crediting
        // 200; the 4130101 line and the other customer's sale are left out.
        QCOMPARE(r.size(), 3);
        QCOMPARE(r.at(0).at(0).toString(), QStringLiteral("Manual"));
        QCOMPARE(r.at(0).at(1).toString(), QStringLiteral("PU1"));
        QCOMPARE(r.at(0).at(2).toString(), QStringLiteral("2024-06-01"));
        QCOMPARE(r.at(0).at(3).toString(), QStringLiteral("1130101"));
        QCOMPARE(r.at(0).at(4).toDouble(), 75.0);
        // The sale is shown as Tiket with journal type KJO.
        QCOMPARE(r.at(1).mid(0, 2), (QVariantList{QStringLiteral("Tiket"), QStringLiteral("KJO")}));
        QCOMPARE(r.at(1).at(4).toDouble(), 500.0);
        // The payment is shown as Bayar with journal type PU2, on the credit side.
        QCOMPARE(r.at(2).mid(0, 2), (QVariantList{QStringLiteral("Bayar"), QStringLiteral("PU2")}));
        QCOMPARE(r.at(2).at(5).toDouble(), 200.0);
        // The view itself returns the rows in booking order.
        const QList<QVariantList> unordered =
            rows.rows(QStringLiteral("select tgl_buku from vw_customer_piutang where customer_id = ?"), {customer});
        QCOMPARE(unordered.size(), 3);
        // Only the dates are compared, so lines on the same day may come in any order.
        QVERIFY(unordered.at(0).first().toDate() <= unordered.at(1).first().toDate());
        QVERIFY(unordered.at(1).first().toDate() <= unordered.at(2).first().toDate());
    }

    void bankAccountView()
    {
        DbRows rows(m_db.connection());
        // Each new account is given 555-1 and PT Uji, which the expected row below repeats.
        const int account = rows.insertBankAccount(QStringLiteral("Bank Daftar"), QStringLiteral("1120104"));
        QVERIFY2(account > 0, qPrintable(rows.error()));
        const QList<QVariantList> r =
            rows.rows(QStringLiteral(
                          "select ref_id, nama_bank, no_rek, nama, akun from vw_bank_account where ref_id = ?"),
                      {account});
        QCOMPARE(r.size(), 1);
        // The whole row is compared, so ref_id must come back as the id insertBankAccount
        // returned.
        QCOMPARE(r.first(),
                 (QVariantList{account, QStringLiteral("Bank Daftar"), QStringLiteral("555-1"),
                               QStringLiteral("PT Uji"), QStringLiteral("1120104")}));
    }
};

QTEST_GUILESS_MAIN(TestDbViews)
#include "test_db_views.moc"
