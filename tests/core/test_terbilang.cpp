// Amounts in Indonesian words, as invoices print them.
#include "core/records/terbilang.h"

#include <QTest>

#include <limits>
#include <stdexcept>

namespace {
// The words for the largest whole amount Terbilang accepts, fifteen nines, used for both signs.
const char *const FifteenNines = "sembilan ratus sembilan puluh sembilan triliun "
                                 "sembilan ratus sembilan puluh sembilan miliar "
                                 "sembilan ratus sembilan puluh sembilan juta "
                                 "sembilan ratus sembilan puluh sembilan ribu "
                                 "sembilan ratus sembilan puluh sembilan";
}

class TestTerbilang : public QObject
{
    Q_OBJECT
private slots:
    // Zero gives an empty string; one before puluh, ratus and ribu becomes the prefix "se"
    // (sepuluh, seratus, seribu), but juta, miliar and triliun keep "satu"; cents follow a comma
    // as "sen", and a negative amount is wrapped in "( " and " )".
    void terbilang_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0.0 << "";
        QTest::newRow("1") << 1.0 << "satu";
        QTest::newRow("10") << 10.0 << "sepuluh";
        QTest::newRow("11") << 11.0 << "sebelas";
        QTest::newRow("12") << 12.0 << "dua belas";
        QTest::newRow("20") << 20.0 << "dua puluh";
        QTest::newRow("21") << 21.0 << "dua puluh satu";
        QTest::newRow("100") << 100.0 << "seratus";
        QTest::newRow("101") << 101.0 << "seratus satu";
        QTest::newRow("111") << 111.0 << "seratus sebelas";
        QTest::newRow("1000") << 1000.0 << "seribu";
        QTest::newRow("1001") << 1001.0 << "seribu satu";
        // A group or digit of zero adds no words: 1010 is "seribu sepuluh", with nothing said for
        // the empty hundreds.
        QTest::newRow("1010") << 1010.0 << "seribu sepuluh";
        QTest::newRow("1100") << 1100.0 << "seribu seratus";
        QTest::newRow("2000") << 2000.0 << "dua ribu";
        QTest::newRow("11000") << 11000.0 << "sebelas ribu";
        QTest::newRow("100000") << 100000.0 << "seratus ribu";
        QTest::newRow("1000000") << 1000000.0 << "satu juta";
        QTest::newRow("1000001") << 1000001.0 << "satu juta satu";
        // The thousands group of 1001000 is a lone 1, so it still takes "se" and reads "seribu".
        QTest::newRow("1001000") << 1001000.0 << "satu juta seribu";
        QTest::newRow("1500000") << 1500000.0 << "satu juta lima ratus ribu";
        QTest::newRow("1000000000") << 1000000000.0 << "satu miliar";
        QTest::newRow("1000000000000") << 1e12 << "satu triliun";
        // Groups of zero between triliun and the units are skipped, so only "dua triliun" and
        // "satu" remain.
        QTest::newRow("2000000000001") << 2000000000001.0 << "dua triliun satu";
        QTest::newRow("0.50") << 0.50 << "lima puluh sen";
        QTest::newRow("0.01") << 0.01 << "satu sen";
        QTest::newRow("0.11") << 0.11 << "sebelas sen";
        QTest::newRow("1.05") << 1.05 << "satu, lima sen";
        // Amounts are rounded to whole cents first: 1.005 is expected to come out as one cent, and
        // 0.004 as nothing, which leaves an empty string; the sign of -0.004 goes with it, so no
        // brackets appear.
        QTest::newRow("1.005 rounds to a cent") << 1.005 << "satu, satu sen";
        QTest::newRow("0.004 rounds to zero") << 0.004 << "";
        QTest::newRow("-0.004 rounds to zero") << -0.004 << "";
        QTest::newRow("1234567.89")
            << 1234567.89
            << "satu juta dua ratus tiga puluh empat ribu lima ratus enam puluh tujuh, delapan puluh sembilan sen";
        QTest::newRow("-1500") << -1500.0 << "( seribu lima ratus )";
        QTest::newRow("negative with cents") << -1234.5 << "( seribu dua ratus tiga puluh empat, lima puluh sen )";
        // With no whole part, only the cents appear inside the brackets.
        QTest::newRow("negative cents only") << -0.75 << "( tujuh puluh lima sen )";
        QTest::newRow("15 digits") << 999999999999999.0 << FifteenNines;
        QTest::newRow("15 digits negative")
            << -999999999999999.0 << QStringLiteral("( ") + FifteenNines + QStringLiteral(" )");
    }
    void terbilang()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(Terbilang(amount), expected);
    }

    // 1e15 is the smallest amount with sixteen digits, and both signs are refused.
    void refusesMoreThanFifteenDigits_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("1e15") << 1e15;
        QTest::newRow("-1e15") << -1e15;
        QTest::newRow("1e20") << 1e20;
    }
    void refusesMoreThanFifteenDigits()
    {
        QFETCH(double, amount);
        try {
            Terbilang(amount);
            // QFAIL is reached only if Terbilang returns; an exception of another type escapes the
            // try and fails the test as well.
            QFAIL("no error for an amount beyond 15 digits");
        } catch (const std::out_of_range &e) {
            // The message must mention the fifteen-digit limit.
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("15 digit")));
        }
    }

    void refusesNonNumbers()
    {
        // NaN is refused with std::domain_error rather than out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Terbilang(std::numeric_limits<double>::quiet_NaN()));
    }

    // Terbilang3 spells one group of three digits, from 0 to 999; 0 gives an empty string, as in
    // Terbilang.
    void terbilang3_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "satu";
        QTest::newRow("19") << 19 << "sembilan belas";
        QTest::newRow("40") << 40 << "empat puluh";
        QTest::newRow("250") << 250 << "dua ratus lima puluh";
        QTest::newRow("311") << 311 << "tiga ratus sebelas";
        QTest::newRow("801") << 801 << "delapan ratus satu";
        QTest::newRow("999") << 999 << "sembilan ratus sembilan puluh sembilan";
    }
    void terbilang3()
    {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(Terbilang3(value), expected);
    }

    void terbilang3RefusesOutOfRange()
    {
        // 1000 and -1 lie just outside the accepted range on either side.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Terbilang3(1000));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Terbilang3(-1));
    }
};

// No widget is created here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestTerbilang)
#include "test_terbilang.moc"
