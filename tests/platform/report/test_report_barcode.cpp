// Code 128 barcodes of text objects: drawn on a page and in a PDF, then read back with
// zbarimg (zbar-tools) to the same text. A text that Code 128 cannot hold prints as text.

#include "platform/report/report.h"
#include "platform/report/report_barcode.h"
#include "platform/report/report_export.h"
#include "platform/report/report_painter.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each ticket row draws its number twice: as a Code 128 barcode in BarTicket and as centred text
// in MTicket below it.
const QByteArray kTemplate = R"(<report>
  <page width="100" height="40" margin-left="5" margin-top="5" margin-right="5" margin-bottom="5"/>
  <data name="Tickets" dataset="t" height="25">
    <text name="BarTicket" left="0" top="0" width="90" height="18" barcode="code128">[t.no]</text>
    <text name="MTicket" left="0" top="19" width="90" height="5" align="center">[t.no]</text>
  </data>
</report>)";

// Looks up the program on PATH, waits up to a minute for it and returns its trimmed standard
// output. A missing program or a timeout stops the whole run.
QString Run(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        qFatal("%s is not installed (scripts/install-deps installs it)", qPrintable(program));
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000))
        qFatal("%s did not finish", qPrintable(program));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Lays out the template for a one-row dataset, so the document holds a single ticket.
ReportDocument Ticket(const QString &number)
{
    auto tickets = std::make_shared<ReportTable>(QStringLiteral("t"), QStringList{"no"});
    tickets->addRow({number});
    Report report;
    report.loadFromData(kTemplate, QStringLiteral("ticket.fr3"));
    report.bindDataset(tickets);
    return report.prepare();
}

// Counts the rectangles drawn for BarTicket, which are its bars. A number that falls back to text
// adds none.
int Bars(const ReportPage &page)
{
    int bars = 0;
    for (const ReportItem &item : page.items)
        bars += item.objectName == QLatin1String("BarTicket") && item.kind == ReportItemKind::Rect ? 1 : 0;
    return bars;
}

}  // namespace

class TestReportBarcode : public QObject
{
    Q_OBJECT
private slots:
    void symbolsHaveTheirWidths_data();
    void symbolsHaveTheirWidths();
    void barcodeDecodesToItsText_data();
    void barcodeDecodesToItsText();
    void pdfBarcodeDecodes();
    void textCode128CannotHoldPrintsAsText();

private:
    QTemporaryDir m_dir;
};

void TestReportBarcode::symbolsHaveTheirWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("symbols");  // start, data, check, stop
    // Eight digits in set C pack two to a symbol: 4 data symbols plus start, check and stop make
    // 7.
    QTest::newRow("digits in pairs (set C)") << "12345678" << 4 + 3;
    // Seven digits are expected in set B, one symbol per character: 7 + 3 = 10.
    QTest::newRow("odd digits (set B)") << "1234567" << 7 + 3;
    // Letters and symbols need set B, one symbol per character: 8 + 3 = 11.
    QTest::newRow("letters (set B)") << "GA-123/x" << 8 + 3;
}

void TestReportBarcode::symbolsHaveTheirWidths()
{
    QFETCH(QString, text);
    QFETCH(int, symbols);
    const auto widths = Code128Widths(text);
    QVERIFY(widths);
    // Six elements of 11 modules each symbol, the stop seven of 13; bars and spaces
    // take turns, so a symbol starts with a bar and the code ends on one.
    QCOMPARE(widths->size(), 6 * (symbols - 1) + 7);
    // Every symbol but the stop must sum to 11 modules. For eight digits that is 6 symbols of 6
    // widths plus the stop's 7, giving 43 widths.
    for (int s = 0; s < symbols - 1; ++s) {
        int modules = 0;
        for (int i = 0; i < 6; ++i)
            modules += widths->at(6 * s + i);
        QCOMPARE(modules, 11);
    }
    QVERIFY(widths->size() % 2 == 1);
    // Both empty text and a text containing Ä give no widths at all.
    QVERIFY(!Code128Widths(QString()));
    QVERIFY(!Code128Widths(QStringLiteral("Ä1")));
}

void TestReportBarcode::barcodeDecodesToItsText_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("13-digit ticket") << "1262345678901";
    QTest::newRow("12-digit ticket") << "126234567890";
    QTest::newRow("booking code") << "KV-XJ7Q2P";
    QTest::newRow("with spaces and symbols") << "GA 412 / 05-03";
}

void TestReportBarcode::barcodeDecodesToItsText()
{
    QFETCH(QString, number);
    const ReportDocument document = Ticket(number);
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(Bars(document.pages[0]) > 10);
    QVERIFY(document.pageTexts(0).contains(number));  // the readable text below it

    constexpr qreal kDotsPerMm = 8;  // about 200 dpi
    // The page size is in millimetres, so at 8 dots a millimetre a 100 x 40 mm page becomes an 800
    // x 320 image.
    QImage image((document.pageSize * kDotsPerMm).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Paints the page at the same 8 dots per millimetre so the bars line up with the image size.
    PaintReportPage(painter, document.pages[0], kDotsPerMm);
    painter.end();
    const QString png = m_dir.filePath("barcode.png");
    QVERIFY(image.save(png));
    // zbarimg is limited to Code 128, and --raw prints only the decoded text, which must equal the
    // ticket number.
    QCOMPARE(Run("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Scode128.enable", png}), number);
}

void TestReportBarcode::pdfBarcodeDecodes()
{
    const QString pdf = m_dir.filePath("ticket.pdf");
    ExportReport(Ticket("1262345678901"), ReportExportFormat::Pdf, pdf);
    // pdftoppm renders the page at 200 dpi to a single PNG. With -singlefile the name gets no page
    // suffix, so the file is ticket.png.
    Run("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, m_dir.filePath("ticket")});
    QCOMPARE(Run("zbarimg", {"--quiet", "--raw", m_dir.filePath("ticket.png")}), QStringLiteral("1262345678901"));
}

void TestReportBarcode::textCode128CannotHoldPrintsAsText()
{
    // Ü cannot be held by Code 128, so BarTicket prints it as text. The page shows no bars and the
    // number twice.
    const ReportDocument document = Ticket(QStringLiteral("Ümit 7"));
    QCOMPARE(Bars(document.pages[0]), 0);
    QCOMPARE(document.pageTexts(0).count(QStringLiteral("Ümit 7")), 2);
}

QTEST_MAIN(TestReportBarcode)
#include "test_report_barcode.moc"
