// Benchmark: lays out a 1,000-page report (orders with lines, grouped by city, from the
// test sample template) and writes it as PDF, CSV and .xlsx, printing each time.
// Not a test: run it by hand from the build folder,
//     QT_QPA_PLATFORM=offscreen tests/platform/report/bench_report_layout [pages] [folder]
// With a folder, the files are kept there to look at; otherwise they are removed.

#include "platform/report/report.h"
#include "platform/report/report_export.h"
#include "platform/report/report_frame.h"
#include "report_test_data.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int wantedPages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    // One order with three lines takes 21 mm; a page body holds about 12 of them, and
    // the group bands take a little more: 13 orders a page gives at least the pages asked.
    const int ordersPerCity = 250;
    const int cities = qMax(1, wantedPages * 13 / ordersPerCity + 1);
    QStringList cityNames;
    for (int i = 0; i < cities; ++i)
        cityNames << QStringLiteral("Kota %1").arg(i + 1, 3, 10, QLatin1Char('0'));
    const SampleOrders sample = MakeSampleOrders(cityNames, ordersPerCity, 3);

    ReportFrame frame;
    frame.setHeaderDataset(SampleHeader());
    frame.setBanksReader([] { return SampleBanks(); });
    Report &report = PrepareReport(frame, QStringLiteral(KV_REPORT_SAMPLE_DIR "/sales_by_city.fr3"));
    report.bindDataset(sample.orders);
    report.bindDataset(sample.lines);

    QElapsedTimer timer;
    timer.start();
    const ReportDocument document = report.prepare();
    const qint64 layoutMs = timer.elapsed();
    std::printf("rows: %d orders, %d lines\n", sample.orders->rowCount(), sample.lines->rowCount());
    std::printf("layout: %d pages in %lld ms\n", document.pageCount(), layoutMs);

    QTemporaryDir temporary;
    const QDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    for (const ReportExportFormat format :
         {ReportExportFormat::Pdf, ReportExportFormat::Csv, ReportExportFormat::Xlsx}) {
        const QString path = dir.filePath("bench." + ReportExportSuffix(format));
        timer.restart();
        ExportReport(document, format, path);
        std::printf("%-5s: %lld ms, %lld KB\n", qPrintable(ReportExportSuffix(format)), timer.elapsed(),
                    QFileInfo(path).size() / 1024);
    }
    return 0;
}
