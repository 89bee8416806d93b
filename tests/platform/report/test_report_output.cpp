// The sample template rendered with in-memory data: to PDF (read back with pdftotext),
// to CSV, HTML and .xlsx (cells read back), and shown in the preview.

#include "platform/report/report.h"
#include "platform/report/report_dot_matrix.h"
#include "platform/report/report_error.h"
#include "platform/report/report_frame.h"
#include "platform/report/report_preview.h"
#include "report_test_data.h"

#include <QAction>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The template path is built from a compile-time directory macro.
const QString kSample = QStringLiteral(KV_REPORT_SAMPLE_DIR "/sales_by_city.fr3");
const QStringList kCities = {"Bandung", "Jakarta", "Surabaya"};

// Uses the same money formatting the report applies, with its trailing space, so callers trim it
// wherever the exported text loses that space.
QString Money(double amount)
{
    return ReportFormatter().money(amount);
}

// Sums the "total" column over orders whose "kota" equals city. A city with no orders gives 0.
double CityTotal(const SampleOrders &sample, const QString &city)
{
    double total = 0;
    for (int row = 0; row < sample.orders->rowCount(); ++row)
        if (sample.orders->value(row, "kota").toString() == city)
            total += sample.orders->value(row, "total").toDouble();
    return total;
}

// Looks the program up on PATH. A missing program, a start failure, a run longer than 60 s or a
// nonzero exit aborts the whole test run with qFatal. Only standard output is returned.
QByteArray Run(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        qFatal("%s is not installed (scripts/install-deps installs it)", qPrintable(program));
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// CSV as written: ";" between fields, quotes only around fields that need them.
QList<QStringList> ParseCsv(const QString &text)
{
    // Only CRLF ends a row, so a lone \n stays inside the field, and text after the last CRLF is
    // not returned.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote and a semicolon is plain text.
            // For example, "Toko ""Maju""; Jaya" reads as Toko "Maju"; Jaya.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            row << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// The cells of the first sheet of an .xlsx, by row and column, as texts (numbers as
// written in the sheet's XML).
QMap<std::pair<int, int>, QString> ReadXlsx(const QString &path, QSet<std::pair<int, int>> *numbers)
{
    // Shared strings are read first because a cell of type "s" holds an index into this list. Each
    // si opens a new entry, and each of its t elements appends to it.
    QStringList shared;
    QXmlStreamReader strings(Run("unzip", {"-p", path, "xl/sharedStrings.xml"}));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
            shared << QString();
        else if (strings.tokenType() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared.last() += strings.readElementText();
    }
    QMap<std::pair<int, int>, QString> cells;
    // Each c element records its reference and type, and the v element that follows uses them.
    QXmlStreamReader sheet(Run("unzip", {"-p", path, "xl/worksheets/sheet1.xml"}));
    QString reference, type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == QLatin1String("c")) {
            reference = sheet.attributes().value("r").toString();
            type = sheet.attributes().value("t").toString();
        } else if (sheet.name() == QLatin1String("v")) {
            const QString value = sheet.readElementText();
            // Letters of the reference are read in base 26 with A as 1, then both parts are made
            // zero-based. For example, AB12 gives 1 * 26 + 2 = 28, so column 27 and row 11.
            static const QRegularExpression cellName("^([A-Z]+)([0-9]+)$");
            const auto m = cellName.match(reference);
            int column = 0;
            for (const QChar c : m.captured(1))
                column = column * 26 + (c.unicode() - 'A' + 1);
            const std::pair<int, int> at{m.captured(2).toInt() - 1, column - 1};
            // Type "s" resolves through the shared strings. Any other type keeps the raw text and
            // is recorded in numbers. A cell without a v element is not recorded at all.
            if (type == QLatin1String("s")) {
                cells[at] = shared.value(value.toInt());
            } else {
                cells[at] = value;
                numbers->insert(at);
            }
        }
    }
    return cells;
}

}  // namespace

class TestReportOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfHoldsTheReport();
    void pdfShowsTheSubReportWhenAsked();
    void csvCells();
    void htmlPlacesEveryText();
    void xlsxCellsMatchTheGrid();
    void xmlSpreadsheetCellsMatchTheGrid();
    void rtfReadsBack();
    void dotMatrixTextHasTheFixedGrid();
    void unwritablePathIsAnError();
    void previewNavigatesFindsAndExports();
    void printingWithoutPrinterIsAnError();

private:
    // Prepares the sample template with the shared data and frame. The flag shows or hides the
    // bank sub-report.
    ReportDocument prepareSample(bool showBanks);

    // Holds every exported file and is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    SampleOrders m_sample;
    ReportFrame m_frame;
};

// Runs once before all tests. The extra order's name holds a quote and a semicolon to exercise CSV
// quoting and the other exporters. grandTotal grows by the same 5.0 so that the expected total
// still matches.
void TestReportOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sample = MakeSampleOrders(kCities, 12, 3);
    m_sample.orders->addRow({999, "ORD-999", "Toko \"Maju\"; Jaya", "Zeta", 5.0});
    m_sample.grandTotal += 5.0;
    // The header dataset provides the letterhead, and the banks reader supplies the sub-report's
    // rows.
    m_frame.setHeaderDataset(SampleHeader());
    m_frame.setBanksReader([] { return SampleBanks(); });
}

ReportDocument TestReportOutput::prepareSample(bool showBanks)
{
    // Each call prepares a fresh report from the shared frame. Memo2's two <u> spans become the
    // underlined runs that the HTML test counts.
    Report &report = PrepareReport(m_frame, kSample);
    report.bindDataset(m_sample.orders);
    report.bindDataset(m_sample.lines);
    SetReportText(report, "Memo2", "LAPORAN PENJUALAN\r\nPer <u>01 Januari 2024</u> sampai <u>31 Januari 2024</u>");
    SetReportText(report, "mTerbilang", "Terbilang: sekian rupiah.");
    RequireReportComponent(report, "SubReport1").setVisible(showBanks);
    return report.prepare();
}

void TestReportOutput::pdfHoldsTheReport()
{
    const ReportDocument document = prepareSample(false);
    QVERIFY(document.pageCount() >= 3);
    const QString pdf = m_dir.filePath("sample.pdf");
    ExportReport(document, ReportExportFormat::Pdf, pdf);

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A valid PDF starts with the "%PDF-" header.
    QVERIFY(file.read(5) == "%PDF-");
    const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
    // pdftotext ends each page with a form feed, so splitting leaves an empty trailing piece,
    // which is dropped before the pages are counted.
    QStringList pages = text.split('\f');
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QCOMPARE(pages.size(), document.pageCount());
    const QString count = QString::number(document.pageCount());

    QVERIFY(pages[0].contains("PT Contoh Wisata"));
    QVERIFY(pages[0].contains("LAPORAN PENJUALAN"));
    QVERIFY(pages[0].contains("Per 01 Januari 2024 sampai 31 Januari 2024"));
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages[i].contains(QStringLiteral("Halaman %1 dari %2").arg(i + 1).arg(count)), qPrintable(pages[i]));
        QVERIFY(pages[i].contains("Pelanggan / Barang"));  // page header on every page
    }
    QVERIFY(!pages[1].contains("PT Contoh Wisata"));  // the title only on the first page

    // Group header, group footer with its sum on the same line, and the grand total.
    for (const QString &city : kCities) {
        QVERIFY(text.contains("Kota: " + city));
        // The amount is escaped because its dots and commas would otherwise act as regex syntax.
        // \s+ allows the layout spacing between the label and the sum on the same line.
        const QRegularExpression footer("Jumlah " + city + "\\s+"
                                        + QRegularExpression::escape(Money(CityTotal(m_sample, city)).trimmed()));
        QVERIFY2(footer.match(text).hasMatch(), qPrintable(city));
    }
    const QRegularExpression total("TOTAL\\s+" + QRegularExpression::escape(Money(m_sample.grandTotal).trimmed()));
    QVERIFY(total.match(pages.last()).hasMatch());
    QVERIFY(pages.last().contains("Terbilang: sekian rupiah."));

    // A master row and one of its detail rows, in that order.
    const int master = int(text.indexOf("Pelanggan 2 "));
    QVERIFY(master >= 0);
    QVERIFY(text.indexOf("Barang 2-1 x 1") > master);
    QVERIFY(text.contains(Money(2010.5).trimmed()));

    // The hidden bank list is not there.
    QVERIFY(!text.contains("Pembayaran melalui"));
    QVERIFY(!text.contains("Bank Satu"));
}

void TestReportOutput::pdfShowsTheSubReportWhenAsked()
{
    const QString pdf = m_dir.filePath("banks.pdf");
    ExportReport(prepareSample(true), ReportExportFormat::Pdf, pdf);
    const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
    QVERIFY(text.contains("Pembayaran melalui:"));
    // Name, account and holder must appear on one line of the layout text.
    QVERIFY(QRegularExpression("Bank Satu\\s+111-222-333\\s+a\\.n\\. PT Contoh Wisata").match(text).hasMatch());
    QVERIFY(text.contains("Bank Dua"));
}

void TestReportOutput::csvCells()
{
    const ReportDocument document = prepareSample(false);
    const QString path = m_dir.filePath("sample.csv");
    ExportReport(document, ReportExportFormat::Csv, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(raw));

    // Quotes only where needed.
    QVERIFY(QRegularExpression("\r\nORD-001;+Pelanggan 1;+3\\.063,00\r\n").match(QString::fromUtf8(raw)).hasMatch());
    // The field with a quote and a semicolon is wrapped in quotes, and its inner quotes are
    // doubled.
    QVERIFY(raw.contains("\"Toko \"\"Maju\"\"; Jaya\""));

    // Every row has the grid's full width, including rows that are mostly empty.
    const int columns = int(rows.first().size());
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), columns);
    int headerRows = 0;
    int amountColumn = -1;
    for (const QStringList &row : rows) {
        // The page header row appears once per page, and its "Jumlah" cell gives the column in
        // which amounts are checked.
        if (row.contains("Pelanggan / Barang")) {
            ++headerRows;
            amountColumn = int(row.indexOf("Jumlah"));
        }
    }
    QCOMPARE(headerRows, document.pageCount());  // page headers kept
    QVERIFY(amountColumn > 0);
    // Returns the first row with a cell equal to text. If none matches, it returns an empty list,
    // whose value() is an empty string, so the comparison fails.
    auto rowWith = [&rows](const QString &text) {
        for (const QStringList &row : rows)
            if (row.contains(text))
                return row;
        return QStringList();
    };
    QCOMPARE(rowWith("Jumlah Jakarta").value(amountColumn), Money(CityTotal(m_sample, "Jakarta")).trimmed());
    QCOMPARE(rowWith("TOTAL").value(amountColumn), Money(m_sample.grandTotal).trimmed());
    QCOMPARE(rowWith("ORD-001").value(amountColumn), Money(m_sample.orders->value(0, "total").toDouble()).trimmed());
    QVERIFY(rowWith("Toko \"Maju\"; Jaya").contains("ORD-999"));
    // Even the page-footer row keeps the full column count.
    QCOMPARE(rowWith("Halaman 1 dari " + QString::number(document.pageCount())).size(), columns);
}

void TestReportOutput::htmlPlacesEveryText()
{
    const ReportDocument document = prepareSample(true);
    const QString path = m_dir.filePath("sample.html");
    ExportReport(document, ReportExportFormat::Html, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));

    // The HTML export is read as XML, so it must be well-formed.
    QXmlStreamReader html(&file);
    int pages = 0, images = 0;
    QStringList texts;
    QStringList underlined;
    while (!html.atEnd()) {
        if (html.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString cls = html.attributes().value("class").toString();
        if (html.name() == QLatin1String("div") && cls == "page") {
            ++pages;
            // Each page div starts with A4 dimensions in millimetres.
            QVERIFY(html.attributes().value("style").startsWith(QLatin1String("width:210.00mm;height:297.00mm")));
        } else if (html.name() == QLatin1String("img")) {
            ++images;
            QVERIFY(html.attributes().value("src").startsWith(QLatin1String("data:image/png;base64,")));
        } else if (html.name() == QLatin1String("div") && cls == "t") {
            QString text;
            // Collects a text div's content up to its closing div. readElementText consumes each
            // <u> through its end tag, and its text goes into both the full text and the
            // underlined list.
            while (!(html.readNext() == QXmlStreamReader::EndElement && html.name() == QLatin1String("div"))) {
                if (html.isCharacters())
                    text += html.text();
                else if (html.isStartElement() && html.name() == QLatin1String("u"))
                    underlined << html.readElementText(), text += underlined.last();
            }
            texts << text;
        }
    }
    QVERIFY2(!html.hasError(), qPrintable(html.errorString()));
    QCOMPARE(pages, document.pageCount());
    QCOMPARE(images, 2);  // the logo and the stamp, on the title
    QVERIFY(texts.contains("Kota: Surabaya"));
    // The HTML text keeps the formatter's output untrimmed, trailing space included.
    QVERIFY(texts.contains(Money(m_sample.grandTotal)));
    QVERIFY(texts.contains("Bank Dua"));
    QVERIFY(texts.contains("Toko \"Maju\"; Jaya"));
    QVERIFY(texts.contains(QStringLiteral("Halaman %1 dari %1").arg(document.pageCount())));
    // Exactly the two dates inside Memo2's <u> tags come out underlined.
    QCOMPARE(underlined, (QStringList{"01 Januari 2024", "31 Januari 2024"}));
}

void TestReportOutput::xlsxCellsMatchTheGrid()
{
    const ReportDocument document = prepareSample(false);
    const QString path = m_dir.filePath("sample.xlsx");
    ExportReport(document, ReportExportFormat::Xlsx, path);
    QSet<std::pair<int, int>> numbers;
    const auto cells = ReadXlsx(path, &numbers);
    const ReportGrid grid = BuildReportGrid(document);

    int compared = 0;
    for (int r = 0; r < grid.rows.size(); ++r) {
        for (int c = 0; c < grid.rows[r].size(); ++c) {
            const ReportGridCell &cell = grid.rows[r][c];
            const std::pair<int, int> at{r, c};
            // A sheet cell exists exactly where the grid cell has text.
            QCOMPARE(cells.contains(at), !cell.text.isEmpty());
            if (cell.text.isEmpty())
                continue;
            ++compared;
            if (numbers.contains(at)) {
                // A number in the sheet: the same amount the report shows.
                QVERIFY(cell.value.isValid());
                // Numeric cells are compared after money formatting, so every number in this
                // sample must be a money amount that the grid also holds as a value.
                QCOMPARE(Money(cells[at].toDouble()).trimmed(), cell.text);
            } else {
                QCOMPARE(cells[at], cell.text);
            }
        }
    }
    // More than 100 compared cells ensures the loop covered real content.
    QVERIFY(compared > 100);
    // Amounts are numbers, codes are texts.
    bool grandTotalIsNumber = false;
    for (const auto &at : numbers)
        grandTotalIsNumber |= qAbs(cells[at].toDouble() - m_sample.grandTotal) < 0.001;
    QVERIFY(grandTotalIsNumber);
    QVERIFY(std::any_of(cells.begin(), cells.end(), [](const QString &t) { return t == "ORD-001"; }));
}

void TestReportOutput::xmlSpreadsheetCellsMatchTheGrid()
{
    const ReportDocument document = prepareSample(false);
    const QString path = m_dir.filePath("sample.xml");
    ExportReport(document, ReportExportFormat::XmlSpreadsheet, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ReportGrid grid = BuildReportGrid(document);

    // Read back: rows, cells by their index with their types, and the page breaks.
    struct Data
    {
        int sheetRow;
        int column;
        QString type;
        QString value;
        bool money;
    };
    QList<Data> data;
    QList<bool> rowHasCells;
    QList<int> breakRows;
    QXmlStreamReader xml(&file);
    // The SpreadsheetML namespace URI, used to tell data rows from other elements named Row.
    const QString ss = "urn:schemas-microsoft-com:office:spreadsheet";
    int worksheets = 0, column = -1;
    bool moneyStyled = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("Worksheet")) {
            ++worksheets;
        } else if (name == QLatin1String("Row") && xml.namespaceUri() == ss) {
            rowHasCells << false;
            column = -1;
        } else if (name == QLatin1String("Cell")) {
            rowHasCells.last() = true;
            const QString index = xml.attributes().value(ss, "Index").toString();
            // ss:Index is 1-based and jumps over empty columns. A cell without it takes the next
            // column.
            column = index.isEmpty() ? column + 1 : index.toInt() - 1;
            // A StyleID ending in 'm' marks a money-styled cell. The flag is kept for the Data
            // element that follows.
            moneyStyled = xml.attributes().value(ss, "StyleID").endsWith(QLatin1Char('m'));
        } else if (name == QLatin1String("Data")) {
            const QString type = xml.attributes().value(ss, "Type").toString();
            data.append({int(rowHasCells.size()) - 1, column, type, xml.readElementText(), moneyStyled});
        } else if (name == QLatin1String("Row")) {
            breakRows << xml.readElementText().toInt();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(worksheets, 1);

    // The rows with text are the grid's rows; the empty ones stand for room on the page.
    QList<int> gridRowOf(rowHasCells.size(), -1), sheetRowOf;
    for (int r = 0; r < rowHasCells.size(); ++r)
        if (rowHasCells[r]) {
            gridRowOf[r] = int(sheetRowOf.size());
            sheetRowOf << r;
        }
    QCOMPARE(sheetRowOf.size(), grid.rows.size());
    QVERIFY(rowHasCells.count(false) > 0);  // the room below the unit's address, at least

    int filled = 0, numbers = 0;
    for (const auto &r : grid.rows)
        for (const ReportGridCell &cell : r)
            filled += cell.text.isEmpty() ? 0 : 1;
    // Each non-empty grid cell gives exactly one Data element.
    QCOMPARE(data.size(), filled);
    for (const Data &d : data) {
        const ReportGridCell &cell = grid.rows[gridRowOf[d.sheetRow]][d.column];
        if (d.type == "Number") {
            ++numbers;
            QVERIFY(cell.value.isValid());
            QCOMPARE(d.money, cell.valueIsMoney);
            // Money numbers are formatted before comparison. Other numbers must match the grid
            // text as written.
            QCOMPARE(cell.valueIsMoney ? Money(d.value.toDouble()).trimmed() : d.value, cell.text);
        } else {
            QCOMPARE(d.type, QStringLiteral("String"));
            QCOMPARE(d.value, cell.text);
        }
    }
    QVERIFY(numbers > 30);
    QCOMPARE(breakRows.size(), document.pageCount() - 1);
    // Each break equals the zero-based sheet row of a page's first grid row, which is also the
    // one-based number of the row just above it. The first page has no break.
    for (int i = 1; i < grid.pageFirstRows.size(); ++i)
        QCOMPARE(breakRows[i - 1], sheetRowOf[grid.pageFirstRows[i]]);
}

void TestReportOutput::rtfReadsBack()
{
    const ReportDocument document = prepareSample(true);
    const QString path = m_dir.filePath("sample.rtf");
    ExportReport(document, ReportExportFormat::Rtf, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QVERIFY(raw.startsWith("{\\rtf1"));
    // Pages are joined by "\page" plus a newline, so there is one fewer than the page count.
    QCOMPARE(raw.count("\\page\n"), document.pageCount() - 1);  // page breaks kept
    QCOMPARE(raw.count("\\pngblip"), 2);                        // the logo and the stamp

    const QString text = QString::fromUtf8(Run("unrtf", {"--text", "--nopict", path}));
    for (const QString &city : kCities)
        QVERIFY2(text.contains("Kota: " + city), qPrintable(city));
    QVERIFY(text.contains("LAPORAN PENJUALAN"));
    QVERIFY(text.contains("Toko \"Maju\"; Jaya"));
    QVERIFY(text.contains("Bank Dua"));
    QVERIFY(text.contains(Money(m_sample.grandTotal).trimmed()));
    QVERIFY(text.contains(Money(CityTotal(m_sample, "Jakarta")).trimmed()));
    QVERIFY(text.contains(QStringLiteral("Halaman %1 dari %1").arg(document.pageCount())));
    // Braces and backslashes of the data stay text.
    ReportDocument odd = document;
    odd.pages[0].items[1].text = odd.pages[0].items[1].lines[0].text = "a {b} c\\d";
    ExportReport(odd, ReportExportFormat::Rtf, path);
    QVERIFY(QString::fromUtf8(Run("unrtf", {"--text", "--nopict", path})).contains("a {b} c\\d"));
}

void TestReportOutput::dotMatrixTextHasTheFixedGrid()
{
    const ReportDocument document = prepareSample(false);
    const ReportTextGrid grid;
    const int columns = grid.columns(document);
    // 210 mm is 8.27 in, and 8.27 * 17 = 140.6, which gives 140 columns. 297 mm at 6 lines per
    // inch gives the 70 lines checked below.
    QCOMPARE(columns, 140);  // A4 at 17 characters to the inch

    int amountEnd = -1;
    int checked = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QStringList lines = ReportPageAsText(document, page, grid);
        QVERIFY(lines.size() >= 70);  // A4 at 6 lines to the inch
        for (const QString &line : lines)
            QCOMPARE(line.size(), columns);
        // Right-aligned amounts end in the column where "Jumlah" ends.
        for (const QString &line : lines) {
            // "Jumlah" is 6 characters long, so header + 6 is the column where the header ends. It
            // is set from each page's header row.
            const int header = int(line.indexOf("Jumlah"));
            if (header >= 0 && line.contains("Pelanggan / Barang"))
                amountEnd = header + 6;
        }
        QVERIFY(amountEnd > 0);
        for (const QString &line : lines) {
            if (!line.trimmed().startsWith("ORD-"))
                continue;
            // The first 7 characters are an order code such as ORD-001, which is used to find that
            // order's total.
            const QString number = line.trimmed().left(7);
            QString amount;
            for (int row = 0; row < m_sample.orders->rowCount(); ++row)
                if (m_sample.orders->value(row, "no").toString() == number)
                    amount = Money(m_sample.orders->value(row, "total").toDouble()).trimmed();
            QVERIFY(!amount.isEmpty());
            QVERIFY2(line.indexOf(amount) + amount.size() == amountEnd, qPrintable(line));
            ++checked;
        }
    }
    // Every order prints on exactly one line whose amount is aligned this way.
    QCOMPARE(checked, m_sample.orders->rowCount());
    const QStringList first = ReportPageAsText(document, 0, grid);
    QVERIFY(first.join('\n').contains("Kota: Bandung"));
    QVERIFY(std::any_of(first.begin(), first.end(), [](const QString &l) { return l.contains("ORD-001"); }));

    const QString path = m_dir.filePath("sample.txt");
    ExportReport(document, ReportExportFormat::DotMatrix, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each page ends with a form feed and lines end with CRLF. After the form feeds are removed,
    // no line is wider than the grid.
    QCOMPARE(text.count('\f'), document.pageCount());
    QVERIFY(text.contains(QStringLiteral("Halaman %1 dari %1").arg(document.pageCount())));
    for (const QString &line : text.split("\r\n"))
        QVERIFY(QString(line).remove('\f').size() <= columns);
}

void TestReportOutput::unwritablePathIsAnError()
{
    const ReportDocument document = prepareSample(false);
    QCOMPARE(ReportExportFormats().size(), 7);
    for (const ReportExportFormat format : ReportExportFormats()) {
        // Every format is written under a folder that does not exist. The export must throw a
        // ReportError whose message names the path.
        const QString path = m_dir.filePath("no/such/folder/out." + ReportExportSuffix(format));
        try {
            ExportReport(document, format, path);
            QFAIL(qPrintable("exported to a missing folder as " + ReportExportSuffix(format)));
        } catch (const ReportError &error) {
            QVERIFY2(error.message().contains("no/such/folder"), qPrintable(error.message()));
        }
    }
}

void TestReportOutput::previewNavigatesFindsAndExports()
{
    const ReportDocument document = prepareSample(false);
    QStringList errors;
    ReportPreview preview(document, [&errors](const QString &message) { errors << message; });
    // goToPage clamps to the valid range: 99 goes to the last page and -1 to the first.
    QCOMPARE(preview.pageCount(), document.pageCount());
    QCOMPARE(preview.currentPage(), 0);
    QCOMPARE(preview.zoomFactor(), 1.0);
    preview.goToPage(99);
    QCOMPARE(preview.currentPage(), document.pageCount() - 1);
    preview.goToPage(-1);
    QCOMPARE(preview.currentPage(), 0);

    int surabayaPage = -1;
    for (int page = 0; page < document.pageCount() && surabayaPage < 0; ++page)
        if (document.pageTexts(page).contains("Kota: Surabaya"))
            surabayaPage = page;
    // The search ignores case and moves to the first page with a match, giving a valid rectangle.
    // Text that is not found returns false.
    QVERIFY(preview.findNext("kota: surabaya"));
    QCOMPARE(preview.currentPage(), surabayaPage);
    QVERIFY(preview.foundRect().isValid());
    QVERIFY(!preview.findNext("tidak ada teks ini"));

    // The zoom is given in percent, so 200 gives a factor of 2.0.
    preview.setZoom(200);
    QCOMPARE(preview.zoomFactor(), 2.0);

    const QString path = m_dir.filePath("preview.csv");
    // exportTo reports failure through its return value and sends the message to the callback
    // instead of throwing. Exactly one error, naming the path, is expected.
    QVERIFY(preview.exportTo(ReportExportFormat::Csv, path));
    QVERIFY(QFile::exists(path));
    QVERIFY(errors.isEmpty());
    QVERIFY(!preview.exportTo(ReportExportFormat::Csv, m_dir.filePath("no/such/x.csv")));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].contains("no/such/x.csv"));
}

void TestReportOutput::printingWithoutPrinterIsAnError()
{
    // With a printer present, printing would really run, so the test only runs on machines without
    // printers.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine has a printer; printing it is not what the test wants");
    Report &report = PrepareReport(m_frame, kSample);
    report.bindDataset(m_sample.orders);
    report.bindDataset(m_sample.lines);
    try {
        // Printing straight from the report throws the error.
        report.print(nullptr, false);
        QFAIL("printed without a printer");
    } catch (const ReportError &error) {
        QCOMPARE(error.message(), QStringLiteral("Tidak ada printer yang terpasang."));
    }

    QStringList errors;
    ReportPreview preview(report.prepare(), [&errors](const QString &message) { errors << message; });
    QAction *print = nullptr;
    // Finds the preview's print action by its text. If several match, the last one is used.
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == QLatin1String("Cetak"))
            print = action;
    QVERIFY(print);
    // Triggering the action reports the same message through the callback instead of throwing.
    print->trigger();
    QCOMPARE(errors, QStringList{"Tidak ada printer yang terpasang."});
}

QTEST_MAIN(TestReportOutput)
#include "test_report_output.moc"
