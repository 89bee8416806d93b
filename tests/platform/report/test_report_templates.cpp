// The program's own templates in reports/ meet their contract with the windows that
// print them: each loads, names the objects its window fills, reads only fields the
// window's datasets have, and lays out and draws with rows of those datasets.

#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_fonts.h"
#include "platform/report/report_frame.h"
#include "report_test_data.h"

#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each field list is the column set of one dataset, in column order; SampleTable turns every name
// into a column. These are the columns of the ledger dataset "bkglumum".
const QStringList kLedgerFields = {"id",     "tgl_buku", "tgl_bukti", "bukti", "jenis_ket", "rekening",
                                   "uraian", "debet",    "kredit",    "saldo", "ref"};
// Columns of the balance sheet dataset "bkNR"; saldo_lalu, kenaikan and persen feed the comparison
// layout checked in comparisonKeepsChangeAndPercentApart.
const QStringList kBalanceFields = {"id",      "kode",  "fake_kode",  "rekening", "vrek",     "level",
                                    "no_urut", "saldo", "saldo_lalu", "induk",    "kenaikan", "persen"};
// Columns of the profit dataset "bkLR": the balance columns without saldo_lalu, kenaikan and
// persen.
const QStringList kProfitFields = {"id", "kode", "fake_kode", "rekening", "vrek", "level", "no_urut", "saldo", "induk"};
// Columns of "frxDBPrint", the dataset shared by the invoice and envelope templates, where booking
// and ticket columns sit together in one row.
const QStringList kPrintFields = {"bulan",
                                  "transits",
                                  "kode_transits",
                                  "id",
                                  "no_po",
                                  "nama",
                                  "kontak",
                                  "tanggal",
                                  "kode_booking",
                                  "departure_id",
                                  "arrival_id",
                                  "transit_ids",
                                  "airline_id",
                                  "flight_no",
                                  "flight_date",
                                  "flight_time",
                                  "arrival_date",
                                  "arrival_time",
                                  "status",
                                  "keterangan",
                                  "kategori",
                                  "payment_type",
                                  "payment_bank_id",
                                  "payment_date",
                                  "user_id",
                                  "unit",
                                  "diskon",
                                  "id_supp",
                                  "nama_maskapai",
                                  "kode_maskapai",
                                  "departure",
                                  "kode_departure",
                                  "arrival",
                                  "kode_arrival",
                                  "nama_bank",
                                  "kode_bank",
                                  "no_rek_bank",
                                  "atas_nama_bank",
                                  "kode_akun_bank",
                                  "id_tiket",
                                  "pass_salutation",
                                  "pass_name",
                                  "sex",
                                  "age",
                                  "no_tiket",
                                  "nta",
                                  "ntc",
                                  "paid",
                                  "status_tiket",
                                  "profit",
                                  "percent_profit",
                                  "sisa",
                                  "keterangan_tiket"};
// Columns of the batch master dataset, one row per booking.
const QStringList kBatchMasterFields =
    {"id",           "no_po",         "nama",          "kontak",         "tanggal",
     "kode_booking", "kode_maskapai", "nama_maskapai", "kode_departure", "departure",
     "kode_arrival", "arrival",       "flight_no",     "flight_date",    "flight_time",
     "arrival_date", "arrival_time",  "status",        "keterangan",     "kategori",
     "payment_type", "transit_ids",   "nama_bank",     "no_rek_bank",    "atas_nama_bank",
     "user_id",      "transits"};
// Columns of the batch detail dataset, one row per ticket; its id column is the booking's id, as
// SampleValue fills it.
const QStringList kBatchDetailFields =
    {"id",     "id_tiket",       "pass_salutation", "pass_name",       "sex", "age", "no_tiket", "nta", "ntc", "paid",
     "profit", "percent_profit", "status_tiket",    "keterangan_tiket"};

// Fields given numbers rather than text, so templates format them as money and the money pattern
// in templateMeetsItsContract can find them.
const QStringList kAmountFields = {"debet", "kredit", "saldo",  "saldo_lalu",     "kenaikan", "persen", "nta",
                                   "ntc",   "paid",   "profit", "percent_profit", "sisa",     "diskon"};

// A plausible value of a field in a row; detail rows (every second one) share their
// master's id, so a detail dataset ties two rows to each master.
QVariant SampleValue(const QString &field, int row, bool isDetail)
{
    // Checked before the other cases, so an amount never falls through to the text default; row 2
    // gives 1234.5 * 3 = 3703.5.
    if (kAmountFields.contains(field))
        return 1234.5 * (row + 1);
    // Master row r gets id r + 1; detail rows 0 and 1 get id 1, rows 2 and 3 get id 2, and so on.
    if (field == "id")
        return isDetail ? row / 2 + 1 : row + 1;
    // Cycles through 1, 2, 3, 200, 300 for rows 0 to 4, then repeats.
    if (field == "level")
        return QList<int>{1, 2, 3, 200, 300}.at(row % 5);
    // Dates start on 20 May 2024 and advance one day per row.
    if (field.startsWith("tgl_") || field == "tanggal" || field.endsWith("_date"))
        return QDate(2024, 5, 20).addDays(row);
    if (field.endsWith("_time"))
        return QTime(14, 5);
    // Any other field prints as its name and 1-based row, e.g. "no_tiket 1" for row 0, which the
    // batch test searches for.
    return QStringLiteral("%1 %2").arg(field).arg(row + 1);
}

// Builds a dataset under the name the template binds to; isDetail only changes how ids are
// numbered.
std::shared_ptr<ReportTable> SampleTable(const QString &name, const QStringList &fields, int rows,
                                         bool isDetail = false)
{
    auto table = std::make_shared<ReportTable>(name, fields);
    for (int row = 0; row < rows; ++row) {
        QVariantList values;
        for (const QString &field : fields)
            values << SampleValue(field, row, isDetail);
        // Values are appended in field order, so each one lands in its own column.
        table->addRow(values);
    }
    return table;
}

// What a window hands its template: the datasets to bind, the text objects it writes into, and the
// other objects it must find.
struct Contract
{
    QList<std::shared_ptr<ReportTable>> datasets;
    QStringList texts;       // text objects the window fills
    QStringList components;  // other objects it finds (shown or hidden)
};

// A file name not listed here gets an empty contract, with no datasets, texts or components.
Contract ContractOf(const QString &file)
{
    if (file == "bk_gl_umum.fr3")
        return {{SampleTable("bkglumum", kLedgerFields, 60)},
                {"Memo2", "MSaldo1", "MSaldo2", "MSaldo3", "MSaldo4", "MRek"},
                {}};
    if (file == "ak_nr.fr3")
        return {{SampleTable("bkNR", kBalanceFields, 10)}, {"Memo2"}, {}};
    if (file == "ak_nr_2.fr3")
        return {{SampleTable("bkNR", kBalanceFields, 10)}, {"Memo2", "MTahunN", "MTahunN1"}, {}};
    if (file == "ak_lr.fr3")
        return {{SampleTable("bkLR", kProfitFields, 10)}, {"Memo2"}, {}};
    // Both invoice layouts are held to the same contract, including the bank subreport.
    if (file == "gm_invoice.fr3" || file == "gm_invoice_mixed.fr3")
        return {{SampleTable("frxDBPrint", kPrintFields, 3)}, {"MNoInvoice", "mTerbilang"}, {"SubReport1"}};
    if (file == "env_dl_sampul_tiket.fr3")
        return {{SampleTable("frxDBPrint", kPrintFields, 2)}, {"MRouteDateTime", "MFlightNo", "MCheckin"}, {}};
    // Six detail rows over three masters give ids 1, 1, 2, 2, 3, 3, so each booking has two
    // tickets.
    if (file == "gm_batch_print_tiket.fr3")
        return {{SampleTable("frxDBBatchPrintMaster", kBatchMasterFields, 3),
                 SampleTable("frxDBBatchPrintDetail", kBatchDetailFields, 6, true)},
                {"Memo2", "MNoInvoice"},
                {}};
    return {};
}

// Drives the data rows of templateMeetsItsContract and must match the .fr3 files in the reports
// directory.
const QStringList kTemplates = {"bk_gl_umum.fr3",
                                "ak_nr.fr3",
                                "ak_nr_2.fr3",
                                "ak_lr.fr3",
                                "gm_invoice.fr3",
                                "gm_invoice_mixed.fr3",
                                "env_dl_sampul_tiket.fr3",
                                "gm_batch_print_tiket.fr3"};

}  // namespace

class TestReportTemplates : public QObject
{
    Q_OBJECT
private slots:
    void everyTemplateHasAContract();
    void templateMeetsItsContract_data();
    void templateMeetsItsContract();
    void invoiceBankListFollowsTheAnswer();
    void batchPrintsEachBookingWithItsTickets();
    void comparisonKeepsChangeAndPercentApart();
};

void TestReportTemplates::everyTemplateHasAContract()
{
    // The directory listing is sorted by name and the expected list is sorted too, so the order of
    // kTemplates does not matter; an extra or absent file fails the check.
    const QStringList files = QDir(KV_REPORTS_DIR).entryList({"*.fr3"}, QDir::Files, QDir::Name);
    QStringList expected = kTemplates;
    expected.sort();
    QCOMPARE(files, expected);
}

void TestReportTemplates::templateMeetsItsContract_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : kTemplates)
        QTest::newRow(qPrintable(file)) << file;
}

void TestReportTemplates::templateMeetsItsContract()
{
    QFETCH(QString, file);
    const Contract contract = ContractOf(file);
    ReportFrame frame;
    // The header dataset and the bank reader are set on the frame before PrepareReport, which
    // receives the frame.
    frame.setHeaderDataset(SampleHeader());
    frame.setBanksReader([] { return SampleBanks(); });
    Report &report = PrepareReport(frame, QStringLiteral(KV_REPORTS_DIR "/") + file);
    // Datasets are bound before any text is set or the report is prepared.
    for (const auto &dataset : contract.datasets)
        report.bindDataset(dataset);
    // Each text object gets a marker such as "<Memo2>", so it can be found in the printed pages
    // afterwards.
    for (const QString &name : contract.texts)
        SetReportText(report, name, "<" + name + ">");
    for (const QString &name : contract.components)
        QVERIFY(RequireReportComponent(report, name).isVisible());

    const ReportDocument document = report.prepare();
    QStringList texts;
    // Texts from every page are collected, because long datasets such as the 60 ledger rows can
    // run past one page.
    for (int page = 0; page < document.pageCount(); ++page)
        texts << document.pageTexts(page);
    for (const QString &name : contract.texts)
        QVERIFY2(texts.contains("<" + name + ">"), qPrintable(name));
    QVERIFY(texts.contains("PT Contoh Wisata"));
    // The envelope is the only template expected to print no amount.
    const bool showsAmounts = file != "env_dl_sampul_tiket.fr3";
    // Accepts Indonesian money such as "3.703,50 " or "(5.000.000,00) ": dot thousands, a comma
    // before two decimals, optional parentheses and a required trailing space.
    static const QRegularExpression money(R"(^\(?\d{1,3}(\.\d{3})*,\d\d\)? $)");
    // Presence of amounts must equal the expectation, so the envelope also fails if any money text
    // appears.
    QCOMPARE(!texts.filter(money).isEmpty(), showsAmounts);

    QTemporaryDir dir;
    ExportReport(document, ReportExportFormat::Pdf, dir.filePath("t.pdf"));
    // A PDF larger than 1000 bytes is taken as a sign that the pages were drawn.
    QVERIFY(QFileInfo(dir.filePath("t.pdf")).size() > 1000);
}

void TestReportTemplates::invoiceBankListFollowsTheAnswer()
{
    ReportFrame frame;
    frame.setBanksReader([] { return SampleBanks(); });
    // Each pass prepares a fresh report from the same frame, with the bank subreport shown once
    // and hidden once.
    for (const bool shown : {true, false}) {
        Report &report = PrepareReport(frame, QStringLiteral(KV_REPORTS_DIR "/gm_invoice.fr3"));
        report.bindDataset(SampleTable("frxDBPrint", kPrintFields, 2));
        FindReportComponent(report, "SubReport1")->setVisible(shown);
        const QStringList texts = report.prepare().pageTexts(0);
        QCOMPARE(texts.contains("Bank Satu"), shown);
        QCOMPARE(texts.contains("a.n. PT Contoh Wisata"), shown);
    }
}

void TestReportTemplates::batchPrintsEachBookingWithItsTickets()
{
    ReportFrame frame;
    Report &report = PrepareReport(frame, QStringLiteral(KV_REPORTS_DIR "/gm_batch_print_tiket.fr3"));
    // Two bookings and four tickets give ids 1, 1, 2, 2: tickets 1 and 2 belong to booking 1,
    // tickets 3 and 4 to booking 2.
    report.bindDataset(SampleTable("frxDBBatchPrintMaster", kBatchMasterFields, 2));
    report.bindDataset(SampleTable("frxDBBatchPrintDetail", kBatchDetailFields, 4, true));
    const QStringList texts = report.prepare().pageTexts(0);
    const auto at = [&texts](const QString &text) { return int(texts.indexOf(text)); };
    // Booking 1, its two tickets and their sum, then booking 2 with its own.
    QVERIFY(at("Booking kode_booking 1") < at("no_tiket 1"));
    QVERIFY(at("no_tiket 2") < at("Booking kode_booking 2"));
    QVERIFY(at("Booking kode_booking 2") < at("no_tiket 3"));
    const ReportFormatter format;
    // Detail amounts are 1234.5 * (row + 1), so booking 1 sums 1234.5 + 2469 = 1234.5 * 3 and
    // booking 2 sums 3703.5 + 4938 = 1234.5 * 7.
    QVERIFY(texts.contains(format.money(1234.5 * (1 + 2))));           // tickets of booking 1
    QVERIFY(texts.contains(format.money(1234.5 * (3 + 4))));           // tickets of booking 2
    // The sum over all four tickets, 12345, must appear exactly four times.
    QCOMPARE(texts.count(format.money(1234.5 * (1 + 2 + 3 + 4))), 4);  // grand totals
}

// In the comparison balance sheet a fall to nothing, "(5.000.000,00)" and "(100,00)",
// prints as two figures with room between them, each inside its box.
void TestReportTemplates::comparisonKeepsChangeAndPercentApart()
{
    ReportFrame frame;
    frame.setHeaderDataset(SampleHeader());
    Report &report = PrepareReport(frame, QStringLiteral(KV_REPORTS_DIR "/ak_nr_2.fr3"));
    auto rows = std::make_shared<ReportTable>(QStringLiteral("bkNR"), kBalanceFields);
    // id, kode, fake_kode, rekening, vrek, level, no_urut, saldo, saldo_lalu, induk, kenaikan, persen
    rows->addRow(
        {1, "1140101", "1140101", "Deposit Garuda Indonesia", "", 3, 1, 0.0, 5000000.0, "", -5000000.0, -100.0});
    rows->addRow(
        {2, "1110103", "1110103", "Kas Penjualan Tiket", "", 3, 2, 100550000.0, 50000000.0, "", 50550000.0, 101.1});
    report.bindDataset(rows);
    const ReportDocument document = report.prepare();
    // Text widths are measured in device dots and divided by this factor, which puts them in the
    // same millimetre units as the item rects.
    const qreal dotsPerMm = ReportMeasureDotsPerMm();
    int pairs = 0;
    // A change item is paired with the percent item that has the same top, i.e. the one on the
    // same printed row; empty change texts are skipped.
    for (const ReportItem &change : document.pages.first().items) {
        if (change.objectName != "MKenaikan" || change.text.isEmpty())
            continue;
        for (const ReportItem &percent : document.pages.first().items) {
            if (percent.objectName != "MPersen" || percent.rect.top() != change.rect.top())
                continue;
            auto textWidth = [dotsPerMm](const ReportItem &item) {
                return QFontMetricsF(MakeReportFont(item.font), ReportMeasureDevice()).horizontalAdvance(item.text)
                    / dotsPerMm;
            };
            // Both are set to the right of their boxes.
            QVERIFY2(textWidth(change) <= change.rect.width(), qPrintable(change.text));
            QVERIFY2(textWidth(percent) <= percent.rect.width(), qPrintable(percent.text));
            // Because the percent text is right-aligned, it begins at its rect's right edge minus
            // its width; the space from there back to the change box's right edge must be at least
            // 1.5 mm.
            const qreal gap = (percent.rect.right() - textWidth(percent)) - change.rect.right();
            QVERIFY2(gap >= 1.5, qPrintable(change.text + " " + percent.text));
            ++pairs;
        }
    }
    // Each of the two data rows must yield exactly one change and percent pair.
    QCOMPARE(pairs, 2);
}

QTEST_MAIN(TestReportTemplates)
#include "test_report_templates.moc"
