// The template editor on a copy of the sample template: an edit saved is written, the
// old version kept as .bak and the pages laid out again with the window's own texts; a
// broken template shows the reader's message with its line and leaves the file alone.

#include "platform/report/report.h"
#include "platform/report/report_frame.h"
#include "platform/report/report_template_editor.h"
#include "report_test_data.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// The sample template's folder, taken from the KV_REPORT_SAMPLE_DIR macro.
const QString kSampleDir = QStringLiteral(KV_REPORT_SAMPLE_DIR);

// Returns the marker (missing) when the file cannot be opened, so comparing two absent files does
// not pass as two empty arrays.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// True as soon as any page's texts contain the text; a document without pages gives false.
bool PagesHold(const ReportDocument &document, const QString &text)
{
    for (int page = 0; page < document.pageCount(); ++page)
        if (document.pageTexts(page).contains(text))
            return true;
    return false;
}

}  // namespace

class TestReportEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void savedEditIsWrittenAndLaidOutAgain();
    void brokenTemplateKeepsTheFile_data();
    void brokenTemplateKeepsTheFile();

private:
    Report &prepare();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Two cities with four orders each, and two lines per order, keep the layout small.
    SampleOrders m_sample = MakeSampleOrders({"Bandung", "Jakarta"}, 4, 2);
    ReportFrame m_frame;
    QStringList m_errors;
};

// Qt Test calls init before every test function. Each test therefore starts with a new temporary
// folder, holding a fresh copy of the template with stamp.png beside it, and an empty error list.
void TestReportEditor::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("sales_by_city.fr3");
    QVERIFY(QFile::copy(kSampleDir + "/sales_by_city.fr3", m_path));
    QVERIFY(QFile::copy(kSampleDir + "/stamp.png", m_dir->filePath("stamp.png")));
    // The copy is made readable and writable by its owner, because the editor writes over it.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_frame.setHeaderDataset(SampleHeader());
    m_frame.setBanksReader([] { return SampleBanks(); });
    m_errors.clear();
}

// Sets the report up the way a window would: both datasets bound, Memo2 given its own title and
// SubReport1 hidden. Later checks on JUDUL DARI JENDELA and on the absent Bank Satu tell whether
// these settings survive a new layout.
Report &TestReportEditor::prepare()
{
    Report &report = PrepareReport(m_frame, m_path);
    report.bindDataset(m_sample.orders);
    report.bindDataset(m_sample.lines);
    SetReportText(report, "Memo2", "JUDUL DARI JENDELA");
    RequireReportComponent(report, "SubReport1").setVisible(false);
    return report;
}

void TestReportEditor::savedEditIsWrittenAndLaidOutAgain()
{
    const QByteArray original = ReadAll(m_path);
    Report &report = prepare();
    // Every message the editor reports is collected in m_errors, so the tests can count and
    // inspect them.
    ReportTemplateEditor editor(report, [this](const QString &m) { m_errors << m; });
    QVERIFY(editor.textEdit()->toPlainText().contains("Pelanggan / Barang"));
    QVERIFY(PagesHold(editor.document(), "Pelanggan / Barang"));

    QString text = editor.textEdit()->toPlainText();
    text.replace("Pelanggan / Barang", "Nama Pelanggan");
    editor.textEdit()->setPlainText(text);
    QVERIFY(editor.save());
    QVERIFY(editor.wasSaved());
    QVERIFY(m_errors.isEmpty());

    QCOMPARE(QString::fromUtf8(ReadAll(m_path)), text);
    // The .bak holds the file exactly as it was before this save.
    QCOMPARE(ReadAll(m_path + ".bak"), original);
    // Laid out again: the new caption, and what the window set is still set.
    const ReportDocument shown = editor.document();
    QVERIFY(PagesHold(shown, "Nama Pelanggan"));
    QVERIFY(!PagesHold(shown, "Pelanggan / Barang"));
    QVERIFY(PagesHold(shown, "JUDUL DARI JENDELA"));
    QVERIFY(!PagesHold(shown, "Bank Satu"));
    // The report itself prints the saved template from now on.
    const ReportDocument printed = report.prepare();
    QVERIFY(PagesHold(printed, "Nama Pelanggan"));
    QVERIFY(PagesHold(printed, "JUDUL DARI JENDELA"));
    QVERIFY(!PagesHold(printed, "Bank Satu"));

    // A second save keeps the first edit as the .bak.
    text.replace("Nama Pelanggan", "Pelanggan");
    editor.textEdit()->setPlainText(text);
    QVERIFY(editor.save());
    // After the second save, the .bak holds the first edit rather than the original.
    QVERIFY(QString::fromUtf8(ReadAll(m_path + ".bak")).contains("Nama Pelanggan"));
}

void TestReportEditor::brokenTemplateKeepsTheFile_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("says");
    // Each row breaks the template in one way. says is a word the error message must contain,
    // besides the file name and baris.
    QTest::newRow("unknown object") << "<text name=\"HdrNo\""
                                    << "<txt name=\"HdrNo\""
                                    << "txt";
    // Deleting a closing tag leaves the XML unclosed. Its reported line need not be where the tag
    // was, so the line check below skips rows whose find starts with </.
    QTest::newRow("XML not closed") << "</page-header>"
                                    << ""
                                    << "baris";
    QTest::newRow("unknown format") << "[orders.total | money]"
                                    << "[orders.total | uang]"
                                    << "uang";
    QTest::newRow("unknown barcode") << "name=\"MOrderNo\""
                                     << "name=\"MOrderNo\" barcode=\"qr\""
                                     << "qr";
}

void TestReportEditor::brokenTemplateKeepsTheFile()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, says);
    const QByteArray original = ReadAll(m_path);
    Report &report = prepare();
    ReportTemplateEditor editor(report, [this](const QString &m) { m_errors << m; });
    QString text = editor.textEdit()->toPlainText();
    const int at = int(text.indexOf(find));
    QVERIFY(at >= 0);
    // The fault's line counting from 1: the number of newlines before the match, plus one.
    const int line = int(text.left(at).count('\n')) + 1;
    text.replace(find, replace);
    editor.textEdit()->setPlainText(text);

    QVERIFY(!editor.save());
    QVERIFY(!editor.wasSaved());
    QCOMPARE(m_errors.size(), 1);
    const QString message = m_errors.first();
    QVERIFY2(message.contains("sales_by_city.fr3") && message.contains("baris") && message.contains(says),
             qPrintable(message));
    QCOMPARE(editor.statusText(), message);
    if (!find.startsWith("</")) {
        // The reader's line is the line of the fault, and the cursor is put there.
        QVERIFY2(message.contains(QStringLiteral("baris %1:").arg(line)), qPrintable(message));
        QCOMPARE(editor.textEdit()->textCursor().block().blockNumber(), line - 1);
    }
    QCOMPARE(ReadAll(m_path), original);
    // A failed save leaves no .bak and leaves the file byte for byte as it was.
    QVERIFY(!QFile::exists(m_path + ".bak"));
    // The report keeps printing the template it had.
    QVERIFY(PagesHold(report.prepare(), "Pelanggan / Barang"));
}

QTEST_MAIN(TestReportEditor)
#include "test_report_editor.moc"
