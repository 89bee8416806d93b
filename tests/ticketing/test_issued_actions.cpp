// The actions of the issued-ticket list and the payment history of a ticket: which
// tickets an action takes, the journal question first, paying (values bound, the ticket's
// paid amount and journal follow), deleting tickets with their booking when it is left
// empty (a cancelled one stays, named in the error box), editing a passenger without
// counting payments twice, matching NTC and NTA, moving a booking's date, and adding,
// correcting and deleting payments. A second workstation (the test's own connection)
// pays, edits or deletes meanwhile: the list's Edit and the payment history refuse to
// write over it, and a payment above what remains is refused by the database. After every
// action the book still balances.
#include "tests/support/named_child.h"
#include "ticketing/records/issued_targets.h"
#include "ticketing/u_issued_flat.h"
#include "ticketing/u_issued_riwayat_bayar.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_input_date.h"
#include "core/dialogs/u_input_float.h"
#include "core/dialogs/u_pilih_opsi.h"
#include "core/messages.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"
#include "ticketing/u_add_pax.h"

#include <QDateEdit>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

// Drives the issued-ticket list window and the payment-history window through their action slots,
// then reads what each action left behind, using DbRows on the test's own connection. Message
// boxes are answered from the ScriptedAnswerer queue, and each dialog an action opens is filled in
// by a handler queued on ScriptedDialogs. Each test calls freshUnit first, books its own tickets
// with book, and queues its box answers before it triggers an action. The supplier, customer and
// logged-in user are set up once in initTestCase and are shared by every test. Many tests finish
// by checking verifyBookBalances.
Q_DECLARE_METATYPE(TargetRule)

namespace {

// Builds the ISO date of the given day in the current month, so day 10 gives this year and month
// with the day set to 10. Callers pass only days 10 to 14, which every month has, so the date is
// always valid. Bookings are dated the 10th and payments the 11th. This keeps each payment on or
// after its sale date, which the payment dialog enforces, and keeps both inside the current month.
QString ThisMonth(int day)
{
    const QDate today = QDate::currentDate();
    // Year and month come from a single QDate read, so the two parts cannot straddle a change of
    // month.
    return QDate(today.year(), today.month(), day).toString(Qt::ISODate);
}

}  // namespace

// Each private slot is one test, and QTest runs them in declaration order. They all share one
// database, so bookings from earlier tests stay in it. The list row counts asserted below only add
// up because each test books under a unit code that no earlier test used.
class TestIssuedActions : public WindowTest
{
    Q_OBJECT

    int m_supplierId = 0;
    // Ids of the supplier and customer inserted once in initTestCase. Every booking made by book
    // uses both of them.
    int m_customerId = 0;
    // Counts the calls to freshUnit. It is never reset, so unit codes keep rising across the whole
    // run.
    int m_unitCounter = 0;

    // Returns a new DbRows on the test's own connection, which plays the second workstation. Rows
    // written through it are not seen by an open list until that list reads again, as
    // cancelledTicketTakesNoPayment shows with the status still reading issued.
    DbRows rows() { return DbRows(m_db.connection()); }

    // Sets the next unit code, zero-padded to at least two digits: the first call gives A01, the
    // twelfth A12, the hundredth A100. Bookings made after the call carry this unit.
    void freshUnit() { CurrentUnit().kode = QStringLiteral("A%1").arg(++m_unitCounter, 2, 10, QLatin1Char('0')); }

    // Inserts one booking in the current unit, dated the 10th of this month, for the shared
    // supplier and customer, with one detail row per TicketRow. Each TicketRow holds passenger,
    // ticket number, NTA, NTC and the amount paid at issue, which is how ntcNtaMatching reads the
    // fares back. The tests take the returned ticket ids in the order the rows were given.
    BookingIds book(const QList<TicketRow> &tickets, const QString &paymentType = QStringLiteral("Kredit"))
    {
        DbRows db = rows();
        // Unit and date are assigned after uniqueBooking, so they replace whatever it put in those
        // fields.
        BookingRow booking = uniqueBooking(paymentType, m_supplierId, m_customerId, tickets);
        booking.unit = CurrentUnit().kode;
        booking.tanggal = ThisMonth(10);
        BookingIds ids;
        // A failed insert only logs a warning; the test goes on with the ids as insertBooking left
        // them.
        if (!db.insertBooking(booking, &ids))
            qWarning("booking not inserted: %s", qPrintable(db.error()));
        return ids;
    }

    // Runs a single-value query and returns it as a double, so counts compare as 1.0 or 0.0, and a
    // group_concat holding one id compares to that id.
    double value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values).toDouble(); }

    // Every journal of the book balances, and so does the book as a whole.
    void verifyBookBalances()
    {
        // Counts journals whose debit and credit totals differ once rounded to cents. Rounding to
        // two places stops a float sum such as 0.1 + 0.2 from counting as an unbalanced journal.
        QCOMPARE(value(QStringLiteral("select count(*) from (select kode_jurnal from acc_jurnal_detail group by "
                                      "kode_jurnal having round(sum(debet) - sum(kredit), 2) <> 0) x")),
                 0.0);
        QCOMPARE(value(QStringLiteral("select round(sum(debet) - sum(kredit), 2) from acc_jurnal_detail")), 0.0);
    }

    // Answers the payment dialog with the amount and the account.
    static void payWith(ScriptedDialogs &dialogs, double amount, const QString &account = QStringLiteral("1110103"))
    {
        // The handler runs when the next TPInputFloat opens. Amount and account are captured by
        // value because the handler can run after payWith has returned.
        dialogs.queue<TPInputFloat>([amount, account](TPInputFloat &d) {
            d.setAccount(account, QStringLiteral("Kas"));
            NamedChild<CalcEdit>(d, "pay")->setValue(amount);
            // okClicked submits the same way the OK button would, so the dialog's own checks still
            // apply.
            d.okClicked();
        });
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        DbRows db = rows();
        // Inserted once for the whole run; every booking in every test uses these two parties.
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Aksi"));
        m_customerId = db.insertCustomer(QStringLiteral("PT Aksi"), QStringLiteral("1130101"));
        // A failure here fails initTestCase, which stops the run before any test books against id
        // 0.
        QVERIFY2(m_supplierId > 0 && m_customerId > 0, qPrintable(db.error()));
        // The name contains a quote and a backslash. bayar reads it back from
        // trans_issued_bayar.user_id and expects it unchanged, so it must reach the row without
        // being altered by quoting.
        logIn({.id = 7, .name = QStringLiteral("Kasir O'Neil \\ Satu"), .login = QStringLiteral("kasir1")});
    }

    // Table for ResolveTargets. Inputs are the rule, the current row (-1 for an empty list) and
    // the marked rows in marking order. Expected results are the outcome, the target rows and
    // whether the list should move to the target row.
    void targets_data()
    {
        QTest::addColumn<TargetRule>("rule");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<int>("outcome");  // ActionTargets::Outcome
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("move");
        using O = ActionTargets::Outcome;
        QTest::newRow("current only, none")
            << TargetRule::CurrentOnly << 2 << QList<int>{} << int(O::Rows) << QList<int>{2} << false;
        // CurrentOnly refuses when the current row is marked, even though the mark is on that same
        // row.
        QTest::newRow("current only, the current marked")
            << TargetRule::CurrentOnly << 2 << QList<int>{2} << int(O::Refused) << QList<int>{} << false;
        // Nothing is marked, so the current row is the only target.
        QTest::newRow("one ticket, none")
            << TargetRule::OneTicket << 1 << QList<int>{} << int(O::Rows) << QList<int>{1} << false;
        // OneTicket takes the one marked row, 4, over current row 1, and tells the list to move
        // there.
        QTest::newRow("one ticket, another marked")
            << TargetRule::OneTicket << 1 << QList<int>{4} << int(O::Rows) << QList<int>{4} << true;
        // Two marks under OneTicket give TooMany and no rows.
        QTest::newRow("one ticket, two marked")
            << TargetRule::OneTicket << 1 << QList<int>{4, 0} << int(O::TooMany) << QList<int>{} << false;
        // Marked does not fall back to the current row.
        QTest::newRow("marked, none") << TargetRule::Marked << 1 << QList<int>{} << int(O::Refused) << QList<int>{}
                                      << false;
        // Targets keep the marking order 3, 0, 2; they are not sorted.
        QTest::newRow("marked, in marking order")
            << TargetRule::Marked << 1 << QList<int>{3, 0, 2} << int(O::Rows) << QList<int>{3, 0, 2} << false;
        QTest::newRow("current or marked, none")
            << TargetRule::CurrentOrMarked << 0 << QList<int>{} << int(O::Rows) << QList<int>{0} << false;
        // Under CurrentOrMarked, the marks win over current row 0.
        QTest::newRow("current or marked, some")
            << TargetRule::CurrentOrMarked << 0 << QList<int>{1, 2} << int(O::Rows) << QList<int>{1, 2} << false;
        // A current row of -1 with no marks leaves nothing to act on.
        QTest::newRow("empty list") << TargetRule::CurrentOrMarked << -1 << QList<int>{} << int(O::Refused)
                                    << QList<int>{} << false;
    }
    void targets()
    {
        QFETCH(TargetRule, rule);
        QFETCH(int, current);
        QFETCH(QList<int>, marked);
        QFETCH(int, outcome);
        QFETCH(QList<int>, rows);
        QFETCH(bool, move);
        // The call needs only the three table values; no window or database is involved.
        const ActionTargets found = ResolveTargets(rule, current, marked);
        // The outcome is compared as an int because the table stores it as an int.
        QCOMPARE(int(found.outcome), outcome);
        QCOMPARE(found.rows, rows);
        QCOMPARE(found.moveToRow, move);
    }

    // Bayar asks the journal question even on an empty list, so the question comes before any look
    // at the targets.
    void journalQuestionComesFirst()
    {
        freshUnit();
        TFIssuedFlat list;  // empty
        ScriptedAnswerer boxes;
        // No is queued, so Bayar ends right after the question.
        boxes.queueTidak();
        NamedChild<QAction>(list, "acBayar")->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, KonfirmasiJurnalText());
        boxes.queueYa();
        NamedChild<QAction>(list, "acDelete")->trigger();  // an empty list ends silently after the question
        // Two boxes in all, one question from each action; the empty list added nothing after the
        // Delete question.
        QCOMPARE(boxes.count(), 2);
    }

    void bayar()
    {
        // Ticket 0 has NTA 1,400,000, NTC 1,500,000 and nothing paid. Ticket 1 has NTC 110 and 110
        // paid at issue.
        freshUnit();
        const BookingIds ids = book({{QStringLiteral("Ani"), QStringLiteral("T-1"), 1400000, 1500000, 0},
                                     {QStringLiteral("Budi"), QStringLiteral("T-2"), 100, 110, 110}});
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(0)));
        const int row = list.rows()->currentRow();

        // Marked, even though it is the current row: refused before the journal question,
        // with what to do instead.
        list.grid()->setRowSelected(row, true);
        // Counting first makes the refusal the only new box, which shows it came before the
        // journal question. No answer was queued for that question.
        const int before = boxes.count();
        list.bayarClicked();
        QCOMPARE(boxes.count(), before + 1);
        QCOMPARE(boxes.last().kind, BoxKind::Informasi);
        QVERIFY2(boxes.last().text.contains(QStringLiteral("Hapus dulu centang")), qPrintable(boxes.last().text));
        // Cleared so the Bayar clicks below act on the current row.
        list.grid()->clearSelection();

        // A payment dated before the ticket was sold is refused in the dialog.
        const QDate sold =
            rows()
                .value(QStringLiteral("select tanggal from vw_issued_flat where id_tiket = ?"), {ids.tickets.at(0)})
                .toDate();
        QVERIFY(sold.isValid());
        // The handler checks the error box while the dialog is still open, then closes it with the
        // Cancel button. The dialog stays open after the refused OK.
        dialogs.queue<TPInputFloat>([&boxes, sold](TPInputFloat &d) {
            d.setAccount(QStringLiteral("1110103"), QStringLiteral("Kas"));
            NamedChild<QDateEdit>(d, "date")->setDate(sold.addDays(-1));
            d.okClicked();
            QCOMPARE(boxes.last().text,
                     QStringLiteral("Tanggal %1 tidak boleh sebelum tanggal penjualan tiket (%2).")
                         .arg(sold.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")),
                              sold.toString(QStringLiteral("dd/MM/yyyy"))));
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        });
        // Ya answers the journal question, which comes before the dialog opens.
        boxes.queueYa();
        list.bayarClicked();
        QVERIFY(dialogs.allDone());
        // The dialog was cancelled after the refusal, so no payment row exists.
        QCOMPARE(rows()
                     .value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"),
                            {ids.tickets.at(0)})
                     .toInt(),
                 0);

        // The dialog proposes what remains; the payment goes in with the values as typed.
        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            // The proposed amount is what remains, NTC minus paid: 1,500,000 - 0 = 1,500,000.
            QCOMPARE(NamedChild<CalcEdit>(d, "pay")->value(), 1500000.0);
            QCOMPARE(NamedChild<NumberEdit>(d, "amount3")->value(), 1500000.0);
            d.setAccount(QStringLiteral("1110103"), QStringLiteral("Kas"));
            // A partial payment of 500,000, leaving 1,000,000.
            NamedChild<CalcEdit>(d, "pay")->setValue(500000);
            d.okClicked();
        });
        boxes.queueYa();
        list.bayarClicked();
        QVERIFY(dialogs.allDone());
        const QList<QVariantList> payment =
            rows().rows(QStringLiteral(
                            "select paid, akun_bayar, user_id, tanggal from trans_issued_bayar where id_tiket = ?"),
                        {ids.tickets.at(0)});
        QCOMPARE(payment.size(), 1);
        QCOMPARE(payment.first().at(0).toDouble(), 500000.0);
        QCOMPARE(payment.first().at(1).toString(), QStringLiteral("1110103"));
        // user_id holds the logged-in name with its quote and backslash intact.
        QCOMPARE(payment.first().at(2).toString(), QStringLiteral("Kasir O'Neil \\ Satu"));
        QCOMPARE(list.rows()->value(QStringLiteral("id_tiket")).toInt(), ids.tickets.at(0));  // kept current
        // The current row takes the payment in place: paid 500,000, and sisa 1,500,000 - 500,000 =
        // 1,000,000.
        QCOMPARE(list.rows()->value(QStringLiteral("paid")).toDouble(), 500000.0);
        QCOMPARE(list.rows()->value(QStringLiteral("sisa")).toDouble(), 1000000.0);
        // Exactly one journal belongs to the new payment row.
        QCOMPARE(rows()
                     .journalsOf(QStringLiteral("trans_issued_bayar"),
                                 rows()
                                     .value(QStringLiteral("select id from trans_issued_bayar where id_tiket = ?"),
                                            {ids.tickets.at(0)})
                                     .toInt())
                     .size(),
                 1);
        verifyBookBalances();

        // The second ticket is paid in full already.
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(1)));
        boxes.queueYa();
        list.bayarClicked();
        // Ticket 1 has 110 paid of 110, so Bayar stops with this message. No dialog handler is
        // queued for this click.
        QCOMPARE(boxes.last().text, QStringLiteral("Tiket ini sudah lunas."));

        // A payment the database refuses (no account in the chart) is rolled back and warned.
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(0)));
        // Account 9999999 is not in the chart of accounts, so the database refuses the insert.
        payWith(dialogs, 100, QStringLiteral("9999999"));
        boxes.queueYa();
        list.bayarClicked();
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("Pembayaran gagal. COba lagi...")));
        // Still only the 500,000 row; the refused payment left nothing behind.
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"),
                       {ids.tickets.at(0)}),
                 1.0);
        verifyBookBalances();
    }

    void deleteTickets()
    {
        freshUnit();
        // Booking two holds T-3 and T-4, booking one holds T-5 alone. T-3 gets a 50 payment before
        // the list is opened.
        const BookingIds two = book({{QStringLiteral("Cici"), QStringLiteral("T-3"), 100, 110, 0},
                                     {QStringLiteral("Dedi"), QStringLiteral("T-4"), 100, 110, 0}});
        const BookingIds one = book({{QStringLiteral("Euis"), QStringLiteral("T-5"), 200, 220, 0}});
        QVERIFY(rows().insertPayment(two.tickets.at(0), 50, QStringLiteral("1110103"), ThisMonth(11)) > 0);
        TFIssuedFlat list;
        ScriptedAnswerer boxes;

        boxes.queueYa();
        list.deleteClicked();
        // With nothing marked, Delete asks for marks instead of falling back to the current row.
        QCOMPARE(boxes.last().text, QStringLiteral("Beri centang tiket yang akan dihapus."));

        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), two.tickets.at(0)));
        list.grid()->setRowSelected(list.rows()->currentRow(), true);
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), one.tickets.at(0)));
        list.grid()->setRowSelected(list.rows()->currentRow(), true);
        // Ya to the journal question and No to the confirmation: nothing is deleted and all 3 rows
        // stay.
        boxes.queueYa();
        boxes.queueTidak();
        list.deleteClicked();
        QCOMPARE(boxes.last().text, QStringLiteral("Hapus data yang dipilih?"));
        QCOMPARE(list.rows()->rowCount(), 3);

        // Both answered Ya, so T-3 and T-5 are deleted. T-4 remains, which keeps booking two.
        // Booking one is left empty and goes with its journals. T-3's payment row goes with T-3.
        boxes.queueYa();
        boxes.queueYa();
        list.deleteClicked();
        QCOMPARE(list.rows()->rowCount(), 1);
        // Marks are cleared after the delete.
        QCOMPARE(list.grid()->selectedCount(), 0);
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued where id = ?"), {two.booking}), 1.0);
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued where id = ?"), {one.booking}), 0.0);
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"),
                       {two.tickets.at(0)}),
                 0.0);
        QCOMPARE(rows().journalsOf(QStringLiteral("trans_issued"), one.booking).size(), 0);
        verifyBookBalances();
    }

    // A cancelled ticket among the marked ones stays, with its payment and journals: the
    // error box names it, and the paid and the unpaid ticket marked around it are deleted
    // with their books as without it.
    void deleteKeepsACancelledTicket()
    {
        freshUnit();
        // T-6 is paid 50,000. T-7 is paid 60,000 and then cancelled with returns. T-8 has nothing
        // paid.
        const BookingIds ids = book({{QStringLiteral("Fifi"), QStringLiteral("T-6"), 100000, 120000, 0},
                                     {QStringLiteral("Gugun"), QStringLiteral("T-7"), 100000, 120000, 0},
                                     {QStringLiteral("Hana"), QStringLiteral("T-8"), 100000, 120000, 0}});
        const int paid = ids.tickets.at(0);
        const int cancelled = ids.tickets.at(1);
        const int unpaid = ids.tickets.at(2);
        QVERIFY(rows().insertPayment(paid, 50000, QStringLiteral("1110103"), ThisMonth(11)) > 0);
        const int refundedPayment = rows().insertPayment(cancelled, 60000, QStringLiteral("1110103"), ThisMonth(11));
        QVERIFY(refundedPayment > 0);
        // Done before the list opens, so the list reads T-7 as cancelled.
        QVERIFY(rows().exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel', retur_cust = "
                                           "120000, retur_adm = 50000 where id = ?"),
                            {cancelled}));
        const QString kodeBooking =
            rows()
                .value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {ids.booking})
                .toString();
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        // All three are marked, with the cancelled ticket in the middle.
        for (int ticket : {paid, cancelled, unpaid}) {
            QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ticket));
            list.grid()->setRowSelected(list.rows()->currentRow(), true);
        }
        // Ya answers the journal question and the delete confirmation.
        boxes.queueYa();
        boxes.queueYa();
        // RunAction returns false because the action ended in the error box. Even so, the two
        // tickets marked around T-7 are already gone.
        QVERIFY(!RunAction([&] { list.deleteClicked(); }));
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Tiket T-7 [%1] sudah dibatalkan dan tidak dapat dihapus: pembatalannya mencatat uang "
                                "yang dikembalikan.")
                     .arg(kodeBooking));
        // group_concat of the ids left in the booking equals the cancelled ticket's id alone.
        QCOMPARE(value(QStringLiteral("select group_concat(id) from trans_issued_detail where issue_id = ?"),
                       {ids.booking}),
                 double(cancelled));
        QCOMPARE(list.rows()->rowCount(), 1);
        QCOMPARE(list.rows()->value(QStringLiteral("id_tiket")).toInt(), cancelled);
        QCOMPARE(list.grid()->selectedCount(), 0);
        // The refunded payment keeps its journal. It is the booking's only payment row, since
        // T-6's payment went with T-6.
        QCOMPARE(rows().journalsOf(QStringLiteral("trans_issued_bayar"), refundedPayment).size(), 1);
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued_bayar p join trans_issued_detail t on "
                                      "t.id = p.id_tiket where t.issue_id = ?"),
                       {ids.booking}),
                 1.0);
        verifyBookBalances();
    }

    // The stored paid amount already holds the payments: an edit does not add them again.
    void editKeepsPaymentsCountedOnce()
    {
        freshUnit();
        // NTC 1,500,000 with nothing paid at issue. The 500,000 payment brings the stored paid to
        // 500,000.
        const BookingIds ids = book({{QStringLiteral("Fani"), QStringLiteral("T-6"), 1000000, 1500000, 0}});
        QVERIFY(rows().insertPayment(ids.tickets.at(0), 500000, QStringLiteral("1110103"), ThisMonth(11)) > 0);
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            // eBayar shows 500,000, the stored paid that already includes the payment row.
            QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), 500000.0);
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Fani Lestari"));
            // Only the passenger name is changed before saving.
            d.saveClicked();
        });
        list.editClicked();
        QVERIFY(dialogs.allDone());
        QCOMPARE(list.rows()->value(QStringLiteral("pass_name")).toString(), QStringLiteral("Fani Lestari"));
        // Still 500,000, not 1,000,000, so the payment was not added on top. Sisa is 1,500,000 -
        // 500,000.
        QCOMPARE(list.rows()->value(QStringLiteral("paid")).toDouble(), 500000.0);
        QCOMPARE(list.rows()->value(QStringLiteral("sisa")).toDouble(), 1000000.0);
        verifyBookBalances();

        // This unit has one ticket, so row 0 is the current row. Marking it is enough to refuse
        // the Edit, matching the CurrentOnly row of the targets table where the current row is
        // marked.
        list.grid()->setRowSelected(0, true);
        list.editClicked();
        QCOMPARE(boxes.last().text, QStringLiteral("Pilih satu baris saja untuk diedit."));
    }

    // Both workstations show the ticket with 250,000 left. The other pays it; this one's
    // Edit of the passenger then is refused (its paid amount is stale) and writes nothing,
    // and this one's payment of the same 250,000 is refused by the database.
    void secondWorkstationPaidMeanwhile()
    {
        freshUnit();
        // NTC 850,000 with 600,000 paid at issue, so 250,000 remains.
        const BookingIds ids = book({{QStringLiteral("Gita"), QStringLiteral("T-20"), 800000, 850000, 600000}});
        const int ticket = ids.tickets.at(0);
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ticket));
        // This list reads the row before the other workstation pays.
        QCOMPARE(list.rows()->value(QStringLiteral("sisa")).toDouble(), 250000.0);
        QVERIFY(rows().insertPayment(ticket, 250000, QStringLiteral("1110103"), ThisMonth(11)) > 0);  // the other

        // This workstation pays the 250,000 its list still shows: the database refuses.
        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            // The proposal comes from the stale row: 850,000 - 600,000.
            QCOMPARE(NamedChild<CalcEdit>(d, "pay")->value(), 250000.0);
            d.setAccount(QStringLiteral("1110103"), QStringLiteral("Kas"));
            d.okClicked();
        });
        boxes.queueYa();
        list.bayarClicked();
        QVERIFY(dialogs.allDone());
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Pembayaran gagal. COba lagi...\rPembayaran melebihi sisa piutang."));
        // Paid is 850,000 from the other's payment alone, and there is a single payment row.
        QCOMPARE(value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}), 850000.0);
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued_bayar where id_tiket = ?"), {ticket}), 1.0);

        // Its Edit of the passenger, from the same stale row, is refused and writes nothing.
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), 600000.0);  // as this list read it
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Gita Savitri"));
            d.saveClicked();
        });
        // RunAction returns false: the row changed after it was read, so Edit writes nothing.
        QVERIFY(!RunAction([&] { list.editClicked(); }));
        QVERIFY(dialogs.allDone());
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QCOMPARE(boxes.last().text, RowChangedMeanwhile::changedText());
        // One concat checks the name and the rounded paid together; both are as before.
        QCOMPARE(rows()
                     .value(QStringLiteral("select concat(pass_name, '|', round(paid)) from trans_issued_detail "
                                           "where id = ?"),
                            {ticket})
                     .toString(),
                 QStringLiteral("Gita|850000"));

        // Reloaded, the list shows the other's payment, and the Edit writes the name only.
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ticket));
        // After the refused Edit, the located row shows the other's payment.
        QCOMPARE(list.rows()->value(QStringLiteral("paid")).toDouble(), 850000.0);
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Gita Savitri"));
            d.saveClicked();
        });
        // From the fresh row the Edit succeeds. Only the name changes, and paid stays 850,000.
        QVERIFY(RunAction([&] { list.editClicked(); }));
        QCOMPARE(rows()
                     .value(QStringLiteral("select concat(pass_name, '|', round(paid)) from trans_issued_detail "
                                           "where id = ?"),
                            {ticket})
                     .toString(),
                 QStringLiteral("Gita Savitri|850000"));
        verifyBookBalances();
    }

    // A cancelled credit ticket (NTC 1,100,000, 50,000 paid) takes no payment from the
    // list's F6: refused before the payment dialog when the list shows it cancelled, and
    // when another workstation cancelled it after the list was read; cancelled while the
    // dialog is open, the database refuses the payment and the user reads the same words
    // after the action's headline. Nothing is written and the receivable stays put.
    void cancelledTicketTakesNoPayment()
    {
        freshUnit();
        // Each ticket has NTC 1,100,000 and 50,000 paid, so 1,050,000 remains on each.
        const BookingIds ids = book({{QStringLiteral("Joko"), QStringLiteral("T-30"), 1000000, 1100000, 50000},
                                     {QStringLiteral("Kiki"), QStringLiteral("T-31"), 1000000, 1100000, 50000},
                                     {QStringLiteral("Lani"), QStringLiteral("T-32"), 1000000, 1100000, 50000}});
        const QString kodeBooking =
            rows()
                .value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {ids.booking})
                .toString();
        // One message serves all three paths, since the three tickets share the booking code.
        const QString cancelled = QStringLiteral("Tiket ini [%1] sudah dibatalkan.").arg(kodeBooking);
        // Cancels through the test's connection, playing the other workstation.
        const auto cancel = [&](int ticket) {
            return rows().exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                               {ticket});
        };
        const auto payments = [&] {
            return value(QStringLiteral("select count(*) from trans_issued_bayar p join trans_issued_detail t "
                                        "on t.id = p.id_tiket where t.issue_id = ?"),
                         {ids.booking});
        };
        QVERIFY(cancel(ids.tickets.at(0)));  // before the list is read
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;

        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(0)));
        boxes.queueYa();
        list.bayarClicked();
        QCOMPARE(boxes.last().kind, BoxKind::Informasi);
        QCOMPARE(boxes.last().text, cancelled);

        QVERIFY(cancel(ids.tickets.at(1)));  // after the list was read
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(1)));
        // The list still shows issued, yet Bayar refuses, so the refusal comes from the stored
        // status and not the row as read.
        QCOMPARE(list.rows()->value(QStringLiteral("status_tiket")).toString(), QStringLiteral("issued"));
        boxes.queueYa();
        list.bayarClicked();
        QCOMPARE(boxes.last().text, cancelled);
        QCOMPARE(dialogs.count(), 0);  // no payment dialog was opened

        // Cancelled by the other workstation while this one types the payment.
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(2)));
        // The cancel runs inside the handler, after Bayar's checks passed and the dialog opened.
        // 1,050,000 is exactly what remains, so only the cancellation can make the database refuse
        // it.
        dialogs.queue<TPInputFloat>([&](TPInputFloat &d) {
            QVERIFY(cancel(ids.tickets.at(2)));
            d.setAccount(QStringLiteral("1110103"), QStringLiteral("Kas"));
            NamedChild<CalcEdit>(d, "pay")->setValue(1050000);
            d.okClicked();
        });
        boxes.queueYa();
        list.bayarClicked();
        QVERIFY(dialogs.allDone());
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        // The action's headline, then \r, then the same words as the two refusals before.
        QCOMPARE(boxes.last().text, QStringLiteral("Pembayaran gagal. COba lagi...\r") + cancelled);
        QCOMPARE(payments(), 0.0);
        // Each ticket keeps only its 50,000 paid at issue.
        for (int ticket : ids.tickets)
            QCOMPARE(value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}), 50000.0);
        verifyBookBalances();
    }

    // The payment history of a cancelled ticket: paying, correcting and deleting are each
    // refused with the list's words before any dialog; the payment stays.
    void historyRefusesACancelledTicket()
    {
        freshUnit();
        // NTC 1,100,000 with nothing paid at issue, then a 400,000 payment.
        const BookingIds ids = book({{QStringLiteral("Mila"), QStringLiteral("T-33"), 1000000, 1100000, 0}});
        const int ticket = ids.tickets.at(0);
        const int payment = rows().insertPayment(ticket, 400000, QStringLiteral("1110103"), ThisMonth(11));
        QVERIFY(payment > 0);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        // Opened and read before the cancel, so the history still holds the ticket as it was.
        TFRiwayatBayar history(ticket);
        history.refresh();
        QVERIFY(rows().exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                            {ticket}));
        const QString cancelled =
            QStringLiteral("Tiket ini [%1] sudah dibatalkan.")
                .arg(rows()
                         .value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {ids.booking})
                         .toString());
        // Calls Bayar, Edit and Hapus in turn through member pointers, each after its own Ya.
        for (void (TFRiwayatBayar::*action)() :
             {&TFRiwayatBayar::bayarClicked, &TFRiwayatBayar::editClicked, &TFRiwayatBayar::hapusClicked}) {
            boxes.queueYa();  // the journal question
            (history.*action)();
            QCOMPARE(boxes.last().kind, BoxKind::Informasi);
            QCOMPARE(boxes.last().text, cancelled);
        }
        QCOMPARE(dialogs.count(), 0);
        // changed() stays false because none of the three wrote anything.
        QVERIFY(!history.changed());
        QCOMPARE(value(QStringLiteral("select paid from trans_issued_bayar where id = ?"), {payment}), 400000.0);
        // 400,000 is the payment alone, since nothing was paid at issue.
        QCOMPARE(value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}), 400000.0);
    }

    // The list's Edit of a ticket paid 850,000 of 1,000,000 (100,000 at issue, 750,000 by
    // payment rows) keeps the amount paid to what the books hold: each case is refused in
    // the dialog with its message and its field focused, or saved.
    void editKeepsPaidWithinTheBooks_data()
    {
        QTest::addColumn<double>("ntc");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("message");      // empty: saved
        QTest::addColumn<QString>("focusedEdit");  // the field the message points at
        // Payments total 750,000, so a paid of 100,000 would be less than them.
        QTest::newRow("paid below the payments") << 1000000.0 << 100000.0 << PaidBelowPaymentsText(750000) << "eBayar";
        // One cent above NTC is enough to be refused.
        QTest::newRow("paid above NTC") << 1000000.0 << 1000000.01 << PaidAboveNtcText() << "eBayar";
        // NTC 700,000 is below the 750,000 in payments, so the message points at eNTC, not at
        // paid.
        QTest::newRow("NTC below the payments") << 700000.0 << 700000.0 << NtcBelowPaymentsText(750000) << "eNTC";
        // Lowering NTC to the 850,000 already paid is allowed.
        QTest::newRow("NTC lowered to what is paid") << 850000.0 << 850000.0 << QString() << QString();
        QTest::newRow("paid raised within NTC") << 1000000.0 << 900000.0 << QString() << QString();
        // Paid equal to the payments is allowed; nothing is left as paid at issue.
        QTest::newRow("paid down to the payments") << 1000000.0 << 750000.0 << QString() << QString();
    }
    void editKeepsPaidWithinTheBooks()
    {
        QFETCH(double, ntc);
        QFETCH(double, paid);
        QFETCH(QString, message);
        QFETCH(QString, focusedEdit);
        freshUnit();
        // NTC 1,000,000 with 100,000 paid at issue. The payment below brings stored paid to
        // 850,000.
        const BookingIds ids = book({{QStringLiteral("Nina"), QStringLiteral("T-34"), 800000, 1000000, 100000}});
        const int ticket = ids.tickets.at(0);
        QVERIFY(rows().insertPayment(ticket, 750000, QStringLiteral("1110103"), ThisMonth(11)) > 0);
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ticket));
        dialogs.queue<TFaddPax>([&](TFaddPax &d) {
            NamedChild<CalcEdit>(d, "eNTC")->setValue(ntc);
            NamedChild<CalcEdit>(d, "eBayar")->setValue(paid);
            d.saveClicked();
            // A saved case closes the dialog. A refused case leaves it open, so the handler checks
            // the box and focus and then rejects it.
            if (message.isEmpty())
                return;
            QCOMPARE(boxes.last().text, message);
            QCOMPARE(d.focusWidget(), NamedChild<CalcEdit>(d, qPrintable(focusedEdit)));
            d.reject();
        });
        // True in every row: a refusal closed by reject is not an action error.
        QVERIFY(RunAction([&] { list.editClicked(); }));
        QVERIFY(dialogs.allDone());
        const QString stored = rows()
                                   .value(QStringLiteral("select concat(round(ntc, 2), '|', round(paid, 2)) from "
                                                         "trans_issued_detail where id = ?"),
                                          {ticket})
                                   .toString();
        // Saved rows store the typed values, for example 850000.00|850000.00; refused rows keep
        // 1000000.00|850000.00. Printing with 'f' and 0 decimals plus a literal .00 matches
        // round(..., 2). For paid 900,000 the next check gives 900,000 - 750,000 = 150,000.
        QCOMPARE(stored,
                 message.isEmpty() ? QStringLiteral("%1.00|%2.00").arg(ntc, 0, 'f', 0).arg(paid, 0, 'f', 0)
                                   : QStringLiteral("1000000.00|850000.00"));
        // paid is still what was paid at issue plus the payments, whatever was saved.
        QCOMPARE(value(QStringLiteral("select round(paid - (select sum(p.paid) from trans_issued_bayar p where "
                                      "p.id_tiket = t.id), 2) from trans_issued_detail t where t.id = ?"),
                       {ticket}),
                 message.isEmpty() ? paid - 750000 : 100000.0);
        verifyBookBalances();
    }

    // Edit refuses a ticket cancelled (here by another workstation, after the list was
    // read) before its dialog, with the list's words.
    void editRefusesACancelledTicket()
    {
        freshUnit();
        // NTC 1,000,000 with 100,000 paid, cancelled after the list was read.
        const BookingIds ids = book({{QStringLiteral("Oki"), QStringLiteral("T-35"), 800000, 1000000, 100000}});
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QVERIFY(rows().exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                            {ids.tickets.at(0)}));
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(0)));
        // RunAction is true: the refusal is an information box, not an error.
        QVERIFY(RunAction([&] { list.editClicked(); }));
        QCOMPARE(boxes.last().kind, BoxKind::Informasi);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Tiket ini [%1] sudah dibatalkan.")
                     .arg(list.rows()->value(QStringLiteral("kode_booking")).toString()));
        // The refusal comes before Edit's dialog would open.
        QCOMPARE(dialogs.count(), 0);
        verifyBookBalances();
    }

    // The other workstation deletes the ticket while this one edits it: said plainly.
    void ticketDeletedMeanwhileIsReported()
    {
        freshUnit();
        const BookingIds ids = book({{QStringLiteral("Hadi"), QStringLiteral("T-21"), 100, 110, 0}});
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(0)));
        dialogs.queue<TFaddPax>([&](TFaddPax &d) {
            // Deleted inside the handler, after the dialog has read the ticket.
            QVERIFY(rows().exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {ids.tickets.at(0)}));
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Hadi Baru"));
            d.saveClicked();
        });
        // Edit fails and reports the deletion. More text may follow deletedText, so only the start
        // of the message is compared.
        QVERIFY(RunAction([&] { list.editClicked(); }) == false);
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QVERIFY2(boxes.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(boxes.last().text));
        // Still no row, so saving did not insert the ticket again.
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued_detail where id = ?"), {ids.tickets.at(0)}),
                 0.0);
    }

    // The history shows a payment; the other workstation corrects it; this one's
    // correction and deletion are refused and the other's amount stands.
    void paymentChangedMeanwhileInTheHistory()
    {
        freshUnit();
        // NTC 1,000,000, nothing paid at issue, then a 400,000 payment that the history reads.
        const BookingIds ids = book({{QStringLiteral("Iwan"), QStringLiteral("T-22"), 900000, 1000000, 0}});
        const int ticket = ids.tickets.at(0);
        const int payment = rows().insertPayment(ticket, 400000, QStringLiteral("1110103"), ThisMonth(11));
        QVERIFY(payment > 0);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        TFRiwayatBayar history(ticket);
        history.refresh();
        // Changed after refresh, so the history still holds 400,000.
        QVERIFY(rows().exec(QStringLiteral("update trans_issued_bayar set paid = 300000 where id = ?"), {payment}));

        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            NamedChild<CalcEdit>(d, "pay")->setValue(500000);
            d.okClicked();
        });
        boxes.queueYa();
        // The correction is refused with the edit headline, \r, and changedText.
        history.editClicked();
        QVERIFY(dialogs.allDone());
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Edit data pembayaran gagal. Coba lagi...\r") + RowChangedMeanwhile::changedText());
        boxes.queueYa();
        // Deleting from the same stale row is refused the same way.
        history.hapusClicked();
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Penghapusan pembayaran gagal...\r") + RowChangedMeanwhile::changedText());
        QVERIFY(!history.changed());
        QCOMPARE(value(QStringLiteral("select paid from trans_issued_bayar where id = ?"), {payment}), 300000.0);
        // The ticket's paid follows the other's amount, 300,000.
        QCOMPARE(value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}), 300000.0);
        verifyBookBalances();
    }

    void ntcNtaMatching()
    {
        freshUnit();
        // Fares as NTA/NTC: T-7 100/150, T-8 200/250, T-9 300/350.
        const BookingIds ids = book({{QStringLiteral("Gani"), QStringLiteral("T-7"), 100, 150, 0},
                                     {QStringLiteral("Hana"), QStringLiteral("T-8"), 200, 250, 0},
                                     {QStringLiteral("Iwan"), QStringLiteral("T-9"), 300, 350, 0}});
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;

        // None marked: only the current ticket; NTA follows NTC.
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(1)));
        // Option 0 comes preselected: NTA follows NTC.
        dialogs.queue<TFPilihOpsi>([](TFPilihOpsi &d) {
            QCOMPARE(NamedChild<QListWidget>(d, "list")->currentRow(), 0);
            d.okClicked();
        });
        boxes.queueYa();
        list.ntcNtaClicked();
        const QString fares = QStringLiteral("select nta, ntc from trans_issued_detail where id = ?");
        // T-8 becomes 250/250. T-7 is neither marked nor current, so it keeps 100/150.
        QCOMPARE(rows().rows(fares, {ids.tickets.at(1)}).first(), QVariantList({250.0, 250.0}));
        QCOMPARE(rows().rows(fares, {ids.tickets.at(0)}).first(), QVariantList({100.0, 150.0}));

        // All three marked: NTC follows NTA; the sale lines follow the fares.
        for (int row = 0; row < 3; ++row)
            list.grid()->setRowSelected(row, true);
        dialogs.queue<TFPilihOpsi>([](TFPilihOpsi &d) {
            // Option 1: NTC follows NTA for every marked ticket.
            NamedChild<QListWidget>(d, "list")->setCurrentRow(1);
            d.okClicked();
        });
        boxes.queueYa();
        list.ntcNtaClicked();
        // T-7 becomes 100/100 and T-9 300/300. T-8 stays 250/250, since its fares already match.
        QCOMPARE(rows().rows(fares, {ids.tickets.at(0)}).first(), QVariantList({100.0, 100.0}));
        QCOMPARE(rows().rows(fares, {ids.tickets.at(2)}).first(), QVariantList({300.0, 300.0}));
        // Credits to account 4110101 for the booking follow the new NTCs: 100 + 250 + 300 = 650.
        QCOMPARE(value(QStringLiteral("select sum(d.kredit) from acc_jurnal_detail d join acc_jurnal j on j.id = "
                                      "d.kode_jurnal where j.det_table = 'trans_issued' and j.det_id = ? and "
                                      "d.rekening = '4110101'"),
                       {ids.booking}),
                 650.0);
        verifyBookBalances();
    }

    void ubahTanggal()
    {
        freshUnit();
        const BookingIds first = book({{QStringLiteral("Joni"), QStringLiteral("T-10"), 100, 110, 0}});
        const BookingIds second = book({{QStringLiteral("Kiki"), QStringLiteral("T-11"), 100, 110, 0}});
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        // The two tickets sit in different bookings, and marking both is refused.
        list.grid()->setRowSelected(0, true);
        list.grid()->setRowSelected(1, true);
        boxes.queueYa();
        list.ubahTanggalClicked();
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QCOMPARE(boxes.last().text, QStringLiteral("Pilih satu tiket saja."));

        // One marked row that is not current: the action takes the marked one.
        list.grid()->clearSelection();
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), first.tickets.at(0)));
        // The list holds two rows, so the marked row is the one that is not current; it belongs to
        // the second booking.
        const int secondRow = list.rows()->currentRow() == 0 ? 1 : 0;
        list.grid()->setRowSelected(secondRow, true);
        // Forty days back always falls in an earlier month, since no month has forty days.
        const QDate moved = QDate::currentDate().addDays(-40);
        dialogs.queue<TFInputDate>([moved](TFInputDate &d) {
            NamedChild<QDateEdit>(d, "date")->setDate(moved);
            d.saveClicked();
        });
        boxes.queueYa();
        list.ubahTanggalClicked();
        QVERIFY(dialogs.allDone());
        // Only the marked ticket's booking moved; the current one keeps the 10th.
        QCOMPARE(
            rows().value(QStringLiteral("select tanggal from trans_issued where id = ?"), {second.booking}).toDate(),
            moved);
        QCOMPARE(
            rows().value(QStringLiteral("select tanggal from trans_issued where id = ?"), {first.booking}).toDate(),
            QDate::fromString(ThisMonth(10), Qt::ISODate));
        // The booking's single journal takes the new book date too.
        const QList<qint64> journals = rows().journalsOf(QStringLiteral("trans_issued"), second.booking);
        QCOMPARE(journals.size(), 1);
        QCOMPARE(
            rows().value(QStringLiteral("select tgl_buku from acc_jurnal where id = ?"), {journals.first()}).toDate(),
            moved);
        QCOMPARE(list.rows()->rowCount(), 1);  // it left the month
        verifyBookBalances();
    }

    // The other workstation changes a fare, moves a booking or deletes a ticket after
    // this list was read: "Samakan NTC dengan NTA" and "Ubah Tanggal..." write nothing
    // over it and say why; read again, they go through.
    void faresAndDatesChangedMeanwhileAreNotWrittenOver()
    {
        freshUnit();
        // Fares as NTA/NTC: T-30 100/150, T-31 200/250.
        const BookingIds ids = book({{QStringLiteral("Lina"), QStringLiteral("T-30"), 100, 150, 0},
                                     {QStringLiteral("Mira"), QStringLiteral("T-31"), 200, 250, 0}});
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        const QString fares = QStringLiteral("select nta, ntc from trans_issued_detail where id = ?");
        // Accepts the preselected option, NTA follows NTC, after Ya to the journal question.
        auto matchNtaToNtc = [&] {
            dialogs.queue<TFPilihOpsi>([](TFPilihOpsi &d) { d.okClicked(); });
            boxes.queueYa();
            list.ntcNtaClicked();
        };

        // Both marked; the other raises Mira's NTC: neither ticket changes.
        for (int row = 0; row < 2; ++row)
            list.grid()->setRowSelected(row, true);
        // Raised after the list was read, so the list still shows 250 for Mira.
        QVERIFY(
            rows().exec(QStringLiteral("update trans_issued_detail set ntc = 275 where id = ?"), {ids.tickets.at(1)}));
        matchNtaToNtc();
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QCOMPARE(boxes.last().text, RowChangedMeanwhile::changedText());
        // Nothing is written: T-30 stays unchanged even though its own row did not change.
        QCOMPARE(rows().rows(fares, {ids.tickets.at(0)}).first(), QVariantList({100.0, 150.0}));
        QCOMPARE(rows().rows(fares, {ids.tickets.at(1)}).first(), QVariantList({200.0, 275.0}));
        // The list was read again: the same action now matches the fares as shown.
        matchNtaToNtc();
        // Matched to 275, the NTC the other wrote, so the list read again after the refusal.
        QCOMPARE(rows().rows(fares, {ids.tickets.at(0)}).first(), QVariantList({150.0, 150.0}));
        QCOMPARE(rows().rows(fares, {ids.tickets.at(1)}).first(), QVariantList({275.0, 275.0}));

        // The other moves the booking's date; this one's move is refused, the other's stands.
        list.grid()->clearSelection();
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(0)));
        // The 12th and the 14th both stay in this month, so the booking stays in the list.
        const QDate others = QDate::fromString(ThisMonth(12), Qt::ISODate);
        QVERIFY(rows().exec(QStringLiteral("update trans_issued set tanggal = ? where id = ?"),
                            {others.toString(Qt::ISODate), ids.booking}));
        auto moveTo = [&](const QDate &date) {
            dialogs.queue<TFInputDate>([date](TFInputDate &d) {
                NamedChild<QDateEdit>(d, "date")->setDate(date);
                d.saveClicked();
            });
            boxes.queueYa();
            list.ubahTanggalClicked();
        };
        const QDate mine = QDate::fromString(ThisMonth(14), Qt::ISODate);
        const int before = boxes.count();
        moveTo(mine);
        QCOMPARE(boxes.count(), before + 2);  // the question and the refusal
        QCOMPARE(boxes.last().text, RowChangedMeanwhile::changedText());
        QCOMPARE(rows().value(QStringLiteral("select tanggal from trans_issued where id = ?"), {ids.booking}).toDate(),
                 others);
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ids.tickets.at(0)));
        moveTo(mine);
        QCOMPARE(boxes.count(), before + 3);  // only the question
        QCOMPARE(rows().value(QStringLiteral("select tanggal from trans_issued where id = ?"), {ids.booking}).toDate(),
                 mine);

        // The other deletes a booking after this list was read: reported as deleted.
        const BookingIds gone = book({{QStringLiteral("Nina"), QStringLiteral("T-32"), 100, 150, 0}});
        // Two more bookings, one for each action's deletion path.
        const BookingIds goneToo = book({{QStringLiteral("Oki"), QStringLiteral("T-33"), 100, 150, 0}});
        // RefreshList reads both into the list before they are deleted through the other
        // connection.
        list.RefreshList();
        // Makes the booking's ticket current, then deletes the details and the booking through the
        // test's connection, so the list still shows them.
        auto deleteBooking = [&](const BookingIds &booking) {
            QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), booking.tickets.at(0)));
            QVERIFY(
                rows().exec(QStringLiteral("delete from trans_issued_detail where issue_id = ?"), {booking.booking}));
            QVERIFY(rows().exec(QStringLiteral("delete from trans_issued where id = ?"), {booking.booking}));
        };
        deleteBooking(gone);
        matchNtaToNtc();
        QVERIFY2(boxes.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(boxes.last().text));
        deleteBooking(goneToo);
        moveTo(mine);
        QVERIFY2(boxes.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(boxes.last().text));
        // Neither action brought either booking back.
        QCOMPARE(value(QStringLiteral("select count(*) from trans_issued where id in (?, ?)"),
                       {gone.booking, goneToo.booking}),
                 0.0);
        verifyBookBalances();
    }

    void paymentHistory()
    {
        freshUnit();
        // NTC 1,500,000 with nothing paid at issue. A 1,000,000 payment leaves 500,000 owed.
        const BookingIds ids = book({{QStringLiteral("Lina"), QStringLiteral("T-12"), 1400000, 1500000, 0}});
        const qint64 ticket = ids.tickets.at(0);
        QVERIFY(rows().insertPayment(int(ticket), 1000000, QStringLiteral("1110103"), ThisMonth(11)) > 0);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;

        TFRiwayatBayar history(ticket);
        history.refresh();
        QCOMPARE(NamedChild<TEdit>(history, "Edit1")->text(), QStringLiteral("Lina"));
        QCOMPARE(NamedChild<NumberEdit>(history, "ePiutang")->value(), 500000.0);
        QCOMPARE(NamedChild<DataSet>(history, "QRBayar")->rowCount(), 1);
        // The footer of column 2 sums the payment amounts: 1,000,000.
        QCOMPARE(NamedChild<DataGrid>(history, "GDeposit")->footerSum(2), 1000000.0);
        QVERIFY(!history.changed());

        // A correction may take at most what is owed once the payment is taken out.
        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            // The limit is NTC minus what stays paid once this payment is taken out: 1,500,000 -
            // (1,000,000 - 1,000,000) = 1,500,000, so 1,500,000.01 is refused.
            NamedChild<CalcEdit>(d, "pay")->setValue(1500000.01);
            d.okClicked();  // refused: above the limit of 1,500,000
            // Still open after the refusal, so the handler tries again in the same dialog.
            QVERIFY(d.isVisible());
            NamedChild<CalcEdit>(d, "pay")->setValue(1200000);
            d.okClicked();
        });
        boxes.queueYa();
        history.editClicked();
        QVERIFY(dialogs.allDone());
        // changed() turns true once a correction is written.
        QVERIFY(history.changed());
        QCOMPARE(NamedChild<NumberEdit>(history, "eTerbayar")->value(), 1200000.0);
        // The ticket's paid follows the correction, 1,200,000, leaving 300,000.
        QCOMPARE(value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}), 1200000.0);
        verifyBookBalances();

        // Pays the 300,000 that remains.
        payWith(dialogs, 300000);
        boxes.queueYa();
        history.bayarClicked();
        QCOMPARE(NamedChild<DataSet>(history, "QRBayar")->rowCount(), 2);
        QCOMPARE(NamedChild<NumberEdit>(history, "ePiutang")->value(), 0.0);
        boxes.queueYa();
        history.bayarClicked();
        QCOMPARE(boxes.last().text, QStringLiteral("Tiket ini sudah lunas."));

        // first() makes the 1,200,000 row current. Deleting it leaves the 300,000 payment, which
        // the ticket's paid then equals.
        NamedChild<DataSet>(history, "QRBayar")->first();
        boxes.queueYa();
        history.hapusClicked();
        QCOMPARE(NamedChild<DataSet>(history, "QRBayar")->rowCount(), 1);
        QCOMPARE(value(QStringLiteral("select paid from trans_issued_detail where id = ?"), {ticket}), 300000.0);
        // Journal count equals payment-row count across the whole database, earlier tests
        // included, so the deleted payment's journal went too.
        QCOMPARE(value(QStringLiteral("select count(*) from acc_jurnal where det_table = 'trans_issued_bayar'")),
                 value(QStringLiteral("select count(*) from trans_issued_bayar")));
        verifyBookBalances();

        // Shown and exposed before grab so the picture holds the laid-out window. It is saved
        // under screenshots in the current directory, which is created if missing.
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        QVERIFY(history.grab().save(dir + QStringLiteral("/riwayat_bayar.png")));
        history.hide();

        // No ticket (an empty list): empty boxes, nothing to pay.
        TFRiwayatBayar none(0);
        // Ticket id 0 finds no ticket, so refresh leaves the name and the payments empty.
        none.refresh();
        QVERIFY(NamedChild<TEdit>(none, "Edit1")->text().isEmpty());
        QVERIFY(NamedChild<DataSet>(none, "QRBayar")->isEmpty());
        boxes.queueYa();
        none.bayarClicked();
        // With nothing owed, Bayar reports paid in full and writes nothing.
        QCOMPARE(boxes.last().text, QStringLiteral("Tiket ini sudah lunas."));
        QVERIFY(!none.changed());
    }

    void historyFromTheListReloadsOnlyAfterAChange()
    {
        freshUnit();
        // NTC 200 with nothing paid; this is the unit's only ticket, so it is the list's current
        // row.
        const BookingIds ids = book({{QStringLiteral("Mira"), QStringLiteral("T-13"), 100, 200, 0}});
        TFIssuedFlat list;
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        // Opened by the list for its current ticket. The handler pays 50 from inside the history,
        // then closes it.
        dialogs.queue<TFRiwayatBayar>([&](TFRiwayatBayar &d) {
            QCOMPARE(d.ticketId(), qint64(ids.tickets.at(0)));
            payWith(dialogs, 50);
            boxes.queueYa();
            d.bayarClicked();
            d.cancelClicked();
        });
        list.riwayatClicked();
        QVERIFY(dialogs.allDone());
        // After the history changed, the list row shows the 50 paid.
        QCOMPARE(list.rows()->value(QStringLiteral("paid")).toDouble(), 50.0);
    }
};

// QTEST_MAIN creates the application and runs the private slots in order. The moc include supplies
// the Q_OBJECT code for a class defined in this .cpp.
QTEST_MAIN(TestIssuedActions)
#include "test_issued_actions.moc"
