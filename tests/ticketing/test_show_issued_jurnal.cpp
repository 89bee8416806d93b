// The journals of a booking: the sale, cancellation and payment journals of that booking
// only, the lines following the current journal, "Detail..." with one or more journals
// ticked, and a correction that re-reads the list on the same journal.
#include "ticketing/u_show_issued_jurnal.h"

#include "accounting/u_detail_jurnal.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "platform/data/data_set.h"
#include "tests/core/db_check.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Reads one field from every row of the data set into a list, in row order, so a test can compare
// a whole column against an exact, ordered expectation; an empty data set gives an empty list.
QStringList column(const DataSet &rows, const QString &field)
{
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.valueAt(row, rows.fieldIndex(field)).toString();
    return values;
}

}  // namespace

// Every test reads the same journals, which initTestCase builds once and which no test resets.
// QtTest runs the slots in the order they are declared, so correctionReReadsOnTheSameJournal runs
// last and its change to the cancellation journal's text does not reach the other checks.
class TestShowIssuedJurnal : public WindowTest
{
    Q_OBJECT
    BookingIds m_booking;  // one ticket paid later, one cancelled
    // This booking's payment journal must not show up in m_booking's list. Its own list holds two
    // journals, the sale and the payment, which ShowIssuedJurnal counts below.
    BookingIds m_other;    // another booking with a payment
    // Kept so the Detail test can check which journal opened, and so the correction test can check
    // that the same journal stays current after the re-read.
    qint64 m_cancel = 0;   // the cancellation journal of m_booking

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        DbRows rows(m_db.connection());
        // A result that is not positive means the insert failed, and rows.error() then says why.
        // The customer's account 1130101 is the one the cancellation's credit line uses below.
        const int supplier = rows.insertSupplier(QStringLiteral("Agen Uji"));
        const int customer = rows.insertCustomer(QStringLiteral("PT Pelanggan"), QStringLiteral("1130101"));
        QVERIFY2(supplier > 0 && customer > 0, qPrintable(rows.error()));
        // The first booking gets two tickets on credit. The ticket ids land in m_booking.tickets:
        // the first ticket is paid below and the second is cancelled.
        QVERIFY2(rows.insertBooking(uniqueBooking(QStringLiteral("Kredit"), supplier, customer,
                                                  {{QStringLiteral("Ani"), QStringLiteral("T-1"), 900000, 1000000, 0},
                                                   {QStringLiteral("Budi"), QStringLiteral("T-2"), 900000, 1000000,
                                                    0}}),
                                    &m_booking),
                 qPrintable(rows.error()));
        QVERIFY2(rows.insertBooking(uniqueBooking(QStringLiteral("Kredit"), supplier, customer,
                                                  {{QStringLiteral("Cici"), QStringLiteral("T-3"), 500000, 600000, 0}}),
                                    &m_other),
                 qPrintable(rows.error()));
        // Only the first ticket of m_booking is paid, for its full 1000000. With the sale and the
        // cancellation this gives the booking three journals.
        QVERIFY2(rows.insertPayment(m_booking.tickets.at(0), 1000000, QStringLiteral("1110101"),
                                    QStringLiteral("2024-05-12"))
                     > 0,
                 qPrintable(rows.error()));
        // The second booking's payment gives it two journals, the sale and this one.
        QVERIFY2(rows.insertPayment(m_other.tickets.at(0), 600000, QStringLiteral("1110101"),
                                    QStringLiteral("2024-05-13"))
                     > 0,
                 qPrintable(rows.error()));
        // The cancellation of the second ticket, as the cancel window books it.
        QVERIFY(
            rows.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, unit, det_table, "
                                     "det_id, keterangan) values ('2024-05-15', '2024-05-15', 'KCO-1', 'KCO', '001', "
                                     "'trans_issued', ?, 'Cancel tiket T-2')"),
                      {m_booking.booking}));
        // Read straight after the journal insert and before the detail insert, because the detail
        // insert would move lastInsertId to its own rows.
        m_cancel = rows.lastInsertId();
        // Two balanced lines, both tied to the second ticket. The debit is 1000000 and the credit
        // is 1000000, so both footer sums read 1000000 once the cancellation is current.
        QVERIFY(rows.exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, debet, "
                                         "kredit) values (?, '4110101', ?, 'Batal jual', 1000000, 0), "
                                         "(?, '1130101', ?, 'Batal piutang', 0, 1000000)"),
                          {m_cancel, m_booking.tickets.at(1), m_cancel, m_booking.tickets.at(1)}));
    }

    void listsTheBookingsJournalsAndFollowsTheCurrent()
    {
        // The window is built directly rather than through ShowIssuedJurnal, so its grids can
        // still be read after loading.
        TFShowIssuedJurnal window;
        window.setWindowTitle(QStringLiteral("Jurnal Transaksi"));
        window.loadBooking(m_booking.booking);
        QCOMPARE(NamedChild<QTabWidget>(window, "tabs")->count(), 1);
        QCOMPARE(NamedChild<QTabWidget>(window, "tabs")->tabText(0), QStringLiteral("Jurnal Penjualan Tiket"));
        // Sale, payment, cancellation: by booking date, each once, none of the other booking.
        QCOMPARE(column(*NamedChild<DataSet>(window, "qGL"), QStringLiteral("jenis")),
                 (QStringList{QStringLiteral("KJO"), QStringLiteral("PU2"), QStringLiteral("KCO")}));
        // After a load the first journal, the sale, is current, so QD holds the sale's lines.
        QCOMPARE(NamedChild<DataSet>(window, "qGL")->currentRow(), 0);
        QCOMPARE(NamedChild<TDBGridEh>(window, "gGL")->footerText(2), QStringLiteral("3 Jurnal"));

        // The lines follow the current journal, with their sums.
        QCOMPARE(NamedChild<DataSet>(window, "QD")->rowCount(), 8);  // four lines per ticket
        // Columns 2 and 3 are the debit and the credit. Each journal balances, so their sums
        // match.
        QCOMPARE(NamedChild<TDBGridEh>(window, "gep")->footerSum(2),
                 NamedChild<TDBGridEh>(window, "gep")->footerSum(3));
        // Only the master row moves here, and QD re-reads the cancellation's two lines with no
        // explicit reload.
        NamedChild<DataSet>(window, "qGL")->setCurrentRow(2);
        QCOMPARE(column(*NamedChild<DataSet>(window, "QD"), QStringLiteral("uraian")),
                 (QStringList{QStringLiteral("Batal jual"), QStringLiteral("Batal piutang")}));
        // The account is shown in dotted form: 4110101 becomes "4.1.1.01.01", which is 11
        // characters, so left(11) drops whatever the view appends.
        QCOMPARE(NamedChild<DataSet>(window, "QD")->value(QStringLiteral("rek")).toString().left(11),
                 QStringLiteral("4.1.1.01.01"));
        QCOMPARE(NamedChild<TDBGridEh>(window, "gep")->footerSum(2), 1000000.0);
        QCOMPARE(NamedChild<TDBGridEh>(window, "gep")->footerSum(3), 1000000.0);
        // A screenshot is taken only when the variable is set; if it is empty, this step is
        // skipped.
        if (const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(window.grab().save(QDir(shots).filePath(QStringLiteral("kv_show_issued_jurnal.png"))));

        // The routine shows the same window modally, under the caller's caption.
        ScriptedDialogs dialogs;
        QString caption;
        int journals = -1;
        // The step runs while the modal window is shown. It records the caption and the journal
        // count, then closes through acClose.
        dialogs.queue<TFShowIssuedJurnal>([&](TFShowIssuedJurnal &shown) {
            caption = shown.windowTitle();
            journals = NamedChild<DataSet>(shown, "qGL")->rowCount();
            NamedChild<QAction>(shown, "acClose")->trigger();
        });
        QVERIFY(ShowIssuedJurnal(QStringLiteral("Jurnal Transaksi KB"), m_other.booking));
        QCOMPARE(caption, QStringLiteral("Jurnal Transaksi KB"));
        QCOMPARE(journals, 2);
        // Closing with acClose is recorded as a cancellation.
        QCOMPARE(dialogs.last().tag, TagCancelled);

        // A booking without journals: two empty grids.
        window.loadBooking(999999);
        // The id stands for a booking that has no journals. QD must be emptied as well, not left
        // holding the previous journal's lines.
        QVERIFY(NamedChild<DataSet>(window, "qGL")->isEmpty());
        QVERIFY(NamedChild<DataSet>(window, "QD")->isEmpty());
    }

    void detailOpensTheCurrentJournalUnlessTwoAreTicked()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFShowIssuedJurnal window;
        window.loadBooking(m_booking.booking);
        // With two rows ticked, Detail asks for a single row and opens nothing.
        NamedChild<TDBGridEh>(window, "gGL")->setRowSelected(0, true);
        NamedChild<TDBGridEh>(window, "gGL")->setRowSelected(1, true);
        window.detailClicked();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Pilih satu baris saja untuk dilihat detailnya."));
        QCOMPARE(dialogs.count(), 0);

        // One ticked that is not the current row: the current row's journal opens.
        NamedChild<TDBGridEh>(window, "gGL")->setRowSelected(0, false);
        NamedChild<DataSet>(window, "qGL")->setCurrentRow(2);
        qint64 opened = 0;
        // The step records the id of the journal the dialog opened and closes it without saving.
        dialogs.queue<TFDetailJurnal>([&opened](TFDetailJurnal &detail) {
            opened = detail.journalId();
            detail.cancelClicked();
        });
        window.detailClicked();
        QVERIFY(dialogs.allDone());
        QCOMPARE(opened, m_cancel);
        // The count is still one, so no new message was shown for a single tick.
        QCOMPARE(answers.count(), 1);
    }

    // A correction saved in the journal view: the list is read again and the same
    // journal stays current, with its new text.
    void correctionReReadsOnTheSameJournal()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFShowIssuedJurnal window;
        window.loadBooking(m_booking.booking);
        // Row 2 is the cancellation journal, which is the one the correction edits.
        NamedChild<DataSet>(window, "qGL")->setCurrentRow(2);
        // The step switches the journal view to edit, changes the description, answers yes to the
        // question asked before saving, saves once and closes.
        dialogs.queue<TFDetailJurnal>([&answers](TFDetailJurnal &detail) {
            detail.toggleEdit();
            NamedChild<QLineEdit>(detail, "eKeterangan")->setText(QStringLiteral("Cancel tiket T-2 (koreksi)"));
            answers.queueYa();  // the journal question before the save
            detail.save();
            QVERIFY(detail.savedOnce());
            detail.cancelClicked();
        });
        window.detailClicked();
        QVERIFY(dialogs.allDone());
        QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
        // After the dialog closes the list is read again. The current row stays on the corrected
        // journal instead of returning to row 0.
        QCOMPARE(NamedChild<DataSet>(window, "qGL")->value(QStringLiteral("id")).toLongLong(), m_cancel);
        // The new text can only come from a fresh read of the database, so this proves the list
        // was re-read.
        QCOMPARE(NamedChild<DataSet>(window, "qGL")->value(QStringLiteral("keterangan")).toString(),
                 QStringLiteral("Cancel tiket T-2 (koreksi)"));
    }
};

QTEST_MAIN(TestShowIssuedJurnal)
#include "test_show_issued_jurnal.moc"
