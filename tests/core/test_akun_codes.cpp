// Account codes (levels, prefixes, the dotted display form) over a table of codes, the
// account classes and uses, and the passenger titles: pure helpers, no database.
#include "core/records/akun.h"
#include "core/records/pax.h"

#include <QTest>

// Each slot named with _data fills a table of columns and rows, and QtTest runs the slot of the
// same name once per row, with QFETCH reading that row's values.
class TestAkunCodes : public QObject
{
    Q_OBJECT

private slots:
    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("dotted");
        QTest::newRow("level 1") << "1000000" << 1 << "1";
        QTest::newRow("level 2") << "1100000" << 2 << "1.1";
        QTest::newRow("level 3") << "1110000" << 3 << "1.1.1";
        QTest::newRow("level 4") << "1110100" << 4 << "1.1.1.01";
        QTest::newRow("level 5") << "1110101" << 5 << "1.1.1.01.01";
        // The group "10" counts as filled even though it ends in zero, so "1111000" is level 4.
        QTest::newRow("level 4 by its first digit") << "1111000" << 4 << "1.1.1.10";
        QTest::newRow("level 5 by its first digit") << "1110110" << 5 << "1.1.1.01.10";
        // A code whose groups are all zero has no level: -1 and an empty dotted form.
        QTest::newRow("zeros") << "0000000" << -1 << "";
        QTest::newRow("empty") << "" << -1 << "";
        QTest::newRow("one digit") << "1" << 1 << "1";
        // The first group is zero, yet the level is 2, because only the last non-zero group
        // decides it, and the dotted form stops there.
        QTest::newRow("leading zero") << "0100000" << 2 << "0.1";
        // Input that is already dotted gives the same level and form as its digits would.
        QTest::newRow("dotted input") << "1.1.1.01" << 4 << "1.1.1.01";
        QTest::newRow("dotted level 5") << "2.1.1.01.03" << 5 << "2.1.1.01.03";
        // Short codes are read padded with zeros: their digits are never looked for past
        // the end of the text.
        QTest::newRow("short level 4") << "1114" << 4 << "1.1.1.40";
        // Six digits are padded to "1110100", so the trailing 1 sits in group 4 and the result is
        // level 4.
        QTest::newRow("six digits, level 4") << "111010" << 4 << "1.1.1.01";
        QTest::newRow("six digits, level 5") << "111011" << 5 << "1.1.1.01.10";
        // Only the first seven digits are read, "1110101", so the extra "99" changes nothing.
        QTest::newRow("too long is cut") << "111010199" << 5 << "1.1.1.01.01";
        // Once the dots are stripped nothing is left, so this behaves like the empty row.
        QTest::newRow("dots only") << "..." << -1 << "";
    }
    // Both the level and the dotted form are checked against the same row.
    void codes()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        QFETCH(QString, dotted);
        QCOMPARE(AkunLevel(code), level);
        QCOMPARE(FormatKodeAkun(code), dotted);
    }

    // The prefix lengths 1, 2, 3, 5 and 7 are the running widths of the groups. Levels outside 1
    // to 5 give an empty prefix, not the whole code.
    void prefixOfLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "1";
        QTest::newRow("2") << 2 << "12";
        QTest::newRow("3") << 3 << "123";
        QTest::newRow("4") << 4 << "12345";
        QTest::newRow("5") << 5 << "1234567";
        QTest::newRow("6") << 6 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void prefixOfLevel()
    {
        QFETCH(int, level);
        QFETCH(QString, prefix);
        QCOMPARE(AkunPrefixOfLevel(QStringLiteral("1234567"), level), prefix);
    }

    // Only dots are removed. Letters pass through unchecked, and a text of dots alone becomes
    // empty.
    void stripDots()
    {
        QCOMPARE(StripDots(QStringLiteral("1.1.1.01.01")), QStringLiteral("1110101"));
        QCOMPARE(StripDots(QStringLiteral("...")), QString());
        QCOMPARE(StripDots(QStringLiteral("abc")), QStringLiteral("abc"));
    }

    // The "left over" entry is gone afterwards, so the fill replaces the list rather than adding
    // to it. The index of each name is its class number, with "None" at 0.
    void accountTypes()
    {
        QStringList list{QStringLiteral("left over")};
        FillAccountTypes(list);
        QCOMPARE(list,
                 (QStringList{"None", "Asset", "Liabilities", "Equity", "Sales", "Payments", "Production Costs",
                              "Expenses", "Income Non Sale"}));
        // Every name of the list converts back to its own class, and the class to its name.
        for (int kelas = 1; kelas < list.size(); ++kelas) {
            QCOMPARE(int(AccountTypeOf(list.at(kelas))), kelas);
            QCOMPARE(AccountTypeName(kelas), list.at(kelas));
        }
    }

    // The lookup trims and ignores case, but inner spacing must match exactly. Anything unmatched,
    // including a stored code, gives class 0.
    void accountTypeOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kelas");
        QTest::newRow("blanks around") << " Income Non Sale " << 8;
        QTest::newRow("upper case") << "PRODUCTION COSTS" << 6;
        QTest::newRow("no blank between words") << "Income NonSale" << 0;
        QTest::newRow("none") << "None" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("code is no name") << "AS" << 0;
    }
    void accountTypeOf()
    {
        QFETCH(QString, name);
        QFETCH(int, kelas);
        QCOMPARE(int(AccountTypeOf(name)), kelas);
    }

    // Numbers outside 1 to 8 give the same name as 0, not an empty text.
    void accountTypeNameOutsideClasses()
    {
        QCOMPARE(AccountTypeName(0), QStringLiteral("None"));
        QCOMPARE(AccountTypeName(9), QStringLiteral("None"));
        QCOMPARE(AccountTypeName(-1), QStringLiteral("None"));
    }

    // One stored code yields both a class and a use. The class codes AS and EX give use 5, IC
    // gives use 2, the use-only codes give class 0, and the unknown "ZZ" gives use 5 just as AS
    // does.
    void classAndUseCodes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kelas");
        QTest::addColumn<int>("usedOn");
        QTest::newRow("AS") << "AS" << 1 << 5;
        QTest::newRow("BS") << "BS" << 0 << 1;
        QTest::newRow("IC is income and a use") << "IC" << 8 << 2;
        QTest::newRow("lower case with blanks") << " ex " << 7 << 5;
        QTest::newRow("CF") << "CF" << 0 << 3;
        QTest::newRow("EC") << "ec" << 0 << 4;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("unknown") << "ZZ" << 0 << 5;
    }
    void classAndUseCodes()
    {
        QFETCH(QString, stored);
        QFETCH(int, kelas);
        QFETCH(int, usedOn);
        QCOMPARE(int(AccountClassOf(stored)), kelas);
        QCOMPARE(int(AccountUseOf(stored)), usedOn);
    }

    // These run the reverse way, from number to stored code. Out-of-range classes give "NN", and
    // out-of-range uses give an empty string.
    void codesWritten()
    {
        QCOMPARE(AccountClassCode(0), QStringLiteral("NN"));
        QCOMPARE(AccountClassCode(8), QStringLiteral("IC"));
        QCOMPARE(AccountClassCode(9), QStringLiteral("NN"));
        QCOMPARE(AccountUseCode(1), QStringLiteral("BS"));
        QCOMPARE(AccountUseCode(4), QStringLiteral("EC"));
        QCOMPARE(AccountUseCode(0), QStringLiteral(""));
        QCOMPARE(AccountUseCode(5), QStringLiteral(""));
        QVERIFY(!AccountUseCode(5).isNull());  // bound as '' and never as NULL
    }

    // The match ignores case and a single trailing dot, so "mstr" and "Ms" match. A second dot,
    // one letter or an unlisted title gives the text "Error" instead of a throw.
    void genderOfTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sex");
        QTest::newRow("Mr.") << "Mr."
                             << "Laki-Laki";
        QTest::newRow("mstr without dot") << "mstr"
                                          << "Laki-Laki";
        QTest::newRow("Mrs.") << "Mrs."
                              << "Perempuan";
        QTest::newRow("Ms") << "Ms"
                            << "Perempuan";
        QTest::newRow("Mss.") << "Mss."
                              << "Perempuan";
        QTest::newRow("Inf.") << "Inf."
                              << "Inf";
        QTest::newRow("one character") << "M"
                                       << "Error";
        QTest::newRow("empty") << ""
                               << "Error";
        QTest::newRow("two dots") << "Mr.."
                                  << "Error";
        QTest::newRow("outside the list") << "Dr."
                                          << "Error";
    }
    void genderOfTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, sex);
        QCOMPARE(GenderOfTitle(title), sex);
    }

    // Every title the program offers must map to a sex, so none of them can return "Error".
    void paxTitlesAllHaveASex()
    {
        const QStringList titles = PaxTitles();
        QCOMPARE(titles, (QStringList{"Mr.", "Mrs.", "Ms.", "Mss.", "Mstr.", "Inf."}));
        for (const QString &title : titles)
            QVERIFY2(GenderOfTitle(title) != QLatin1String("Error"), qPrintable(title));
    }
};

QTEST_GUILESS_MAIN(TestAkunCodes)
#include "test_akun_codes.moc"
