// Dates the Indonesian way and the format codes the windows pass around.
#include "core/records/date_utils.h"

#include <QTest>

namespace {
// Wednesday 5 March 2014, 07:08:09.045
const QDateTime Sample(QDate(2014, 3, 5), QTime(7, 8, 9, 45));
}  // namespace

// Checks the program's date formatting and Indonesian date names against one fixed moment, Sample,
// and a few chosen dates. Each "_data" slot fills a table of rows, and QtTest runs the slot of the
// same name without the suffix once per row, reading the columns back with QFETCH. The format rows
// pin down how "m" is read: it means minutes right after an hour code, whether or not a separator
// comes between, and it means the month anywhere else. Other rows show quoted text and unknown
// letters copied as they stand. The remaining slots cover plain dates, invalid values, the name
// lists and the date-part helpers.
class TestDateUtils : public QObject
{
    Q_OBJECT
private slots:
    void dateTimeToStrFmt_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // "nn" and "zzz" are minutes and three-digit milliseconds, so 07:08:09.045 becomes
        // 070809045.
        QTest::newRow("stamp with nn and zzz") << "yyyyMMddhhnnsszzz"
                                               << "20140305070809045";
        QTest::newRow("mm right after hh is minutes") << "yyyyMMdd-hhmmss"
                                                      << "20140305-070809";
        QTest::newRow("mm after hh and a separator") << "hh:mm"
                                                     << "07:08";
        QTest::newRow("upper-case codes") << "HH:MM"
                                          << "07:08";
        QTest::newRow("yyy is the four-digit year") << "dd/MM/yyy"
                                                    << "05/03/2014";
        QTest::newRow("short date") << "dd-MM-yyyy"
                                    << "05-03-2014";
        QTest::newRow("lower-case month") << "yyyy-mm-dd"
                                          << "2014-03-05";
        // Here "mm" comes before "hh", so it is the month, 03, and not the minutes, 08.
        QTest::newRow("month before the hour") << "mm/dd hh"
                                               << "03/05 07";
        QTest::newRow("no leading zeros, two-digit year") << "d-m-yy"
                                                          << "5-3-14";
        QTest::newRow("single y") << "y"
                                  << "14";
        // A single "z" drops the leading zero, so 45 ms is written as "45", not "045".
        QTest::newRow("short milliseconds") << "hh:nn:ss.z"
                                            << "07:08:09.45";
        QTest::newRow("long names") << "dddd, dd mmmm yyyy"
                                    << "Rabu, 05 Maret 2014";
        QTest::newRow("short names") << "ddd dd mmm"
                                     << "Rab 05 Mar";
        // The code "ddddd" gives the same text as the "dd-MM-yyyy" row above.
        QTest::newRow("ddddd is the short date") << "ddddd"
                                                 << "05-03-2014";
        QTest::newRow("single quotes") << "'Tgl' dd"
                                       << "Tgl 05";
        // Text in double quotes is copied as it stands, so its "hh mm" is not read as codes.
        QTest::newRow("double quotes keep codes") << "\"hh mm\" hh"
                                                  << "hh mm 07";
        QTest::newRow("other letters copied") << "dd X"
                                              << "05 X";
    }
    void dateTimeToStrFmt()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(DateTimeToStrFmt(format, Sample), expected);
    }

    void dateTimeToStrFmtOfDatesAndBlanks()
    {
        // A bare QDate is formatted as midnight, so the hour and minute codes give 00:00.
        QCOMPARE(DateTimeToStrFmt(QStringLiteral("dd-MM-yyyy hh:nn"), QDate(2014, 3, 5)),
                 QStringLiteral("05-03-2014 00:00"));
        // BlankDate is 1899-12-31 at midnight, as partsAndStarts also checks. It formats as a real
        // date, not as an empty string.
        QCOMPARE(DateTimeToStrFmt(QStringLiteral("dd-mm-yyyy hh:nn"), BlankDate()), QStringLiteral("31-12-1899 00:00"));
        QCOMPARE(DateTimeToStrFmt(QStringLiteral("h:n"), QDateTime(QDate(2020, 1, 1), QTime(23, 59))),
                 QStringLiteral("23:59"));
        // An invalid QDateTime or QDate formats to an empty string, whatever the format is.
        QCOMPARE(DateTimeToStrFmt(QStringLiteral("dd-MM-yyyy"), QDateTime()), QString());
        QCOMPARE(DateTimeToStrFmt(QStringLiteral("dd-MM-yyyy"), QDate()), QString());
    }

    void dateToIndo_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("5 March 2014") << QDate(2014, 3, 5) << "05 Maret 2014";
        QTest::newRow("New Year's Eve") << QDate(2024, 12, 31) << "31 Desember 2024";
        QTest::newRow("August") << QDate(1945, 8, 17) << "17 Agustus 1945";
        QTest::newRow("invalid") << QDate() << "";
    }
    void dateToIndo()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(DateToIndo(date), expected);
    }

    void namesAreOurOwn()
    {
        const QStringList months = MonthList();
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first(), QStringLiteral("Januari"));
        QCOMPARE(months.at(4), QStringLiteral("Mei"));
        QCOMPARE(months.last(), QStringLiteral("Desember"));
        // Month numbers outside 1 to 12, such as 0 and 13, give an empty name.
        QCOMPARE(LongMonthName(0), QString());
        QCOMPARE(LongMonthName(13), QString());

        QStringList days;
        // Since 5 March 2014 is a Wednesday, 2 March is a Sunday. The loop therefore collects the
        // "dddd" names from Sunday to Saturday.
        for (QDate d(2014, 3, 2); d <= QDate(2014, 3, 8); d = d.addDays(1))  // Sunday to Saturday
            days << DateTimeToStrFmt(QStringLiteral("dddd"), d);
        QCOMPARE(days, (QStringList{"Minggu", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"}));
    }

    void partsAndStarts()
    {
        // A leap day checks that day 29 of February is read back whole and that the start of its
        // month is 1 February.
        const QDate leapDay(2024, 2, 29);
        QCOMPARE(YearOfDate(leapDay), 2024);
        QCOMPARE(MonthOfDate(leapDay), 2);
        QCOMPARE(DayOfDate(leapDay), 29);
        QCOMPARE(MonthNameOf(leapDay), QStringLiteral("Februari"));
        QCOMPARE(FirstDayOfYear(2014), QDate(2014, 1, 1));
        QCOMPARE(StartOfYearOf(leapDay), QDate(2024, 1, 1));
        QCOMPARE(StartOfMonthOf(leapDay), QDate(2024, 2, 1));
        QCOMPARE(BlankDate(), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    }
};

// This test needs no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestDateUtils)
#include "test_date_utils.moc"
