// The prints of the issued-ticket list: the envelope texts and the choice of rows
// without a database; then, on the database and the real templates, the invoice (which
// tickets, which template, the number, the total in words and the bank list, also as
// PDF), the envelope (its confirmation dialog and the booking's passengers) and the batch
// print (one block per booking, the list's order, a number per run).
#include "tests/support/named_child.h"
#include "ticketing/issued_prints.h"

#include "app/report_datasets.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_pilih_opsi.h"
#include "core/records/sql_utils.h"
#include "core/report_formats.h"
#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "platform/report/report_error.h"
#include "platform/report/report_preview.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/db/db_rows.h"
#include "tests/support/fake_main_frame.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"
#include "ticketing/u_batch_print_tiket.h"
#include "ticketing/u_issued_flat.h"
#include "ticketing/u_print_sampul_tiket.h"
#include "ticketing/u_show_issued_jurnal.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Answers an option dialog with the option of that index (-1: "Batal").
std::function<void(TFPilihOpsi &)> option(int index, QString *caption = nullptr)
{
    // The caption pointer is captured and written only when the queued dialog runs, so the
    // caller's string must still exist then. The title is taken before any button is pressed, so a
    // cancelled dialog still reports its caption.
    return [index, caption](TFPilihOpsi &dialog) {
        if (caption)
            *caption = dialog.windowTitle();
        // A negative index presses cancel and returns at once, so no row of the list is ever
        // chosen and OK is never pressed.
        if (index < 0) {
            dialog.cancelClicked();
            return;
        }
        // The row is set on the dialog's child named "list" before OK is pressed, so the dialog
        // reads that choice when OK is handled; index 0 is the first option shown.
        NamedChild<QListWidget>(dialog, "list")->setCurrentRow(index);
        dialog.okClicked();
    };
}

// Takes the preview: every text of every page, and a PDF when a path is given.
std::function<void(ReportPreview &)> preview(QStringList *texts, const QString &pdf = {})
{
    // Each page's texts are appended in page order, so a caller can join them to search across
    // pages or use contains to test for an exact line.
    return [texts, pdf](ReportPreview &dialog) {
        for (int page = 0; page < dialog.pageCount(); ++page)
            *texts << dialog.document().pageTexts(page);
        // The PDF is exported while the preview is still open, and only when a path was given.
        if (!pdf.isEmpty())
            QVERIFY(dialog.exportTo(ReportExportFormat::Pdf, pdf));
        // Closing the preview lets the print call that opened it return to the test.
        dialog.close();
    };
}

// Pictures for a look by eye, saved into KV_SCREENSHOT_DIR when that is set.
void Shot(QWidget &widget, const QString &name)
{
    // An unset or empty variable turns the pictures off, so an ordinary run writes no files.
    const QString folder = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    // grab renders the widget as it looks at this moment; the file is the given name plus ".png"
    // inside that folder.
    if (!folder.isEmpty())
        QVERIFY(widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Keeps a copy of a produced file, such as a PDF, in the same folder as the pictures and under a
// fixed name, only when the variable is set.
void KeepFile(const QString &path, const QString &name)
{
    const QString folder = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        // QFile::copy will not overwrite an existing file, so the copy left by an earlier run is
        // removed first; otherwise the check below would fail on every later run.
        QFile::remove(QDir(folder).filePath(name));
        QVERIFY(QFile::copy(path, QDir(folder).filePath(name)));
    }
}

// Returns the text of a PDF as the pdftotext tool lays it out ("-layout"), read from its standard
// output ("-"), or an empty string when that fails.
QString PdfText(const QString &pdf)
{
    QProcess process;
    // When pdftotext is not on the PATH, findExecutable gives an empty program, the process cannot
    // start and the function returns empty, so the caller's contains checks then fail.
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A run longer than 60 seconds and a nonzero exit code both give the empty result.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// m_db and m_home, used throughout, are members of the WindowTest base: the test database and the
// folder whose "reports" subfolder holds the templates.
class TestIssuedPrints : public WindowTest
{
    Q_OBJECT
    FakeMainFrame m_main;
    // Filled in initTestCase: NTA 450000 and NTC 500000 for each ticket; the flight and transit
    // are set by a later update.
    BookingIds m_a;  // three tickets CGK-SUB-UPG, the third cancelled
    // Route UPG-CGK, flight on 2013-05-21, used where the two-hour check-in falls before midnight.
    BookingIds m_b;  // one ticket at 01:30
    // Filled by batchOfTheShownRows: twelve bookings that stay in the database for the tests run
    // after it.
    QList<BookingIds> m_batch;

    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }
    // Sums the counter over all rows of the series, and coalesce gives 0 when there are none.
    // Tests read it before and after a print to count the numbers drawn. The prefix is pasted into
    // the SQL text, so only fixed literals such as "INV" and "BAT" are passed.
    int numbersTaken(const QString &prefix)
    {
        // The counter of the series, as gen_trans_num keeps it.
        return value(QStringLiteral("select coalesce(sum(nomor), 0) from sys_trans_counter where prefix = '%1'")
                         .arg(prefix))
            .toInt();
    }
    // The ticket argument is a position in the booking's ticket list, not an id; the result is
    // ticket id first, booking id second, as IssuedRowRef takes them.
    IssuedRowRef ref(const BookingIds &booking, int ticket) const
    {
        return {booking.tickets.at(ticket), booking.booking};
    }

private slots:
    // ---------------------------------------------------------------- without a database
    void sampulTexts_data()
    {
        // Transits are the raw text as stored, comma-separated and possibly with blanks; origin
        // CGK, destination UPG and date 2013-05-20 are fixed in the call below.
        QTest::addColumn<QString>("transits");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("routeDateTime");
        QTest::addColumn<QString>("checkin");
        // One transit goes between origin and destination, and check-in is two hours before
        // departure: 14:05 gives 12:05.
        QTest::newRow("one transit") << "SUB" << QTime(14, 5) << "CGK-SUB-UPG/20/05/2013/14:05"
                                     << "12:05";
        QTest::newRow("no transit") << "" << QTime(14, 5) << "CGK-UPG/20/05/2013/14:05"
                                    << "12:05";
        // Text made only of blanks counts as no transit, so no empty segment or extra dash appears
        // in the route.
        QTest::newRow("blanks only") << "  " << QTime(9, 0) << "CGK-UPG/20/05/2013/09:00"
                                     << "07:00";
        // Each comma-separated code is trimmed and kept in its order: " SUB, DPS " gives
        // CGK-SUB-DPS-UPG.
        QTest::newRow("two transits with blanks") << " SUB, DPS " << QTime(14, 5) << "CGK-SUB-DPS-UPG/20/05/2013/14:05"
                                                  << "12:05";
        // Subtracting two hours wraps past midnight (01:30 gives 23:30), while the date in the
        // route text stays the flight's date.
        QTest::newRow("past midnight") << "" << QTime(1, 30) << "CGK-UPG/20/05/2013/01:30"
                                       << "23:30";
        // Exactly two hours after midnight lands on 00:00; at 00:00 itself the time wraps to
        // 22:00.
        QTest::newRow("at two") << "" << QTime(2, 0) << "CGK-UPG/20/05/2013/02:00"
                                << "00:00";
        QTest::newRow("at midnight") << "" << QTime(0, 0) << "CGK-UPG/20/05/2013/00:00"
                                     << "22:00";
    }
    // BuildSampulTexts needs no database: the route line is origin, transits and destination
    // joined by '-', then the date as dd/MM/yyyy and the time as HH:mm, separated by '/'; the
    // flight number passes through unchanged.
    void sampulTexts()
    {
        QFETCH(QString, transits);
        QFETCH(QTime, time);
        QFETCH(QString, routeDateTime);
        QFETCH(QString, checkin);
        const SampulTexts texts = BuildSampulTexts(QStringLiteral("CGK"), transits, QStringLiteral("UPG"),
                                                   QDate(2013, 5, 20), time, QStringLiteral("GA 404"));
        QCOMPARE(texts.routeDateTime, routeDateTime);
        QCOMPARE(texts.checkin, checkin);
        QCOMPARE(texts.flightNo, QStringLiteral("GA 404"));
    }

    // Checks, without a database, how the target row is chosen, how ids enter SQL conditions,
    // which invoice template is used and how a total is written in words.
    void rowsAndConditions()
    {
        // hasRows true means the selection holds a current row, so PrintTargetRow looks at current
        // and marked.
        IssuedPrintSelection selection;
        selection.hasRows = true;
        selection.current = {7, 3};
        // With nothing marked, the current row (ticket 7, booking 3) is the target.
        QCOMPARE(PrintTargetRow(selection).ticketId, 7);
        selection.marked = {{9, 4}};
        QCOMPARE(PrintTargetRow(selection).ticketId, 9);  // the one ticked, not the current
        QCOMPARE(PrintTargetRow(selection).bookingId, 4);
        // With two marked, neither wins, and the target falls back to the current row, ticket 7.
        selection.marked = {{9, 4}, {11, 5}};
        QCOMPARE(PrintTargetRow(selection).ticketId, 7);

        // The ids are bound, never written into the statement's text.
        const auto boundIds = [](const SqlCondition &condition) {
            // Collects the bound ids in the condition's order, but returns {-1} if any value's
            // ":name" placeholder is missing from the text, so the comparison below then fails.
            QList<qint64> ids;
            for (const auto &[name, id] : condition.values) {
                if (!condition.text.contains(u':' + name))
                    return QList<qint64>{-1};
                ids << id.toLongLong();
            }
            return ids;
        };
        // One id gives one bound value; a list of ids binds one value per id, in the order given
        // (12, 5, 30).
        QCOMPARE(boundIds(TicketCondition(7)), QList<qint64>({7}));
        QCOMPARE(boundIds(BookingCondition(3)), QList<qint64>({3}));
        QCOMPARE(boundIds(TicketListCondition({12, 5, 30})), QList<qint64>({12, 5, 30}));
        // None of the ids' digits may appear literally in any condition's text; together with the
        // check above, this shows the ids are only bound.
        for (const SqlCondition &condition :
             {TicketCondition(7), BookingCondition(3), TicketListCondition({12, 5, 30})})
            for (const char *id : {"7", "3", "12", "30"})
                QVERIFY2(!condition.text.contains(QLatin1String(id)), qPrintable(condition.text));
        // Only 0 selects the single-booking template; any other count, 1 or 10 alike, selects the
        // mixed one.
        QCOMPARE(InvoiceTemplateName(0), QStringLiteral("gm_invoice.fr3"));
        QCOMPARE(InvoiceTemplateName(1), QStringLiteral("gm_invoice_mixed.fr3"));
        QCOMPARE(InvoiceTemplateName(10), QStringLiteral("gm_invoice_mixed.fr3"));
        // 1,500,000 is spelled out in Indonesian words with " rupiah." appended; for 0 there are
        // no words, so only the suffix with its leading blank is left.
        QCOMPARE(InvoiceTotalWords(1500000), QStringLiteral("satu juta lima ratus ribu rupiah."));
        QCOMPARE(InvoiceTotalWords(0), QStringLiteral(" rupiah."));
    }

    // The list's grid: marked rows in the order shown (after sorting), the rows shown
    // through the filter.
    void selectionOfTheGrid()
    {
        // Two integer fields, as in the list's view: id_tiket for the ticket and id for its
        // booking.
        DataSet rows;
        rows.addField(QStringLiteral("id_tiket"), FieldType::Integer);
        rows.addField(QStringLiteral("id"), FieldType::Integer);
        rows.open();
        // Tickets 11 and 12 belong to booking 1, 13 to booking 2 and 14 to booking 3.
        for (const auto &[ticket, booking] : QList<QPair<int, int>>{{11, 1}, {12, 1}, {13, 2}, {14, 3}}) {
            rows.append();
            rows.setValue(QStringLiteral("id_tiket"), ticket);
            rows.setValue(QStringLiteral("id"), booking);
            rows.post();
        }
        DataGrid grid;
        grid.addColumn({.field = QStringLiteral("id_tiket"), .title = QStringLiteral("Tiket")});
        grid.addColumn({.field = QStringLiteral("id"), .title = QStringLiteral("Booking")});
        grid.setDataSet(&rows);
        // Row check boxes and multi-select let rows be marked, which PrintSelectionOf reports as
        // marked.
        grid.setRowCheckBoxes(true);
        grid.setMultiSelect(true);
        // A default grid with no data set has no rows, so hasRows is false.
        QVERIFY(!PrintSelectionOf(DataGrid()).hasRows);

        // Once the sort is set, the row indices given to the grid and the data set below are
        // positions in the sorted order, not in the insertion order.
        rows.setSortOrder({{QStringLiteral("id_tiket"), true}});  // 14 13 12 11
        grid.setRowSelected(3, true);                             // 11
        grid.setRowSelected(1, true);                             // 13
        rows.setCurrentRow(2);                                    // 12
        // PrintSelectionOf reads both the current row and the marked rows from the grid, each as a
        // ticket id with its booking id.
        IssuedPrintSelection selection = PrintSelectionOf(grid);
        QVERIFY(selection.hasRows);
        QCOMPARE(selection.current.ticketId, 12);
        QCOMPARE(selection.current.bookingId, 1);
        QCOMPARE(selection.marked.size(), 2);
        // Marked rows come in the order shown (13 at row 1 before 11 at row 3), not in the order
        // they were marked (11 first).
        QCOMPARE(selection.marked.at(0).ticketId, 13);
        QCOMPARE(selection.marked.at(0).bookingId, 2);
        QCOMPARE(selection.marked.at(1).ticketId, 11);

        // ShownTicketIds gives the ticket ids of the rows shown, in display order.
        QCOMPARE(ShownTicketIds(grid), (QList<qint64>{14, 13, 12, 11}));
        grid.setSearchPanelEnabled(true);
        grid.openSearchPanel(QStringLiteral("1"));  // bookings 1 and tickets 11..14 all match "1"
        QCOMPARE(ShownTicketIds(grid), (QList<qint64>{14, 13, 12, 11}));
        grid.setFilterRowVisible(true);
        // The filter on column 1, the booking column, leaves only booking 1, still in descending
        // order: 12, 11.
        grid.setFilterText(1, QStringLiteral("1"));  // booking 1 only
        QCOMPARE(ShownTicketIds(grid), (QList<qint64>{12, 11}));
        grid.setFilterRowVisible(false);
        grid.closeSearchPanel();
        // With the filter row hidden and the search closed, all four rows are shown again in the
        // sorted order.
        QCOMPARE(ShownTicketIds(grid), (QList<qint64>{14, 13, 12, 11}));
        grid.setRowSelected(1, true);  // 13 again: the filter took its mark away

        // Grouped by booking, the grid shows booking 1 first: its order is the one printed.
        grid.setGroupColumns({QStringLiteral("id")});
        grid.setGrouping(true);
        // Grouping by booking puts booking 1's rows first, kept descending inside the group (12,
        // 11), then booking 2 (13) and booking 3 (14).
        QCOMPARE(ShownTicketIds(grid), (QList<qint64>{12, 11, 13, 14}));
        // Under grouping, 11 is now shown above 13, so the marked list follows that: 11, then 13.
        selection = PrintSelectionOf(grid);
        QCOMPARE(selection.marked.size(), 2);
        QCOMPARE(selection.marked.at(0).ticketId, 11);
        QCOMPARE(selection.marked.at(1).ticketId, 13);
    }

    // ---------------------------------------------------------------- on the database
    void initTestCase()
    {
        // The real templates are copied into the test home's reports folder, where the prints load
        // them; invoiceWithABrokenTemplate edits its copy there.
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("reports")));
        for (const char *name :
             {"gm_invoice.fr3", "gm_invoice_mixed.fr3", "env_dl_sampul_tiket.fr3", "gm_batch_print_tiket.fr3"})
            QVERIFY(QFile::copy(QStringLiteral(KV_SOURCE_DIR "/reports/") + QLatin1String(name),
                                m_home.filePath(QStringLiteral("reports/")) + QLatin1String(name)));

        // The window test is opened only after the templates are in place.
        KV_OPEN_WINDOW_TEST();
        // The unit code "001" is also the one whose report header is read for the frame just
        // below.
        CurrentUnit().kode = QStringLiteral("001");
        m_main.frame.setFormatter(std::make_shared<ProgramReportFormatter>());
        m_main.frame.setHeaderDataset(ReadReportHeader(RequireKoneksi(), QStringLiteral("001")));
        // The banks are read each time a print asks for them, not once here, so the bank accounts
        // inserted further down are seen.
        m_main.frame.setBanksReader([] { return ReadInvoiceBanks(RequireKoneksi()); });
        SetMainFrame(&m_main);

        DbRows rows(m_db.connection());
        // Airport ids 9001 to 9003 are used below as departure, arrival and transit ids, with the
        // IATA codes the route texts show.
        QVERIFY(rows.exec(QStringLiteral("insert into sys_airport (id, nama, iata) values (9001, 'Soekarno-Hatta', "
                                         "'CGK'), (9002, 'Juanda', 'SUB'), (9003, 'Hasanuddin', 'UPG')")));
        const int supplier = rows.insertSupplier(QStringLiteral("Agen Uji"));
        QVERIFY2(supplier > 0, qPrintable(rows.error()));
        const int customer = rows.insertCustomer(QStringLiteral("PT Pelanggan"), QStringLiteral("1130101"));
        QVERIFY2(customer > 0, qPrintable(rows.error()));
        // Only the first account gets opt_inv = 1; the invoice tests expect it on the invoice and
        // the other account never.
        const int marked = rows.insertBankAccount(QStringLiteral("Bank Central Asia"), QStringLiteral("1120101"));
        const int unmarked = rows.insertBankAccount(QStringLiteral("Bank Rahasia"), QStringLiteral("1120102"));
        QVERIFY(marked > 0 && unmarked > 0);
        QVERIFY(rows.exec(QStringLiteral("update ref_bank_account set opt_inv = 1 where id = ?"), {marked}));

        // The ticket fields are passenger, ticket number, NTA, NTC and paid; three NTCs of 500000
        // make the total of 1,500,000 that invoicePerBookingAsPdf finds spelled out.
        BookingRow a =
            uniqueBooking(QStringLiteral("Cash"), supplier, customer,
                          {{QStringLiteral("Ani Lestari"), QStringLiteral("T-A-1"), 450000, 500000, 500000},
                           {QStringLiteral("Budi Santoso"), QStringLiteral("T-A-2"), 450000, 500000, 500000},
                           {QStringLiteral("Cici Paramida"), QStringLiteral("T-A-3"), 450000, 500000, 500000}});
        a.departureId = 9001;
        a.arrivalId = 9003;
        QVERIFY2(rows.insertBooking(a, &m_a), qPrintable(rows.error()));
        // The transit is stored as the id text '9002', and the flight date and time are set
        // directly, which gives the envelope route CGK-SUB-UPG/20/05/2013/14:05.
        QVERIFY(rows.exec(QStringLiteral("update trans_issued set transit_ids = '9002', flight_date = '2013-05-20', "
                                         "flight_time = '14:05:00' where id = ?"),
                          {m_a.booking}));
        // The third ticket is cancelled, yet the invoice per booking still lists it, and its NTC
        // still counts in the total.
        QVERIFY(rows.exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                          {m_a.tickets.at(2)}));
        BookingRow b =
            uniqueBooking(QStringLiteral("Cash"), supplier, customer,
                          {{QStringLiteral("Dodi Firmansyah"), QStringLiteral("T-B-1"), 200000, 250000, 250000}});
        b.departureId = 9003;
        b.arrivalId = 9001;
        QVERIFY2(rows.insertBooking(b, &m_b), qPrintable(rows.error()));
        // A flight at 01:30 makes the envelope's check-in 23:30.
        QVERIFY(rows.exec(QStringLiteral("update trans_issued set flight_date = '2013-05-21', flight_time = '01:30:00' "
                                         "where id = ?"),
                          {m_b.booking}));
    }

    // An invoice of a whole booking: every ticket, the cancelled one too, in the total
    // and its words; the number; only the banks marked for invoices; also in the PDF.
    void invoicePerBookingAsPdf()
    {
        // The answerer records every message shown, so a count of 0 means the print showed no
        // message box.
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        QString kindCaption;
        QString bankCaption;
        QStringList texts;
        const QString pdf = m_home.filePath(QStringLiteral("invoice.pdf"));
        // Queued in the order the print is expected to open them: kind 1 (the whole booking, as
        // invoiceRows shows), then bank answer 0 (show the banks), then the preview with a PDF
        // export.
        dialogs.queue<TFPilihOpsi>(option(1, &kindCaption));
        dialogs.queue<TFPilihOpsi>(option(0, &bankCaption));
        dialogs.queue<ReportPreview>(preview(&texts, pdf));
        // The counter is read before and after the print, and a single invoice number must be
        // drawn for it.
        const int before = numbersTaken(QStringLiteral("INV"));
        // The current ticket is the second of booking a and nothing is marked; with kind 1 the
        // invoice covers the whole booking.
        PrintInvoice({true, ref(m_a, 1), {}});
        QVERIFY(dialogs.allDone());
        QCOMPARE(answers.count(), 0);
        QCOMPARE(kindCaption, QStringLiteral("Jenis Printout"));
        QCOMPARE(bankCaption, QStringLiteral("Tampilkan Daftar Bank?"));
        QCOMPARE(numbersTaken(QStringLiteral("INV")), before + 1);

        const QString all = texts.join(u'\n');
        for (const char *name : {"Ani Lestari", "Budi Santoso", "Cici Paramida"})
            QVERIFY2(all.contains(QLatin1String(name)), qPrintable(all));
        QVERIFY(!all.contains(QStringLiteral("Penerbangan")));  // the single invoice
        // Three tickets at NTC 500000, the cancelled one included, make 1,500,000; that sum and
        // the marked bank must each be an exact line of the preview.
        QVERIFY(texts.contains(QStringLiteral("satu juta lima ratus ribu rupiah.")));
        QVERIFY(texts.contains(QStringLiteral("Bank Central Asia")));
        QVERIFY(!all.contains(QStringLiteral("Bank Rahasia")));
        // An invoice number is a whole line: any prefix without blanks, "INV-", eight digits, a
        // dash and a running number; exactly one such line may appear.
        const QRegularExpression number(QStringLiteral("^\\S*INV-\\d{8}-\\d+$"));
        const QStringList numbers = texts.filter(number);
        QCOMPARE(numbers.size(), 1);

        // The same number, total, bank and the cancelled ticket's passenger must also be present
        // in the text pdftotext extracts from the exported file.
        const QString pdfText = PdfText(pdf);
        QVERIFY2(pdfText.contains(numbers.first()), qPrintable(pdfText));
        QVERIFY(pdfText.contains(QStringLiteral("satu juta lima ratus ribu rupiah.")));
        QVERIFY(pdfText.contains(QStringLiteral("Bank Central Asia")));
        QVERIFY(pdfText.contains(QStringLiteral("Cici Paramida")));
        KeepFile(pdf, QStringLiteral("kv_invoice.pdf"));
    }

    // Which tickets an invoice holds and from which template, by what is marked and
    // the answer to "Jenis Printout"; "Jangan tampilkan." or no answer hides the banks.
    void invoiceRows_data()
    {
        QTest::addColumn<int>("current");  // index into all tickets: a0 a1 a2 b0
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<int>("kind");   // answer to "Jenis Printout"; -2: not asked
        QTest::addColumn<int>("banks");  // answer to the bank question
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("mixed");
        // Kind 0 keeps just the current ticket, and bank answer 1 hides the banks.
        QTest::newRow("current ticket") << 1 << QList<int>{} << 0 << 1 << QStringList{"Budi Santoso"} << false;
        // The one marked ticket of booking b wins over the current one; cancelling the bank
        // question (-1) also hides the banks.
        QTest::newRow("the one marked, not the current")
            << 1 << QList<int>{3} << 0 << -1 << QStringList{"Dodi Firmansyah"} << true;
        // The marked ticket of booking a with kind 1 brings in its whole booking, all three
        // tickets, even though the current row is in booking b.
        QTest::newRow("booking of the one marked")
            << 3 << QList<int>{0} << 1 << 1 << QStringList{"Ani Lestari", "Budi Santoso", "Cici Paramida"} << true;
        // Two marked tickets of two bookings are printed as they are, so the kind question is
        // never asked (-2).
        QTest::newRow("two marked of two bookings")
            << 0 << QList<int>{3, 1} << -2 << 1 << QStringList{"Dodi Firmansyah", "Budi Santoso"} << true;
    }
    void invoiceRows()
    {
        QFETCH(int, current);
        QFETCH(QList<int>, marked);
        QFETCH(int, kind);
        QFETCH(int, banks);
        QFETCH(QStringList, names);
        QFETCH(bool, mixed);
        const QList<IssuedRowRef> all = {ref(m_a, 0), ref(m_a, 1), ref(m_a, 2), ref(m_b, 0)};
        // Fields in order: hasRows, the current row, the marked rows (empty here, filled just
        // below).
        IssuedPrintSelection selection{true, all.at(current), {}};
        for (int index : marked)
            selection.marked << all.at(index);

        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        QStringList texts;
        // Where the kind question is not expected, its answer is not queued, so the dialogs
        // allDone checks match exactly the questions the print asked.
        if (kind != -2)
            dialogs.queue<TFPilihOpsi>(option(kind));
        dialogs.queue<TFPilihOpsi>(option(banks));
        dialogs.queue<ReportPreview>(preview(&texts));
        PrintInvoice(selection);
        QVERIFY(dialogs.allDone());
        QCOMPARE(answers.count(), 0);

        const QStringList everyName = {"Ani Lestari", "Budi Santoso", "Cici Paramida", "Dodi Firmansyah"};
        const QString text = texts.join(u'\n');
        // Each of the four passengers is checked both ways: present exactly when the row expects
        // it.
        for (const QString &name : everyName)
            QCOMPARE(text.contains(name), names.contains(name));
        QCOMPARE(text.contains(QStringLiteral("Penerbangan")), mixed);
        // Banks appear only when the bank question was answered 0.
        QCOMPARE(text.contains(QStringLiteral("Bank Central Asia")), banks == 0);
    }

    void invoiceRefusesElevenAndStopsOnCancel()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        IssuedPrintSelection selection{true, ref(m_a, 0), {}};
        // Eleven marked refs whose ids exist nowhere; the limit message and the absence of any
        // dialog show the count is checked before anything is read.
        for (int i = 0; i < 11; ++i)
            selection.marked << IssuedRowRef{1000 + i, 1000};
        const int before = numbersTaken(QStringLiteral("INV"));
        PrintInvoice(selection);
        QCOMPARE(answers.count(), 1);
        // The message states the limit of 10 tickets per invoice.
        QCOMPARE(answers.last().text, QStringLiteral("Maksimum 10 Tiket yang dapat diprint dalam satu invoice."));
        QCOMPARE(dialogs.count(), 0);

        // Ten marked tickets that are all gone: nothing printed, no number taken.
        selection.marked.removeLast();
        // With ten marked tickets found nowhere, no message is added and no dialog opens.
        PrintInvoice(selection);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(dialogs.count(), 0);

        // Cancelling the kind question ends the print before anything is shown.
        dialogs.queue<TFPilihOpsi>(option(-1));
        PrintInvoice({true, ref(m_a, 0), {}});
        QVERIFY(dialogs.allDone());
        // hasRows false: the print neither asks nor shows anything.
        PrintInvoice({false, {}, {}});  // an empty list: nothing at all
        // Across all four calls only the cancelled kind dialog was opened.
        QCOMPARE(dialogs.count(), 1);
        // None of these calls drew an invoice number.
        QCOMPARE(numbersTaken(QStringLiteral("INV")), before);
    }

    // A template that lacks an object the invoice fills ends the print with the error
    // before anything is asked or shown.
    void invoiceWithABrokenTemplate()
    {
        // The copied template is read into memory so that it can be damaged here and put back
        // afterwards.
        const QString path = m_home.filePath(QStringLiteral("reports/gm_invoice.fr3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();
        // The guard writes the good bytes back when the function ends, however it ends, so later
        // tests load the intact template.
        const auto restore = qScopeGuard([&] {
            QFile back(path);
            QVERIFY(back.open(QIODevice::WriteOnly | QIODevice::Truncate));
            back.write(good);
        });
        QByteArray broken = good;
        // Renames the template object named "mTerbilang", which the invoice fills.
        broken.replace("name=\"mTerbilang\"", "name=\"mTerbilangLama\"");
        // Makes sure the name was really found and replaced; otherwise the test would print with
        // an intact template.
        QVERIFY(broken != good);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();

        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFPilihOpsi>(option(0));
        // The ReportError passes out of PrintInvoice to the caller.
        QVERIFY_THROWS_EXCEPTION(ReportError, PrintInvoice({true, ref(m_a, 0), {}}));
        QCOMPARE(dialogs.count(), 1);  // "Jenis Printout" only: no bank question, no preview
        QCOMPARE(answers.count(), 0);
    }

    // The envelope: the texts of the ticket shown for confirmation (edits are printed),
    // the booking's passengers; a flight at 01:30 is checked in at 23:30.
    void envelope_data()
    {
        QTest::addColumn<bool>("bookingB");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("checkin");
        QTest::addColumn<int>("passengers");
        // Booking a asked per booking (kind 1): the transit, check-in 12:05 and all three
        // passengers, the cancelled one included.
        QTest::newRow("per booking, with a transit") << false << 1 << "CGK-SUB-UPG/20/05/2013/14:05"
                                                     << "12:05" << 3;
        // Booking b asked per ticket (kind 0): one passenger, and a check-in on the evening before
        // the flight's date.
        QTest::newRow("per ticket, past midnight") << true << 0 << "UPG-CGK/21/05/2013/01:30"
                                                   << "23:30" << 1;
    }
    void envelope()
    {
        QFETCH(bool, bookingB);
        QFETCH(int, kind);
        QFETCH(QString, route);
        QFETCH(QString, checkin);
        QFETCH(int, passengers);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        QString shownRoute;
        QString shownCheckin;
        QStringList texts;
        dialogs.queue<TFPilihOpsi>(option(kind));
        // The route, check-in and flight number shown are read before the edit; the picture is
        // also taken before it.
        dialogs.queue<TFPrintSampulTiket>([&](TFPrintSampulTiket &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Sampul Tiket"));
            shownRoute = dialog.eRoute()->text();
            shownCheckin = dialog.eCheckin()->text();
            // The dialog shows the stored flight number "GA404"; the edited text, not the stored
            // one, must reach the print.
            QCOMPARE(dialog.eFlightNo()->text(), QStringLiteral("GA404"));
            Shot(dialog, QStringLiteral("kv_print_sampul_tiket"));
            dialog.eFlightNo()->setText(QStringLiteral("GA 404 (edit)"));
            dialog.printClicked();
        });
        dialogs.queue<ReportPreview>(preview(&texts, m_home.filePath(QStringLiteral("envelope.pdf"))));
        // Only the current row is given, so the booking's other passengers are added by the print
        // itself.
        PrintSampulTiket({true, bookingB ? ref(m_b, 0) : ref(m_a, 0), {}});
        KeepFile(m_home.filePath(QStringLiteral("envelope.pdf")), QStringLiteral("kv_envelope.pdf"));
        QVERIFY(dialogs.allDone());
        QCOMPARE(answers.count(), 0);
        QCOMPARE(shownRoute, route);
        QCOMPARE(shownCheckin, checkin);
        QVERIFY(texts.contains(route));
        QVERIFY(texts.contains(checkin));
        QVERIFY(texts.contains(QStringLiteral("GA 404 (edit)")));
        // Passenger lines begin with a number, a dot and "Mr. ", and they are counted against the
        // expected passenger count.
        QCOMPARE(texts.filter(QRegularExpression(QStringLiteral("^\\d+\\. Mr\\. "))).size(), passengers);
    }

    void envelopeRefusesTwoAndStopsOnBatal()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // Two marked tickets are refused with a message before any dialog opens.
        PrintSampulTiket({true, ref(m_a, 0), {ref(m_a, 0), ref(m_b, 0)}});
        QCOMPARE(answers.count(), 1);
        // The message uses a carriage return as its line break.
        QCOMPARE(answers.last().text,
                 QStringLiteral("Pilih satu tiket saja.\rTiket yang lain dengan kode booking "
                                "yang sama akan ditampilkan otomatis."));
        QCOMPARE(dialogs.count(), 0);

        // The kind question is answered, then the envelope dialog is cancelled, so the preview is
        // never opened.
        dialogs.queue<TFPilihOpsi>(option(1));
        dialogs.queue<TFPrintSampulTiket>([](TFPrintSampulTiket &dialog) { dialog.cancelClicked(); });
        PrintSampulTiket({true, ref(m_a, 0), {}});
        QVERIFY(dialogs.allDone());
        QCOMPARE(dialogs.count(), 2);  // no preview
    }

    // Forty tickets in twelve bookings: twelve blocks with their tickets, in the list's
    // order; every run takes a number; nothing found takes none.
    void batchOfTheShownRows()
    {
        DbRows rows(m_db.connection());
        // The supplier with the lowest id is reused; the bookings are inserted with customer 0.
        const int supplier = value(QStringLiteral("select min(id) from ref_agen_supplier")).toInt();
        QList<qint64> shown;
        for (int booking = 0; booking < 12; ++booking) {
            QList<TicketRow> tickets;
            // The first four bookings get four tickets and the other eight three: 4×4 + 8×3 = 40.
            for (int t = 0; t < (booking < 4 ? 4 : 3); ++t)
                tickets << TicketRow{QStringLiteral("Penumpang %1-%2").arg(booking).arg(t),
                                     QStringLiteral("T-BATCH-%1-%2").arg(booking).arg(t), 90000, 100000, 100000};
            BookingIds ids;
            QVERIFY2(rows.insertBooking(uniqueBooking(QStringLiteral("Cash"), supplier, 0, tickets), &ids),
                     qPrintable(rows.error()));
            m_batch << ids;
        }
        // The list shows the bookings from the last to the first.
        for (int booking = 11; booking >= 0; --booking)
            for (int ticket : m_batch.at(booking).tickets)
                shown << ticket;
        // Ticket ids run from booking 11 down to booking 0, each booking's tickets in insertion
        // order, as a list would show them.
        QCOMPARE(shown.size(), 40);

        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        QStringList first;
        QStringList second;
        // The confirmation asked before the dialog opens is answered yes.
        answers.queueYa();
        // Each preview is queued just before its button is clicked, so the two runs are taken in
        // order; only the first is exported to PDF.
        dialogs.queue<TFBatchPrintTiket>([&](TFBatchPrintTiket &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Batch Print Tiket"));
            QVERIFY(NamedChild<QPushButton>(dialog, "btnPrint")->isDefault());
            Shot(dialog, QStringLiteral("kv_batch_print_tiket"));
            dialogs.queue<ReportPreview>(preview(&first, m_home.filePath(QStringLiteral("batch.pdf"))));
            NamedChild<QPushButton>(dialog, "btnPreview")->click();
            dialogs.queue<ReportPreview>(preview(&second));
            NamedChild<QPushButton>(dialog, "btnPreview")->click();
            NamedChild<QPushButton>(dialog, "btnClose")->click();
        });
        const int before = numbersTaken(QStringLiteral("BAT"));
        BatchPrintTiket(shown);
        QVERIFY(dialogs.allDone());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Print tiket yang tampil?"));
        // Each click on Preview is a run of its own, so two BAT numbers are drawn.
        QCOMPARE(numbersTaken(QStringLiteral("BAT")), before + 2);
        KeepFile(m_home.filePath(QStringLiteral("batch.pdf")), QStringLiteral("kv_batch.pdf"));

        QVERIFY(first.contains(QStringLiteral("BATCH PRINT TRANSAKSI TIKET")));
        // The batch number lines of both runs are collected; there must be exactly two, and they
        // must differ.
        QStringList numbers = first.filter(QRegularExpression(QStringLiteral("^\\S*BAT-\\d{8}-\\d+$")));
        numbers << second.filter(QRegularExpression(QStringLiteral("^\\S*BAT-\\d{8}-\\d+$")));
        QCOMPARE(numbers.size(), 2);
        QVERIFY(numbers.at(0) != numbers.at(1));
        // Every passenger once, each block's tickets under it, the blocks in the list's order.
        QStringList passengers = first.filter(QStringLiteral("Penumpang "));
        // Everything before "Penumpang " is cut from each line, so row numbers or other text
        // beside the name do not affect the comparison.
        for (QString &text : passengers)
            text = text.mid(text.indexOf(QStringLiteral("Penumpang ")));
        QStringList expected;
        // The expected order is booking 11 first, down to booking 0, with each booking's tickets
        // in insertion order.
        for (int booking = 11; booking >= 0; --booking)
            for (int t = 0; t < (booking < 4 ? 4 : 3); ++t)
                expected << QStringLiteral("Penumpang %1-%2").arg(booking).arg(t);
        QCOMPARE(passengers, expected);
        // One heading line per booking, "Booking BK" followed by four digits: twelve in all.
        QCOMPARE(first.filter(QRegularExpression(QStringLiteral("^Booking BK\\d{4}$"))).size(), 12);
    }

    void batchWithNothingToPrint()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // Answering no to the confirmation opens no dialog.
        answers.queueTidak();
        BatchPrintTiket({m_a.tickets.at(0)});
        QCOMPARE(dialogs.count(), 0);

        const int before = numbersTaken(QStringLiteral("BAT"));
        // The dialog is run directly with an id that exists nowhere; run(false) returns false,
        // shows the message and draws no number.
        TFBatchPrintTiket dialog;
        dialog.setTicketIds({999999});
        QVERIFY(!dialog.run(false));
        QCOMPARE(answers.last().text, QStringLiteral("Tidak ada transaksi dengan kriteria tersebut."));
        QCOMPARE(numbersTaken(QStringLiteral("BAT")), before);
        // An empty list asks nothing: the count stays at the two answers, the refused confirmation
        // and the nothing-found message.
        BatchPrintTiket({});
        QCOMPARE(answers.count(), 2);
    }

    // The list offers the four with their keys, on the tool bar and in the pop-up menu in
    // their places, and hands them what it shows: the current booking's journals, the one
    // marked ticket (made current), the rows its search lets through.
    void theListOffersThem()
    {
        // The unit is switched to L01 for this test, and the guard restores it at the end, so the
        // list loads only the bookings made here.
        const QString unit = CurrentUnit().kode;
        CurrentUnit().kode = QStringLiteral("L01");
        const auto restoreUnit = qScopeGuard([unit] { CurrentUnit().kode = unit; });
        DbRows db(m_db.connection());
        const int supplier = value(QStringLiteral("select min(id) from ref_agen_supplier")).toInt();
        // The bookings are dated the 10th of the current month under unit L01, and these three
        // tickets are the only rows the list loads, as the row count below checks.
        const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyy-MM-10"));
        BookingIds p;
        BookingIds q;
        // Each pair holds a pointer to the ids to fill and the passenger names: two tickets for p,
        // one for q.
        for (auto [ids, names] :
             {std::pair{&p, QStringList{"Eka Putri", "Fajar Nugroho"}}, std::pair{&q, QStringList{"Gita Savitri"}}}) {
            QList<TicketRow> tickets;
            for (const QString &name : names)
                tickets << TicketRow{name, QStringLiteral("T-L-") + name.left(3), 100000, 120000, 120000};
            BookingRow booking = uniqueBooking(QStringLiteral("Cash"), supplier, 0, tickets);
            booking.unit = QStringLiteral("L01");
            booking.tanggal = thisMonth;
            booking.departureId = 9001;
            booking.arrivalId = 9003;
            QVERIFY2(db.insertBooking(booking, ids), qPrintable(db.error()));
        }
        // q's remark is set so that it appears at the end of the journal window's caption.
        QVERIFY(db.exec(QStringLiteral("update trans_issued set keterangan = 'Rombongan' where id = ?"), {q.booking}));

        TFIssuedFlat list;
        QCOMPARE(list.rows()->rowCount(), 3);
        list.resize(1300, 420);
        Shot(list, QStringLiteral("kv_issued_flat_prints"));
        // Separators become "|", and all texts are joined with commas, so the order of the actions
        // and the places of the separators are compared as one string.
        const auto texts = [](const QList<QAction *> &actions) {
            QStringList shown;
            for (QAction *action : actions)
                shown << (action->isSeparator() ? QStringLiteral("|") : action->text());
            return shown.join(u',');
        };
        QCOMPARE(texts(list.toolBar()->actions()),
                 QStringLiteral("Close,|,Add,Edit,Delete,|,Cek Jurnal,|,Refresh,Filter,Group,|,"
                                "Print Invoice,Batch Print,Print Sampul Tiket"));
        // Only the middle and the end of the pop-up menu are checked, with contains and endsWith.
        QVERIFY(texts(list.popupMenu()->actions()).contains(QStringLiteral("Ubah Tanggal...,|,Cek Jurnal,|,Bayar...")));
        QVERIFY(texts(list.popupMenu()->actions())
                    .endsWith(
                        QStringLiteral("Samakan NTC dengan NTA,|,Print Invoice,Print Sampul Tiket,Refresh,|,Delete")));
        // The four actions and their keys: F8, Ctrl+P, Ctrl+Shift+P and Ctrl+Shift+Alt+P; each
        // must also be enabled.
        const QList<QPair<QAction *, QKeySequence>> keys =
            {{NamedChild<QAction>(list, "acJurnal"), QKeySequence(Qt::Key_F8)},
             {NamedChild<QAction>(list, "acPrint"), QKeySequence(Qt::CTRL | Qt::Key_P)},
             {NamedChild<QAction>(list, "acBatchPrint"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
             {NamedChild<QAction>(list, "acPrintEnv"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_P)}};
        for (const auto &[action, key] : keys) {
            QCOMPARE(action->shortcut(), key);
            QVERIFY(action->isEnabled());
        }

        // Cek Jurnal: the current row's booking, under its code, flight, route and remark.
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // locate makes q's ticket the current row, so Cek Jurnal opens q's booking.
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), q.tickets.at(0)));
        QString caption;
        QStringList kinds;
        dialogs.queue<TFShowIssuedJurnal>([&](TFShowIssuedJurnal &shown) {
            caption = shown.windowTitle();
            // Collects the "jenis" of every journal row of the booking; only the sale journal,
            // KJO, is expected.
            for (int row = 0; row < NamedChild<DataSet>(shown, "qGL")->rowCount(); ++row)
                kinds << NamedChild<DataSet>(shown, "qGL")
                             ->valueAt(row, NamedChild<DataSet>(shown, "qGL")->fieldIndex(QStringLiteral("jenis")))
                             .toString();
            NamedChild<QAction>(shown, "acClose")->trigger();
        });
        NamedChild<QAction>(list, "acJurnal")->trigger();
        QVERIFY(dialogs.allDone());
        // The caption is the booking code, the flight number, the two airport names joined by " »
        // " and the remark, all separated by '/'.
        QCOMPARE(caption,
                 list.rows()->value(QStringLiteral("kode_booking")).toString()
                     + QStringLiteral("/GA404/Soekarno-Hatta \u00bb Hasanuddin/Rombongan"));
        QCOMPARE(kinds, QStringList{QStringLiteral("KJO")});

        // Print Invoice with one marked ticket that is not the current one: the invoice is
        // for the marked ticket, which becomes current.
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), p.tickets.at(0)));
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), q.tickets.at(0)));
        list.grid()->setRowSelected(list.rows()->currentRow(), true);
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), p.tickets.at(0)));
        QStringList invoice;
        // Kind 0 prints just the ticket, and bank answer 1 hides the banks.
        dialogs.queue<TFPilihOpsi>(option(0));
        dialogs.queue<TFPilihOpsi>(option(1));
        dialogs.queue<ReportPreview>(preview(&invoice));
        NamedChild<QAction>(list, "acPrint")->trigger();
        QVERIFY(dialogs.allDone());
        QCOMPARE(answers.count(), 0);
        QVERIFY(invoice.join(u'\n').contains(QStringLiteral("Gita Savitri")));
        QVERIFY(!invoice.join(u'\n').contains(QStringLiteral("Eka Putri")));
        // After the print, the marked ticket is the list's current row.
        QCOMPARE(list.rows()->value(QStringLiteral("id_tiket")).toInt(), q.tickets.at(0));
        // The mark is cleared so that it cannot affect the batch step below.
        list.grid()->clearSelection();

        // Batch Print: the rows the search lets through.
        list.grid()->openSearchPanel(QStringLiteral("Fajar"));
        // The search for "Fajar" lets through only p's second ticket, and the handler records the
        // ids the dialog was given, then closes it without printing.
        QList<qint64> batch;
        answers.queueYa();
        dialogs.queue<TFBatchPrintTiket>([&batch](TFBatchPrintTiket &dialog) {
            batch = dialog.ticketIds();
            NamedChild<QPushButton>(dialog, "btnClose")->click();
        });
        NamedChild<QAction>(list, "acBatchPrint")->trigger();
        QVERIFY(dialogs.allDone());
        QCOMPARE(answers.last().text, QStringLiteral("Print tiket yang tampil?"));
        QCOMPARE(batch, QList<qint64>{p.tickets.at(1)});
    }

    // The main frame pointer is cleared so that it does not outlive m_main.
    void cleanupTestCase() { SetMainFrame(nullptr); }
};

QTEST_MAIN(TestIssuedPrints)
#include "test_issued_prints.moc"
