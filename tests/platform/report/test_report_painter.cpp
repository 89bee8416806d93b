// Text painted on a page stays inside its box on the screen too. The layout measures text
// at print resolution; the screen draws the font at whole pixels, a few percent wider, so
// a line that fits its box in print would run past the box's border in the preview.

#include "platform/report/report_document.h"
#include "platform/report/report_fonts.h"
#include "platform/report/report_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <utility>

namespace {

constexpr qreal kLeft = 2;  // millimetres
const QString kText = QStringLiteral("Pratama, Penjualan tiket kode booking KVD7QA,");

ReportFontSpec Font()
{
    ReportFontSpec font;
    font.size = 8;
    return font;
}

// The text's width in millimetres as the layout measures it.
qreal MeasuredWidth()
{
    return QFontMetricsF(MakeReportFont(Font()), ReportMeasureDevice()).horizontalAdvance(kText)
        / ReportMeasureDotsPerMm();
}

ReportPage OneLine(qreal boxWidth, Qt::Alignment alignment)
{
    ReportItem item;
    item.kind = ReportItemKind::Text;
    item.font = Font();
    item.alignment = alignment;
    item.text = kText;
    item.rect = QRectF(kLeft, 2, boxWidth, 5);
    item.lines.append({kText, {}, item.rect});
    ReportPage page;
    page.items.append(item);
    return page;
}

// The left and right edges of the ink on the image, in millimetres; an empty range
// without ink.
std::pair<qreal, qreal> InkSpan(const QImage &image, qreal dotsPerMm)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
    return {first / dotsPerMm, (last + 1) / dotsPerMm};
}

}  // namespace

class TestReportPainter : public QObject
{
    Q_OBJECT
private slots:
    void textStaysInItsBox_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<qreal>("boxFactor");  // the box's width against the measured text
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("inside");
        // A line that fits its box as measured fits it wherever it is drawn.
        QTest::newRow("screen, fits as measured") << 96 << 1.005 << int(Qt::AlignLeft) << true;
        QTest::newRow("screen, right aligned") << 96 << 1.005 << int(Qt::AlignRight) << true;
        QTest::newRow("screen at 150%") << 144 << 1.005 << int(Qt::AlignLeft) << true;
        QTest::newRow("print resolution") << 600 << 1.005 << int(Qt::AlignLeft) << true;
        // A text wider than its box by design overflows on the screen as it does in print.
        QTest::newRow("screen, wider by design") << 96 << 0.7 << int(Qt::AlignLeft) << false;
    }

    void textStaysInItsBox()
    {
        QFETCH(int, dpi);
        QFETCH(qreal, boxFactor);
        QFETCH(int, alignment);
        QFETCH(bool, inside);
        const qreal boxWidth = MeasuredWidth() * boxFactor;
        const qreal dotsPerMm = dpi / 25.4;
        QImage image(QSizeF(boxWidth * 1.6 + 2 * kLeft, 9).toSize() * dotsPerMm, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReportPage(painter, OneLine(boxWidth, Qt::Alignment(alignment)), dotsPerMm);
        painter.end();

        const auto [inkLeft, inkRight] = InkSpan(image, dotsPerMm);
        QVERIFY2(inkRight - inkLeft > boxWidth * 0.5, "the text was not drawn");
        const qreal boxRight = kLeft + boxWidth;
        const qreal onePixel = 1 / dotsPerMm;
        if (inside)
            QVERIFY2(inkLeft >= kLeft - onePixel && inkRight <= boxRight + onePixel,
                     qPrintable(QStringLiteral("ink from %1 to %2 mm, box from %3 to %4 mm")
                                    .arg(inkLeft)
                                    .arg(inkRight)
                                    .arg(kLeft)
                                    .arg(boxRight)));
        else
            QVERIFY2(inkRight > boxRight + 0.2 * boxWidth, "a text wider than its box was squeezed into it");
    }
};

QTEST_MAIN(TestReportPainter)
#include "test_report_painter.moc"
