// Reading templates, finding their objects, and the report frame: PrepareReport,
// FindReportObject/FindReportComponent, the clear error for a missing object, and the
// frame's shared datasets.

#include "platform/report/report_error.h"
#include "platform/report/report_frame.h"
#include "report_test_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An invoice template with a title band holding two texts and a line, and a summary band holding a
// sub-report whose data band reads frxBanks; the names use mixed case for the lookup tests.
const QByteArray kInvoice = R"(<report>
  <title name="ReportTitle1" height="20">
    <text name="memo2" left="0" top="0" width="100" height="6">FAKTUR</text>
    <text name="MNoInvoice" left="0" top="6" width="100" height="6">-</text>
    <line name="Line1" left="0" top="19" width="100" height="0"/>
  </title>
  <summary height="10">
    <subreport name="SubReport1" left="0" top="0" width="100">
      <data name="BankData" dataset="frxBanks" height="5">
        <text name="MBank" left="0" top="0" width="60" height="5">[frxBanks.nama_bank]</text>
      </data>
    </subreport>
  </summary>
</report>)";

// Its only name in common with kInvoice is the same text name in other case; every other object is
// different, which shows that loading this template removes the invoice's objects.
const QByteArray kLedger = R"(<report>
  <title height="20">
    <text name="Memo2" left="0" top="0" width="100" height="6">BUKU BESAR</text>
    <text name="MRek" left="0" top="6" width="100" height="6">-</text>
  </title>
</report>)";

// qFatal ends the whole run, since the helper returns a path rather than a test result; a short
// write counts as a failure too.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

}  // namespace

// Every slot builds its own Report or ReportFrame, so no state passes between slots.
class TestReportTemplate : public QObject
{
    Q_OBJECT
private slots:
    void findIgnoresLetterCase();
    void findTextOnlyFindsTexts();
    void readerRefusesFaultyTemplates_data();
    void readerRefusesFaultyTemplates();
    void missingTemplateFileNamesIt();
    void prepareReportReplacesEverything();
    void missingObjectGivesClearError();
    void frameBindsItsDatasets();
    void banksAreReadAtEveryPrepare();
    void pictureFileBesideTemplate();
};

void TestReportTemplate::findIgnoresLetterCase()
{
    Report report;
    // The path is never read from disk here; it gives the file name the report uses in its error
    // messages.
    report.loadFromData(kInvoice, "/r/gm_invoice.fr3");
    QVERIFY(report.findComponent("MEMO2"));
    // The lookup ignores case, but the object keeps the name as written in the template.
    QCOMPARE(report.findComponent("MEMO2")->name(), QStringLiteral("memo2"));
    QCOMPARE(FindReportObject(report, "mnoinvoice")->name(), QStringLiteral("MNoInvoice"));
    // FindReportComponent also returns bands and sub-reports and searches inside a sub-report's
    // bands.
    QCOMPARE(FindReportComponent(report, "subreport1")->kind(), ReportObjectKind::SubReport);
    QCOMPARE(FindReportComponent(report, "bankdata")->kind(), ReportObjectKind::Band);
    QCOMPARE(FindReportComponent(report, "MBANK")->kind(), ReportObjectKind::Text);  // inside the sub-report
    QCOMPARE(FindReportComponent(report, "ReportTitle1")->kind(), ReportObjectKind::Band);
    QVERIFY(!report.findComponent("Memo3"));
    QVERIFY(!report.findComponent(""));
}

void TestReportTemplate::findTextOnlyFindsTexts()
{
    Report report;
    report.loadFromData(kInvoice, "/r/gm_invoice.fr3");
    // FindReportObject returns only text objects, even for names that exist; a text inside a
    // sub-report is still found.
    QVERIFY(!FindReportObject(report, "SubReport1"));
    QVERIFY(!FindReportObject(report, "Line1"));
    QVERIFY(!FindReportObject(report, "ReportTitle1"));
    QVERIFY(FindReportObject(report, "MBank"));
}

void TestReportTemplate::readerRefusesFaultyTemplates_data()
{
    // Each row pairs a faulty template with a fragment its error message must contain.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("not xml") << QByteArray("<report><title>") << "baris";
    QTest::newRow("empty") << QByteArray("") << "kosong";
    QTest::newRow("wrong root") << QByteArray("<laporan/>") << "<report>";
    QTest::newRow("unknown band") << QByteArray("<report><header/></report>") << "<header>";
    QTest::newRow("unknown object") << QByteArray("<report><title height='5'><barcode name='B1'/></title></report>")
                                    << "barcode";
    QTest::newRow("object without name") << QByteArray(
        "<report><title height='5'><text left='0' width='5' height='5'>x</text></title></report>")
                                         << "name";
    // Names are compared without regard to case, so these two clash.
    QTest::newRow("name used twice, other case")
        << QByteArray("<report><title height='5'><text name='Memo1' width='5' height='5'>a</text>"
                      "<text name='MEMO1' width='5' height='5'>b</text></title></report>")
        << "dua kali";
    QTest::newRow("bad expression") << QByteArray(
        "<report><title height='5'><text name='M' width='5' height='5'>[a.b | x]</text></title></report>")
                                    << "format 'x'";
    QTest::newRow("bad number") << QByteArray("<report><title height='abc'/></report>") << "bukan angka";
    QTest::newRow("data without dataset") << QByteArray("<report><data height='5'/></report>") << "dataset";
    QTest::newRow("detail without link") << QByteArray(
        "<report><data dataset='a' height='5'><detail dataset='b' height='5'/></data></report>")
                                         << "detail-field";
    QTest::newRow("bad rule") << QByteArray("<report><title height='5'><text name='M' width='5' height='5'>x"
                                            "<rule if='level in 1' bold='true'/></text></title></report>")
                              << "syarat";
    QTest::newRow("unknown paper") << QByteArray("<report><page size='B7'/></report>") << "B7";
    // A top margin of 60 plus a bottom margin of 60 gives 120, more than the page height of 100.
    QTest::newRow("margins past the page")
        << QByteArray("<report><page width='100' height='100' margin-top='60' margin-bottom='60'/></report>")
        << "margin";
    // The picture is looked for beside the template, in /r, where it does not exist.
    QTest::newRow("missing picture file") << QByteArray(
        "<report><title height='5'><picture name='P' width='5' height='5' file='none.png'/></title></report>")
                                          << "none.png";
}

void TestReportTemplate::readerRefusesFaultyTemplates()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    Report report;
    try {
        report.loadFromData(xml, "/r/rusak.fr3");
        QFAIL("the template was accepted");
    } catch (const ReportError &error) {
        QVERIFY2(error.message().contains("rusak.fr3"), qPrintable(error.message()));
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
    // A refused template leaves the report unloaded rather than half-filled.
    QVERIFY(!report.isLoaded());
}

void TestReportTemplate::missingTemplateFileNamesIt()
{
    ReportFrame frame;
    try {
        PrepareReport(frame, "/nowhere/reports/ak_nr.fr3");
        QFAIL("a missing file was loaded");
    } catch (const ReportError &error) {
        QVERIFY2(error.message().contains("/nowhere/reports/ak_nr.fr3"), qPrintable(error.message()));
    }
    // The message carries the full path given, and the frame's report stays unloaded.
    QVERIFY(!frame.report().isLoaded());
}

void TestReportTemplate::prepareReportReplacesEverything()
{
    QTemporaryDir dir;
    const QString invoice = WriteFile(dir, "gm_invoice.fr3", kInvoice);
    const QString ledger = WriteFile(dir, "bk_gl_umum.fr3", kLedger);
    ReportFrame frame;

    Report &first = PrepareReport(frame, invoice);
    // Hiding, filling and binding here make changes that the next PrepareReport has to undo.
    RequireReportComponent(first, "SubReport1").setVisible(false);
    SetReportText(first, "MNoInvoice", "INV-1");
    first.bindDataset(std::make_shared<ReportTable>("frxDBPrint", QStringList{"id"}));

    Report &second = PrepareReport(frame, ledger);
    QCOMPARE(&second, &first);  // the one shared report
    QVERIFY(!second.findComponent("SubReport1"));
    QVERIFY(!second.findComponent("MNoInvoice"));
    QVERIFY(second.findText("MRek"));
    // Dataset keys are stored in lower case, so frxDBPrint is looked up as frxdbprint.
    QVERIFY(!second.datasets().contains("frxdbprint"));
    // fileName keeps only the base name, not the folder.
    QCOMPARE(second.fileName(), QStringLiteral("bk_gl_umum.fr3"));

    // Loading the invoice again gives back the template's own visibility and text, not the changes
    // made to the first load.
    Report &third = PrepareReport(frame, invoice);
    QVERIFY(third.findComponent("SubReport1")->isVisible());
    QCOMPARE(third.findText("MNoInvoice")->text(), QStringLiteral("-"));
}

void TestReportTemplate::missingObjectGivesClearError()
{
    QTemporaryDir dir;
    ReportFrame frame;
    Report &report = PrepareReport(frame, WriteFile(dir, "gm_invoice.fr3", kInvoice));
    try {
        SetReportText(report, "mTerbilang", "seribu rupiah.");
        QFAIL("a missing object was filled");
    } catch (const ReportError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Objek laporan 'mTerbilang' tidak ditemukan pada template gm_invoice.fr3."));
    }
    // A name that exists but is not a text object is missing as a text object too.
    QVERIFY_THROWS_EXCEPTION(ReportError, SetReportText(report, "SubReport1", "x"));
    QVERIFY_THROWS_EXCEPTION(ReportError, RequireReportComponent(report, "SubReport2"));
    // SetReportText finds the object regardless of case.
    SetReportText(report, "MNOINVOICE", "INV-7");
    QCOMPARE(report.findText("MNoInvoice")->text(), QStringLiteral("INV-7"));
}

void TestReportTemplate::frameBindsItsDatasets()
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "gm_invoice.fr3", kInvoice);
    ReportFrame frame;

    // Before a login the letterhead is there, empty, with its fields.
    Report &report = PrepareReport(frame, path);
    // The frame binds frxheader even before any header is set: no rows, but the full list of
    // fields.
    const auto header = report.datasets().value("frxheader");
    QVERIFY(header);
    QCOMPARE(header->rowCount(), 0);
    QCOMPARE(header->fieldNames(), kReportHeaderFields);
    QCOMPARE(report.datasets().value("frxbanks")->fieldNames(), kReportBanksFields);

    frame.setHeaderDataset(SampleHeader());
    // The next PrepareReport binds the new header into the same report object, so the earlier
    // reference sees it.
    PrepareReport(frame, path);
    QCOMPARE(report.datasets().value("frxheader")->value(0, "nama").toString(), QStringLiteral("PT Contoh Wisata"));
}

void TestReportTemplate::banksAreReadAtEveryPrepare()
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "gm_invoice.fr3", kInvoice);
    ReportFrame frame;
    int reads = 0;
    // The n-th read returns n rows named Bank 1 to Bank n, so the bank rows show how many reads
    // happened.
    frame.setBanksReader([&reads] {
        ++reads;
        auto banks = std::make_shared<ReportTable>("frxBanks", kReportBanksFields);
        for (int i = 0; i < reads; ++i)
            banks->addRow({QStringLiteral("Bank %1").arg(i + 1), "1", "PT"});
        return banks;
    });
    PrepareReport(frame, path);
    // After one read there is only Bank 1; reads is still 2 after the second PrepareReport, so the
    // prepare() call between them read nothing.
    QCOMPARE(frame.report().prepare().pageTexts(0).count("Bank 2"), 0);
    PrepareReport(frame, path);
    QCOMPARE(reads, 2);
    QCOMPARE(frame.report().prepare().pageTexts(0).count("Bank 2"), 1);
}

void TestReportTemplate::pictureFileBesideTemplate()
{
    QTemporaryDir dir;
    QImage image(10, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dir.filePath("cap.png")));
    const QString path = WriteFile(dir, "t.fr3",
                                   "<report><title height='30'><picture name='Cap' left='0' top='0' "
                                   "width='40' height='40' file='cap.png'/></title></report>");
    Report report;
    report.load(path);
    const ReportDocument document = report.prepare();
    QCOMPARE(document.pages[0].items.size(), 1);
    const ReportItem &item = document.pages[0].items[0];
    QCOMPARE(item.kind, ReportItemKind::Image);
    QCOMPARE(item.image.size(), QSize(10, 5));
    // Aspect kept: 40 wide, 20 high, centred in the 40 x 40 box, inside the margins.
    QCOMPARE(item.rect, QRectF(10, 20, 40, 20));
}

QTEST_MAIN(TestReportTemplate)
#include "test_report_template.moc"
