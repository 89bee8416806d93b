// The program's formats on reports: money, long dates and amounts in words.
#include "core/report_formats.h"

#include <QTest>

// Each row gives a value, a ReportFormat and the exact text expected, spaces included: money puts
// dots between thousands, a comma before two decimals and a trailing space, and shows a negative
// amount in parentheses.
class TestReportFormats : public QObject
{
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        // The format is carried as an int and cast back to ReportFormat in formats().
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << QVariant(1234.5) << int(ReportFormat::Money) << "1.234,50 ";
        QTest::newRow("negative money") << QVariant(-1234.5) << int(ReportFormat::Money) << "(1.234,50) ";
        QTest::newRow("long date") << QVariant(QDate(2014, 3, 5)) << int(ReportFormat::LongDate) << "05 Maret 2014";
        QTest::newRow("words") << QVariant(1500000.0) << int(ReportFormat::Words) << "satu juta lima ratus ribu";
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, text);
        ProgramReportFormatter formatter;
        QCOMPARE(formatter.format(value, ReportFormat(format)), text);
    }
};

QTEST_MAIN(TestReportFormats)
#include "test_report_formats.moc"
