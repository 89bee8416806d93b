// A dataset handed to a report: its calculated field printed like a stored one, its rows
// in the dataset's current order and through its filter, rendered to PDF and read back.
#include "platform/data/data_set.h"
#include "platform/report/data_set_report_source.h"
#include "platform/report/report.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One data band bound to the dataset named bkLR. Each row prints the name and then, right-aligned,
// the word Laba followed by the calculated field; that word is the marker used to pick printed
// rows out of the PDF text.
const QByteArray kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report>
  <page size="A4" orientation="portrait" margin-left="15" margin-top="10" margin-right="15" margin-bottom="10"/>
  <font family="DejaVu Sans" size="9"/>
  <data name="MasterData1" dataset="bkLR" height="6">
    <text name="MNama" left="0" top="0" width="80" height="5">[bkLR.nama]</text>
    <text name="MLaba" left="80" top="0" width="40" height="5" align="right">Laba [bkLR.laba]</text>
  </data>
</report>
)";

// Runs pdftotext with -layout so each printed row stays on one output line, writing to standard
// output. A missing tool, a run over a minute or a nonzero exit stops the whole test run through
// qFatal.
QString pdfText(const QString &pdf)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty())
        qFatal("pdftotext is not installed (scripts/install-deps installs it)");
    QProcess process;
    process.start(program, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("pdftotext failed");
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class TestDataSetReportSource : public QObject
{
    Q_OBJECT
private slots:
    void calculatedFieldReachesTheReportInTheShownOrder()
    {
        DataSet ds;
        ds.addField(QStringLiteral("nama"), FieldType::Text);
        ds.addField(QStringLiteral("nta"), FieldType::Float);
        ds.addField(QStringLiteral("ntc"), FieldType::Float);
        // laba is ntc minus nta, rounded per row: Andi 150, Budi 900, Citra 20 and Dewi -50.
        ds.addCalculatedField(QStringLiteral("laba"), FieldType::Integer, 0, [](const DataRow &row) {
            return qRound(row.value(QStringLiteral("ntc")).toDouble() - row.value(QStringLiteral("nta")).toDouble());
        });
        ds.open();
        const QList<std::tuple<QString, double, double>> rows = {{"Andi", 1000, 1150},
                                                                 {"Budi", 2000, 2900},
                                                                 {"Citra", 500, 520},
                                                                 {"Dewi", 700, 650}};
        for (const auto &[nama, nta, ntc] : rows) {
            ds.append();
            ds.setValue(0, nama);
            ds.setValue(1, nta);
            ds.setValue(2, ntc);
            ds.post();
        }
        // The expected print order of Budi, Andi, then Citra shows that the true flag sorts laba
        // from high to low.
        ds.setSortOrder({{QStringLiteral("laba"), true}});
        // Only positive laba passes, which drops Dewi's -50; the filter takes effect once
        // setFiltered is on, leaving three rows.
        ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("laba")).toInt() > 0; });
        ds.setFiltered(true);

        // The source sees the dataset with its current sort and filter, as the row count of 3
        // checks.
        auto source = std::make_shared<DataSetReportSource>(QStringLiteral("bkLR"), ds);
        QVERIFY(source->fieldNames().contains(QStringLiteral("laba")));
        QCOMPARE(source->rowCount(), 3);

        Report report;
        report.loadFromData(kTemplate, QStringLiteral("laba.fr3"));
        report.bindDataset(source);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("laba.pdf"));
        report.exportTo(ReportExportFormat::Pdf, pdf);

        QStringList printed;
        // A printed row reads as three words: the name, Laba and the amount. Every other line of
        // the PDF text is skipped.
        for (const QString &line : pdfText(pdf).split(u'\n')) {
            const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
            if (words.size() == 3 && words.at(1) == QStringLiteral("Laba"))
                printed << words.at(0) + u' ' + words.at(2);
        }
        QCOMPARE(printed, QStringList({"Budi 900", "Andi 150", "Citra 20"}));  // Dewi's loss filtered out
    }

    // The source outlives its dataset here; once the DataSet is destroyed, it must report no rows
    // and a null value rather than the row it had.
    void aDatasetGoneByThenHoldsNoRows()
    {
        auto ds = std::make_unique<DataSet>();
        ds->addField(QStringLiteral("nama"), FieldType::Text);
        ds->open();
        ds->append();
        ds->post();
        const DataSetReportSource source(QStringLiteral("bkNR"), *ds);
        QCOMPARE(source.rowCount(), 1);
        // Destroys the DataSet while the source still refers to it.
        ds.reset();
        QCOMPARE(source.rowCount(), 0);
        QVERIFY(source.value(0, QStringLiteral("nama")).isNull());
    }
};

QTEST_MAIN(TestDataSetReportSource)
#include "test_data_set_report_source.moc"
