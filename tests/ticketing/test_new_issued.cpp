// The new-issue form: the checks of "Save" in their order (in the running form: the
// box, the field focused, nothing written), the status and summary
// rules, the passenger table's rules (method changes, remembered fares, ticked rows,
// edits in the grid), and what a save leaves in the database: the booking, its tickets
// and the sale journal the database writes, or nothing at all when a statement fails.
#include "ticketing/records/new_issued_rules.h"
#include "ticketing/u_new_issued.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/pax.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"
#include "ticketing/u_add_pax.h"
#include "ticketing/u_customer.h"
#include "ticketing/u_frm_transit_selector.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <QTimeEdit>
#include <QToolButton>
#include <memory>

namespace {

// Builds a passenger whose nta, ntc and paid amounts are taken as given, with age 30 and a
// salutation that defaults to "Mr.". In the saving tests that salutation becomes the stored sex.
// For example, the first call with "Andi" gets the ticket number "TKT-ANDI-1". Only the first ten
// letters of the name are used, so the 150-letter name in the transit test still gives a short
// ticket number.
TPax Pax(const QString &name, double nta, double ntc, double paid, const QString &salutation = QStringLiteral("Mr."))
{
    TPax pax;
    pax.salutation = salutation;
    pax.name = name;
    pax.age = 30;
    // A ticket number is issued once: each passenger made here has a number of its own.
    static int issued = 0;
    // The counter is static, so it runs across every test in the run and no two passengers get the
    // same ticket number, even when the same name is used again.
    pax.no_tiket = QStringLiteral("TKT-") + name.left(10).toUpper() + u'-' + QString::number(++issued);
    pax.nta = nta;
    pax.ntc = ntc;
    pax.paid = paid;
    return pax;
}

// Gives an input that passes every check of FirstFailedCheck, as bankAndTransitPassWhenFilled and
// the "nothing broken" row show. Each check can then be broken on its own, starting from a known
// good state.
NewIssuedInput ValidInput()
{
    NewIssuedInput in;
    in.customerText = QStringLiteral("Umum");
    in.customerId = 1;
    in.contactName = QStringLiteral("Budi");
    in.contactPhone = QStringLiteral("0812");
    in.airline = QStringLiteral("001 GA-Agen");
    in.departure = QStringLiteral("012 Soekarno-Hatta");
    in.arrival = QStringLiteral("007 Ngurah Rai");
    in.bookingCode = QStringLiteral("KB1");
    in.flightNo = QStringLiteral("GA404");
    in.method = QStringLiteral("Cash");
    in.passengerCount = 1;
    return in;
}

}  // namespace

// Runs on the database opened by KV_OPEN_WINDOW_TEST. The ids found in initTestCase are shared by
// all the tests, and each save uses a fresh booking code, so one test's rows never match another's
// lookups.
class TestNewIssued : public WindowTest
{
    Q_OBJECT

    int m_supplierId = 0;
    // The first airline in sys_maskapai. It is the one the test supplier is tied to, and the saved
    // booking must store it as airline_id.
    int m_airlineId = 0;
    int m_customerId = 0;
    int m_categoryId = 0;
    int m_bankAccountId = 0;
    // The ids of the CGK, DPS and SUB airports, looked up once. CGK and DPS are the departure and
    // arrival set by fillValid; SUB and CGK are used as transits.
    int m_cgk = 0;
    int m_dps = 0;
    int m_sub = 0;
    // Raised by nextBookingCode only, so the booking codes stay unique within one run.
    int m_bookingCounter = 0;

    // A fresh helper on the shared connection each time, so rows written by the form are read back
    // through the same connection.
    DbRows rows() { return DbRows(m_db.connection()); }

    // Counter 1 gives "KBT001": the counter is padded to three digits in base 10.
    QString nextBookingCode() { return QStringLiteral("KBT%1").arg(++m_bookingCounter, 3, 10, QLatin1Char('0')); }

    // Fills every header field that the checks read, but adds no passengers, so a save after this
    // alone still stops at the passenger check. The customer phone "0812-555" is what ends up in
    // the kontak column, and the Edit2 text is what ends up in nama.
    void fillValid(TFNewIssued &form, const QString &bookingCode)
    {
        form.setCustomer(m_customerId, QStringLiteral("PT Pelanggan Uji"), m_categoryId, QStringLiteral("0812-555"));
        NamedChild<TEdit>(form, "Edit2")->setText(QStringLiteral("Budi Kontak"));
        form.setAirline(m_supplierId, m_airlineId, QStringLiteral("GA"), QStringLiteral("Agen Uji"));
        NamedChild<TEdit>(form, "eKdBooking")->setText(bookingCode);
        NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA404"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eDep"), m_cgk, QStringLiteral("Soekarno-Hatta"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eArr"), m_dps, QStringLiteral("Ngurah Rai"));
    }

    // Saves with the answers a successful save asks for: the information, then "Ya" to
    // clearing the form.
    bool saveExpectingSuccess(TFNewIssued &form, ScriptedAnswerer &boxes)
    {
        // The only answer queued is "Ya", for the clear question after the information box. If the
        // save is refused, the last box's text is logged so the failing test shows why.
        boxes.queueYa();
        const bool saved = form.saveClicked();
        if (!saved)
            qWarning("save refused: %s", boxes.count() ? qPrintable(boxes.last().text) : "no box");
        return saved;
    }

    // Reads the booking row by its code into a map of column name to value. The map is empty when
    // no row is found, which the rollback test relies on.
    QVariantMap bookingRow(const QString &bookingCode)
    {
        QSqlQuery q(m_db.connection());
        q.prepare(QStringLiteral("select * from trans_issued where kode_booking = ?"));
        q.addBindValue(bookingCode);
        QVariantMap values;
        if (q.exec() && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                values.insert(q.record().fieldName(i), q.value(i));
        return values;
    }

    // Runs a query that returns one number, such as a count, and gives back its first value as an
    // int.
    int count(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values).toInt(); }

private slots:
    // Makes the rows every test shares: a supplier tied to the first airline, a customer posted to
    // 1130101 with its category, a bank account posted to 1120101, and the three airport ids.
    // Later tests read these posting codes back from the journal lines.
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        DbRows db = rows();
        m_airlineId = db.value(QStringLiteral("select min(id) from sys_maskapai")).toInt();
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Uji"), {}, m_airlineId);
        // Stops all tests at once if the supplier could not be made, and shows the database error.
        QVERIFY2(m_supplierId > 0, qPrintable(db.error()));
        m_customerId = db.insertCustomer(QStringLiteral("PT Pelanggan Uji"), QStringLiteral("1130101"));
        QVERIFY2(m_customerId > 0, qPrintable(db.error()));
        m_categoryId =
            db.value(QStringLiteral("select category_id from ref_customer where id = ?"), {m_customerId}).toInt();
        m_bankAccountId = db.insertBankAccount(QStringLiteral("Bank Uji"), QStringLiteral("1120101"));
        QVERIFY2(m_bankAccountId > 0, qPrintable(db.error()));
        m_cgk = db.value(QStringLiteral("select id from sys_airport where iata = 'CGK'")).toInt();
        m_dps = db.value(QStringLiteral("select id from sys_airport where iata = 'DPS'")).toInt();
        m_sub = db.value(QStringLiteral("select id from sys_airport where iata = 'SUB'")).toInt();
        QVERIFY(m_cgk > 0 && m_dps > 0 && m_sub > 0);
        // The unit code and the logged-in user are what a save stores. The user's name "Kasir
        // Satu" is shown in eUserID, while the login "kasir1" goes into user_id.
        CurrentUnit().kode = QStringLiteral("001");
        logIn({.id = 7, .name = QStringLiteral("Kasir Satu"), .login = QStringLiteral("kasir1")});
    }

    // ---------------------------------------------------------------- rules without a screen

    // Each row breaks one item of a valid form: the check that fires shows the order,
    // since a row breaks everything its later checks read as well.
    void checksInOrder_data()
    {
        // The broken items, the check number expected (0 means none fails), whether that check
        // reports a blank field, and its message.
        QTest::addColumn<QStringList>("broken");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("blankField");
        QTest::addColumn<QString>("message");
        const QStringList all = {"customerText", "customerId",  "contactName", "contactPhone", "airline", "departure",
                                 "arrival",      "bookingCode", "flightNo",    "bank",         "transit", "passengers"};
        const QStringList messages = {
            "Nama customer masih kosong.",
            "Customer tidak valid!\r* Bila Customer belum ada, klik gambar Pensil untuk membuat customer baru.\r"
            "* Untuk pelanggan umum, gunakan customer Umum dan inputkan namanya.",
            "Nama Contact Person masih kosong.",
            "No. kontak masih kosong.",
            "Airline masih kosong.",
            "Departure masih kosong.",
            "Arrival masih kosong.",
            "Kode Booking masih kosong.",
            "Nomor Penerbangan masih kosong.",
            "Bank tidak valid.",
            "Daftar Transit masih kosong.",
            "Data calon penumpang masih kosong.",
        };
        for (int i = 0; i < all.size(); ++i) {
            // Only the plain text fields count as blank-field checks. Index 1 (the customer id)
            // and the bank, transit and passenger checks from index 9 on are of another kind.
            const bool blank = i != 1 && i < 9;
            // Row i breaks item i and every item after it, so the check expected is the earliest
            // broken one. For example, i = 3 breaks contactPhone through passengers and expects
            // check 4, with the blank-phone message.
            QTest::newRow(qPrintable(all.at(i))) << all.mid(i) << i + 1 << blank << messages.at(i);
        }
        QTest::newRow("nothing broken") << QStringList() << 0 << false << QString();
        // A phone made of spaces alone must still fail check 4, so the check trims before testing
        // for empty.
        QTest::newRow("blanks only count as empty") << QStringList{"contactPhone"} << 4 << true << messages.at(3);
    }
    void checksInOrder()
    {
        QFETCH(QStringList, broken);
        QFETCH(int, number);
        QFETCH(bool, blankField);
        QFETCH(QString, message);
        NewIssuedInput in = ValidInput();
        // Each name applies one break. "bank" and "transit" only fail once their switch is on,
        // which is why they set the method or the transit flag as well as the empty value.
        for (const QString &item : broken) {
            if (item == "customerText")
                in.customerText.clear();
            else if (item == "customerId")
                in.customerId = 0;
            else if (item == "contactName")
                in.contactName.clear();
            else if (item == "contactPhone")
                in.contactPhone = QStringLiteral("   ");
            else if (item == "airline")
                in.airline.clear();
            else if (item == "departure")
                in.departure.clear();
            else if (item == "arrival")
                in.arrival.clear();
            else if (item == "bookingCode")
                in.bookingCode.clear();
            else if (item == "flightNo")
                in.flightNo.clear();
            else if (item == "bank") {
                in.method = QStringLiteral("Bank");
                // A zero bank id counts as no bank chosen.
                in.bankAccountId = 0;  // none chosen
            } else if (item == "transit") {
                in.transit = true;
                in.transitCount = 0;
            } else if (item == "passengers")
                in.passengerCount = 0;
        }
        // Only the first failing check is reported, so the number and message belong to the
        // earliest broken item.
        const NewIssuedCheck check = FirstFailedCheck(in);
        QCOMPARE(check.number, number);
        QCOMPARE(check.message, message);
        // The kind is compared only when a check fails, because the row with nothing broken has no
        // kind worth comparing.
        if (number != 0)
            QCOMPARE(check.kind == NewIssuedCheck::Kind::BlankField, blankField);
    }

    void bankAndTransitPassWhenFilled()
    {
        NewIssuedInput in = ValidInput();
        in.method = QStringLiteral("Bank");
        in.bankAccountId = 3;
        in.transit = true;
        in.transitCount = 2;
        // With the bank chosen and two transits listed, the last two checks pass, so the whole
        // input passes.
        QCOMPARE(FirstFailedCheck(in).number, 0);
        // A zero bank id under "Kredit" still passes: the bank check only applies to the "Bank"
        // method.
        in.method = QStringLiteral("Kredit");  // the bank is not read for other methods
        in.bankAccountId = 0;
        QCOMPARE(FirstFailedCheck(in).number, 0);
    }

    void statusAndSummary_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("passengers");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("highlight");
        // Each row gives the total, the amount paid and the method shown. It expects the status,
        // the note, the method the summary turns to, and whether the summary is highlighted.
        QTest::newRow("paid in full") << 3000000.0 << 3000000.0 << "Cash" << 3 << "Lunas"
                                      << ""
                                      << "Cash" << false;
        QTest::newRow("kredit") << 3000000.0 << 0.0 << "Kredit" << 3 << "Kredit"
                                << "Kurang. Status: Kredit"
                                << "Kredit" << true;
        // Paying 1,500,000 of 2,000,000 under Cash makes the status Kredit and turns the method to
        // Kredit.
        QTest::newRow("underpaid under cash") << 2000000.0 << 1500000.0 << "Cash" << 2 << "Kredit"
                                              << "Kurang. Status: Kredit"
                                              << "Kredit" << true;
        // Paying 1,200,000 of 1,000,000 is "Lebih", and the method turns from Bank to Cash.
        QTest::newRow("overpaid under bank") << 1000000.0 << 1200000.0 << "Bank" << 1 << "Lebih"
                                             << "Ada kelebihan pembayaran."
                                             << "Cash" << true;
        // Once the amount is paid in full, a shown Kredit goes back to Cash.
        QTest::newRow("paid again after kredit") << 1000000.0 << 1000000.0 << "Kredit" << 1 << "Lunas"
                                                 << ""
                                                 << "Cash" << false;
        QTest::newRow("bank paid in full stays bank") << 1000000.0 << 1000000.0 << "Bank" << 1 << "Lunas"
                                                      << ""
                                                      << "Bank" << false;
        // 0.1 + 0.2 comes out as 0.30000000000000004 in binary floating point, so a plain equality
        // test would miss it. The status must still be Lunas, which means the comparison allows
        // for that small difference.
        QTest::newRow("cents that do not add up in binary") << 0.3 << 0.1 + 0.2 << "Cash" << 2 << "Lunas"
                                                            << ""
                                                            << "Cash" << false;
        // With no passengers, both amounts are zero. The status is Lunas, but the shown Kredit is
        // kept and not turned to Cash.
        QTest::newRow("no passengers keeps kredit") << 0.0 << 0.0 << "Kredit" << 0 << "Lunas"
                                                    << ""
                                                    << "Kredit" << false;
    }
    void statusAndSummary()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(QString, shown);
        QFETCH(int, passengers);
        QFETCH(QString, status);
        QFETCH(QString, note);
        QFETCH(QString, method);
        QFETCH(bool, highlight);
        // The status depends only on the two amounts. The summary also reads the shown method and
        // the passenger count.
        QCOMPARE(BookingStatus(total, paid), status);
        const PaymentSummary summary = SummaryOf(total, paid, shown, passengers);
        QCOMPARE(summary.note, note);
        QCOMPARE(summary.method, method);
        QCOMPARE(summary.highlight, highlight);
    }

    void dueDays_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("days");
        // An empty option, or one with no number in it, falls back to 3 days.
        QTest::newRow("empty") << "" << 3;
        QTest::newRow("no number") << "abc" << 3;
        QTest::newRow("set") << "14" << 14;
        // Spaces around the number are trimmed before it is read.
        QTest::newRow("blanks around") << " 7 " << 7;
        // Values are not clamped: 45 gives 45.
        QTest::newRow("above the dialog's range is kept") << "45" << 45;
    }
    void dueDays()
    {
        QFETCH(QString, option);
        QFETCH(int, days);
        QCOMPARE(DueDaysOfOption(option), days);
    }

    // ---------------------------------------------------------------- the form on screen

    void newFormIsCleared()
    {
        // The false argument is used where no answer is queued; the plain newClicked() calls below
        // ask "Kosongkan form?".
        TFNewIssued form;
        form.newClicked(false);
        // A cleared form gets a new order number that contains "TPO", the user's name, Cash with
        // the bank panel hidden, today as the departure date, and an empty passenger table.
        QVERIFY2(NamedChild<TButtonedEdit>(form, "eNoPO")->text().contains(QStringLiteral("TPO")),
                 qPrintable(NamedChild<TButtonedEdit>(form, "eNoPO")->text()));
        QCOMPARE(NamedChild<QLineEdit>(form, "eUserID")->text(), QStringLiteral("Kasir Satu"));
        QCOMPARE(NamedChild<QComboBox>(form, "cbCaraBayar")->currentText(), QStringLiteral("Cash"));
        QVERIFY(!NamedChild<QWidget>(form, "pBank")->isVisibleTo(&form));
        QCOMPARE(NamedChild<QDateEdit>(form, "dtDepTgl")->date(), QDate::currentDate());
        QVERIFY(NamedChild<DataSet>(form, "vtP")->isEmpty());

        ScriptedAnswerer boxes;
        fillValid(form, QStringLiteral("KBCLEAR"));
        // The flight number is set after fillValid, so the check below shows that clearing keeps
        // the flight number.
        NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA1"));
        form.appendPassenger(Pax(QStringLiteral("Andi"), 100, 110, 110));
        boxes.queueTidak();
        // The answer "Tidak" to the clear question leaves the passenger row in place.
        form.newClicked();  // "Tidak": everything stays
        QCOMPARE(boxes.last().text, QStringLiteral("Kosongkan form?"));
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 1);
        boxes.queueYa();
        form.newClicked();
        QVERIFY(NamedChild<DataSet>(form, "vtP")->isEmpty());
        QVERIFY(NamedChild<TButtonedEdit>(form, "eCust")->text().isEmpty());
        // Clearing drops the customer's id as well as its text, so a stale id cannot pass the
        // customer-id check.
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eCust")->dataId(), 0);
        QVERIFY(NamedChild<TButtonedEdit>(form, "eAir")->text().isEmpty());
        QVERIFY(NamedChild<TEdit>(form, "eKdBooking")->text().isEmpty());
        QCOMPARE(NamedChild<TEdit>(form, "eFlightNo")->text(), QStringLiteral("GA1"));  // kept for the next booking
        // The next passenger is offered no fares of the booking cleared away.
        ScriptedDialogs dialogs;
        // After the clear, the passenger dialog offers zero fares, so the fares remembered from
        // the last passenger are reset too. Cancelling adds no row.
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(NamedChild<CalcEdit>(d, "eNTA")->value(), 0.0);
            QCOMPARE(NamedChild<CalcEdit>(d, "eNTC")->value(), 0.0);
            NamedChild<QPushButton>(d, "btnBatal")->click();
        });
        form.addPassenger();
        QVERIFY(dialogs.allDone());
        QVERIFY(NamedChild<DataSet>(form, "vtP")->isEmpty());
    }

    // Tab reads down the left column of the header, then down the right one, as the form
    // declares them; the bank account follows the method while "Bank" shows it.
    void tabFollowsTheHeader_data()
    {
        // The method, and the object names that focus should reach in order.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("order");
        const QStringList left = {QStringLiteral("dtBooking"),   QStringLiteral("eNoPO"),
                                  QStringLiteral("eCust"),       QStringLiteral("customerButton"),
                                  QStringLiteral("Edit2"),       QStringLiteral("eKontak"),
                                  QStringLiteral("eKeterangan"), QStringLiteral("cbCaraBayar")};
        const QStringList right = {QStringLiteral("eAir"),      QStringLiteral("eKdBooking"),
                                   QStringLiteral("eFlightNo"), QStringLiteral("eDep"),
                                   QStringLiteral("dtDepTgl"),  QStringLiteral("dtDepJam"),
                                   QStringLiteral("eArr"),      QStringLiteral("dtArrTgl"),
                                   QStringLiteral("dtArrJam"),  QStringLiteral("CheckBox1")};
        QTest::newRow("Cash") << QStringLiteral("Cash") << left + right;
        // The bank account field sits between the method and the right-hand column, and only when
        // Bank is chosen.
        QTest::newRow("Bank") << QStringLiteral("Bank") << left + QStringList{QStringLiteral("eBank")} + right;
    }

    void tabFollowsTheHeader()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, order);
        TFNewIssued form;
        form.newClicked(false);
        NamedChild<QComboBox>(form, "cbCaraBayar")->setCurrentText(method);
        // Setting the combo text is followed by methodChanged(), the call that shows or hides the
        // bank panel, before the tab order is read.
        form.methodChanged();
        form.show();
        form.activateWindow();
        // Keyboard focus only moves in an active window, so the test waits for the window to be
        // active before pressing Tab.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        NamedChild<QDateEdit>(form, "dtBooking")->setFocus();
        // Tab first walks through the parts of a date or time, then leaves it.
        QStringList reached;
        // Allows four presses per expected widget, because Tab steps through each part of a date
        // or time first. The loop stops as soon as the expected number of widgets has been
        // reached, and the cap also ends it if focus loops around early.
        for (int press = 0; press < 4 * order.size() && reached.size() < order.size(); ++press) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            // A spin box's own line edit stands for the spin box.
            if (qobject_cast<QAbstractSpinBox *>(focused->parentWidget()))
                focused = focused->parentWidget();
            // The same widget is recorded only once in a row, so several presses inside one date
            // edit count as a single stop.
            if (reached.isEmpty() || reached.last() != focused->objectName())
                reached << focused->objectName();
            // Tab is sent to the widget that really has focus, which for a spin box is its inner
            // line edit, not the parent recorded above.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(reached, order);
    }

    void methodChangesPaidAmounts()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        for (const QString &name : {QStringLiteral("Andi"), QStringLiteral("Beni"), QStringLiteral("Citra")})
            form.appendPassenger(Pax(name, 900000, 1000000, 1000000));
        // Three passengers at 1,000,000 NTC each make a total of 3,000,000, all paid, so there is
        // no note.
        QCOMPARE(NamedChild<NumberEdit>(form, "eTotal")->value(), 3000000.0);
        QCOMPARE(NamedChild<NumberEdit>(form, "eBayar")->value(), 3000000.0);
        QVERIFY(NamedChild<QLabel>(form, "LBayar")->text().isEmpty());

        NamedChild<QComboBox>(form, "cbCaraBayar")->setCurrentText(QStringLiteral("Kredit"));
        form.methodChanged();
        // Turning to Kredit first warns, in an information box, that the paid amounts become 0.
        QCOMPARE(boxes.last().kind, BoxKind::Informasi);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Mengubah cara bayar ke kredit akan mengubah jumlah pembayaran tiket ke 0."));
        QCOMPARE(NamedChild<NumberEdit>(form, "eBayar")->value(), 0.0);
        QCOMPARE(NamedChild<QLabel>(form, "LBayar")->text(), QStringLiteral("Kurang. Status: Kredit"));
        QCOMPARE(NamedChild<QComboBox>(form, "cbCaraBayar")->currentText(), QStringLiteral("Kredit"));

        NamedChild<QComboBox>(form, "cbCaraBayar")->setCurrentText(QStringLiteral("Cash"));
        form.methodChanged();
        // Turning back to Cash fills the paid amount up to the total again, 3,000,000, and clears
        // the note.
        QCOMPARE(NamedChild<NumberEdit>(form, "eBayar")->value(), 3000000.0);
        QVERIFY(NamedChild<QLabel>(form, "LBayar")->text().isEmpty());
        QCOMPARE(NamedChild<QComboBox>(form, "cbCaraBayar")->currentText(), QStringLiteral("Cash"));

        NamedChild<QComboBox>(form, "cbCaraBayar")->setCurrentText(QStringLiteral("Bank"));
        form.methodChanged();
        // Only Bank makes the bank panel visible.
        QVERIFY(NamedChild<QWidget>(form, "pBank")->isVisibleTo(&form));
    }

    void underpaidPassengerTurnsTheMethodToKredit()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        // Paying 400,000 against 1,000,000 NTC turns the method to Kredit by itself, with a
        // "Kurang" note and no bank panel.
        form.appendPassenger(Pax(QStringLiteral("Andi"), 900000, 1000000, 400000));
        QCOMPARE(NamedChild<QComboBox>(form, "cbCaraBayar")->currentText(), QStringLiteral("Kredit"));
        QVERIFY(NamedChild<QLabel>(form, "LBayar")->text().startsWith(QStringLiteral("Kurang")));
        QVERIFY(!NamedChild<QWidget>(form, "pBank")->isVisibleTo(&form));

        // The next passenger is offered the fares of the first, without payment entry,
        // and stores nothing paid.
        ScriptedDialogs dialogs;
        // The dialog is prefilled with the first passenger's NTA and NTC. Its payment field is
        // disabled under Kredit, so the new row is stored with 0 paid and the total paid stays
        // 400,000.
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(NamedChild<CalcEdit>(d, "eNTA")->value(), 900000.0);
            QCOMPARE(NamedChild<CalcEdit>(d, "eNTC")->value(), 1000000.0);
            QVERIFY(!NamedChild<CalcEdit>(d, "eBayar")->isEnabled());
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Beni"));
            NamedChild<TEdit>(d, "eNoTiket")->setText(QStringLiteral("TKT2"));
            d.saveClicked();
        });
        form.addPassenger();
        QVERIFY(dialogs.allDone());
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 2);
        QCOMPARE(NamedChild<NumberEdit>(form, "eBayar")->value(), 400000.0);
        // Column "Paid" of the second row, found by name in the passenger table.
        QCOMPARE(NamedChild<DataSet>(form, "vtP")
                     ->valueAt(1, NamedChild<DataSet>(form, "vtP")->fieldIndex(QStringLiteral("Paid")))
                     .toDouble(),
                 0.0);
    }

    void overpaymentShowsCash()
    {
        TFNewIssued form;
        form.newClicked(false);
        form.appendPassenger(Pax(QStringLiteral("Andi"), 900000, 1000000, 1250000));
        QCOMPARE(NamedChild<QLabel>(form, "LBayar")->text(), QStringLiteral("Ada kelebihan pembayaran."));
        QCOMPARE(NamedChild<QComboBox>(form, "cbCaraBayar")->currentText(), QStringLiteral("Cash"));
    }

    void passengerActions()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        // Three passengers are added at rising fares, so the fares remembered must be the last
        // one's: 300 and 330.
        form.appendPassenger(Pax(QStringLiteral("Andi"), 100, 110, 110));
        form.appendPassenger(Pax(QStringLiteral("Beni"), 200, 220, 220));
        form.appendPassenger(Pax(QStringLiteral("Citra"), 300, 330, 330));
        // The next passenger is offered the fares of the one added last.
        ScriptedDialogs offered;
        offered.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(NamedChild<CalcEdit>(d, "eNTA")->value(), 300.0);
            QCOMPARE(NamedChild<CalcEdit>(d, "eNTC")->value(), 330.0);
            NamedChild<QPushButton>(d, "btnBatal")->click();
        });
        form.addPassenger();
        QVERIFY(offered.allDone());
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 3);

        // Row 0 is ticked, and the edit is refused with the message below.
        NamedChild<TDBGridEh>(form, "gep")->setRowSelected(0, true);
        form.editPassenger();
        QCOMPARE(boxes.last().text, QStringLiteral("Pilih satu baris saja untuk diedit."));

        // Delete: only the ticked rows, after the question.
        NamedChild<TDBGridEh>(form, "gep")->setRowSelected(2, true);
        boxes.queueTidak();
        form.deletePassengers();
        QCOMPARE(boxes.last().text, QStringLiteral("Hapus data yang dilih?"));
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 3);
        boxes.queueYa();
        form.deletePassengers();
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 1);
        // Column 1 of the table holds the passenger's name.
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->valueAt(0, 1).toString(), QStringLiteral("Beni"));
        QCOMPARE(NamedChild<NumberEdit>(form, "eTotal")->value(), 220.0);

        // Edit through the dialog on the current row.
        ScriptedDialogs dialogs;
        // The dialog edits the current row, Beni. Raising its NTC to 250 moves both the total and
        // the paid amount to 250.
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Beni"));
            NamedChild<CalcEdit>(d, "eNTC")->setValue(250);
            d.saveClicked();
        });
        NamedChild<DataSet>(form, "vtP")->setCurrentRow(0);
        form.editPassenger();
        QCOMPARE(NamedChild<NumberEdit>(form, "eTotal")->value(), 250.0);
        QCOMPARE(NamedChild<NumberEdit>(form, "eBayar")->value(), 250.0);

        // Deleting all asks its own question and brings the total back to 0.
        boxes.queueYa();
        form.deleteAllPassengers();
        QCOMPARE(boxes.last().text, QStringLiteral("Hapus semua data?"));
        QVERIFY(NamedChild<DataSet>(form, "vtP")->isEmpty());
        QCOMPARE(NamedChild<NumberEdit>(form, "eTotal")->value(), 0.0);
    }

    // A cell edited in the grid passes the passenger dialog's checks before it is taken.
    void gridEditsPassTheDialogChecks()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        form.appendPassenger(Pax(QStringLiteral("Andi"), 100, 110, 110));
        // The edits go through the grid's model, the same way a typed cell would. The columns are
        // found by field name, not by position.
        QAbstractItemModel *model = NamedChild<TDBGridEh>(form, "gep")->view()->model();
        const int nameColumn = NamedChild<TDBGridEh>(form, "gep")->columnIndex(QStringLiteral("pass_fullname"));
        const int ntaColumn = NamedChild<TDBGridEh>(form, "gep")->columnIndex(QStringLiteral("nta"));
        const int paidColumn = NamedChild<TDBGridEh>(form, "gep")->columnIndex(QStringLiteral("Paid"));

        // An empty name is refused: setData returns false and the passenger dialog's warning is
        // shown.
        QVERIFY(!model->setData(model->index(0, nameColumn), QString()));
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QCOMPARE(boxes.last().text, QStringLiteral("Nama masih passenger kosong."));
        // An NTA of 0 is refused with the NTA message.
        QVERIFY(!model->setData(model->index(0, ntaColumn), 0.0));
        QCOMPARE(boxes.last().text, QStringLiteral("Nett To Agent (NTA) tidak valid."));
        // The refused edits leave the stored values as they were.
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->value(QStringLiteral("pass_fullname")).toString(),
                 QStringLiteral("Andi"));
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->value(QStringLiteral("nta")).toDouble(), 100.0);

        // A valid edit is taken: the percentage and the summary follow.
        QVERIFY(model->setData(model->index(0, ntaColumn), 50.0));
        // With NTC 110 and the new NTA 50, the percentage is (110 − 50) / 50 = 120.
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->value(QStringLiteral("persen")).toDouble(), 120.0);
        // Paying 60 against 110 NTC puts the total paid at 60 and turns the method to Kredit, as a
        // dialog-added underpaid passenger does.
        QVERIFY(model->setData(model->index(0, paidColumn), 60.0));
        QCOMPARE(NamedChild<NumberEdit>(form, "eBayar")->value(), 60.0);
        QCOMPARE(NamedChild<QComboBox>(form, "cbCaraBayar")->currentText(), QStringLiteral("Kredit"));
    }

    // The pencil opens the customer window as a picker; its current customer is taken.
    void customerWindowPicksTheCustomer()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        TFNewIssued form;
        form.newClicked(false);
        const int customer = m_customerId;
        // The handler checks that the test customer can be found in the customer list, which makes
        // it the list's current row, and then rejects the dialog. The form must still take that
        // customer.
        dialogs.queue<QDialog>([customer](QDialog &d) {
            auto *list = d.findChild<TFCustomer *>();
            QVERIFY(list);
            QVERIFY(list->rows()->locate(QStringLiteral("id"), customer));
            d.reject();  // however it is closed
        });
        NamedChild<QToolButton>(form, "customerButton")->click();
        QVERIFY(dialogs.allDone());
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eCust")->dataId(), m_customerId);
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eCust")->text(), QStringLiteral("PT Pelanggan Uji"));
        QCOMPARE(NamedChild<TEdit>(form, "Edit2")->text(), QStringLiteral("PT Pelanggan Uji"));
        // The customer's category is selected in the category combo, and the button's tooltip
        // turns to editing the customer once one is chosen.
        QCOMPARE(NamedChild<QComboBox>(form, "cbKategori")->currentData().toInt(), m_categoryId);
        QCOMPARE(NamedChild<QToolButton>(form, "customerButton")->toolTip(), QStringLiteral("Edit Data Customer..."));
    }

    // The checks in the running form, in their order: each stops the save with its box
    // and puts the focus on its field; nothing reaches the database.
    void checksStopTheSaveOnTheirField()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        // The window is sized and shown because focus can only be checked on visible widgets.
        form.resize(1040, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.newClicked(false);
        // The count of bookings is taken before any refusal, so the test can show later that no
        // refused save wrote a row.
        const int before = count(QStringLiteral("select count(*) from trans_issued"));
        // A refusal counts only if the save returns false, exactly one new box appears with the
        // expected kind and text, and focus lands on the expected field. processEvents lets the
        // focus change take effect before it is read.
        auto refused = [&](BoxKind kind, const QString &message, QWidget *field) {
            const int asked = boxes.count();
            if (form.saveClicked())
                return false;
            QCoreApplication::processEvents();
            return boxes.count() == asked + 1 && boxes.last().kind == kind && boxes.last().text == message
                && QApplication::focusWidget() == field;
        };
        // Describes a failed refusal by the last box text and the class of the focused widget.
        auto why = [&] {
            const QWidget *focused = QApplication::focusWidget();
            return boxes.last().text + QStringLiteral(" / focus: ")
                + (focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("none"));
        };
        // A blank field is flagged by its own check, in the "Warning" box.
        QVERIFY2(refused(BoxKind::Warning, QStringLiteral("Nama customer masih kosong."),
                         NamedChild<TButtonedEdit>(form, "eCust")),
                 qPrintable(why()));
        // Customer text with no id behind it passes the blank check and fails the customer-id
        // check.
        NamedChild<TButtonedEdit>(form, "eCust")->setText(QStringLiteral("Tanpa Kode"));
        QVERIFY2(refused(BoxKind::Peringatan,
                         QStringLiteral("Customer tidak valid!\r* Bila Customer belum ada, klik gambar Pensil untuk "
                                        "membuat customer baru.\r* Untuk pelanggan umum, gunakan customer Umum dan "
                                        "inputkan namanya."),
                         NamedChild<TButtonedEdit>(form, "eCust")),
                 qPrintable(why()));
        fillValid(form, nextBookingCode());
        // The contact name is emptied after fillValid, so this check is reached with everything
        // before it valid.
        NamedChild<TEdit>(form, "Edit2")->clear();
        QVERIFY2(refused(BoxKind::Warning, QStringLiteral("Nama Contact Person masih kosong."),
                         NamedChild<TEdit>(form, "Edit2")),
                 qPrintable(why()));
        NamedChild<TEdit>(form, "Edit2")->setText(QStringLiteral("Budi Kontak"));
        // A flight number of spaces counts as blank here too.
        NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("   "));
        QVERIFY2(refused(BoxKind::Warning, QStringLiteral("Nomor Penerbangan masih kosong."),
                         NamedChild<TEdit>(form, "eFlightNo")),
                 qPrintable(why()));
        NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA404"));

        // Bank with no account chosen is refused, and focus goes to the account field.
        NamedChild<QComboBox>(form, "cbCaraBayar")->setCurrentText(QStringLiteral("Bank"));
        form.methodChanged();
        QVERIFY2(refused(BoxKind::Peringatan, QStringLiteral("Bank tidak valid."),
                         NamedChild<TButtonedEdit>(form, "eBank")),
                 qPrintable(why()));
        NamedChild<QComboBox>(form, "cbCaraBayar")->setCurrentText(QStringLiteral("Cash"));
        form.methodChanged();

        // Ticking transit with an empty list is refused, and focus goes to the list box.
        NamedChild<QCheckBox>(form, "CheckBox1")->setChecked(true);
        QVERIFY2(refused(BoxKind::Peringatan, QStringLiteral("Daftar Transit masih kosong."),
                         NamedChild<TransitListBox>(form, "ListBox1")),
                 qPrintable(why()));
        NamedChild<QCheckBox>(form, "CheckBox1")->setChecked(false);

        // For the empty passenger table, focus goes to the grid's view, not to the grid wrapper.
        QVERIFY2(refused(BoxKind::Peringatan, QStringLiteral("Data calon penumpang masih kosong."),
                         NamedChild<TDBGridEh>(form, "gep")->view()),
                 qPrintable(why()));
        form.appendPassenger(Pax(QStringLiteral("Ani"), 900000, 1000000, 1000000));
        // A passenger is added so every earlier check passes. A booking date in 1900 then fails
        // the date range, which runs from 01/01/2000 to a year after today; the message shows the
        // dates as dd/MM/yyyy.
        NamedChild<QDateEdit>(form, "dtBooking")->setDate(QDate(1900, 1, 14));
        QVERIFY2(refused(BoxKind::Peringatan,
                         QStringLiteral("Tgl. Issued 14/01/1900 di luar batas: harus antara 01/01/2000 dan ")
                             + QDate::currentDate().addYears(1).toString(QStringLiteral("dd/MM/yyyy")) + u'.',
                         NamedChild<QDateEdit>(form, "dtBooking")),
                 qPrintable(why()));
        // None of the refusals above wrote a booking.
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued")), before);

        // With the date back in range, the same form saves and exactly one booking is added.
        NamedChild<QDateEdit>(form, "dtBooking")->setDate(QDate::currentDate());
        QVERIFY(saveExpectingSuccess(form, boxes));
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued")), before + 1);
    }

    // ---------------------------------------------------------------- saving

    void savesBookingTicketsAndSaleJournal()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        const QString code = nextBookingCode();
        fillValid(form, code);
        // The note holds a quote and a backslash, and must come back exactly as typed.
        NamedChild<TEdit>(form, "eKeterangan")->setText(QStringLiteral("Rombongan O'Brien \\ keluarga"));
        NamedChild<QDateEdit>(form, "dtBooking")->setDate(QDate(2024, 5, 10));
        // The departure time must be stored as flight_time.
        NamedChild<QTimeEdit>(form, "dtDepJam")->setTime(QTime(7, 45));
        // A transit list left behind the unticked box is not stored.
        NamedChild<TFrmTransits>(form, "FrmTransit")
            ->addAirport(m_sub, QStringLiteral("SUB"), QStringLiteral("Juanda"));
        // The three salutations come back as the three sexes checked below.
        form.appendPassenger(Pax(QStringLiteral("Andi"), 900000, 1000000, 1000000, QStringLiteral("Mr.")));
        form.appendPassenger(Pax(QStringLiteral("Siti"), 900000, 1000000, 1000000, QStringLiteral("Mrs.")));
        form.appendPassenger(Pax(QStringLiteral("Bayi"), 900000, 1000000, 1000000, QStringLiteral("Inf.")));
        // The order number is read before saving, because a successful save clears the form and
        // makes a new one.
        const QString orderNumber = NamedChild<TButtonedEdit>(form, "eNoPO")->text();

        QVERIFY(saveExpectingSuccess(form, boxes));
        // The information box comes just before the clear question.
        QCOMPARE(boxes.boxes().at(boxes.count() - 2).text, QStringLiteral("Data telah disimpan."));
        QCOMPARE(boxes.last().text, QStringLiteral("Kosongkan form?"));
        QVERIFY(NamedChild<DataSet>(form, "vtP")->isEmpty());  // cleared for the next booking
        QVERIFY(NamedChild<TButtonedEdit>(form, "eNoPO")->text() != orderNumber);

        const QVariantMap b = bookingRow(code);
        QVERIFY(!b.isEmpty());
        QCOMPARE(b.value("no_po").toString(), orderNumber);
        QCOMPARE(b.value("nama").toString(), QStringLiteral("Budi Kontak"));
        QCOMPARE(b.value("kontak").toString(), QStringLiteral("0812-555"));
        QCOMPARE(b.value("tanggal").toDate(), QDate(2024, 5, 10));
        // 10 May plus 3 due days gives 13 May.
        QCOMPARE(b.value("payment_date").toDate(), QDate(2024, 5, 13));  // the option's 3 days
        QCOMPARE(b.value("departure_id").toInt(), m_cgk);
        QCOMPARE(b.value("arrival_id").toInt(), m_dps);
        QCOMPARE(b.value("transit_ids").toString(), QString());
        QCOMPARE(b.value("airline_id").toInt(), m_airlineId);
        QCOMPARE(b.value("id_supp").toInt(), m_supplierId);
        QCOMPARE(b.value("id_cust").toInt(), m_customerId);
        QCOMPARE(b.value("flight_time").toTime(), QTime(7, 45));
        QCOMPARE(b.value("status").toString(), QStringLiteral("Lunas"));
        QCOMPARE(b.value("payment_type").toString(), QStringLiteral("Cash"));
        // Under Cash no bank id is stored; the column reads as 0.
        QCOMPARE(b.value("payment_bank_id").toInt(), 0);
        QCOMPARE(b.value("keterangan").toString(), QStringLiteral("Rombongan O'Brien \\ keluarga"));
        QCOMPARE(b.value("user_id").toString(), QStringLiteral("kasir1"));
        QCOMPARE(b.value("unit").toString(), QStringLiteral("001"));

        const int booking = b.value("id").toInt();
        // The tickets are read in the order they were inserted, so index 0, 1 and 2 match Andi,
        // Siti and Bayi.
        const QList<QVariantList> tickets =
            rows().rows(QStringLiteral("select pass_name, sex, status_tiket, paid from trans_issued_detail "
                                       "where issue_id = ? order by id"),
                        {booking});
        QCOMPARE(tickets.size(), 3);
        // Mr. becomes "Laki-Laki", Mrs. becomes "Perempuan" and Inf. becomes "Inf".
        QCOMPARE(tickets.at(0).at(1).toString(), QStringLiteral("Laki-Laki"));
        QCOMPARE(tickets.at(1).at(1).toString(), QStringLiteral("Perempuan"));
        QCOMPARE(tickets.at(2).at(1).toString(), QStringLiteral("Inf"));
        QCOMPARE(tickets.at(0).at(2).toString(), QStringLiteral("issued"));
        QCOMPARE(tickets.at(0).at(3).toDouble(), 1000000.0);

        // Exactly one journal is written for the booking.
        const QList<qint64> journals = rows().journalsOf(QStringLiteral("trans_issued"), booking);
        QCOMPARE(journals.size(), 1);
        const QList<QVariantList> lines = rows().linesOf(journals.first());
        QCOMPARE(lines.size(), 12);
        double debet = 0;
        double kredit = 0;
        double cash = 0;
        // Column 0 of a journal line is the account code, column 2 the debit and column 3 the
        // credit.
        for (const QVariantList &line : lines) {
            debet += line.at(2).toDouble();
            kredit += line.at(3).toDouble();
            if (line.at(0).toString() == QLatin1String("1110103"))
                cash += line.at(2).toDouble();
        }
        // The journal balances. Its debit total of 5,700,000 equals 3 × 1,000,000 NTC plus 3 ×
        // 900,000 NTA. The lines on 1110103 take the 3,000,000 paid.
        QCOMPARE(debet, kredit);
        QCOMPARE(debet, 5700000.0);
        QCOMPARE(cash, 3000000.0);
        // The journal's bukti is the booking's order number.
        QCOMPARE(
            rows().value(QStringLiteral("select bukti from acc_jurnal where id = ?"), {journals.first()}).toString(),
            orderNumber);
    }

    void savesTransitsBankAndCutTexts()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        const QString code = nextBookingCode();
        fillValid(form, code);
        // 45 characters are typed, and only the first 20 are stored.
        NamedChild<TEdit>(form, "eFlightNo")->setText(QString(45, u'F'));
        // Transits are stored in the order they were added, joined by a comma.
        NamedChild<QCheckBox>(form, "CheckBox1")->setChecked(true);
        NamedChild<TFrmTransits>(form, "FrmTransit")
            ->addAirport(m_sub, QStringLiteral("SUB"), QStringLiteral("Juanda"));
        NamedChild<TFrmTransits>(form, "FrmTransit")
            ->addAirport(m_cgk, QStringLiteral("CGK"), QStringLiteral("Soekarno-Hatta"));
        NamedChild<QComboBox>(form, "cbCaraBayar")->setCurrentText(QStringLiteral("Bank"));
        form.methodChanged();
        // setBank is called after methodChanged has shown the bank panel, so the account is read
        // under the Bank method.
        form.setBank(m_bankAccountId, QStringLiteral("Bank Uji"), QStringLiteral("555-1"));
        // A 150-letter name is stored as its first 75 letters.
        const QString longName = QString(150, u'N');
        form.appendPassenger(Pax(longName, 500000, 550000, 550000));
        QVERIFY(saveExpectingSuccess(form, boxes));

        const QVariantMap b = bookingRow(code);
        QCOMPARE(b.value("transit_ids").toString(), QStringLiteral("%1,%2").arg(m_sub).arg(m_cgk));
        QCOMPARE(b.value("payment_type").toString(), QStringLiteral("Bank"));
        QCOMPARE(b.value("payment_bank_id").toInt(), m_bankAccountId);
        QCOMPARE(b.value("flight_no").toString(), QString(20, u'F'));
        QCOMPARE(rows()
                     .value(QStringLiteral("select pass_name from trans_issued_detail where issue_id = ?"),
                            {b.value("id")})
                     .toString(),
                 QString(75, u'N'));
        // The bank account's own posting account takes the payment.
        const QList<qint64> journals = rows().journalsOf(QStringLiteral("trans_issued"), b.value("id").toInt());
        QCOMPARE(journals.size(), 1);
        bool bankDebited = false;
        // The payment must be debited to 1120101, the posting code the bank account was made with
        // in initTestCase.
        for (const QVariantList &line : rows().linesOf(journals.first()))
            bankDebited |= line.at(0).toString() == QLatin1String("1120101") && line.at(2).toDouble() == 550000.0;
        QVERIFY(bankDebited);
    }

    void kreditPaidInPartJournalsCashAndReceivable()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        const QString code = nextBookingCode();
        fillValid(form, code);
        // Paying 400,000 against 1,000,000 NTC makes both the status and the method Kredit.
        form.appendPassenger(Pax(QStringLiteral("Andi"), 900000, 1000000, 400000));
        QCOMPARE(NamedChild<QComboBox>(form, "cbCaraBayar")->currentText(), QStringLiteral("Kredit"));
        QVERIFY(saveExpectingSuccess(form, boxes));

        const QVariantMap b = bookingRow(code);
        QCOMPARE(b.value("status").toString(), QStringLiteral("Kredit"));
        QCOMPARE(b.value("payment_type").toString(), QStringLiteral("Kredit"));
        const QList<qint64> journals = rows().journalsOf(QStringLiteral("trans_issued"), b.value("id").toInt());
        QCOMPARE(journals.size(), 1);
        double cash = 0;
        double receivable = 0;
        double debet = 0;
        double kredit = 0;
        // 1130101 is the test customer's own posting code, so the amount left unpaid is debited to
        // that customer.
        for (const QVariantList &line : rows().linesOf(journals.first())) {
            if (line.at(0).toString() == QLatin1String("1110103"))
                cash += line.at(2).toDouble();
            if (line.at(0).toString() == QLatin1String("1130101"))
                receivable += line.at(2).toDouble();
            debet += line.at(2).toDouble();
            kredit += line.at(3).toDouble();
        }
        // 400,000 is debited on 1110103 and the remaining 1,000,000 − 400,000 = 600,000 to the
        // customer, and the journal still balances.
        QCOMPARE(cash, 400000.0);
        QCOMPARE(receivable, 600000.0);
        QCOMPARE(debet, kredit);
    }

    // A statement that fails undoes the whole booking; the form keeps everything.
    void failureOfTheSecondTicketRollsEverythingBack()
    {
        // The trigger refuses only the ticket named "Gagal Dua", the second of three. By then the
        // booking and the first ticket have already been inserted, so the test shows they are
        // undone.
        QVERIFY(rows().exec(
            QStringLiteral("create trigger test_refuse_ticket before insert on trans_issued_detail for each row "
                           "begin if new.pass_name = 'Gagal Dua' then "
                           "signal sqlstate '45000' set message_text = 'Tiket uji ditolak.'; end if; end")));
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        const QString code = nextBookingCode();
        fillValid(form, code);
        form.appendPassenger(Pax(QStringLiteral("Satu"), 100, 110, 110));
        form.appendPassenger(Pax(QStringLiteral("Gagal Dua"), 100, 110, 110));
        form.appendPassenger(Pax(QStringLiteral("Tiga"), 100, 110, 110));
        // The journal count is taken before the save, so the test can show that no journal was
        // left behind.
        const int journalsBefore = count(QStringLiteral("select count(*) from acc_jurnal"));

        QVERIFY(!form.saveClicked());
        // The trigger is dropped right after the failed save and before any check, so a failing
        // check cannot leave it in place for the later tests.
        QVERIFY(rows().exec(QStringLiteral("drop trigger test_refuse_ticket")));
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        // The error box starts with the number of failed statements, 1 here, and carries the
        // database's own message.
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 1")),
                 qPrintable(boxes.last().text));
        QVERIFY(boxes.last().text.contains(QStringLiteral("Tiket uji ditolak.")));
        QVERIFY(bookingRow(code).isEmpty());
        // The first ticket, which was inserted before the failure, is gone as well.
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued_detail where pass_name = 'Satu'")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from acc_jurnal")), journalsBefore);
        // The form keeps its three passengers and its booking code, so the user can save again
        // without typing anything.
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 3);
        QCOMPARE(NamedChild<TEdit>(form, "eKdBooking")->text(), code);

        // Nothing is left half-done on the connection: the same form saves now.
        QVERIFY(saveExpectingSuccess(form, boxes));
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued where kode_booking = ?"), {code}), 1);
    }

    // A passenger row still being edited (typed, not posted yet) is saved as typed, not
    // dropped.
    void aRowStillInEditIsSavedAsTyped()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        const QString code = nextBookingCode();
        fillValid(form, code);
        form.appendPassenger(Pax(QStringLiteral("Andi"), 100, 110, 110));
        // The table is put in edit state and the ticket number is changed without being posted, so
        // the save itself must take the row in edit.
        NamedChild<DataSet>(form, "vtP")->edit();
        NamedChild<DataSet>(form, "vtP")->setValue(QStringLiteral("no_tiket"), QStringLiteral("ED-CHANGED"));
        QVERIFY(saveExpectingSuccess(form, boxes));
        QCOMPARE(rows()
                     .value(QStringLiteral("select d.no_tiket from trans_issued_detail d join trans_issued h "
                                           "on h.id = d.issue_id where h.kode_booking = ?"),
                            {code})
                     .toString(),
                 QStringLiteral("ED-CHANGED"));
    }

    // After a save answered "Tidak" the form holds the saved booking: Save again writes
    // nothing and says so; "New" empties the form for the next one.
    void savingAgainAfterTidakWritesNothing()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        const QString code = nextBookingCode();
        fillValid(form, code);
        form.appendPassenger(Pax(QStringLiteral("Andi"), 100, 110, 110));
        // "Tidak" answers the clear question, not the save. The save still returns true and the
        // passenger stays in the form.
        boxes.queueTidak();
        QVERIFY(form.saveClicked());
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 1);
        // A second save of the same form is refused with a warning and writes no second booking.
        QVERIFY(!form.saveClicked());
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QCOMPARE(count(QStringLiteral("select count(*) from trans_issued where kode_booking = ?"), {code}), 1);
        // "New" with "Ya" empties the form, ready for another booking.
        boxes.queueYa();
        form.newClicked();
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 0);
    }

    void screenshot()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.newClicked(false);
        // A full form is built with one transit and two passengers. The second passenger pays
        // 1,000,000 of 1,400,000, so the picture shows the underpaid state.
        fillValid(form, QStringLiteral("XKQ7PL"));
        NamedChild<TEdit>(form, "eKeterangan")->setText(QStringLiteral("Rombongan kantor"));
        NamedChild<QCheckBox>(form, "CheckBox1")->setChecked(true);
        NamedChild<TFrmTransits>(form, "FrmTransit")
            ->addAirport(m_sub, QStringLiteral("SUB"), QStringLiteral("Juanda"));
        form.appendPassenger(Pax(QStringLiteral("Andi Wijaya"), 1250000, 1400000, 1400000));
        form.appendPassenger(Pax(QStringLiteral("Siti Rahma"), 1250000, 1400000, 1000000, QStringLiteral("Mrs.")));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The picture is written to screenshots/new_issued.png under the current directory. mkpath
        // makes the directory if it is missing, and the test fails if the file cannot be written.
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        QVERIFY(form.grab().save(dir + QStringLiteral("/new_issued.png")));
    }
};

// Creates the application the widgets need and runs every private slot as a test, in the order
// they are declared.
QTEST_MAIN(TestNewIssued)
#include "test_new_issued.moc"
