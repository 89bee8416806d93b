// The preview's tools on the sample report: find forwards and backwards, the outline
// of the groups, page setup (laid out again), quick export, and a prepared report
// saved to its own file and opened again, in the preview and without it.

#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_frame.h"
#include "platform/report/report_page_setup_dialog.h"
#include "platform/report/report_preview.h"
#include "report_test_data.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The sample template's path is joined at compile time from the KV_REPORT_SAMPLE_DIR macro and the
// file name; the damaged-file test also reads this file as content that is not a saved report.
const QString kSample = QStringLiteral(KV_REPORT_SAMPLE_DIR "/sales_by_city.fr3");
// The order and count matter: the outline test expects one entry per city in exactly this order,
// and the find test calls findNext once per city before expecting it to wrap round.
const QStringList kCities = {"Bandung", "Jakarta", "Medan", "Surabaya"};

// Compares every field a saved document has to carry, down to the runs of each line; a failing
// QCOMPARE returns only from this helper, not from the test slot.
void CompareItems(const ReportItem &a, const ReportItem &b)
{
    QCOMPARE(a.kind, b.kind);
    QCOMPARE(a.objectName, b.objectName);
    QCOMPARE(a.rect, b.rect);
    QCOMPARE(a.line, b.line);
    QCOMPARE(a.penWidth, b.penWidth);
    QCOMPARE(a.color, b.color);
    QCOMPARE(a.fill, b.fill);
    QCOMPARE(a.font.family, b.font.family);
    QCOMPARE(a.font.size, b.font.size);
    QCOMPARE(a.font.bold, b.font.bold);
    QCOMPARE(a.font.italic, b.font.italic);
    QCOMPARE(a.font.underline, b.font.underline);
    QCOMPARE(a.alignment, b.alignment);
    QCOMPARE(a.text, b.text);
    QCOMPARE(a.value, b.value);
    QCOMPARE(a.valueIsMoney, b.valueIsMoney);
    // Line counts are compared first so the loop never indexes past the end of b.lines.
    QCOMPARE(a.lines.size(), b.lines.size());
    for (int i = 0; i < a.lines.size(); ++i) {
        QCOMPARE(a.lines[i].text, b.lines[i].text);
        QCOMPARE(a.lines[i].rect, b.lines[i].rect);
        QCOMPARE(a.lines[i].runs.size(), b.lines[i].runs.size());
        for (int r = 0; r < a.lines[i].runs.size(); ++r) {
            QCOMPARE(a.lines[i].runs[r].start, b.lines[i].runs[r].start);
            QCOMPARE(a.lines[i].runs[r].length, b.lines[i].runs[r].length);
            QCOMPARE(a.lines[i].runs[r].underline, b.lines[i].runs[r].underline);
        }
    }
    // QImage equality compares format and pixel content, so a picture has to come back identical.
    QCOMPARE(a.image, b.image);
}

// Pages are checked item by item before the outline, and an outline entry's page index must also
// survive the round trip.
void CompareDocuments(const ReportDocument &a, const ReportDocument &b)
{
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.pageSize, b.pageSize);
    QCOMPARE(a.pageCount(), b.pageCount());
    for (int p = 0; p < a.pageCount(); ++p) {
        QCOMPARE(a.pages[p].items.size(), b.pages[p].items.size());
        for (int i = 0; i < a.pages[p].items.size(); ++i) {
            CompareItems(a.pages[p].items[i], b.pages[p].items[i]);
            // A failure inside CompareItems only leaves that helper, so this check stops the loop
            // at the first differing item rather than running further comparisons on an already
            // failed test.
            if (QTest::currentTestFailed())
                return;
        }
    }
    QCOMPARE(a.outline.size(), b.outline.size());
    for (int i = 0; i < a.outline.size(); ++i) {
        QCOMPARE(a.outline[i].text, b.outline[i].text);
        QCOMPARE(a.outline[i].page, b.outline[i].page);
        QCOMPARE(a.outline[i].level, b.outline[i].level);
    }
}

}  // namespace

// The slots share the members below and run in declaration order, so state left by one slot is
// seen by the next.
class TestReportPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void savedReportOpensWithTheSamePages();
    void damagedSavedReportIsRefused_data();
    void damagedSavedReportIsRefused();
    void findGoesForwardAndBack();
    void outlineListsTheGroups();
    void pageSetupLaysTheReportOutAgain();
    void pageSetupDialogGivesWhatWasChosen();
    void quickExportRepeatsTheLastExport();
    void previewOpensASavedReport();

private:
    // Returns the report held by m_frame, so each call rebuilds the same object that earlier
    // references point to.
    Report &prepareSample(int ordersPerCity);

    // One temporary folder for every slot; files written by earlier slots stay in it until the
    // test case ends.
    QTemporaryDir m_dir;
    // Held as a member so each call to prepareSample replaces the previous sample and the bound
    // tables stay around while the report is used.
    SampleOrders m_sample;
    ReportFrame m_frame;
    // Collects what the previews pass to their error callback; slots that expect an error check
    // the count and clear it so the next slot starts from zero.
    QStringList m_errors;
};

// Runs once before the slots, so every PrepareReport on m_frame gets this letterhead and bank
// reader.
void TestReportPreview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_frame.setHeaderDataset(SampleHeader());
    m_frame.setBanksReader([] { return SampleBanks(); });
}

Report &TestReportPreview::prepareSample(int ordersPerCity)
{
    m_sample = MakeSampleOrders(kCities, ordersPerCity, 2);
    // PrepareReport loads the template afresh and drops earlier bindings and texts, so the
    // datasets and the Memo2 text have to be applied again after it.
    Report &report = PrepareReport(m_frame, kSample);
    report.bindDataset(m_sample.orders);
    report.bindDataset(m_sample.lines);
    // Marked-up text, so the documents that are compared and saved also carry a line with markup
    // in it.
    SetReportText(report, "Memo2", "LAPORAN <u>PENJUALAN</u>");
    return report;
}

void TestReportPreview::savedReportOpensWithTheSamePages()
{
    const ReportDocument document = prepareSample(15).prepare();
    // Fifteen orders per city must give more than two pages, so the round trip covers several
    // pages and not just one.
    QVERIFY(document.pageCount() > 2);
    const QString path = m_dir.filePath("sample.kvr");
    SaveReportDocument(document, path);
    CompareDocuments(OpenReportDocument(path), document);
}

void TestReportPreview::damagedSavedReportIsRefused_data()
{
    QTest::addColumn<int>("keep");  // bytes of the good file kept; -1 other content
    QTest::newRow("empty") << 0;
    QTest::newRow("header only") << 10;
    QTest::newRow("cut in the middle") << 400;
    QTest::newRow("a template, not a saved report") << -1;
}

void TestReportPreview::damagedSavedReportIsRefused()
{
    QFETCH(int, keep);
    const QString good = m_dir.filePath("good.kvr");
    // A small good file is written first; each row then truncates it or swaps in other content.
    SaveReportDocument(prepareSample(3).prepare(), good);
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    if (keep >= 0) {
        // Ensures the cut really shortens the file; a good file no longer than keep would leave it
        // whole.
        QVERIFY(bytes.size() > keep);
        bytes.truncate(keep);
    } else {
        QFile sample(kSample);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        bytes = sample.readAll();
    }
    const QString bad = m_dir.filePath("bad.kvr");
    QFile out(bad);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    try {
        OpenReportDocument(bad);
        // Reached only if OpenReportDocument returned instead of throwing.
        QFAIL("a damaged file was opened");
    } catch (const ReportError &error) {
        // Only the file name is checked, so the message has to name the file whatever folder it
        // lies in.
        QVERIFY2(error.message().contains("bad.kvr"), qPrintable(error.message()));
    }
}

void TestReportPreview::findGoesForwardAndBack()
{
    // Enough orders for five pages; the text sought stands on page 3 only.
    int orders = 10;
    ReportDocument document;
    // Raises the orders per city from 10 until the first count that gives exactly five pages; if
    // none below 60 does, the QCOMPARE after the loop fails.
    for (; orders < 60; ++orders) {
        document = prepareSample(orders).prepare();
        if (document.pageCount() == 5)
            break;
    }
    QCOMPARE(document.pageCount(), 5);
    QString wanted;
    // Page index 2 is the third page; the first text on it that consists only of the pattern
    // becomes the text to seek.
    for (const QString &text : document.pageTexts(2))
        if (QRegularExpression("^Pelanggan \\d+$").match(text).hasMatch()) {
            wanted = text;
            break;
        }
    QVERIFY(!wanted.isEmpty());
    // The text must stand on one page only, so the page the find lands on is unambiguous.
    int pagesHolding = 0;
    for (int page = 0; page < 5; ++page)
        pagesHolding += document.pageTexts(page).contains(wanted) ? 1 : 0;
    QCOMPARE(pagesHolding, 1);

    ReportPreview preview(document, [this](const QString &m) { m_errors << m; });
    // Searched in capitals to show that find ignores letter case and also moves the current page
    // to the hit.
    QVERIFY(preview.findNext(wanted.toUpper()));
    QCOMPARE(preview.currentPage(), 2);
    QCOMPARE(preview.foundPage(), 2);
    QVERIFY(preview.foundRect().isValid());

    // "Kota:" heads every city: forwards visits them in order, backwards in reverse.
    QList<QRectF> forwards;
    QList<int> forwardPages;
    preview.goToPage(0);
    // A new preview with no earlier hit, so the first findNext starts from the top of the
    // document.
    ReportPreview fresh(document, {});
    for (int i = 0; i < kCities.size(); ++i) {
        QVERIFY(fresh.findNext("kota:"));
        forwardPages << fresh.foundPage();
        forwards << fresh.foundRect();
    }
    QVERIFY(std::is_sorted(forwardPages.begin(), forwardPages.end()));
    // A fifth search after four cities wraps round to the first hit.
    QVERIFY(fresh.findNext("kota:"));  // round to the first again
    QCOMPARE(fresh.foundPage(), forwardPages.first());
    QCOMPARE(fresh.foundRect(), forwards.first());
    // Searching backwards from the first hit wraps round to the last one.
    QVERIFY(fresh.findPrevious("kota:"));  // and back round to the last
    QCOMPARE(fresh.foundPage(), forwardPages.last());
    QCOMPARE(fresh.foundRect(), forwards.last());
    QVERIFY(fresh.findPrevious("kota:"));
    // A second backward step lands on the hit before the last, which needs at least two cities.
    QCOMPARE(fresh.foundRect(), forwards.at(forwards.size() - 2));
    QVERIFY(!fresh.findNext("tidak ada teks ini"));
    // Only the first preview's callback feeds m_errors; a search that finds nothing returns false
    // without reporting through it.
    QVERIFY(m_errors.isEmpty());
}

void TestReportPreview::outlineListsTheGroups()
{
    const ReportDocument document = prepareSample(12).prepare();
    QCOMPARE(document.outline.size(), kCities.size());
    for (int i = 0; i < kCities.size(); ++i) {
        const ReportOutlineEntry &entry = document.outline[i];
        QCOMPARE(entry.text, "Kota: " + kCities[i]);
        QCOMPARE(entry.level, 0);
        QVERIFY(document.pageTexts(entry.page).contains(entry.text));
    }

    ReportPreview preview(document, {});
    QTreeWidget *tree = preview.outlineTree();
    QCOMPARE(tree->topLevelItemCount(), kCities.size());
    QTreeWidgetItem *last = tree->topLevelItem(kCities.size() - 1);
    QCOMPARE(last->text(0), "Kota: " + kCities.last());
    // Column 1 shows the page number counting from one, while the entry stores it counting from
    // zero.
    QCOMPARE(last->text(1), QString::number(document.outline.last().page + 1));
    // Tree and preview are shown so visualItemRect gives real geometry for the click.
    tree->setVisible(true);
    preview.show();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(last).center());
    QCOMPARE(preview.currentPage(), document.outline.last().page);
}

void TestReportPreview::pageSetupLaysTheReportOutAgain()
{
    Report &report = prepareSample(12);
    const ReportDocument portrait = report.prepare();
    ReportPreview preview(portrait, [this](const QString &m) { m_errors << m; });
    // Gives the preview the report itself, from which applyPageSetup lays the pages out again.
    preview.setReport(&report);

    // A4 lying down, 297 by 210; QMarginsF takes left, top, right and bottom.
    ReportPageSetup landscape{QSizeF(297, 210), QMarginsF(15, 10, 15, 10)};
    QVERIFY(preview.applyPageSetup(landscape));
    QCOMPARE(preview.document().pageSize, QSizeF(297, 210));
    QVERIFY(preview.pageCount() > portrait.pageCount());  // fewer rows to a page
    QCOMPARE(preview.document().outline.size(), kCities.size());

    // Margins wider than the paper are refused and the report stays as it was.
    QVERIFY(!preview.applyPageSetup({QSizeF(148, 210), QMarginsF(80, 10, 80, 10)}));
    QCOMPARE(m_errors.size(), 1);
    // After the refusal both the report and the shown document keep the landscape setup applied
    // before.
    QCOMPARE(report.pageSetup().pageSize, QSizeF(297, 210));
    QCOMPARE(preview.document().pageSize, QSizeF(297, 210));
    m_errors.clear();
}

void TestReportPreview::pageSetupDialogGivesWhatWasChosen()
{
    // 210 by 297 matches A4 standing, so the boxes start at A4 and orientation index 0.
    ReportPageSetupDialog dialog({QSizeF(210, 297), QMarginsF(10, 10, 10, 10)});
    QCOMPARE(dialog.paperBox()->currentText(), "A4");
    QCOMPARE(dialog.orientationBox()->currentIndex(), 0);
    dialog.paperBox()->setCurrentIndex(dialog.paperBox()->findText("A5"));
    dialog.orientationBox()->setCurrentIndex(1);
    dialog.marginBox(Qt::LeftEdge)->setValue(20);
    dialog.marginBox(Qt::BottomEdge)->setValue(5);
    const ReportPageSetup setup = dialog.setup();
    // A5 is 148 by 210; lying down swaps that to 210 by 148, and qRound absorbs any fraction left
    // by a unit conversion.
    QCOMPARE(qRound(setup.pageSize.width()), 210);  // A5 lying down
    QCOMPARE(qRound(setup.pageSize.height()), 148);
    // Only the left and bottom margins were changed, giving left 20, top 10, right 10 and bottom
    // 5.
    QCOMPARE(setup.margins, QMarginsF(20, 10, 10, 5));

    // A size of the template's own that is no standard paper stays on offer.
    ReportPageSetupDialog own({QSizeF(240, 140), QMarginsF(5, 5, 5, 5)});
    // 240 by 140 is wider than high, so the orientation starts at index 1, and the size comes back
    // unchanged.
    QCOMPARE(own.orientationBox()->currentIndex(), 1);
    QCOMPARE(own.setup().pageSize, QSizeF(240, 140));
}

void TestReportPreview::quickExportRepeatsTheLastExport()
{
    const ReportDocument document = prepareSample(4).prepare();
    ReportPreview preview(document, [this](const QString &m) { m_errors << m; });
    QVERIFY(preview.exportTo(ReportExportFormat::Csv, m_dir.filePath("first.csv")));
    // quickExportFormat is static, so the format of the last export is shared by every preview,
    // including one created later.
    QCOMPARE(ReportPreview::quickExportFormat(), std::optional(ReportExportFormat::Csv));

    ReportPreview another(document, {});
    const QString path = another.quickExportPath();
    // The quick path lies in the folder of the last export and takes the template's base name with
    // the format's extension.
    QCOMPARE(path, m_dir.filePath("sales_by_city.csv"));
    QVERIFY(another.quickExport());
    QVERIFY(QFile::exists(path));
    // A second quick export does not write over the first.
    QCOMPARE(another.quickExportPath(), m_dir.filePath("sales_by_city (2).csv"));
    QVERIFY(another.quickExport());
    QVERIFY(QFile::exists(m_dir.filePath("sales_by_city (2).csv")));
    QVERIFY(m_errors.isEmpty());
}

void TestReportPreview::previewOpensASavedReport()
{
    Report &report = prepareSample(12);
    const ReportDocument document = report.prepare();
    ReportPreview preview(document, [this](const QString &m) { m_errors << m; });
    preview.setReport(&report);
    const QString path = m_dir.filePath("kept.kvr");
    QVERIFY(preview.saveTo(path));

    // Starts from a different, one-order document, so a successful open has to replace it
    // completely.
    ReportPreview other(prepareSample(1).prepare(), [this](const QString &m) { m_errors << m; });
    QVERIFY(other.openFrom(path));
    CompareDocuments(other.document(), document);
    QCOMPARE(other.pageCount(), document.pageCount());
    // A missing file returns false, reports one error and leaves the document shown before in
    // place.
    QVERIFY(!other.openFrom(m_dir.filePath("missing.kvr")));
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(other.pageCount(), document.pageCount());  // still showing what it showed
    m_errors.clear();
}

QTEST_MAIN(TestReportPreview)
#include "test_report_preview.moc"
