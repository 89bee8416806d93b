// Amounts as the screens and reports show them: rounding half away from zero on the
// 15-significant-digit form, the three sections of the money pattern, and no dependence
// on the locale Qt widgets use.
#include "core/records/number_format.h"

#include <QLocale>
#include <QTest>

#include <limits>
#include <stdexcept>

// Every expected text uses "." to group thousands and "," for decimals, whatever locale is set.
class TestNumberFormat : public QObject
{
    Q_OBJECT
private slots:
    // The money pattern has three sections. A positive amount ends in a space, a negative one is
    // put in parentheses followed by a space, and zero is "-" followed by two spaces.
    void formatMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("positive") << 1234.5 << "1.234,50 ";
        QTest::newRow("negative") << -1234.5 << "(1.234,50) ";
        QTest::newRow("zero") << 0.0 << "-  ";
        QTest::newRow("negative zero") << -0.0 << "-  ";
        // 1.005 is stored slightly below 1.005, yet it rounds up. At 15 significant digits it
        // reads 1.00500000000000, and that is rounded half away from zero.
        QTest::newRow("half cent rounds up although stored below") << 1.005 << "1,01 ";
        QTest::newRow("negative half cent rounds away from zero") << -1.005 << "(1,01) ";
        QTest::newRow("stored just below x.xx5") << 2.675 << "2,68 ";
        // An amount that rounds to 0,00 takes the zero section, with no sign.
        QTest::newRow("rounds to zero: zero section") << 0.004 << "-  ";
        QTest::newRow("negative rounds to zero: zero section") << -0.004 << "-  ";
        QTest::newRow("half cent from zero") << 0.005 << "0,01 ";
        // 999.995 becomes 1000.00, and the carry adds a thousands separator.
        QTest::newRow("carry into a new group") << 999.995 << "1.000,00 ";
        QTest::newRow("below one") << 0.5 << "0,50 ";
        QTest::newRow("sum with binary error") << 0.1 + 0.2 << "0,30 ";
        QTest::newRow("millions") << -9876543.21 << "(9.876.543,21) ";
        QTest::newRow("15 significant digits") << 1234567890123.45 << "1.234.567.890.123,45 ";
        QTest::newRow("16 integer digits") << 1e15 << "1.000.000.000.000.000,00 ";
        // Only 15 significant digits survive, so 1.2345678901234568e20 gives 123456789012346
        // followed by six zeros.
        QTest::newRow("beyond 15 digits gives zeros") << 1.23456789012345678e20 << "123.456.789.012.346.000.000,00 ";
        // NaN and infinity skip the pattern and come out as bare uppercase words.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NAN";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-INF";
    }
    void formatMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(FormatMoney(amount), expected);
    }

    // Columns: the value, the number of decimals, and whether thousands are grouped.
    void formatFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << 1234.5 << 2 << false << "1234,50";
        QTest::newRow("grouped") << -1234.5678 << 3 << true << "-1.234,568";
        QTest::newRow("half to whole, away from zero") << 2.5 << 0 << false << "3";
        QTest::newRow("negative half to whole") << -0.5 << 0 << false << "-1";
        QTest::newRow("below half to whole") << 0.49 << 0 << false << "0";
        QTest::newRow("more decimals than the value has") << 123.456 << 4 << false << "123,4560";
        QTest::newRow("tiny") << 1e-10 << 2 << false << "0,00";
        QTest::newRow("smallest double") << 5e-324 << 2 << false << "0,00";
        // -0.001 rounded to two decimals is zero, and zero carries no minus sign.
        QTest::newRow("negative rounding to zero has no sign") << -0.001 << 2 << false << "0,00";
        QTest::newRow("group boundary") << 100000.0 << 0 << true << "100.000";
        QTest::newRow("seven digits") << 1234567.0 << 0 << true << "1.234.567";
    }
    void formatFixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, groups);
        QFETCH(QString, expected);
        QCOMPARE(FormatFixed(value, decimals, groups), expected);
    }

    // `RoundToDecimals` splits the rounded value into a sign and two digit strings. A result of
    // zero clears the sign and keeps "0" as its integer part. Infinity throws std::domain_error
    // instead of producing digits.
    void roundToDecimalsParts()
    {
        const FixedDecimal fixed = RoundToDecimals(-1234.5, 2);
        QCOMPARE(fixed.negative, true);
        QCOMPARE(fixed.integerDigits, QStringLiteral("1234"));
        QCOMPARE(fixed.fractionDigits, QStringLiteral("50"));
        QVERIFY(!fixed.isZero());

        const FixedDecimal zero = RoundToDecimals(-0.001, 2);
        QVERIFY(zero.isZero());
        QCOMPARE(zero.negative, false);
        QCOMPARE(zero.integerDigits, QStringLiteral("0"));

        QVERIFY_THROWS_EXCEPTION(std::domain_error, RoundToDecimals(std::numeric_limits<double>::infinity(), 2));
    }

    // The default locale is changed to English and then to Indonesian, and it is restored before
    // any comparison. QCOMPARE returns on failure, so a failing check cannot leave the locale
    // changed for later slots.
    void doesNotFollowTheWidgetLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString money = FormatMoney(1234567.891);
        const QString fixed = FormatFixed(-0.5, 1, true);
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        const QString plain = PlainNumberText(1234.5);
        QLocale::setDefault(before);
        QCOMPARE(money, QStringLiteral("1.234.567,89 "));
        QCOMPARE(fixed, QStringLiteral("-0,5"));
        QCOMPARE(plain, QStringLiteral("1234.5"));
    }

    // Plain text uses "." as the decimal point and no grouping. It shows at most 15 significant
    // digits and switches to an exponent for very large or very small values.
    void plainNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5") << 1234.5 << "1234.5";
        QTest::newRow("50000") << 50000.0 << "50000";
        QTest::newRow("0.1") << 0.1 << "0.1";
        QTest::newRow("negative") << -1234.5 << "-1234.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("15 digits") << 123456789012.345 << "123456789012.345";
        QTest::newRow("a third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("large") << 1e20 << "1e+20";
        QTest::newRow("small") << 0.00001 << "1e-05";
    }
    void plainNumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PlainNumberText(value), text);
        bool ok = false;
        // The text must read back as the same number the expected text reads as, which covers the
        // exponent forms too.
        QCOMPARE(PlainNumberText(value).toDouble(&ok), text.toDouble());  // read back as written
        QVERIFY(ok);
    }
};

// No widgets are involved, so no GUI application is created.
QTEST_GUILESS_MAIN(TestNumberFormat)
#include "test_number_format.moc"
