// Formats of report values, the expression language of templates and the text markup.

#include "platform/report/report_error.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_formatter.h"

#include <QTest>

class TestReportFormat : public QObject
{
    Q_OBJECT
private slots:
    void money_data();
    void money();
    void formats_data();
    void formats();
    void wordsNeedTheProgramsRoutine();
    void parseText_data();
    void parseText();
    void conditions_data();
    void conditions();
    void markupRuns();
    void markupTakesValuesLiterally();
    void markupFontSizes_data();
    void markupFontSizes();
};

void TestReportFormat::money_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // Money uses a dot for thousands, a comma for decimals, two places and a trailing space.
    // Negatives go in brackets, and zero prints as a dash and two spaces.
    QTest::newRow("positive") << 1234.5 << "1.234,50 ";
    QTest::newRow("negative") << -1234.5 << "(1.234,50) ";
    QTest::newRow("zero") << 0.0 << "-  ";
    // -0.004 rounds to zero at two places, so it prints as zero and not as (0,00).
    QTest::newRow("rounds to zero") << -0.004 << "-  ";
    // 999.999 rounds up across the thousand, giving 1.000,00.
    QTest::newRow("under a thousand") << 999.999 << "1.000,00 ";
    QTest::newRow("millions") << 1234567.891 << "1.234.567,89 ";
    QTest::newRow("cents only") << 0.5 << "0,50 ";
    QTest::newRow("billions negative") << -12345678901.25 << "(12.345.678.901,25) ";
}

void TestReportFormat::money()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(ReportFormatter().money(amount), expected);
}

void TestReportFormat::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << QVariant(QDate(2014, 3, 5)) << "date"
                          << "05/03/2014";
    QTest::newRow("date from text") << QVariant("2014-03-05") << "date"
                                    << "05/03/2014";
    QTest::newRow("short date") << QVariant(QDate(2014, 3, 5)) << "shortdate"
                                << "05-03-2014";
    QTest::newRow("long date") << QVariant(QDate(2014, 3, 5)) << "longdate"
                               << "05 Maret 2014";
    QTest::newRow("long date December") << QVariant(QDate(2013, 12, 31)) << "longdate"
                                        << "31 Desember 2013";
    QTest::newRow("time") << QVariant(QTime(14, 5, 30)) << "time"
                          << "14:05";
    QTest::newRow("time from text") << QVariant("01:30:00") << "time"
                                    << "01:30";
    // Text with a decimal point is read as a number, so 100.00 prints as 100,00.
    QTest::newRow("money from decimal text") << QVariant("100.00") << "money"
                                             << "100,00 ";
    // A null value prints as empty text, even under the money format.
    QTest::newRow("null money") << QVariant() << "money"
                                << "";
    QTest::newRow("plain date") << QVariant(QDate(2014, 3, 5)) << ""
                                << "05/03/2014";
    QTest::newRow("plain double") << QVariant(12.5) << ""
                                  << "12,5";
    QTest::newRow("plain integer") << QVariant(300) << ""
                                   << "300";
    QTest::newRow("plain text") << QVariant("CGK-UPG") << ""
                                << "CGK-UPG";
}

void TestReportFormat::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    // An empty format column stands for Plain. Any other name is dereferenced directly, so it must
    // be a name ReportFormatFromName knows.
    const ReportFormat chosen = format.isEmpty() ? ReportFormat::Plain : *ReportFormatFromName(format);
    QCOMPARE(ReportFormatter().format(value, chosen), expected);
}

void TestReportFormat::wordsNeedTheProgramsRoutine()
{
    // The base formatter throws ReportError for Words. A subclass that overrides amountInWords
    // supplies the words, and format returns them as they are.
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportFormatter().format(1500, ReportFormat::Words));

    struct Words : ReportFormatter
    {
        QString amountInWords(double amount) const override { return amount == 1500 ? "seribu lima ratus" : "?"; }
    };
    QCOMPARE(Words().format(1500, ReportFormat::Words), QStringLiteral("seribu lima ratus"));
}

void TestReportFormat::parseText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // segments as L:literal / F:ref|format / S:ref / P / T / N
    QTest::addColumn<QString>("error");     // part of the error text, or empty
    QTest::newRow("literal") << "Buku Besar"
                             << "L:Buku Besar"
                             << "";
    // In F:ref|n, n is the format's enum value. These rows expect 0 with no format, 1 for money
    // and 2 for date.
    QTest::newRow("field") << "[bkglumum.bukti]"
                           << "F:bkglumum.bukti|0"
                           << "";
    // The quotes around a field name are dropped from the reference.
    QTest::newRow("quoted field") << "[bkglumum.\"tgl_buku\" | date]"
                                  << "F:bkglumum.tgl_buku|2"
                                  << "";
    // The literal keeps its trailing space up to the bracket, and SUM becomes one S segment with
    // the money format.
    QTest::newRow("sum") << "Total [SUM(bkNR.saldo) | money]"
                         << "L:Total ,S:bkNR.saldo|1"
                         << "";
    QTest::newRow("page of pages") << "Halaman [Page] dari [TotalPages]"
                                   << "L:Halaman ,P,L: dari ,T"
                                   << "";
    QTest::newRow("line") << "[Line]."
                          << "N,L:."
                          << "";
    QTest::newRow("unclosed") << "Rp [x.y"
                              << ""
                              << "tanpa pasangan";
    QTest::newRow("unknown expression") << "[1+1]"
                                        << ""
                                        << "tidak dikenal";
    QTest::newRow("unknown format") << "[x.y | euro]"
                                    << ""
                                    << "euro";
    // Page takes no format, so [Page | money] is refused.
    QTest::newRow("format on page") << "[Page | money]"
                                    << ""
                                    << "nomor halaman";
}

void TestReportFormat::parseText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    QString why;
    // On error, ParseReportText returns no segments and writes the reason into why.
    const auto segments = ParseReportText(text, &why);
    if (!error.isEmpty()) {
        QVERIFY(!segments);
        QVERIFY2(why.contains(error), qPrintable(why));
        return;
    }
    QVERIFY2(segments, qPrintable(why));
    QStringList described;
    for (const ReportTextSegment &segment : *segments) {
        // A segment without an expression is literal text.
        if (!segment.expression) {
            described << "L:" + segment.literal;
            continue;
        }
        const ReportExpression &e = *segment.expression;
        switch (e.kind) {
        case ReportExpression::Kind::Field:
            described << QStringLiteral("F:%1|%2").arg(e.ref.toString()).arg(int(e.format));
            break;
        case ReportExpression::Kind::Sum:
            described << QStringLiteral("S:%1|%2").arg(e.ref.toString()).arg(int(e.format));
            break;
        case ReportExpression::Kind::Page: described << "P"; break;
        case ReportExpression::Kind::TotalPages: described << "T"; break;
        case ReportExpression::Kind::Line: described << "N"; break;
        }
    }
    QCOMPARE(described.join(','), expected);
}

void TestReportFormat::conditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("holds");
    // in takes a comma list of values after the dataset field.
    QTest::newRow("in, member") << "bkNR.level in 3,100,200" << QVariant(100) << true;
    QTest::newRow("in, not member") << "bkNR.level in 3,100,200" << QVariant(300) << false;
    // The text "3" matches the listed number 3.
    QTest::newRow("in, number as text") << "bkNR.level in 3,100" << QVariant("3") << true;
    QTest::newRow("equal text") << "x.status = 'OK'" << QVariant("OK") << true;
    QTest::newRow("not equal") << "x.status <> 'OK'" << QVariant("BATAL") << true;
    QTest::newRow("greater") << "bkNR.level > 2" << QVariant(3) << true;
    QTest::newRow("greater, not") << "bkNR.level > 2" << QVariant(2) << false;
    QTest::newRow("less or equal") << "bkNR.level <= 3" << QVariant(3) << true;
}

void TestReportFormat::conditions()
{
    QFETCH(QString, condition);
    QFETCH(QVariant, value);
    QFETCH(bool, holds);
    QString error;
    const auto parsed = ParseReportCondition(condition, &error);
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(parsed->holdsFor(value), holds);

    // A field without a dataset is refused, and so is a list that contains abc.
    QVERIFY(!ParseReportCondition("level in 3", &error));  // no dataset
    QVERIFY(!ParseReportCondition("x.level in 3,abc", &error));
}

void TestReportFormat::markupRuns()
{
    ReportStyledText styled;
    // Both u and U underline. &amp; becomes &, and <br> becomes a line break while a plain newline
    // stays. None of the tags remain in the text.
    styled.appendMarkup("NERACA\nPada <u>05 Maret 2014</u> Dan <U>06 Maret 2014</U> &amp; <b>x</b><br>y");
    QCOMPARE(styled.text(), QStringLiteral("NERACA\nPada 05 Maret 2014 Dan 06 Maret 2014 & x\ny"));
    const auto runs = styled.runs();
    // There are three runs: the two underlined dates and the bold x. Unstyled text gets no run.
    QCOMPARE(runs.size(), 3);
    QCOMPARE(styled.text().mid(runs[0].start, runs[0].length), QStringLiteral("05 Maret 2014"));
    QVERIFY(runs[0].underline && !runs[0].bold);
    QCOMPARE(styled.text().mid(runs[1].start, runs[1].length), QStringLiteral("06 Maret 2014"));
    QCOMPARE(styled.text().mid(runs[2].start, runs[2].length), QStringLiteral("x"));
    QVERIFY(runs[2].bold && !runs[2].underline);
}

void TestReportFormat::markupTakesValuesLiterally()
{
    ReportStyledText styled;
    // Text from appendLiteral is not parsed, so its tags and & stay as written. It still takes the
    // bold opened before it, making a bold run of 12 characters: 3 for <u>, 5 for A & B and 4 for
    // </u>.
    styled.appendMarkup("<b>");
    styled.appendLiteral("<u>A & B</u>");
    styled.appendMarkup("</b> <i>z</i> <font>");
    QCOMPARE(styled.text(), QStringLiteral("<u>A & B</u> z <font>"));
    // There are two runs: the bold literal and the italic z. The bare <font> stays in the text.
    QCOMPARE(styled.runs().size(), 2);
    QCOMPARE(styled.runs()[0].length, 12);
    QVERIFY(styled.runs()[0].bold);
    QVERIFY(styled.runs()[1].italic);
}

void TestReportFormat::markupFontSizes_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sized");  // the stretch in the size, empty for none
    QTest::addColumn<qreal>("size");
    QTest::newRow("points") << R"(a <span style="font-size:14pt">BESAR</span> b)"
                            << "a BESAR b"
                            << "BESAR" << 14.0;
    QTest::newRow("spaces, decimals, semicolon") << R"(<SPAN style = " font-size: 7.5pt; ">kecil</SPAN>!)"
                                                 << "kecil!"
                                                 << "kecil" << 7.5;
    // In nested spans, Y takes the inner 20pt.
    QTest::newRow("nested: the inner size")
        << R"(<span style="font-size:10pt">x<span style="font-size:20pt">Y</span>z</span>)"
        << "xYz"
        << "Y" << 20.0;
    // A size without pt is not taken as markup: the opening span stays in the text, while the
    // closing one is removed.
    QTest::newRow("no unit stays text") << R"(<span style="font-size:14">a</span>)"
                                        << R"(<span style="font-size:14">a)"
                                        << "" << 0.0;
    // 900pt is treated the same way: the opening span is left as text.
    QTest::newRow("too large stays text") << R"(<span style="font-size:900pt">a</span>)"
                                          << R"(<span style="font-size:900pt">a)"
                                          << "" << 0.0;
}

void TestReportFormat::markupFontSizes()
{
    QFETCH(QString, markup);
    QFETCH(QString, text);
    QFETCH(QString, sized);
    QFETCH(qreal, size);
    ReportStyledText styled;
    styled.appendMarkup(markup);
    QCOMPARE(styled.text(), text);
    // The size of the run covering sized, or 0 when no run matches, as in the rows that stay text.
    qreal found = 0;
    for (const ReportTextRun &run : styled.runs())
        if (styled.text().mid(run.start, run.length) == sized)
            found = run.size;
    QCOMPARE(found, size);
    // What is outside a span keeps the text's own size.
    for (const ReportTextRun &run : styled.runs())
        if (styled.text().mid(run.start, run.length) != sized)
            QVERIFY(run.size != size || size == 0);
}

QTEST_MAIN(TestReportFormat)
#include "test_report_format.moc"
