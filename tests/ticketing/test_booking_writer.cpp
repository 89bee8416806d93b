// The route of a fare without the new-issue form: the passenger dialog gives a passenger
// record, the passengers and the chosen ids make a booking record, the writer stores it
// (booking_writer.h). Checked on the real database: the rows, their ids and fares, the
// sale journal, and what a refusal or an outage leaves and tells. And the windows that
// save through the counted save, in an outage and under a database refusal.
#include "tests/support/named_child.h"
#include "ticketing/records/booking_writer.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_input_float.h"
#include "core/records/counted_save.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/error_text.h"
#include "platform/login/user_control.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "ticketing/u_add_pax.h"
#include "ticketing/u_issued_riwayat_bayar.h"
#include "ticketing/u_new_issued.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

// One passenger as the user types it into the passenger dialog.
struct Fare
{
    QString title;
    QString name;
    // nta and ntc reach the ticket row's nta and ntc columns as typed; the Kredit data row gives
    // them fractions (450000.5 and 500000.25), so the compare covers cents.
    double nta;
    double ntc;
    // paid is typed only when the dialog's payment field is editable; the test passes false for
    // Kredit, so there it is never typed and the ticket row is expected to hold 0.
    double paid;
};
// Registers Fare with Qt's meta-type system, which QTest::addColumn and QFETCH need for the
// QList<Fare> data column.
Q_DECLARE_METATYPE(Fare)

class TestBookingWriter : public QObject
{
    Q_OBJECT

    TestDatabase m_db;
    // The shared connection opened in initTestCase; cleanupTestCase releases it only after the
    // user control built on it is gone.
    std::unique_ptr<SharedConnection> m_shared;
    // Installed as the application's user control; cleanupTestCase unsets it before destroying it,
    // so the application is never left pointing at a deleted object.
    std::unique_ptr<UserControl> m_users;
    // Ids set once in initTestCase and shared by every test; 0 means not found or not inserted,
    // which initTestCase's checks refuse.
    int m_supplierId = 0;
    int m_airlineId = 0;
    int m_customerId = 0;
    int m_bankAccountId = 0;
    // Airport ids looked up by IATA code: CGK and DPS are each booking's departure and arrival,
    // SUB and CGK its transit stops.
    int m_cgk = 0;
    int m_dps = 0;
    int m_sub = 0;
    // Raised by nextCode before use, so the first code is BW0001;
    // codesAndNamesAreStoredWithoutTheirBlanks also builds its ticket number from it.
    int m_counter = 0;

    // A fresh DbRows on the test database's connection each call; killProgramSession sends its
    // KILL through it, because the program's own connection is the one being ended.
    DbRows rows() { return DbRows(m_db.connection()); }
    // Zero-padded to four digits after the raise: m_counter 3 becomes 4 and gives BW0004; past
    // 9999 the code grows to five digits. Codes differ within one run, so each test finds its own
    // rows by its code.
    QString nextCode() { return QStringLiteral("BW%1").arg(++m_counter, 4, 10, QLatin1Char('0')); }

    // The passenger dialog as the user fills it: what it returns is the passenger record.
    TPax paxFromDialog(const Fare &fare, bool paymentEditable)
    {
        // The queued handler fills and saves the dialog when AddPax shows it; the queue lives
        // until this method returns, which is after AddPax has run.
        ScriptedDialogs dialogs;
        dialogs.queue<TFaddPax>([&](TFaddPax &d) {
            NamedChild<QComboBox>(d, "cbSalut")->setCurrentText(fare.title);
            NamedChild<TButtonedEdit>(d, "eNama")->setText(fare.name);
            NamedChild<QLineEdit>(d, "eAge")->setText(QStringLiteral("30"));
            // The ticket number is built from the passenger name, e.g. "TKT Andi", so two
            // passengers of one booking get different numbers.
            NamedChild<TEdit>(d, "eNoTiket")->setText(QStringLiteral("TKT ") + fare.name);
            NamedChild<CalcEdit>(d, "eNTA")->setValue(fare.nta);
            NamedChild<CalcEdit>(d, "eNTC")->setValue(fare.ntc);
            // With payment not editable, eBayar is left as the dialog set it.
            if (paymentEditable)
                NamedChild<CalcEdit>(d, "eBayar")->setValue(fare.paid);
            d.saveClicked();
        });
        TPax pax;
        // A dialog that was not saved only warns: the default TPax is still returned, and the
        // test's later checks fail instead.
        if (!AddPax(pax, paymentEditable))
            qWarning("passenger dialog not saved");
        return pax;
    }

    // Every booking the tests write starts from these fixed fields plus the ids found in
    // initTestCase; passengers, transit stops and the bank account are added by the caller.
    BookingRecord record(const QString &code, const QString &method) const
    {
        BookingRecord b;
        b.orderNumber = QStringLiteral("PO-") + code;
        b.contactName = QStringLiteral("Budi");
        b.contactPhone = QStringLiteral("0812");
        // The stored payment_date is counted from this booking date: fareRouteReachesTheDatabase
        // expects 13 May 2024, three days later.
        b.bookingDate = QDate(2024, 5, 10);
        b.bookingCode = code;
        b.customerId = m_customerId;
        b.supplierId = m_supplierId;
        b.airlineId = m_airlineId;
        b.departureId = m_cgk;
        b.arrivalId = m_dps;
        b.flightNo = QStringLiteral("GA404");
        b.flightDate = QDate(2024, 5, 20);
        b.flightTime = QTime(7, 45);
        b.arrivalDate = QDate(2024, 5, 20);
        b.arrivalTime = QTime(9, 30);
        b.method = method;
        // Same login and unit as the current user and CurrentUnit that initTestCase sets.
        b.userLogin = QStringLiteral("kasir1");
        b.unit = QStringLiteral("001");
        return b;
    }

    // One value read as an int; a query giving no row or NULL counts as 0.
    int count(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values).toInt(); }

    // Ends the program's session on the server, as a restart or a network cut would.
    void killProgramSession()
    {
        // Asks the program's connection, the one RequireKoneksi returns, for its own server
        // session id.
        DbQuery id(RequireKoneksi(), QStringLiteral("select connection_id()"));
        id.open();
        // QVERIFY inside a helper returns only from the helper, so a failed kill is logged but the
        // calling test goes on.
        QVERIFY(rows().exec(QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong())));
    }
    // What the next user action does first: the connection opened again.
    void reopen()
    {
        // The reopen source gives the test database's settings, so ReopenLostKoneksi reconnects to
        // the same database the rows are read from.
        RequireKoneksi().setReopenSource([this] { return std::optional(SharedConnection::settingsFor(m_db)); });
        QVERIFY(ReopenLostKoneksi());
    }

private slots:
    void initTestCase()
    {
        // Order matters: the database first, then the shared connection on it, then the rows the
        // tests rely on.
        KV_CREATE_TEST_DATABASE(m_db);
        m_shared = std::make_unique<SharedConnection>();
        KV_OPEN_SHARED_CONNECTION(*m_shared, m_db);
        DbRows db = rows();
        // The lowest airline id present; the supplier is tied to it, and every booking carries the
        // same airline.
        m_airlineId = db.value(QStringLiteral("select min(id) from sys_maskapai")).toInt();
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Tulis"), {}, m_airlineId);
        m_customerId = db.insertCustomer(QStringLiteral("PT Tulis"), QStringLiteral("1130101"));
        m_bankAccountId = db.insertBankAccount(QStringLiteral("Bank Tulis"), QStringLiteral("1120101"));
        // Checked together: any of the three ids at 0 stops the test case with DbRows's error
        // text.
        QVERIFY2(m_supplierId > 0 && m_customerId > 0 && m_bankAccountId > 0, qPrintable(db.error()));
        m_cgk = db.value(QStringLiteral("select id from sys_airport where iata = 'CGK'")).toInt();
        m_dps = db.value(QStringLiteral("select id from sys_airport where iata = 'DPS'")).toInt();
        m_sub = db.value(QStringLiteral("select id from sys_airport where iata = 'SUB'")).toInt();
        QVERIFY(m_cgk > 0 && m_dps > 0 && m_sub > 0);
        // Unit and user login match what record() puts into every booking.
        CurrentUnit().kode = QStringLiteral("001");
        m_users = std::make_unique<UserControl>(m_shared->connection(), UserControlSettings{});
        SetApplicationUserControl(m_users.get());
        m_users->currentUser().userLogin = QStringLiteral("kasir1");
        m_users->currentUser().userName = QStringLiteral("Kasir Satu");
    }

    void cleanupTestCase()
    {
        // Unset before reset, so nothing reaches the user control while it is destroyed; the
        // connection goes last because the user control was built on it.
        SetApplicationUserControl(nullptr);
        m_users.reset();
        m_shared.reset();
    }

    // Each fare goes from the dialog to its ticket row unchanged; the booking takes the
    // ids it was given, its status from the totals, and the database writes a balanced
    // sale journal.
    void fareRouteReachesTheDatabase_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QList<Fare>>("fares");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("transit");
        // Two passengers each paying exactly their ntc: BookingStatusOf is expected to give
        // "Lunas".
        QTest::newRow("cash in full") << "Cash"
                                      << QList<Fare>{{"Mr.", "Andi", 900000, 1000000, 1000000},
                                                     {"Mrs.", "Siti", 900000, 1000000, 1000000}}
                                      << "Lunas" << false;
        // Nothing paid, status "Kredit"; the only row with transit stops and with fractional
        // fares.
        QTest::newRow("kredit, nothing paid")
            << "Kredit" << QList<Fare>{{"Mstr.", "Bima", 450000.5, 500000.25, 0}} << "Kredit" << true;
        // Paid 200000 on an ntc of 150000, which is 50000 over, expected as "Lebih".
        QTest::newRow("bank, paid above the fare")
            << "Bank" << QList<Fare>{{"Inf.", "Bayi", 100000, 150000, 200000}} << "Lebih" << false;
    }
    void fareRouteReachesTheDatabase()
    {
        QFETCH(QString, method);
        QFETCH(QList<Fare>, fares);
        QFETCH(QString, status);
        QFETCH(bool, transit);
        const QString code = nextCode();
        BookingRecord booking = record(code, method);
        booking.bankAccountId = m_bankAccountId;  // written for "Bank" only
        if (transit)
            booking.transitIds = {m_sub, m_cgk, m_sub};
        for (const Fare &fare : fares)
            booking.passengers.append(paxFromDialog(fare, method != QLatin1String("Kredit")));
        // The status is checked from the record alone, before anything is written.
        QCOMPARE(BookingStatusOf(booking), status);

        qint64 id = 0;
        {
            // The save lives in its own block: it is finished and checked there, and only the
            // returned id is used after it.
            CountedSave save;
            id = WriteBooking(save, booking);
            QVERIFY2(save.finish(), qPrintable(save.failureText()));
        }
        QVERIFY(id > 0);
        const QList<QVariantList> header =
            rows().rows(QStringLiteral(
                            "select kode_booking, id_cust, id_supp, airline_id, departure_id, arrival_id, transit_ids, "
                            "status, payment_type, payment_bank_id, payment_date, flight_time from trans_issued "
                            "where id = ?"),
                        {id});
        QCOMPARE(header.size(), 1);
        const QVariantList &h = header.first();
        QCOMPARE(h.at(0).toString(), code);
        QCOMPARE(h.at(1).toInt(), m_customerId);
        QCOMPARE(h.at(2).toInt(), m_supplierId);
        QCOMPARE(h.at(3).toInt(), m_airlineId);
        QCOMPARE(h.at(4).toInt(), m_cgk);
        QCOMPARE(h.at(5).toInt(), m_dps);
        // The stops joined with commas in the order given: with a SUB id of 3 and a CGK id of 1
        // the column holds "3,1,3"; empty without transit.
        QCOMPARE(h.at(6).toString(), transit ? QStringLiteral("%1,%2,%1").arg(m_sub).arg(m_cgk) : QString());
        QCOMPARE(h.at(7).toString(), status);
        QCOMPARE(h.at(8).toString(), method);
        // bankAccountId is set for all methods, yet only a Bank booking is expected to store it;
        // the others store 0.
        QCOMPARE(h.at(9).toInt(), method == QLatin1String("Bank") ? m_bankAccountId : 0);
        QCOMPARE(h.at(10).toDate(), QDate(2024, 5, 13));  // three days without the option
        QCOMPARE(h.at(11).toTime(), QTime(7, 45));

        const QList<QVariantList> tickets =
            rows().rows(QStringLiteral(
                            "select pass_salutation, pass_name, sex, nta, ntc, paid from trans_issued_detail "
                            "where issue_id = ? order by id"),
                        {id});
        QCOMPARE(tickets.size(), fares.size());
        for (int i = 0; i < fares.size(); ++i) {
            QCOMPARE(tickets.at(i).at(0).toString(), fares.at(i).title);
            QCOMPARE(tickets.at(i).at(1).toString(), fares.at(i).name);
            // The gender is never typed; the expected value comes from GenderOfTitle on the same
            // title.
            QCOMPARE(tickets.at(i).at(2).toString(), GenderOfTitle(fares.at(i).title));
            QCOMPARE(tickets.at(i).at(3).toDouble(), fares.at(i).nta);
            QCOMPARE(tickets.at(i).at(4).toDouble(), fares.at(i).ntc);
            // A Kredit ticket is expected to store 0 paid, whatever the Fare says.
            QCOMPARE(tickets.at(i).at(5).toDouble(), method == QLatin1String("Kredit") ? 0.0 : fares.at(i).paid);
        }
        const QList<qint64> journals = rows().journalsOf(QStringLiteral("trans_issued"), int(id));
        QCOMPARE(journals.size(), 1);
        qint64 debet = 0;
        qint64 kredit = 0;
        // Columns 2 and 3 of each line are debit and credit; summing whole cents keeps fractional
        // amounts such as 450000.50 exact.
        for (const QVariantList &line : rows().linesOf(journals.first())) {
            debet += Cents(line.at(2).toDouble());
            kredit += Cents(line.at(3).toDouble());
        }
        // A journal with no amounts would balance trivially; this requires a real posting.
        QVERIFY(debet > 0);
        QCOMPARE(debet, kredit);
    }

    // Codes, numbers and names typed with blanks around them (a booking code " prb 003 ",
    // a ticket number "126 1234 500003 ") are stored without them, blanks inside kept; the
    // same ticket number typed without them is then refused by the unique number rule.
    void codesAndNamesAreStoredWithoutTheirBlanks()
    {
        const QString code = nextCode();
        BookingRecord booking = record(code, QStringLiteral("Cash"));
        // Leading and trailing blanks, a tab and inner blanks on each field; the stored values are
        // expected trimmed at the ends only.
        booking.orderNumber = QStringLiteral(" PO-%1 ").arg(code);
        booking.bookingCode = QStringLiteral(" prb %1 ").arg(code);
        booking.flightNo = QStringLiteral(" GA 404\t");
        booking.contactName = QStringLiteral("  Budi Santoso ");
        TPax pax = paxFromDialog({"Mr.", "Andi", 900000, 1000000, 1000000}, true);
        // The name is replaced after the dialog, so its blanks reach the writer exactly as set
        // here.
        pax.name = QStringLiteral(" Andi Wijaya  ");
        // Unique per run: with m_counter at 4 the number is "126 1234 54"; a trailing blank is
        // added next.
        const QString number = QStringLiteral("126 1234 5%1").arg(m_counter);
        pax.no_tiket = number + u' ';
        booking.passengers.append(pax);
        {
            CountedSave save;
            QVERIFY(WriteBooking(save, booking) > 0);
            QVERIFY2(save.finish(), qPrintable(save.failureText()));
        }
        // Matched with like and % on both sides of the code, since the stored number has lost its
        // blanks.
        const QList<QVariantList> stored =
            rows().rows(QStringLiteral(
                            "select b.no_po, b.kode_booking, b.flight_no, b.nama, t.pass_name, t.no_tiket "
                            "from trans_issued b join trans_issued_detail t on t.issue_id = b.id where b.no_po like ?"),
                        {QStringLiteral("%PO-") + code + u'%'});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first(),
                 (QVariantList{QStringLiteral("PO-") + code, QStringLiteral("prb ") + code, QStringLiteral("GA 404"),
                               QStringLiteral("Budi Santoso"), QStringLiteral("Andi Wijaya"), number}));

        // A second booking with a new code but the same ticket number, typed without the blank;
        // only the unique number rule can refuse it.
        BookingRecord again = record(nextCode(), QStringLiteral("Cash"));
        TPax same = pax;
        same.no_tiket = same.no_tiket.trimmed();
        again.passengers.append(same);
        CountedSave save;
        // The id is not needed; the refusal shows in finish.
        WriteBooking(save, again);
        QVERIFY(!save.finish());
        // trim() in the count would also find a second copy stored with blanks; exactly one row
        // must remain.
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued_detail where trim(no_tiket) = ?"), {number}),
                 1);
    }

    // Each refused ticket counts and the next is still tried; the database's refusal is
    // shown once beside the count; nothing of the booking stays.
    void refusedTicketsAreCountedAndNothingStays()
    {
        // The trigger refuses each ticket whose name starts with "Gagal", so two of the four
        // passengers fail with this text.
        QVERIFY(rows().exec(
            QStringLiteral("create trigger test_refuse_pax before insert on trans_issued_detail for each row "
                           "begin if new.pass_name like 'Gagal%' then "
                           "signal sqlstate '45000' set message_text = 'Tiket uji ditolak.'; end if; end")));
        const QString code = nextCode();
        BookingRecord booking = record(code, QStringLiteral("Cash"));
        for (const char *name : {"Satu", "Gagal Dua", "Tiga", "Gagal Empat"})
            booking.passengers.append(paxFromDialog({"Mr.", name, 100, 110, 110}, true));
        // Journals counted before the save, to prove that none stays after it.
        const int journalsBefore = count(QStringLiteral("select count(*) from acc_jurnal"));
        CountedSave save;
        // An id is returned even though the save then fails as a whole.
        QVERIFY(WriteBooking(save, booking) > 0);
        QVERIFY(!save.finish());
        // Dropped before any comparison: a failed QCOMPARE returns at once and would leave the
        // trigger for later tests.
        QVERIFY(rows().exec(QStringLiteral("drop trigger test_refuse_pax")));
        // Two errors, one for each "Gagal" passenger: "Tiga", which comes after the first refusal,
        // was still tried.
        QCOMPARE(save.errors(), 2);
        // The database's text appears once after the count, separated by \r, although both
        // refusals carried it.
        QCOMPARE(save.failureText(), CountedSave::countText(2) + QStringLiteral("\rTiket uji ditolak."));
        // The header, the accepted "Tiga" and the journal count all show the booking rolled back
        // whole.
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued where kode_booking = ?"), {code}), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued_detail where pass_name = 'Tiga'")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from acc_jurnal")), journalsBefore);
    }

    // The history's "Bayar..." refused by the database (as the payment check refuses a
    // payment above what remains): the user reads the database's words, nothing is paid.
    void aPaymentRefusedByTheDatabaseShowsItsText()
    {
        BookingRecord booking = record(nextCode(), QStringLiteral("Kredit"));
        // Payment not editable, so the ticket is stored with 0 paid and its whole 500000 owed.
        booking.passengers.append(paxFromDialog({"Mr.", "Lunas Nanti", 400000, 500000, 0}, false));
        CountedSave save;
        WriteBooking(save, booking);
        QVERIFY(save.finish());
        // max(id) gives a single ticket id even if the name occurs more than once.
        const qint64 ticket =
            rows()
                .value(QStringLiteral("select max(id) from trans_issued_detail where pass_name = 'Lunas Nanti'"))
                .toLongLong();
        // Refuses any payment row above 100000; the 200000 typed below meets it.
        QVERIFY(rows().exec(QStringLiteral(
            "create trigger test_refuse_payment before insert on trans_issued_bayar for each row "
            "begin if new.paid > 100000 then "
            "signal sqlstate '45000' set message_text = 'Pembayaran melebihi sisa piutang.'; end if; end")));
        // Answerer and dialogs are set up before the window, so every box and dialog it opens is
        // answered.
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        TFRiwayatBayar history(ticket);
        // Loads the ticket's payment history before the button is pressed.
        history.refresh();
        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            d.setAccount(QStringLiteral("1110103"), QStringLiteral("Kas"));
            NamedChild<CalcEdit>(d, "pay")->setValue(200000);
            d.okClicked();
        });
        boxes.queueYa();  // the journal question
        history.bayarClicked();
        // Dropped before the checks, since a failed check would leave it in place.
        QVERIFY(rows().exec(QStringLiteral("drop trigger test_refuse_payment")));
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        // The program's own line, then after \r the text the trigger signalled.
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Pembayaran gagal. Coba lagi...\rPembayaran melebihi sisa piutang."));
        // changed() stays false, so the history has nothing new to report.
        QVERIFY(!history.changed());
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"), {ticket}), 0);
        // No transaction is left open on the program's connection after the refusal.
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // The new-issue form saved while the database is out of reach: the refused begin is
    // counted once, the user is told the connection was lost, the grid draws again, the
    // booking stays on the form; once the connection is back the same form saves it.
    void newIssueSaveDuringAnOutage()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        // A blank new booking on the form before its fields are set.
        form.newClicked(false);
        const QString code = nextCode();
        // Customer and airline are set through the form's setters with the ids, as a lookup would
        // set them.
        form.setCustomer(m_customerId, QStringLiteral("PT Tulis"), 0, QStringLiteral("0812"));
        form.setAirline(m_supplierId, m_airlineId, QStringLiteral("GA"), QStringLiteral("Agen Tulis"));
        NamedChild<TEdit>(form, "eKdBooking")->setText(code);
        NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA404"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eDep"), m_cgk, QStringLiteral("Soekarno-Hatta"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eArr"), m_dps, QStringLiteral("Ngurah Rai"));
        form.appendPassenger(paxFromDialog({"Mr.", "Putus", 100, 120, 120}, true));
        // The ids chosen are what the booking carries.
        const BookingRecord booking = form.booking();
        QCOMPARE(booking.supplierId, qint64(m_supplierId));
        QCOMPARE(booking.airlineId, qint64(m_airlineId));
        QCOMPARE(booking.departureId, qint64(m_cgk));
        QCOMPARE(booking.arrivalId, qint64(m_dps));
        QCOMPARE(booking.passengers.size(), 1);
        QCOMPARE(booking.passengers.first().ntc, 120.0);

        // The program's session ends only after the form is filled, so the save is the first thing
        // to meet the outage.
        killProgramSession();
        QVERIFY(!form.saveClicked());
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        // Count 1: only the refused begin was counted, and nothing after it was tried.
        QCOMPARE(boxes.last().text, CountedSave::countText(1) + u'\r' + ErrorTexts::connectionLost());
        // The grid's updates are enabled again after the failed save, so it draws.
        QVERIFY(NamedChild<TDBGridEh>(form, "gep")->updatesEnabled());
        // The passenger row and the typed code stay on the form for a second try.
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 1);
        QCOMPARE(NamedChild<TEdit>(form, "eKdBooking")->text(), code);

        reopen();
        boxes.queueTidak();  // "Kosongkan form?"
        // The same form saves unchanged; on failure the last box text is printed.
        QVERIFY2(form.saveClicked(), qPrintable(boxes.last().text));
        // Exactly one row: the failed attempt left nothing behind.
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued where kode_booking = ?"), {code}), 1);
    }
};

// Creates the application QTest needs and runs the private slots in declaration order.
QTEST_MAIN(TestBookingWriter)
#include "test_booking_writer.moc"
