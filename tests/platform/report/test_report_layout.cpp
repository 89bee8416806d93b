// The layout step on its page items: pagination, title and page bands, groups and their
// sums, master-detail, repeated headers, text that wraps and bands that grow, per-row
// style rules, sub-reports, pictures, page numbers, and its errors.

#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_frame.h"
#include "report_test_data.h"

#include <QTest>

namespace {

// Walks the page's items in order and returns the match at the zero-based position `occurrence`;
// the post-decrement runs only on name matches, so occurrence 1 gives the second item with that
// name. Returns nullptr when there are fewer matches, and several tests dereference the result
// without checking.
const ReportItem *FindItem(const ReportPage &page, const QString &objectName, int occurrence = 0)
{
    for (const ReportItem &item : page.items)
        if (item.objectName == objectName && occurrence-- == 0)
            return &item;
    return nullptr;
}

// Gathers every item with that name across all pages, in page order. The pointers point into
// `document` and stay valid only while it lives unchanged.
QList<const ReportItem *> Items(const ReportDocument &document, const QString &objectName)
{
    QList<const ReportItem *> found;
    for (const ReportPage &page : document.pages)
        for (const ReportItem &item : page.items)
            if (item.objectName == objectName)
                found.append(&item);
    return found;
}

// Builds a dataset named "t" with the single column "n" holding 1 to count. A count of zero or
// less gives an empty table. The name must match the dataset attribute of the templates that bind
// it.
std::shared_ptr<ReportTable> Numbers(int count)
{
    auto table = std::make_shared<ReportTable>("t", QStringList{"n"});
    for (int i = 1; i <= count; ++i)
        table->addRow({i});
    return table;
}

// A 100 x 100 mm page with 10 mm margins: the body runs from 10 to 90 mm.
const QByteArray kPaged = R"(<report>
  <page width="100" height="100" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <title name="Title" height="15"><text name="MTitle" left="0" top="0" width="80" height="5">Judul</text></title>
  <page-header name="PH" height="10"><text name="MHead" left="0" top="0" width="80" height="5">Kepala</text></page-header>
  <data name="Rows" dataset="t" height="10"><text name="MRow" left="0" top="0" width="80" height="5">Baris [t.n]</text></data>
  <page-footer name="PF" height="10"><text name="MPage" left="0" top="0" width="80" height="5">Hal [Page]/[TotalPages]</text></page-footer>
</report>)";

// Master band M over dataset "m": a header that repeats on each page, a group on m.grp whose
// footer sums m.amt, a detail band joining d.mid to m.id with a per-master [Line] counter, and a
// master footer with the grand sum. PAGE is a placeholder that Grouped replaces with a page
// element.
const QByteArray kGrouped = R"(<report>
  PAGE
  <data name="M" dataset="m" height="10">
    <header name="MH" height="5" repeat="true"><text name="MHT" left="0" top="0" width="50" height="5">Kode</text></header>
    <group field="m.grp">
      <header name="GH" height="10"><text name="MG" left="0" top="0" width="50" height="5">Grup [m.grp]</text></header>
      <footer name="GF" height="10"><text name="MGS" left="0" top="0" width="50" height="5">Jumlah [SUM(m.amt) | money]</text></footer>
    </group>
    <text name="MM" left="0" top="0" width="50" height="5">[m.kode]</text>
    <detail name="D" dataset="d" detail-field="mid" master-field="id" height="5">
      <text name="MD" left="5" top="0" width="50" height="5">- [d.nama] [Line]</text>
    </detail>
    <footer name="MF" height="10"><text name="MT" left="0" top="0" width="50" height="5">Total [SUM(m.amt) | money]</text></footer>
  </data>
</report>)";

// Substitutes the caller's page element for the PAGE placeholder. The replacement is made on a
// local copy, so kGrouped stays intact for the next call.
QByteArray Grouped(const QByteArray &page)
{
    QByteArray xml = kGrouped;
    return xml.replace("PAGE", page);
}

}  // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void pagesBreakWhereBandsNoLongerFit();
    void masterDetailGroupsAndSums();
    void groupHeaderMovesWithFirstRowAndHeaderRepeats();
    void wrappedTextGrowsItsBand();
    void styleRulesByLevel();
    void hiddenSubReportPrintsNothing();
    void pictureFromField();
    void windowTextIsLiteral();
    void richTextSizesItsLines();
    void emptyDatasetPrintsNoDataBands();
    void unboundDatasetOrUnknownField_data();
    void unboundDatasetOrUnknownField();
    void exportValuesOfNumbers();
};

// The page footer takes 80 to 90 on every page, so data bands must end by 80. That gives page 3
// the rows 11 to 14.
void TestReportLayout::pagesBreakWhereBandsNoLongerFit()
{
    Report report;
    report.loadFromData(kPaged, "/r/paged.fr3");
    // The table is named "t", matching the data band's dataset attribute.
    report.bindDataset(Numbers(14));
    const ReportDocument document = report.prepare();

    // Page 1: title 10-25, header 25-35, rows at 35, 45, 55, 65 (75 + 10 passes 80).
    // Further pages: header 10-20, rows at 20 ... 70: six rows. 4 + 6 + 4 = 14.
    QCOMPARE(document.pageCount(), 3);
    QCOMPARE(document.pageSize, QSizeF(100, 100));
    QCOMPARE(document.pageTexts(0),
             (QStringList{"Judul", "Kepala", "Baris 1", "Baris 2", "Baris 3", "Baris 4", "Hal 1/3"}));
    QCOMPARE(document.pageTexts(1).first(), QStringLiteral("Kepala"));
    QCOMPARE(document.pageTexts(1).mid(1, 6),
             (QStringList{"Baris 5", "Baris 6", "Baris 7", "Baris 8", "Baris 9", "Baris 10"}));
    // [TotalPages] resolves to the final count of 3, which is also the value page 1 shows.
    QCOMPARE(document.pageTexts(2).last(), QStringLiteral("Hal 3/3"));
    // The title band prints only on the first page.
    QVERIFY(!document.pageTexts(1).contains("Judul"));

    // Item rects are in page coordinates: the text's left 0 plus the 10 mm margin gives 10, and
    // its top is the top of its band.
    QCOMPARE(FindItem(document.pages[0], "MRow")->rect, QRectF(10, 35, 80, 5));
    QCOMPARE(FindItem(document.pages[1], "MRow")->rect, QRectF(10, 20, 80, 5));
    // Occurrence 5 is the sixth row on page 2: 20 + 5 * 10 = 70.
    QCOMPARE(FindItem(document.pages[1], "MRow", 5)->rect.top(), 70.0);
    // The footer sits on the bottom of the body: 100 - 10 margin - 10 footer height = 80.
    QCOMPARE(FindItem(document.pages[1], "MPage")->rect, QRectF(10, 80, 80, 5));
}

// The detail rows come unordered and include mid 99, which has no master. The expected output
// keeps each master's details in dataset order, restarts [Line] at 1 for each master, and never
// prints "o".
void TestReportLayout::masterDetailGroupsAndSums()
{
    auto masters = std::make_shared<ReportTable>("m", QStringList{"id", "kode", "grp", "amt"});
    masters->addRow({1, "1", "A", 100.0});
    masters->addRow({2, "2", "A", 250.5});
    masters->addRow({3, "3", "B", 1000.0});
    auto details = std::make_shared<ReportTable>("d", QStringList{"mid", "nama"});
    for (const auto &[mid, name] : QList<
             std::pair<int, QString>>{{2, "x"}, {1, "a"}, {1, "b"}, {2, "y"}, {1, "c"}, {2, "z"}, {3, "q"}, {99, "o"}})
        details->addRow({mid, name});

    Report report;
    // An A4 page leaves room for every band on a single page.
    report.loadFromData(Grouped("<page size='A4'/>"), "/r/batch.fr3");
    report.bindDataset(masters);
    report.bindDataset(details);
    const ReportDocument document = report.prepare();
    QCOMPARE(document.pageCount(), 1);
    // Sums: group A is 100 + 250.5 = 350.50, group B is 1000, and the total is 1350.50. The money
    // filter writes a dot for thousands, a comma for decimals and a trailing space.
    QCOMPARE(document.pageTexts(0),
             (QStringList{"Kode", "Grup A", "1", "- a 1", "- b 2", "- c 3", "2", "- x 1", "- y 2", "- z 3",
                          "Jumlah 350,50 ", "Grup B", "3", "- q 1", "Jumlah 1.000,00 ", "Total 1.350,50 "}));
}

void TestReportLayout::groupHeaderMovesWithFirstRowAndHeaderRepeats()
{
    auto masters = std::make_shared<ReportTable>("m", QStringList{"id", "kode", "grp", "amt"});
    for (int i = 1; i <= 4; ++i)
        masters->addRow({i, QString::number(i), "A", 1.0});
    masters->addRow({5, "5", "B", 2.0});
    Report report;
    // The expected positions assume a body running from 10 to 90, with no margin attributes on the
    // page element.
    report.loadFromData(Grouped("<page width='100' height='100'/>"), "/r/batch.fr3");
    report.bindDataset(masters);
    // An empty detail table is bound so dataset "d" exists. An unbound dataset makes prepare
    // throw, as the error test shows.
    report.bindDataset(std::make_shared<ReportTable>("d", QStringList{"mid", "nama"}));
    const ReportDocument document = report.prepare();

    // Body 10-90: header 10-15, group A 15-25, rows 25-65, its footer 65-75. Group B's
    // header alone would fit (75-85) but its first row would not, so both go to page 2,
    // under the repeated header.
    QCOMPARE(document.pageCount(), 2);
    // Four rows of amount 1.0 give 4,00 for group A, and group B's 2.0 makes the total 6,00.
    QCOMPARE(document.pageTexts(0), (QStringList{"Kode", "Grup A", "1", "2", "3", "4", "Jumlah 4,00 "}));
    QCOMPARE(document.pageTexts(1), (QStringList{"Kode", "Grup B", "5", "Jumlah 2,00 ", "Total 6,00 "}));
    // The repeated master header opens page 2 at the body top, and the group header follows at 15.
    QCOMPARE(FindItem(document.pages[1], "MHT")->rect.top(), 10.0);
    QCOMPARE(FindItem(document.pages[1], "MG")->rect.top(), 15.0);
}

// The first row's long text wraps to several lines and stretches its band. The second row's short
// text must leave its band at the template height of 6.
void TestReportLayout::wrappedTextGrowsItsBand()
{
    auto rows = std::make_shared<ReportTable>("w", QStringList{"teks", "n"});
    rows->addRow({"satu dua tiga empat lima enam tujuh delapan sembilan sepuluh sebelas dua belas", 1});
    rows->addRow({"pendek", 2});
    Report report;
    report.loadFromData(R"(<report>
      <data name="W" dataset="w" height="6">
        <text name="MW" left="0" top="0" width="30" height="6" wrap="true">[w.teks]</text>
        <line name="LV" left="40" top="0" width="0" height="6" stretch="true"/>
        <text name="MN" left="50" top="0" width="20" height="6">[w.n]</text>
      </data></report>)",
                        "/r/wrap.fr3");
    report.bindDataset(rows);
    const ReportDocument document = report.prepare();
    const ReportPage &page = document.pages[0];

    const ReportItem *longText = FindItem(page, "MW");
    // Each wrapped line must hold text, and joining the trimmed lines with single spaces must
    // rebuild the item's full text, so the wrap breaks only at spaces.
    QVERIFY(longText->lines.size() >= 3);
    QStringList joined;
    for (const ReportTextLine &line : longText->lines) {
        QVERIFY(!line.text.isEmpty());
        joined << line.text.trimmed();
    }
    QCOMPARE(joined.join(' '), longText->text);
    const qreal lineHeight = longText->lines[0].rect.height();
    // Wrapped lines are stacked with no gap between them.
    QCOMPARE(longText->lines[1].rect.top(), longText->lines[0].rect.bottom());
    const qreal grownHeight = longText->rect.height();
    QVERIFY(grownHeight > 6);
    // The grown height is compared with the line count times the line height plus 0.4, within a
    // 1e-6 tolerance.
    QVERIFY(qAbs(grownHeight - (longText->lines.size() * lineHeight + 0.4)) < 1e-6);

    // The column line stretches with the band; the next row starts below the grown band.
    const ReportItem *columnLine = FindItem(page, "LV");
    QVERIFY(qAbs(columnLine->line.length() - grownHeight) < 1e-6);
    // Occurrence 1 belongs to the second row, which starts at the body top plus the first row's
    // grown height.
    QVERIFY(qAbs(FindItem(page, "MN", 1)->rect.top() - (10 + grownHeight)) < 1e-6);
    // The short row wraps to one line, so its stretched column line keeps the template length of
    // 6.
    QCOMPARE(FindItem(page, "MW", 1)->lines.size(), 1);
    QCOMPARE(FindItem(page, "LV", 1)->line.length(), 6.0);
}

// The rules pick bold, indent and visibility from bkNR.level in each row. Levels 100 and 400
// appear in rules but in no row, so those rules never match.
void TestReportLayout::styleRulesByLevel()
{
    auto rows = std::make_shared<ReportTable>("bkNR", QStringList{"rekening", "level", "saldo"});
    rows->addRow({"AKTIVA", 1, 0.0});
    rows->addRow({"Aktiva Lancar", 2, 0.0});
    rows->addRow({"Kas", 3, 1500.0});
    rows->addRow({"Jumlah Aktiva Lancar", 200, 1500.0});
    rows->addRow({"TOTAL AKTIVA", 300, 1500.0});
    Report report;
    report.loadFromData(R"(<report>
      <data name="NR" dataset="bkNR" height="5">
        <text name="MRek" left="0" top="0" width="80" height="5">[bkNR.rekening]
          <rule if="bkNR.level in 1,2" bold="true"/>
          <rule if="bkNR.level = 2" indent="5"/>
          <rule if="bkNR.level = 3" indent="10"/>
        </text>
        <text name="MSaldo" left="80" top="0" width="40" height="5" align="right">[bkNR.saldo | money]<rule if="bkNR.level in 1,2,300,400" visible="false"/></text>
        <text name="MJumlah" left="120" top="0" width="40" height="5" align="right">[bkNR.saldo | money]<rule if="bkNR.level in 1,2,3,100,200" visible="false"/></text>
      </data></report>)",
                        "/r/ak_nr.fr3");
    report.bindDataset(rows);
    const ReportDocument document = report.prepare();

    const auto names = Items(document, "MRek");
    // All five rows print MRek, but only levels 1 and 2 are bold.
    QCOMPARE(names.size(), 5);
    QCOMPARE(names[0]->font.bold, true);
    QCOMPARE(names[1]->font.bold, true);
    QCOMPARE(names[2]->font.bold, false);
    // Indent adds to the first line's base left of 10.5: level 2 gives 15.5 and level 3 gives
    // 20.5. Level 300 matches no indent rule and stays at 10.5.
    QCOMPARE(names[0]->lines[0].rect.left(), 10.5);
    QCOMPARE(names[1]->lines[0].rect.left(), 15.5);
    QCOMPARE(names[2]->lines[0].rect.left(), 20.5);
    QCOMPARE(names[4]->lines[0].rect.left(), 10.5);

    // A hidden item leaves the page's items entirely. MSaldo is hidden for levels 1, 2 and 300, so
    // only Kas (3) and Jumlah Aktiva Lancar (200) keep it. 1500.0 formats as "1.500,00 ".
    const auto amounts = Items(document, "MSaldo");
    QCOMPARE(amounts.size(), 2);
    QCOMPARE(amounts[0]->text, QStringLiteral("1.500,00 "));
    // Hiding items does not shift the rows: each remaining amount shares the top of its own row's
    // name.
    QCOMPARE(amounts[0]->rect.top(), names[2]->rect.top());
    QCOMPARE(amounts[1]->rect.top(), names[3]->rect.top());
    // MJumlah is hidden for levels 1, 2, 3 and 200, so it prints only on the level 300 row.
    const auto totals = Items(document, "MJumlah");
    QCOMPARE(totals.size(), 1);
    QCOMPARE(totals[0]->rect.top(), names[4]->rect.top());
}

// Each pass prepares a fresh report through PrepareReport from the same frame, first with the
// sub-report hidden, then shown. The bank rows come from the frame's banks reader, and only the
// last page is checked.
void TestReportLayout::hiddenSubReportPrintsNothing()
{
    const SampleOrders sample = MakeSampleOrders({"Bandung"}, 2, 1);
    ReportFrame frame;
    frame.setBanksReader([] { return SampleBanks(); });
    for (const bool shown : {false, true}) {
        Report &report = PrepareReport(frame, QStringLiteral(KV_REPORT_SAMPLE_DIR "/sales_by_city.fr3"));
        report.bindDataset(sample.orders);
        report.bindDataset(sample.lines);
        RequireReportComponent(report, "subreport1").setVisible(shown);
        const ReportDocument document = report.prepare();
        const QStringList texts = document.pageTexts(document.pageCount() - 1);
        QCOMPARE(texts.contains("Pembayaran melalui:"), shown);
        QCOMPARE(texts.contains("Bank Satu"), shown);
        QCOMPARE(texts.contains("444-555-666"), shown);
        QVERIFY(texts.contains("a.n. PT Contoh Wisata") == shown);
        if (shown) {
            // Below the summary's first text, in the order of the dataset.
            const ReportPage &last = document.pages.last();
            // The bank list prints below the summary's mTerbilang text. Bank rows follow dataset
            // order, so the second MBankName is below the first and reads "Bank Dua".
            QVERIFY(FindItem(last, "MBankTitle")->rect.top() > FindItem(last, "mTerbilang")->rect.top());
            QVERIFY(FindItem(last, "MBankName", 1)->rect.top() > FindItem(last, "MBankName")->rect.top());
            QCOMPARE(FindItem(last, "MBankName", 1)->text, QStringLiteral("Bank Dua"));
        }
    }
}

// The logo and address come from the header dataset set on the frame before the report is
// prepared.
void TestReportLayout::pictureFromField()
{
    const SampleOrders sample = MakeSampleOrders({"Bandung"}, 1, 1);
    ReportFrame frame;
    frame.setHeaderDataset(SampleHeader());
    Report &report = PrepareReport(frame, QStringLiteral(KV_REPORT_SAMPLE_DIR "/sales_by_city.fr3"));
    report.bindDataset(sample.orders);
    report.bindDataset(sample.lines);
    ReportDocument document = report.prepare();
    const ReportItem *logo = FindItem(document.pages[0], "PicLogo");
    QVERIFY(logo);
    QCOMPARE(logo->image.size(), QSize(40, 20));
    // A 40 x 20 image kept at 2:1 in a 20 mm wide box becomes 20 x 10. The 10 mm left over in
    // height is split 5 above and 5 below.
    QCOMPARE(logo->rect, QRectF(15, 15, 20, 10));  // 2:1 in a 20 x 20 box, centred
    QVERIFY(FindItem(document.pages[0], "PicStamp"));
    QCOMPARE(FindItem(document.pages[0], "MUnitAddress")->text, QStringLiteral("Jl. Merdeka 1, Jakarta"));

    // No letterhead row (before a login): no logo, and nothing else breaks.
    frame.setHeaderDataset(nullptr);
    Report &again = PrepareReport(frame, QStringLiteral(KV_REPORT_SAMPLE_DIR "/sales_by_city.fr3"));
    again.bindDataset(sample.orders);
    again.bindDataset(sample.lines);
    document = again.prepare();
    QVERIFY(!FindItem(document.pages[0], "PicLogo"));
    QCOMPARE(FindItem(document.pages[0], "MUnitAddress")->text, QStringLiteral(", "));
}

// Text set through SetReportText is shown as given: the bracketed field and [Page] stay literal.
void TestReportLayout::windowTextIsLiteral()
{
    const SampleOrders sample = MakeSampleOrders({"Bandung"}, 1, 1);
    ReportFrame frame;
    Report &report = PrepareReport(frame, QStringLiteral(KV_REPORT_SAMPLE_DIR "/sales_by_city.fr3"));
    report.bindDataset(sample.orders);
    report.bindDataset(sample.lines);
    SetReportText(report, "Memo2", "NERACA\r\nPer <u>05 Maret 2014</u> [orders.nama] [Page]");
    const ReportDocument document = report.prepare();
    const ReportItem *memo = FindItem(document.pages[0], "Memo2");
    // CRLF becomes a single newline, which splits the memo into two lines, and the <u> tags drop
    // out of the text.
    QCOMPARE(memo->text, QStringLiteral("NERACA\nPer 05 Maret 2014 [orders.nama] [Page]"));
    QCOMPARE(memo->lines.size(), 2);
    QCOMPARE(memo->lines[0].text, QStringLiteral("NERACA"));
    QCOMPARE(memo->lines[1].runs.size(), 1);
    const ReportTextRun run = memo->lines[1].runs[0];
    QCOMPARE(memo->lines[1].text.mid(run.start, run.length), QStringLiteral("05 Maret 2014"));
    QVERIFY(run.underline);
}

// Both memos use markup in the same title band with size 9, so the plain memo gives reference line
// heights for the rich one.
void TestReportLayout::richTextSizesItsLines()
{
    Report report;
    report.loadFromData(R"(<report><title name="T" height="20">
      <text name="MRich" left="0" top="0" width="150" height="5" size="9" markup="true"><![CDATA[Biasa <span style="font-size:18pt">BESAR</span> <b>tebal</b><br>baris dua]]></text>
      <text name="MPlain" left="0" top="0" width="150" height="5" size="9" markup="true"><![CDATA[satu<br>dua]]></text>
    </title></report>)",
                        "/r/rich.fr3");
    const ReportDocument document = report.prepare();
    const ReportItem *rich = FindItem(document.pages[0], "MRich");
    const ReportItem *plain = FindItem(document.pages[0], "MPlain");
    QVERIFY(rich && plain);
    // Tags are stripped from the text, and <br> becomes a newline that starts a second line.
    QCOMPARE(rich->text, QStringLiteral("Biasa BESAR tebal\nbaris dua"));
    QCOMPARE(rich->lines.size(), 2);
    const ReportTextLine &first = rich->lines[0];
    // Only the styled spans make runs: BESAR with its 18 pt size, and tebal, which is bold and
    // sets no size, so its size reads 0.
    QCOMPARE(first.runs.size(), 2);
    QCOMPARE(first.text.mid(first.runs[0].start, first.runs[0].length), QStringLiteral("BESAR"));
    QCOMPARE(first.runs[0].size, 18.0);
    QVERIFY(first.runs[1].bold);
    QCOMPARE(first.runs[1].size, 0.0);
    // The line with the large run is twice as tall; the next line stands below it.
    QVERIFY(qAbs(first.rect.height() - 2 * plain->lines[0].rect.height()) < 0.01);
    QVERIFY(qAbs(rich->lines[1].rect.height() - plain->lines[1].rect.height()) < 0.01);
    QVERIFY(qAbs(rich->lines[1].rect.top() - first.rect.bottom()) < 0.01);
    // Both lines overflow the memo's template height of 5, so the band grows to hold them.
    QVERIFY(rich->rect.height() > first.rect.height() + rich->lines[1].rect.height());  // the band grew
}

// With an empty master table, no band of the data tree prints, including its headers, group bands
// and footer. One page with no text is still produced.
void TestReportLayout::emptyDatasetPrintsNoDataBands()
{
    Report report;
    report.loadFromData(Grouped("<page size='A4'/>"), "/r/batch.fr3");
    report.bindDataset(std::make_shared<ReportTable>("m", QStringList{"id", "kode", "grp", "amt"}));
    report.bindDataset(std::make_shared<ReportTable>("d", QStringList{"mid", "nama"}));
    const ReportDocument document = report.prepare();
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(document.pageTexts(0).isEmpty());
}

// Each row pairs a template with the exact ReportError message. The message quotes the template's
// file name from the path that the test passes to loadFromData.
void TestReportLayout::unboundDatasetOrUnknownField_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    // The data band has no content, yet an unbound dataset is still an error.
    QTest::newRow("data band over an unbound dataset")
        << QByteArray("<report><data name='D' dataset='bkglumum' height='5'/></report>")
        << "Dataset 'bkglumum' yang dipakai template gl.fr3 tidak tersedia.";
    QTest::newRow("text over an unbound dataset") << QByteArray(
        "<report><title height='5'><text name='M' width='9' height='5'>[bkLR.saldo]</text></title></report>")
                                                  << "Dataset 'bkLR' yang dipakai template gl.fr3 tidak tersedia.";
    // Dataset "t" is bound through Numbers, but it has only the column "n", so saldo is unknown.
    QTest::newRow("unknown field") << QByteArray("<report><data name='D' dataset='t' height='5'><text name='M' "
                                                 "width='9' height='5'>[t.saldo]</text></data></report>")
                                   << "Field 'saldo' tidak ada pada dataset 't' (template gl.fr3).";
    // Field names inside SUM are checked as well, here from a summary band.
    QTest::newRow("unknown field in a sum") << QByteArray(
        "<report><summary height='5'><text name='M' width='9' height='5'>[SUM(t.x)]</text></summary></report>")
                                            << "Field 'x' tidak ada pada dataset 't' (template gl.fr3).";
}

// prepare must throw a ReportError. Any other exception type is not caught here and propagates out
// of the test.
void TestReportLayout::unboundDatasetOrUnknownField()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    Report report;
    report.loadFromData(xml, "/r/gl.fr3");
    // This binds "t" for every row, so only the other datasets are unbound.
    report.bindDataset(Numbers(2));
    try {
        report.prepare();
        QFAIL("prepared without its data");
    } catch (const ReportError &error) {
        QCOMPARE(error.message(), message);
    }
}

// An item gets a numeric value only when its text is a single numeric field. The integer 7 becomes
// the double 7.0, and money formatting sets valueIsMoney.
void TestReportLayout::exportValuesOfNumbers()
{
    auto rows = std::make_shared<ReportTable>("t", QStringList{"n", "kode", "saldo"});
    rows->addRow({7, "0012", 1234.5});
    Report report;
    report.loadFromData(R"(<report><data name="D" dataset="t" height="5">
        <text name="MN" left="0" width="10" height="5">[t.n]</text>
        <text name="MK" left="10" width="10" height="5">[t.kode]</text>
        <text name="MS" left="20" width="30" height="5">[t.saldo | money]</text>
        <text name="MX" left="50" width="30" height="5">Rp [t.saldo | money]</text>
      </data></report>)",
                        "/r/v.fr3");
    report.bindDataset(rows);
    const ReportDocument document = report.prepare();
    const ReportPage &page = document.pages[0];
    QCOMPARE(FindItem(page, "MN")->value, QVariant(7.0));
    QVERIFY(!FindItem(page, "MN")->valueIsMoney);
    // "0012" comes from a string field, so the item has no value and the text keeps the leading
    // zeros.
    QVERIFY(!FindItem(page, "MK")->value.isValid());  // a code stays text, leading zeros kept
    QCOMPARE(FindItem(page, "MS")->value, QVariant(1234.5));
    QVERIFY(FindItem(page, "MS")->valueIsMoney);
    // A literal prefix next to the field leaves the item with no value, even though the field is
    // money.
    QVERIFY(!FindItem(page, "MX")->value.isValid());
}

QTEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"
