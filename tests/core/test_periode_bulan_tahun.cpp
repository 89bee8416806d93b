// The period picker: its month and year properties, the rebuild on StartYear and
// EndYear, MonthNames, itemChanged sent by the user's picks only, and the first and
// last day of the chosen month.
#include "core/controls/periode_bulan_tahun.h"
#include "tests/support/named_child.h"

#include <QComboBox>
#include <QTest>

// Each slot builds its own TPeriodeBulanTahun, so no state passes from one slot to the next. The
// two combo boxes are reached by their object names "yearList" and "monthList", so these tests
// depend on those names.
class TestPeriodeBulanTahun : public QObject
{
    Q_OBJECT
private slots:
    void startsOnTheCurrentMonthAndYear()
    {
        // The date is read before the picker is built, and every default is compared with it
        // rather than with fixed numbers.
        const QDate today = QDate::currentDate();
        TPeriodeBulanTahun picker;
        QCOMPARE(picker.StartYear(), today.year() - 5);
        QCOMPARE(picker.EndYear(), today.year());
        QCOMPARE(picker.Month(), today.month());
        QCOMPARE(picker.Year(), today.year());
        // There are six years because StartYear defaults to five before the current year and both
        // ends are listed. In 2024, for example, the list holds 2019 through 2024.
        QCOMPARE(NamedChild<QComboBox>(picker, "yearList")->count(), 6);
        // The default names are held in calendar order from index 0, so the month list has twelve
        // items.
        QCOMPARE(NamedChild<QComboBox>(picker, "monthList")->itemText(0), QStringLiteral("Januari"));
        QCOMPARE(NamedChild<QComboBox>(picker, "monthList")->itemText(11), QStringLiteral("Desember"));
        // Neither list can be edited, so a month or a year can only come from the items.
        QVERIFY(!NamedChild<QComboBox>(picker, "monthList")->isEditable());
        QVERIFY(!NamedChild<QComboBox>(picker, "yearList")->isEditable());
    }

    // The rows cover a 31-day month, a 30-day month, a 28-day February, and the 29-day February of
    // 2024. LastDay must count the days from the month and the year together.
    void yieldsTheFirstAndLastDayOfTheChosenMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("January") << 2023 << 1 << QDate(2023, 1, 1) << QDate(2023, 1, 31);
        QTest::newRow("February of a leap year") << 2024 << 2 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February") << 2023 << 2 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("April") << 2022 << 4 << QDate(2022, 4, 1) << QDate(2022, 4, 30);
        QTest::newRow("December") << 2024 << 12 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    }
    void yieldsTheFirstAndLastDayOfTheChosenMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        TPeriodeBulanTahun picker;
        // The issued-ticket list's order: StartYear, EndYear, then Month and Year.
        picker.SetStartYear(2020);
        picker.SetEndYear(2025);
        picker.SetMonth(quint16(month));
        // The range 2020 to 2025 holds every year in the rows, so SetYear finds each one in the
        // list.
        picker.SetYear(quint16(year));
        QCOMPARE(picker.Month(), month);
        QCOMPARE(picker.Year(), year);
        // For April 2022 the test expects 2022-04-01 and 2022-04-30. For February it expects the
        // 28th or the 29th, depending on the year.
        QCOMPARE(picker.FirstDay(), first);
        QCOMPARE(picker.LastDay(), last);
    }

    // The picker reports no value outside its lists. A month out of range falls back on the
    // current month, and a year that is not listed falls back on the last listed year.
    void valuesOutsideTheListsSelectTheDefaults()
    {
        const QDate today = QDate::currentDate();
        TPeriodeBulanTahun picker;
        picker.SetStartYear(2010);
        picker.SetEndYear(2015);  // this year not listed: the last listed year is selected
        QCOMPARE(picker.Year(), 2015);
        picker.SetMonth(3);
        // 0 is below the range 1 to 12, so the current month is selected instead.
        picker.SetMonth(0);
        QCOMPARE(picker.Month(), today.month());
        picker.SetMonth(3);
        // 13 is above the range and falls back in the same way.
        picker.SetMonth(13);
        QCOMPARE(picker.Month(), today.month());
        picker.SetYear(2012);
        // 1999 is not in the range 2010 to 2015, so Year moves to 2015 and does not stay on 2012.
        picker.SetYear(1999);
        QCOMPARE(picker.Year(), 2015);
        // The selection is cleared on the combo box itself, without going through the picker.
        NamedChild<QComboBox>(picker, "yearList")->setCurrentIndex(-1);
        QCOMPARE(picker.Year(), 2015);  // none selected: the last listed year

        // StartYear after EndYear: no year listed, and Year falls back on EndYear.
        picker.SetStartYear(2016);
        QCOMPARE(NamedChild<QComboBox>(picker, "yearList")->count(), 0);
        QCOMPARE(picker.Year(), 2015);
        // With no year listed, SetYear has nothing to select. LastDay still lands in 2015, the
        // EndYear.
        picker.SetYear(2015);
        QCOMPARE(picker.LastDay().year(), 2015);
    }

    // Giving names refills the month list and leaves no month selected. A later range rebuild
    // keeps the given names and selects the current month again.
    void monthNamesClearTheMonthSelection()
    {
        TPeriodeBulanTahun picker;
        const QStringList english{"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
        picker.SetMonthNames(english);
        QCOMPARE(NamedChild<QComboBox>(picker, "monthList")->itemText(0), QStringLiteral("January"));
        QCOMPARE(NamedChild<QComboBox>(picker, "monthList")->currentIndex(), -1);
        QCOMPARE(picker.Month(), 12);  // until a month is picked
        picker.SetStartYear(2020);     // a rebuild keeps names that were given
        QCOMPARE(NamedChild<QComboBox>(picker, "monthList")->itemText(11), QStringLiteral("December"));
        // After the rebuild the month selection is back on today's month.
        QCOMPARE(picker.Month(), QDate::currentDate().month());
    }

    // itemChanged comes only from picks made in the combo boxes. The setters, SetMonthNames and a
    // range rebuild send nothing.
    void onlyTheUsersPicksSendItemChanged()
    {
        TPeriodeBulanTahun picker;
        picker.SetStartYear(2020);
        picker.SetEndYear(2024);
        QList<QPair<int, int>> changes;
        // The picker is the context object, so the connection ends with it. The picker lives only
        // in this slot, as `changes` does.
        QObject::connect(&picker, &TPeriodeBulanTahun::itemChanged, &picker, [&](quint16 year, quint16 month) {
            changes.append({year, month});
        });
        picker.SetMonth(5);
        picker.SetYear(2022);
        // Passing back the current names still refills the month list, yet no signal is sent.
        picker.SetMonthNames(picker.MonthNames());
        picker.SetEndYear(2025);
        QVERIFY(changes.isEmpty());

        // May and 2022 are set again after the rebuilds, so the key presses start from a known
        // selection.
        picker.SetMonth(5);
        picker.SetYear(2022);
        // Key_Down moves the month list from May to June. The signal carries the year first, so
        // the change is recorded as (2022, 6).
        QTest::keyClick(NamedChild<QComboBox>(picker, "monthList"), Qt::Key_Down);  // the user picks June
        QCOMPARE(changes, (QList<QPair<int, int>>{{2022, 6}}));
        // The years are listed in rising order, so Key_Up moves from 2022 to 2021. The month stays
        // June.
        QTest::keyClick(NamedChild<QComboBox>(picker, "yearList"), Qt::Key_Up);  // and then 2021
        QCOMPARE(changes, (QList<QPair<int, int>>{{2022, 6}, {2021, 6}}));
    }
};

// QTEST_MAIN gives the tests a full application object, which the widgets and the simulated key
// clicks need.
QTEST_MAIN(TestPeriodeBulanTahun)
#include "test_periode_bulan_tahun.moc"
