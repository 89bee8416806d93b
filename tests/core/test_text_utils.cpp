// Text and number helpers: conversions that never raise, padding, and the "id name"
// lookup texts put together and read back.
#include "core/records/text_utils.h"

#include <QTest>

#include <limits>

class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    // Only ASCII letters change case: À and é stay as they are, and the digit and hyphen are
    // untouched.
    void caseChangesTouchAsciiLettersOnly()
    {
        const QString text = QStringLiteral("ÀBC déf 1-z");
        QCOMPARE(LowerStr(text), QStringLiteral("Àbc déf 1-z"));
        QCOMPARE(UpperStr(text), QStringLiteral("ÀBC DéF 1-Z"));
    }

    // Surrounding blanks and a sign are accepted; anything that is not a plain decimal integer
    // within 32 bits gives the default, so "2147483648", one more than the largest int, gives -1
    // just as "abc" does.
    void strToIntDefault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("blanks and sign") << " -7 " << -7;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("too large") << "2147483648" << -1;
        QTest::newRow("grouped") << "1.000" << -1;
        QTest::newRow("hex") << "0x10" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void strToIntDefault()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(StrToIntDefault(text, -1), expected);
    }

    // A comma is the only decimal separator: a point is refused even alone, a leading comma reads
    // as 0.5, and an exponent is allowed, so "1,5e3" gives 1500; -99 serves as the default because
    // no row expects it as a result.
    void strToFloatDefault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("decimal comma") << "1,5" << 1.5;
        QTest::newRow("negative") << "-0,25" << -0.25;
        QTest::newRow("whole") << "12" << 12.0;
        QTest::newRow("leading comma") << ",5" << 0.5;
        QTest::newRow("blanks around") << " 3,0 " << 3.0;
        QTest::newRow("exponent") << "1,5e3" << 1500.0;
        QTest::newRow("decimal point is not accepted") << "1.5" << -99.0;
        QTest::newRow("thousands dot is not accepted") << "1.234,5" << -99.0;
        QTest::newRow("two commas") << "1,2,3" << -99.0;
        QTest::newRow("letters") << "abc" << -99.0;
        QTest::newRow("empty") << "" << -99.0;
        QTest::newRow("sign only") << "-" << -99.0;
    }
    void strToFloatDefault()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(StrToFloatDefault(text, -99.0), expected);
    }

    // IsBlank is true for empty text and for text made only of whitespace, tabs and newlines
    // included; IsDigitsOnly is true for empty text and for ASCII 0 to 9 only, so a sign, a blank
    // or digits of another script make it false.
    void blankAndDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("digitsOnly");
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("blanks") << "   " << true << false;
        QTest::newRow("tab and newline") << "\t\n" << true << false;
        QTest::newRow("digits") << "0123" << false << true;
        QTest::newRow("digits and letter") << "12a" << false << false;
        QTest::newRow("leading blank") << " 12" << false << false;
        QTest::newRow("sign") << "-1" << false << false;
        QTest::newRow("other script's digits") << QStringLiteral("١٢") << false << false;
    }
    void blankAndDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QFETCH(bool, digitsOnly);
        QCOMPARE(IsBlank(text), blank);
        QCOMPARE(IsDigitsOnly(text), digitsOnly);
    }

    // With no flag only the first match is replaced; All replaces every match and IgnoreCase
    // matches regardless of case; an empty old text leaves the text unchanged.
    void replaceText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first only") << "a-b-c"
                                    << "-" << 0 << "a+b-c";
        QTest::newRow("all") << "a-b-c"
                             << "-" << int(ReplaceFlag::All) << "a+b+c";
        QTest::newRow("case matters") << "abc"
                                      << "B" << int(ReplaceFlag::All) << "abc";
        QTest::newRow("ignore case, first") << "Abc abc"
                                            << "ABC" << int(ReplaceFlag::IgnoreCase) << "+ abc";
        QTest::newRow("ignore case, all") << "Abc abc"
                                          << "ABC" << int(ReplaceFlag::All | ReplaceFlag::IgnoreCase) << "+ +";
        QTest::newRow("empty old text") << "abc"
                                        << "" << int(ReplaceFlag::All) << "abc";
    }
    void replaceText()
    {
        QFETCH(QString, text);
        QFETCH(QString, oldText);
        QFETCH(int, flags);
        QFETCH(QString, expected);
        // The data table stores the flags as an int, so ReplaceFlags::fromInt rebuilds them; every
        // row replaces with "+".
        QCOMPARE(ReplaceText(text, oldText, QStringLiteral("+"), ReplaceFlags::fromInt(flags)), expected);
    }

    void ifStrAndIfInt()
    {
        QCOMPARE(IfStr(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
        QCOMPARE(IfStr(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
        QCOMPARE(IfInt(true, 1, 2), 1);
        QCOMPARE(IfInt(false, 1, 2), 2);
    }

    // PadLeftStr keeps the rightmost width characters and PadRightStr the leftmost, so "123456" at
    // width 4 gives "3456" and "1234"; the fill is repeated and cut to the gap, from the end of
    // the repeat on the left ("bab7") and from its start on the right ("axyx").
    void padding_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left pads") << true << "42" << 5 << "0"
                                   << "00042";
        QTest::newRow("left drops leading characters") << true << "123456" << 4 << "0"
                                                       << "3456";
        QTest::newRow("left exact") << true << "abc" << 3 << "0"
                                    << "abc";
        QTest::newRow("left empty text") << true << "" << 3 << " "
                                         << "   ";
        QTest::newRow("left two-character fill") << true << "7" << 4 << "ab"
                                                 << "bab7";
        QTest::newRow("left width 0") << true << "x" << 0 << "0"
                                      << "";
        QTest::newRow("right pads") << false << "42" << 5 << " "
                                    << "42   ";
        QTest::newRow("right cuts") << false << "123456" << 4 << " "
                                    << "1234";
        QTest::newRow("right two-character fill") << false << "a" << 4 << "xy"
                                                  << "axyx";
        QTest::newRow("right width 0") << false << "x" << 0 << " "
                                       << "";
    }
    void padding()
    {
        QFETCH(bool, left);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, fill);
        QFETCH(QString, expected);
        // Both functions take the same arguments, so one row table serves both and the left column
        // picks between them.
        QCOMPARE(left ? PadLeftStr(text, width, fill) : PadRightStr(text, width, fill), expected);
    }

    // The capacity counts characters rather than UTF-16 units; 0 gives empty text and a negative
    // capacity keeps the whole text.
    void cutText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter stays") << "abc" << 5 << "abc";
        QTest::newRow("exact stays") << "abcde" << 5 << "abcde";
        QTest::newRow("longer is cut") << "abcdefg" << 5 << "abcde";
        QTest::newRow("capacity 0") << "abc" << 0 << "";
        QTest::newRow("negative keeps all") << "abc" << -1 << "abc";
        // U+1F600 is one character of two UTF-16 units: it is kept whole or left out.
        QTest::newRow("emoji counts once") << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                                "b")
                                           << 2 << QString::fromUtf8("a\xF0\x9F\x98\x80");
        // With capacity 1, the first emoji is kept whole and the second is dropped, never one half
        // of a pair.
        QTest::newRow("emoji never halved")
            << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80") << 1 << QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    void cutText()
    {
        QFETCH(QString, text);
        QFETCH(int, capacity);
        QFETCH(QString, expected);
        QCOMPARE(CutText(text, capacity), expected);
    }
    // Null input and capacity 0 both give an empty string that is not null.
    void cutTextOfNullIsEmptyNotNull()
    {
        QVERIFY(!CutText(QString(), 5).isNull());
        QVERIFY(!CutText(QStringLiteral("abc"), 0).isNull());
    }

    // Zeros are added at the left of the whole text, minus sign included, so -5 at width 4 gives
    // "00-5"; a longer number is never cut, and width 0 adds nothing.
    void intToStrPad_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pads") << qint64(7) << 3 << "007";
        QTest::newRow("longer kept whole") << qint64(1234) << 3 << "1234";
        QTest::newRow("sign padded like a digit") << qint64(-5) << 4 << "00-5";
        QTest::newRow("width 0") << qint64(42) << 0 << "42";
        QTest::newRow("negative width 0") << qint64(-42) << 0 << "-42";
        // The value needs more than 32 bits, so it checks that the 64-bit value is printed whole.
        QTest::newRow("64-bit") << qint64(123456789012) << 14 << "00123456789012";
    }
    void intToStrPad()
    {
        QFETCH(qint64, value);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(IntToStrPad(value, width), expected);
    }

    // The digits are zero-padded to a multiple of three, at least three; the width already steps
    // up at 999, 999999, 999999999 and 999999999999, so 998 stays "998" while 999 becomes
    // "000999".
    void formatNumberGroup3_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << "" << qint64(0) << "000";
        QTest::newRow("998") << "" << qint64(998) << "998";
        QTest::newRow("999 takes six") << "" << qint64(999) << "000999";
        QTest::newRow("1000") << "" << qint64(1000) << "001000";
        // A minus sign goes before the padded digits, and a prefix is joined to the number with
        // one blank.
        QTest::newRow("-7") << "" << qint64(-7) << "-007";
        QTest::newRow("-999") << "" << qint64(-999) << "-000999";
        QTest::newRow("999999 takes nine") << "" << qint64(999999) << "000999999";
        QTest::newRow("999999999 takes twelve") << "" << qint64(999999999) << "000999999999";
        QTest::newRow("999999999999 takes fifteen") << "" << qint64(999999999999) << "000999999999999";
        // Sixteen digits or more are printed as they are, and the smallest 64-bit value comes out
        // whole.
        QTest::newRow("longer kept whole") << "" << qint64(1234567890123456) << "1234567890123456";
        QTest::newRow("smallest 64-bit") << "" << std::numeric_limits<qint64>::min() << "-9223372036854775808";
        QTest::newRow("prefix") << "MSK" << qint64(42) << "MSK 042";
        QTest::newRow("prefix and sign") << "S" << qint64(-1000) << "S -001000";
    }
    void formatNumberGroup3()
    {
        QFETCH(QString, prefix);
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatNumberGroup3(prefix, value), expected);
    }

    // LeadingInt skips leading blanks, takes one optional sign and then digits up to the first
    // non-digit; no digits, a second sign or a value outside 32 bits gives 0.
    void leadingInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("blanks, zeros, name") << "  0042 nama" << qint64(42);
        QTest::newRow("sign and letters") << "-12ab" << qint64(-12);
        QTest::newRow("letters only") << "abc" << qint64(0);
        QTest::newRow("lone sign") << "-" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("blanks") << "   " << qint64(0);
        QTest::newRow("stops at the first non-digit") << "12-3" << qint64(12);
        QTest::newRow("two signs") << "--5" << qint64(0);
        QTest::newRow("largest 32-bit") << "2147483647 x" << qint64(2147483647);
        // Both 2147483648 and -2147483648 are expected to give 0.
        QTest::newRow("beyond 32-bit") << "2147483648 x" << qint64(0);
        QTest::newRow("negative beyond 32-bit") << "-2147483648" << qint64(0);
        QTest::newRow("many leading zeros") << "000000000000000042 a" << qint64(42);
        // Reads back the number FormatNumberGroup3 wrote for 999999 at the start of an "id name"
        // text.
        QTest::newRow("group3 id read back") << "000999999 Nama" << qint64(999999);
    }
    void leadingInt()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(LeadingInt(text), expected);
    }

    // The text is trimmed at both ends, then the first word and the one blank after it are
    // dropped: "  0042  Garuda " trims to "0042  Garuda" and leaves " Garuda"; a text with no
    // blank after trimming is returned whole.
    void afterFirstSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("id and name") << "0042 Garuda Indonesia"
                                     << "Garuda Indonesia";
        QTest::newRow("second blank stays") << "  0042  Garuda "
                                            << " Garuda";
        QTest::newRow("single word") << " Garuda "
                                     << "Garuda";
        QTest::newRow("empty") << ""
                               << "";
    }
    void afterFirstSpace()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(AfterFirstSpace(text), expected);
    }

    // PercentOf gives a as a percentage of b; with b zero it gives 0 when a is zero and 100
    // otherwise.
    void percentOf_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("(0,0)") << 0.0 << 0.0 << 0.0;
        QTest::newRow("(5,0)") << 5.0 << 0.0 << 100.0;
        QTest::newRow("(5,50)") << 5.0 << 50.0 << 10.0;
        QTest::newRow("(0,5)") << 0.0 << 5.0 << 0.0;
        QTest::newRow("(-5,50)") << -5.0 << 50.0 << -10.0;
        QTest::newRow("(1,3)") << 1.0 << 3.0 << 100.0 / 3.0;
    }
    void percentOf()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, expected);
        // Qt Test compares doubles with a fuzzy compare, so 100.0 / 3.0 matches within rounding.
        QCOMPARE(PercentOf(a, b), expected);
    }
};

// As in the other text tests, no widget is needed, so no GUI application is started.
QTEST_GUILESS_MAIN(TestTextUtils)
#include "test_text_utils.moc"
