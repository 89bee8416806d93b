// The issued-ticket list: one unit's tickets of one month in booking order, the month and
// transit columns, row colours and weight, the payment texts of the balloon and the info
// button, the footers, the period picker's years, keeping the current ticket through a
// reload, and the new-issue form opened from the list.
#include "tests/support/named_child.h"
#include "ticketing/issued_flat_rules.h"
#include "ticketing/u_issued_flat.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/periode_bulan_tahun.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_show_plain_text.h"
#include "core/main_frame.h"
#include "core/records/pax.h"
#include "platform/data/data_set.h"
#include "platform/report/report_frame.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"
#include "ticketing/u_new_issued.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// Main frame that records the last balloon it is asked for instead of showing one, so a test can
// read its duration, header and text. Child registration is ignored, and the report frame it hands
// out is its own member.
class BalloonFrame : public MainFrame
{
public:
    void registerChild(QWidget *) override {}
    // The two leading ints are dropped. Each call overwrites the three recorded values, so a test
    // only ever sees the latest balloon.
    void showBalloon(int, int, int milliseconds, const QString &header, const QString &text) override
    {
        shownFor = milliseconds;
        balloonHeader = header;
        balloonText = text;
    }
    ReportFrame &reportFrame() override { return m_reportFrame; }

    // Stays 0 until a balloon has been requested, which lets a test tell "never shown" from
    // "shown".
    int shownFor = 0;
    QString balloonHeader;
    QString balloonText;

private:
    ReportFrame m_reportFrame;
};

// ISO date text for a day of the current month. A day past the month's end gives an invalid QDate
// and so an empty string, so the tests keep to days 2 to 20, which every month has.
QString ThisMonth(int day)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), day).toString(Qt::ISODate);
}

// addMonths(-1) crosses the year boundary, so in January this yields a December date of the
// previous year. That keeps the "previous month" bookings outside the current month's list.
QString LastMonth(int day)
{
    const QDate month = QDate::currentDate().addMonths(-1);
    return QDate(month.year(), month.month(), day).toString(Qt::ISODate);
}

// Bank payment with every field set, used by the text rules without a database. Its account code
// "1120101" comes back dotted as "1.1.2.01.01" in both payment texts.
PaymentInfo BankPayment()
{
    PaymentInfo info;
    info.paymentType = QStringLiteral("Bank");
    info.paymentDate = QDate(2014, 3, 5);
    info.namaBank = QStringLiteral("Bank Mandiri, Tbk");
    info.noRekBank = QStringLiteral("123-456");
    info.atasNamaBank = QStringLiteral("PT Wisata, Cabang Bogor");
    info.kodeBank = QStringLiteral("008");
    info.kodeAkunBank = QStringLiteral("1120101");
    return info;
}

}  // namespace

// Each test gets its own unit code from freshUnit, while sharing one database and the supplier,
// customer and bank account made in initTestCase. Bookings from earlier tests therefore never show
// up in a later list.
class TestIssuedFlat : public WindowTest
{
    Q_OBJECT

    int m_supplierId = 0;
    // Ids made once in initTestCase and attached to every booking that book() inserts.
    int m_customerId = 0;
    int m_bankAccountId = 0;
    // Only ever increases, so each call to freshUnit yields a code not used before in this run.
    int m_unitCounter = 0;

    // A new DbRows on the shared connection for each call; nothing is cached between calls.
    DbRows rows() { return DbRows(m_db.connection()); }

    // A unit code of its own for each test, so that the tests see only their bookings.
    QString freshUnit()
    {
        // The counter is pre-incremented and padded to two digits, so the third call yields "T03".
        // Setting CurrentUnit here matters because a TFIssuedFlat built afterwards lists only that
        // unit.
        const QString unit = QStringLiteral("T%1").arg(++m_unitCounter, 2, 10, QLatin1Char('0'));
        CurrentUnit().kode = unit;
        return unit;
    }

    // Inserts one booking with its tickets under the given unit and ISO date. Each TicketRow gives
    // name, ticket number, nta, ntc and paid, in that order. On a failed insert it only warns and
    // returns default ids, so callers check booking > 0 themselves.
    BookingIds book(const QString &unit, const QString &tanggal, const QString &paymentType,
                    const QList<TicketRow> &tickets)
    {
        DbRows db = rows();
        BookingRow booking = uniqueBooking(paymentType, m_supplierId, m_customerId, tickets);
        booking.unit = unit;
        booking.tanggal = tanggal;
        // Only "Bank" bookings get the shared bank account, which is where the balloon's "Nama
        // Bank: Bank Daftar" comes from.
        if (paymentType == QLatin1String("Bank"))
            booking.paymentBankId = m_bankAccountId;
        BookingIds ids;
        if (!db.insertBooking(booking, &ids))
            qWarning("booking not inserted: %s", qPrintable(db.error()));
        else if (paymentType == QLatin1String("Kredit"))  // as the new-issue form stores it
            db.exec(QStringLiteral("update trans_issued set status = 'Kredit' where id = ?"), {ids.booking});
        // Holds the booking id and the ticket ids in insertion order, so tickets.at(1) is the
        // second ticket passed in.
        return ids;
    }

    // Field key to grid column index, used to address both cells and footers by name rather than
    // by position.
    int column(const TFIssuedFlat &list, const QString &key) { return list.grid()->columnIndex(key); }

private slots:
    // Runs once before every other slot. If any of the three shared rows fails to insert, the run
    // stops with the database error text.
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        DbRows db = rows();
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Daftar"));
        m_customerId = db.insertCustomer(QStringLiteral("PT Daftar"), QStringLiteral("1130101"));
        m_bankAccountId = db.insertBankAccount(QStringLiteral("Bank Daftar"), QStringLiteral("1120101"));
        QVERIFY2(m_supplierId > 0 && m_customerId > 0 && m_bankAccountId > 0, qPrintable(db.error()));
    }

    // ---------------------------------------------------------------- rules without a screen

    void monthColumn()
    {
        // Indonesian month names followed by the four-digit year. A null QDate gives a null string
        // rather than text for some default month.
        QCOMPARE(MonthYearText(QDate(2013, 5, 10)), QStringLiteral("Mei 2013"));
        QCOMPARE(MonthYearText(QDate(2024, 12, 31)), QStringLiteral("Desember 2024"));
        QCOMPARE(MonthYearText(QDate()), QString());
    }

    // Row look rules: "Kredit" in any letter case gets the credit colour. A cancelled ticket
    // ("Cancel" or "cancel") gets the cancel colour even on credit. Any nonzero terjurnal (1 or 2
    // here) makes the row bold. A default QColor is invalid and means the row keeps the grid's own
    // background.
    void rowLook_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("statusTiket");
        QTest::addColumn<qint64>("terjurnal");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("bold");
        QTest::newRow("paid") << "Lunas"
                              << "issued" << qint64(0) << QColor() << false;
        QTest::newRow("credit") << "Kredit"
                                << "issued" << qint64(0) << QColor(0xFD, 0xE6, 0xDF) << false;
        QTest::newRow("credit in capitals") << "KREDIT"
                                            << "issued" << qint64(0) << QColor(0xFD, 0xE6, 0xDF) << false;
        QTest::newRow("cancelled credit") << "Kredit"
                                          << "Cancel" << qint64(0) << QColor(0xFC, 0xEA, 0xC9) << false;
        QTest::newRow("two journals after the sale") << "Lunas"
                                                     << "issued" << qint64(2) << QColor() << true;
        QTest::newRow("paid credit, cancelled") << "Kredit"
                                                << "cancel" << qint64(1) << QColor(0xFC, 0xEA, 0xC9) << true;
    }
    // Runs once per row of rowLook_data, checking colour and weight separately so a failure names
    // which one differs.
    void rowLook()
    {
        QFETCH(QString, status);
        QFETCH(QString, statusTiket);
        QFETCH(qint64, terjurnal);
        QFETCH(QColor, background);
        QFETCH(bool, bold);
        const TicketRowLook look = TicketRowLookOf(status, statusTiket, terjurnal);
        QCOMPARE(look.background, background);
        QCOMPARE(look.bold, bold);
    }

    // The balloon joins "Label: value" lines with CRLF, while the info list gives "Label=value"
    // entries. Dates are written day, Indonesian month name and year, as in "05 Maret 2014".
    void paymentTexts()
    {
        const PaymentInfo bank = BankPayment();
        QCOMPARE(PaymentBalloonText(bank),
                 QStringLiteral("Pembayaran dilakukan pada tanggal 05 Maret 2014\r\nNama Bank: Bank Mandiri, Tbk\r\n"
                                "No.Rek. Bank: 123-456\r\nAtas Nama: PT Wisata, Cabang Bogor\r\nKode Bank: 008\r\n"
                                "Akun Bank: 1.1.2.01.01"));
        // A comma in a name stays in its line.
        QCOMPARE(PaymentInfoLines(bank),
                 QStringList({"Pembayaran tanggal=05 Maret 2014", "Nama Bank=Bank Mandiri, Tbk", "No.Rek. Bank=123-456",
                              "Atas Nama=PT Wisata, Cabang Bogor", "Kode Bank=008", "Akun Bank=1.1.2.01.01"}));

        // Cash has no details: the balloon is just the type, and the info list gets a single line
        // marking it paid.
        PaymentInfo cash;
        cash.paymentType = QStringLiteral("Cash");
        QCOMPARE(PaymentBalloonText(cash), QStringLiteral("Cash"));
        QCOMPARE(PaymentInfoLines(cash), QStringList{QStringLiteral("Pembayaran=Cash (Lunas)")});

        // For credit, paymentDate is shown as the due date ("Jatuh Tempo"), not as a payment date.
        PaymentInfo kredit;
        kredit.paymentType = QStringLiteral("Kredit");
        kredit.paymentDate = QDate(2024, 5, 13);
        QCOMPARE(PaymentBalloonText(kredit), QStringLiteral("Kredit"));
        QCOMPARE(PaymentInfoLines(kredit),
                 QStringList({QStringLiteral("Pembayaran=Kredit"), QStringLiteral("Jatuh Tempo=13 Mei 2024")}));

        // An unknown payment type gives no info lines, but the balloon still names the type.
        PaymentInfo other;
        other.paymentType = QStringLiteral("Voucher");
        QVERIFY(PaymentInfoLines(other).isEmpty());
        QCOMPARE(PaymentBalloonText(other), QStringLiteral("Voucher"));
    }

    // Without stored bounds (null QVariants), both ends fall back to the given current year. With
    // bounds, only the bounds count: 2011 to 2013 does not stretch to include 2014.
    void pickerYears()
    {
        const YearRange none = PickerYears(QVariant(), QVariant(), 2014);
        QCOMPARE(none.first, 2014);
        QCOMPARE(none.last, 2014);
        const YearRange some = PickerYears(2011, 2013, 2014);
        QCOMPARE(some.first, 2011);
        QCOMPARE(some.last, 2013);
    }

    // ---------------------------------------------------------------- the list on the database

    void emptyDatabaseListsTheCurrentYearOnly()
    {
        {
            // The empty database, its connection and the list live inside this block, so all three
            // are destroyed before the shared connection is reopened below.
            TestDatabase empty;
            KV_CREATE_TEST_DATABASE(empty);
            SharedConnection shared;
            KV_OPEN_SHARED_CONNECTION(shared, empty);
            CurrentUnit().kode = QStringLiteral("001");
            TFIssuedFlat list;
            const int year = QDate::currentDate().year();
            // With no bookings the year list has exactly one entry, matching PickerYears' fallback
            // to the current year.
            QCOMPARE(NamedChild<QComboBox>(*list.periodPicker(), "yearList")->count(), 1);
            QCOMPARE(int(list.periodPicker()->Year()), year);
            QCOMPARE(int(list.periodPicker()->Month()), QDate::currentDate().month());
            QCOMPARE(NamedChild<QComboBox>(*list.periodPicker(), "monthList")->itemText(0), QStringLiteral("Januari"));
            QCOMPARE(NamedChild<QComboBox>(*list.periodPicker(), "monthList")->itemText(11),
                     QStringLiteral("Desember"));
            // No rows, and the grid shows its empty-data text instead of a blank table.
            QVERIFY(list.rows()->isEmpty());
            QCOMPARE(list.grid()->emptyDataText(), QStringLiteral("Belum ada data."));
        }
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);  // back to the fixture's database
    }

    void oneUnitOneMonthInBookingOrder()
    {
        const QString unit = freshUnit();
        // Dodi is inserted first but dated day 20. Ani and Budi are inserted later but dated day
        // 2, so the list's order has to follow the booking date rather than insertion order.
        const BookingIds later = book(unit, ThisMonth(20), QStringLiteral("Cash"),
                                      {{QStringLiteral("Dodi"), QStringLiteral("T-4"), 400, 440, 440}});
        const BookingIds earlier = book(unit, ThisMonth(2), QStringLiteral("Kredit"),
                                        {{QStringLiteral("Ani"), QStringLiteral("T-1"), 100, 110, 0},
                                         {QStringLiteral("Budi"), QStringLiteral("T-2"), 200, 220, 0}});
        // Same month but another unit, and a few lines on a previous-month booking of this unit:
        // neither may appear in this month's list.
        book(QStringLiteral("XXX"), ThisMonth(3), QStringLiteral("Cash"),
             {{QStringLiteral("Lain"), QStringLiteral("T-9"), 900, 990, 990}});
        const BookingIds previous = book(unit, LastMonth(15), QStringLiteral("Cash"),
                                         {{QStringLiteral("Lalu"), QStringLiteral("T-0"), 50, 55, 55}});
        QVERIFY(later.booking > 0 && earlier.booking > 0 && previous.booking > 0);
        // A fixed payment date on the credit booking makes the shown text predictable:
        // "2026-03-05" stored is "05-03-2026" in the cell.
        QVERIFY(rows().exec(QStringLiteral("update trans_issued set payment_date = '2026-03-05' where id = ?"),
                            {earlier.booking}));

        TFIssuedFlat list;
        DataSet *flat = list.rows();
        // Only Ani, Budi and Dodi qualify; the other unit and the previous month are filtered out.
        QCOMPARE(flat->rowCount(), 3);
        QStringList names;
        for (int row = 0; row < flat->rowCount(); ++row)
            names << flat->valueAt(row, flat->fieldIndex(QStringLiteral("pass_name"))).toString();
        QCOMPARE(names.last(), QStringLiteral("Dodi"));  // booked later in the month
        // Ani and Budi share one booking, so their order between themselves is not checked; they
        // are sorted before comparing.
        names.removeLast();
        names.sort();
        QCOMPARE(names, QStringList({"Ani", "Budi"}));
        // "Tgl. Pembayaran" in the short date.
        QVERIFY(flat->locate(QStringLiteral("pass_name"), QStringLiteral("Ani")));
        QCOMPARE(list.grid()->cellText(flat->currentRow(), column(list, QStringLiteral("payment_date"))),
                 QStringLiteral("05-03-2026"));
        QCOMPARE(flat->valueAt(0, flat->fieldIndex(QStringLiteral("bulan"))).toString(),
                 MonthYearText(QDate::currentDate()));

        TDBGridEh *grid = list.grid();
        // The label footer sits under the month column. ntc sums to 110 + 220 + 440 = 770. sisa is
        // 110 + 220 + 0 = 330, since the cash ticket is fully paid.
        QCOMPARE(grid->footerText(column(list, QStringLiteral("bulan"))), QStringLiteral("Jumlah :   "));
        QCOMPARE(grid->footerSum(column(list, QStringLiteral("ntc"))), 770.0);
        QCOMPARE(grid->footerSum(column(list, QStringLiteral("sisa"))), 330.0);
        // Only the leading "3" is checked, which matches the three listed rows.
        QVERIFY(grid->footerText(column(list, QStringLiteral("tanggal"))).startsWith(u'3'));

        // Credit rows on their colour, the cash one on the grid's own.
        QCOMPARE(grid->rowLook(0).background, QColor(0xFD, 0xE6, 0xDF));
        // Row 2 is Dodi's cash ticket, which gets no background of its own.
        QVERIFY(!grid->rowLook(2).background.isValid());

        // Picking the previous month reloads at once.
        const QDate previousMonth = QDate::currentDate().addMonths(-1);
        // The setters alone are not relied on to reload. itemChanged is emitted with the picked
        // year and month, the signal the list reloads on here.
        TPeriodeBulanTahun *picker = list.periodPicker();
        picker->SetYear(quint16(previousMonth.year()));
        picker->SetMonth(quint16(previousMonth.month()));
        emit picker->itemChanged(picker->Year(), picker->Month());
        // Only last month's single booking remains, and the footer follows with 55.
        QCOMPARE(flat->rowCount(), 1);
        QCOMPARE(flat->value(QStringLiteral("pass_name")).toString(), QStringLiteral("Lalu"));
        QCOMPARE(grid->footerSum(column(list, QStringLiteral("ntc"))), 55.0);
    }

    void transitsAndReloadKeepTheTicket()
    {
        const QString unit = freshUnit();
        const BookingIds ids = book(unit, ThisMonth(5), QStringLiteral("Kredit"),
                                    {{QStringLiteral("Eka"), QStringLiteral("T-5"), 1000, 1100, 0},
                                     {QStringLiteral("Fajar"), QStringLiteral("T-6"), 1000, 1100, 0}});
        DbRows db = rows();
        // Airport ids are looked up by IATA code, so this test needs sys_airport to hold rows for
        // both CGK and SUB.
        const int cgk = db.value(QStringLiteral("select id from sys_airport where iata = 'CGK'")).toInt();
        const int sub = db.value(QStringLiteral("select id from sys_airport where iata = 'SUB'")).toInt();
        // transit_ids holds comma-separated airport ids. They are stored SUB first, and the list
        // shows the codes in that stored order, not sorted.
        QVERIFY(db.exec(QStringLiteral("update trans_issued set transit_ids = ? where id = ?"),
                        {QStringLiteral("%1,%2").arg(sub).arg(cgk), ids.booking}));

        TFIssuedFlat list;
        DataSet *flat = list.rows();
        QCOMPARE(flat->value(QStringLiteral("kode_transits")).toString(), QStringLiteral("SUB,CGK"));
        // Makes Fajar's ticket, the second one, current so the reloads below can show whether it
        // stays current.
        QVERIFY(flat->locate(QStringLiteral("id_tiket"), ids.tickets.at(1)));
        const int current = flat->currentRow();
        // No journal after the sale yet, so the row is not bold.
        QVERIFY(!list.grid()->rowLook(current).bold);

        // 500 paid on a ticket whose ntc is 1100, so the refreshed row reads "Kurang" (short) and
        // now counts a journal after the sale.
        QVERIFY(db.insertPayment(ids.tickets.at(1), 500, QStringLiteral("1110103"), ThisMonth(6)) > 0);
        list.RefreshList();
        // The reload keeps the same ticket current, not merely the same row number.
        QCOMPARE(flat->value(QStringLiteral("id_tiket")).toInt(), ids.tickets.at(1));
        QCOMPARE(flat->value(QStringLiteral("paid")).toDouble(), 500.0);
        QCOMPARE(flat->value(QStringLiteral("keterangan_tiket")).toString(), QStringLiteral("Kurang"));
        QVERIFY(list.grid()->rowLook(flat->currentRow()).bold);  // money moved after the sale

        // A ticket that is gone leaves the first row current.
        QVERIFY(db.exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {ids.tickets.at(1)}));
        // After the delete only Eka's ticket is left, and the row pointer falls back to 0.
        list.RefreshList();
        QCOMPARE(flat->rowCount(), 1);
        QCOMPARE(flat->currentRow(), 0);
    }

    void paymentBalloonAndInfo()
    {
        const QString unit = freshUnit();
        // Gita (day 7, bank) sorts before Hadi (day 8, cash), so row 0 is the bank ticket and row
        // 1 the cash ticket.
        book(unit, ThisMonth(7), QStringLiteral("Bank"), {{QStringLiteral("Gita"), QStringLiteral("T-7"), 10, 11, 11}});
        book(unit, ThisMonth(8), QStringLiteral("Cash"), {{QStringLiteral("Hadi"), QStringLiteral("T-8"), 10, 11, 11}});
        BalloonFrame frame;
        // Balloons go to the recording frame from here on. It is unset again before the frame goes
        // out of scope, so nothing keeps a pointer to the destroyed object.
        SetMainFrame(&frame);
        TFIssuedFlat list;
        list.rows()->first();
        list.paymentCellClicked(QPoint(10, 10));
        QCOMPARE(frame.balloonHeader, QStringLiteral("Jenis Pembayaran"));
        // The balloon stays up for 5000 ms under a fixed header.
        QCOMPARE(frame.shownFor, 5000);
        QVERIFY2(frame.balloonText.startsWith(QStringLiteral("Pembayaran dilakukan pada tanggal ")),
                 qPrintable(frame.balloonText));
        // The bank name comes from the account stored with the booking (Bank Daftar), not from
        // BankPayment().
        QVERIFY(frame.balloonText.contains(QStringLiteral("Nama Bank: Bank Daftar")));
        list.rows()->next();
        list.paymentCellClicked(QPoint(10, 10));
        // Moving to the cash row changes the balloon to just the type, as PaymentBalloonText gives
        // for Cash.
        QCOMPARE(frame.balloonText, QStringLiteral("Cash"));
        SetMainFrame(nullptr);

        // The queued handler runs when the next TFShowPlainText opens. It records the title and
        // every "key=value" row of its "list" tree, then accepts so the modal call returns.
        ScriptedDialogs dialogs;
        QStringList shown;
        dialogs.queue<TFShowPlainText>([&shown](TFShowPlainText &d) {
            shown << d.windowTitle();
            const QTreeWidget *tree = NamedChild<QTreeWidget>(d, "list");
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                shown << tree->topLevelItem(i)->text(0) + u'=' + tree->topLevelItem(i)->text(1);
            d.accept();
        });
        // Row 1 is the cash ticket, so the dialog carries the single cash line. allDone confirms
        // the queued handler actually ran.
        list.grid()->clickCellButton(1, column(list, QStringLiteral("payment_type")), 0);
        QVERIFY(dialogs.allDone());
        QCOMPARE(shown, QStringList({"Informasi Pembayaran", "Pembayaran=Cash (Lunas)"}));
    }

    void filterGroupAndKeys()
    {
        const QString unit = freshUnit();
        book(unit, ThisMonth(9), QStringLiteral("Cash"),
             {{QStringLiteral("Ika"), QStringLiteral("T-10"), 10, 11, 11},
              {QStringLiteral("Joko"), QStringLiteral("T-11"), 10, 11, 11},
              {QStringLiteral("Kiki"), QStringLiteral("T-12"), 10, 11, 11}});
        TFIssuedFlat list;
        // Both filter and grouping start off.
        QVERIFY(!NamedChild<QAction>(list, "acFilter")->isChecked());
        QVERIFY(!NamedChild<QAction>(list, "acGroup")->isChecked());
        // Each trigger toggles the filter row, so two triggers show it and then hide it again.
        NamedChild<QAction>(list, "acFilter")->trigger();
        QVERIFY(list.grid()->isFilterRowVisible());
        NamedChild<QAction>(list, "acFilter")->trigger();
        QVERIFY(!list.grid()->isFilterRowVisible());
        // The checkbox and the acGroup action mirror each other in both directions, and both drive
        // the grid's grouping.
        NamedChild<QCheckBox>(list, "cbGroup")->setChecked(true);
        QVERIFY(NamedChild<QAction>(list, "acGroup")->isChecked());
        QVERIFY(list.grid()->isGrouping());
        NamedChild<QAction>(list, "acGroup")->trigger();
        QVERIFY(!NamedChild<QCheckBox>(list, "cbGroup")->isChecked());
        QVERIFY(!list.grid()->isGrouping());

        list.rows()->first();
        // Ctrl+Down jumps to the last of the three rows, not just one row down; Ctrl+Up returns to
        // the first.
        QTest::keyClick(list.grid()->view(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(list.rows()->currentRow(), 2);
        QTest::keyClick(list.grid()->view(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(list.rows()->currentRow(), 0);
    }

    // The navigator on the grid's scroll bar, clicked as a user does: first, previous, next
    // and last move the current ticket; Refresh re-reads the month and keeps the ticket that
    // was current, also when rows came before it.
    void navigatorMovesTheTicketAndRefreshes()
    {
        const QString unit = freshUnit();
        const BookingIds ids = book(unit, ThisMonth(10), QStringLiteral("Cash"),
                                    {{QStringLiteral("Nina"), QStringLiteral("T-20"), 10, 11, 0},
                                     {QStringLiteral("Oki"), QStringLiteral("T-21"), 10, 11, 0},
                                     {QStringLiteral("Putu"), QStringLiteral("T-22"), 10, 11, 0}});
        TFIssuedFlat list;
        // The list must be shown for the navigator buttons to report visible; the width gives the
        // scroll bar row room for them.
        list.resize(1000, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        DataGrid *grid = list.grid();
        DataSet *flat = list.rows();
        QVERIFY(grid->hasNavigator());
        const auto button = [grid](DataGrid::NavigatorButton which) { return grid->navigatorButton(which); };
        // Each button carries the same Indonesian text as both accessible name and tooltip. QHash
        // order is arbitrary, but each button is checked on its own.
        const QHash<DataGrid::NavigatorButton, QString> names =
            {{DataGrid::NavigatorButton::First, QStringLiteral("Data pertama")},
             {DataGrid::NavigatorButton::Prior, QStringLiteral("Data sebelumnya")},
             {DataGrid::NavigatorButton::Next, QStringLiteral("Data berikutnya")},
             {DataGrid::NavigatorButton::Last, QStringLiteral("Data terakhir")},
             {DataGrid::NavigatorButton::Refresh, QStringLiteral("Refresh")}};
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            QAbstractButton *b = button(it.key());
            QVERIFY(b && b->isVisible());
            QCOMPARE(b->accessibleName(), it.value());
            QCOMPARE(b->toolTip(), it.value());
            // On the grid's horizontal scroll bar row, under the rows.
            QVERIFY(b->mapTo(grid, QPoint(0, 0)).y() >= grid->view()->geometry().bottom());
        }
        // Events are processed after each click so the dataset and the view have both caught up
        // before the checks.
        const auto click = [&](DataGrid::NavigatorButton which) {
            QTest::mouseClick(button(which), Qt::LeftButton);
            QApplication::processEvents();
        };
        // The view's current index, checked apart from the dataset's row so that a highlight left
        // behind would be caught.
        const auto shownRow = [grid] { return grid->view()->currentIndex().row(); };

        QCOMPARE(flat->currentRow(), 0);
        // On the first row First and Prior are disabled; on the last row Next and Last are.
        QVERIFY(!button(DataGrid::NavigatorButton::First)->isEnabled());
        QVERIFY(!button(DataGrid::NavigatorButton::Prior)->isEnabled());
        click(DataGrid::NavigatorButton::Last);
        QCOMPARE(flat->currentRow(), 2);
        QCOMPARE(shownRow(), 2);  // the highlight follows
        QVERIFY(!button(DataGrid::NavigatorButton::Next)->isEnabled());
        QVERIFY(!button(DataGrid::NavigatorButton::Last)->isEnabled());
        click(DataGrid::NavigatorButton::Prior);
        QCOMPARE(flat->currentRow(), 1);
        click(DataGrid::NavigatorButton::First);
        QCOMPARE(flat->currentRow(), 0);
        QCOMPARE(shownRow(), 0);
        click(DataGrid::NavigatorButton::Next);
        QCOMPARE(flat->currentRow(), 1);
        QCOMPARE(flat->value(QStringLiteral("id_tiket")).toInt(), ids.tickets.at(1));

        // Meanwhile another workstation takes a payment for the current ticket and books a
        // ticket earlier in the month.
        QVERIFY(rows().insertPayment(ids.tickets.at(1), 7, QStringLiteral("1110103"), ThisMonth(11)) > 0);
        // Dated day 2, this ticket sorts ahead of the other three, so after Refresh the kept
        // ticket sits at row 2 instead of row 1.
        book(unit, ThisMonth(2), QStringLiteral("Cash"),
             {{QStringLiteral("Awal"), QStringLiteral("T-19"), 10, 11, 11}});
        click(DataGrid::NavigatorButton::Refresh);
        QCOMPARE(flat->rowCount(), 4);
        QCOMPARE(flat->value(QStringLiteral("id_tiket")).toInt(), ids.tickets.at(1));
        QCOMPARE(flat->value(QStringLiteral("paid")).toDouble(), 7.0);
        QCOMPARE(flat->currentRow(), 2);
        QCOMPARE(shownRow(), 2);
    }

    // "Add" opens the new-issue form; what it saved is in the list afterwards.
    void addOpensTheNewIssueForm()
    {
        const QString unit = freshUnit();
        TFIssuedFlat list;
        QVERIFY(list.rows()->isEmpty());
        // Answers message boxes from a script. queueTidak supplies a "Tidak" answer to the next
        // box, which here comes during the save.
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        const int supplier = m_supplierId;
        const int customer = m_customerId;
        // Runs inside the modal form. It fills customer, airline, booking code, flight number,
        // both airports and one passenger, saves, then closes through acClose so the list regains
        // control.
        dialogs.queue<TFNewIssued>([&](TFNewIssued &form) {
            form.setCustomer(customer, QStringLiteral("PT Daftar"), 0, QStringLiteral("021"));
            form.setAirline(supplier, 1, QStringLiteral("GA"), QStringLiteral("Agen Daftar"));
            NamedChild<TEdit>(form, "eKdBooking")->setText(QStringLiteral("ADDLST"));
            NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA1"));
            form.setAirport(NamedChild<TButtonedEdit>(form, "eDep"), 1, QStringLiteral("Satu"));
            form.setAirport(NamedChild<TButtonedEdit>(form, "eArr"), 2, QStringLiteral("Dua"));
            TPax pax;
            pax.salutation = QStringLiteral("Mr.");
            pax.name = QStringLiteral("Lukas");
            pax.age = 40;
            pax.no_tiket = QStringLiteral("T-ADD");
            pax.nta = 100;
            pax.ntc = 120;
            pax.paid = 120;
            form.appendPassenger(pax);
            boxes.queueTidak();
            QVERIFY(form.saveClicked());
            NamedChild<QAction>(form, "acClose")->trigger();
        });
        // Once the form closes, the list holds the saved ticket without any explicit refresh from
        // the test.
        NamedChild<QAction>(list, "acAdd")->trigger();
        QVERIFY(dialogs.allDone());
        QCOMPARE(list.rows()->rowCount(), 1);
        QCOMPARE(list.rows()->value(QStringLiteral("pass_name")).toString(), QStringLiteral("Lukas"));
        // The saved booking carries the unit set by freshUnit, so it lands in this list and not
        // another unit's.
        QCOMPARE(list.rows()->value(QStringLiteral("unit")).toString(), unit);
    }

    void screenshot()
    {
        const QString unit = freshUnit();
        // Two unpaid credit tickets, one cash ticket paid short and one bank ticket paid in full,
        // so one picture shows the different row looks.
        book(unit, ThisMonth(3), QStringLiteral("Kredit"),
             {{QStringLiteral("Andi Wijaya"), QStringLiteral("1262400001"), 1250000, 1400000, 0},
              {QStringLiteral("Siti Rahma"), QStringLiteral("1262400002"), 1250000, 1400000, 0}});
        const BookingIds paid =
            book(unit, ThisMonth(4), QStringLiteral("Cash"),
                 {{QStringLiteral("Budi Santoso"), QStringLiteral("9902400001"), 800000, 880000, 780000}});
        book(unit, ThisMonth(6), QStringLiteral("Bank"),
             {{QStringLiteral("Citra Lestari"), QStringLiteral("1262400003"), 2100000, 2300000, 2300000}});
        // A payment dated after Budi's sale gives that row a journal after the sale, so it draws
        // bold.
        QVERIFY(rows().insertPayment(paid.tickets.first(), 100000, QStringLiteral("1110103"), ThisMonth(5)) > 0);
        TFIssuedFlat list;
        list.resize(1280, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The image goes into a "screenshots" folder under the working directory; mkpath creates
        // it when missing.
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        QVERIFY(list.grab().save(dir + QStringLiteral("/issued_flat.png")));
    }
};

// Builds the application and runs the private slots in declaration order, initTestCase first.
QTEST_MAIN(TestIssuedFlat)
#include "test_issued_flat.moc"
