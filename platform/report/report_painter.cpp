/*
 * Renders a prepared ReportPage onto any QPainter by scaling millimetre coordinates by dots per
 * millimetre from an origin, and writes whole documents to PDF through the same routine. For text
 * items the device font is rebuilt only when the font spec changes. A line without runs goes
 * through drawText, and a line with formatted runs goes through a QTextLayout. On coarse devices a
 * line that overflows its box only slightly is squeezed horizontally to fit. ReportPageLayout
 * gives the paper size and orientation that WriteReportPdf applies to its writer.
 */
#include "platform/report/report_painter.h"

#include "platform/report/report_error.h"
#include "platform/report/report_fonts.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace {

// Maps a millimetre rect to device units, e.g. (10, 20, 30, 5) at 4 dots/mm from origin (12, 12)
// gives (52, 92, 120, 20).
QRectF Scaled(const QRectF &rect, qreal dotsPerMm, const QPointF &origin)
{
    return QRectF(origin.x() + rect.left() * dotsPerMm, origin.y() + rect.top() * dotsPerMm, rect.width() * dotsPerMm,
                  rect.height() * dotsPerMm);
}

// The font that draws spec.size points on this device at this scale.
QFont DeviceFont(const ReportFontSpec &spec, const QPainter &painter, qreal dotsPerMm)
{
    ReportFontSpec scaled = spec;
    // Rescales the point size against the device's logical dpi. On a 96 dpi screen at 4 dots/mm
    // the factor is 4 * 25.4 / 96 ≈ 1.058, so 10 pt becomes about 10.58 pt.
    scaled.size = spec.size * dotsPerMm * 25.4 / painter.device()->logicalDpiY();
    return MakeReportFont(scaled);
}

// On the screen the font is drawn at whole pixels, so a line can come out a few percent
// wider than the layout measured it at print resolution and run past its box's border.
// Such a line is narrowed to its box there. Printers and PDF draw at the resolution that
// was measured and are left alone, as is a line that is wider than its box by design
// (a text without wrapping that overflows in print too).
constexpr int kCoarseDeviceDpi = 300;
// Squeezes a line only when its box is at least 90% of the line's natural width. With a natural
// width of 105 and a box of 100 the factor is 0.952 and the line is squeezed. With 120 the factor
// is 0.833, and the line is drawn as measured.
constexpr qreal kPixelRoundingSlack = 0.9;

bool NarrowToBox(QPainter &painter, const QRectF &box, qreal naturalWidth)
{
    if (painter.device()->logicalDpiX() >= kCoarseDeviceDpi || naturalWidth <= box.width() || box.width() <= 0)
        return false;
    const qreal factor = box.width() / naturalWidth;
    if (factor < kPixelRoundingSlack)
        return false;
    // A true result leaves a saved painter state that the caller must restore. The scaling is
    // anchored at the box's left edge, so the text keeps its start and shrinks towards it.
    painter.save();
    painter.translate(box.left(), 0);
    painter.scale(factor, 1);
    painter.translate(-box.left(), 0);
    return true;
}

void PaintTextLine(QPainter &painter, const ReportItem &item, const ReportTextLine &line, const QFont &font,
                   const QRectF &box)
{
    if (line.runs.isEmpty()) {
        const int flags = int(item.alignment) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        const qreal natural = QFontMetricsF(font, painter.device()).horizontalAdvance(line.text);
        if (NarrowToBox(painter, box, natural)) {
            // Draws into a rect exactly as wide as the text, so alignment cannot shift it, and the
            // scale then makes it span the box.
            painter.drawText(QRectF(box.left(), box.top(), natural, box.height()), flags, line.text);
            painter.restore();
        } else {
            painter.drawText(box, flags, line.text);
        }
        return;
    }
    // Run starts and lengths are offsets into line.text.
    QTextLayout layout(line.text, font, painter.device());
    QList<QTextLayout::FormatRange> formats;
    for (const ReportTextRun &run : line.runs) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        if (run.bold)
            range.format.setFontWeight(QFont::Bold);
        if (run.italic)
            range.format.setFontItalic(true);
        if (run.underline)
            range.format.setFontUnderline(true);
        // Keeps a run's size in proportion to the item's. With an item of 10 pt, a run of 12 pt
        // and a device font of 10.58 pt, the run is drawn at about 12.7 pt.
        if (run.size > 0 && item.font.size > 0)
            range.format.setFontPointSize(font.pointSizeF() * run.size / item.font.size);
        formats.append(range);
    }
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    // The huge width keeps the whole text on one QTextLine, so its natural width can be measured
    // and aligned by hand below.
    textLine.setLineWidth(1e7);
    layout.endLayout();
    const qreal width = textLine.naturalTextWidth();
    const qreal y = box.top() + (box.height() - textLine.height()) / 2;
    if (NarrowToBox(painter, box, width)) {
        // A squeezed line fills its box, so it starts at the left edge whatever the alignment.
        layout.draw(&painter, QPointF(box.left(), y));
        painter.restore();
        return;
    }
    qreal x = box.left();
    if (item.alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (item.alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    layout.draw(&painter, QPointF(x, y));
}

}  // namespace

void PaintReportPage(QPainter &painter, const ReportPage &page, qreal dotsPerMm, const QPointF &origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Caches the device font across items. It is rebuilt only when family, size, bold, italic or
    // underline differs from the last text item's.
    QFont currentFont;
    ReportFontSpec currentSpec;
    bool haveFont = false;
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItemKind::Text: {
            const ReportFontSpec &spec = item.font;
            if (!haveFont || spec.family != currentSpec.family || spec.size != currentSpec.size
                || spec.bold != currentSpec.bold || spec.italic != currentSpec.italic
                || spec.underline != currentSpec.underline) {
                currentFont = DeviceFont(spec, painter, dotsPerMm);
                currentSpec = spec;
                haveFont = true;
                painter.setFont(currentFont);
            }
            painter.setPen(item.color);
            for (const ReportTextLine &line : item.lines)
                PaintTextLine(painter, item, line, currentFont, Scaled(line.rect, dotsPerMm, origin));
            break;
        }
        case ReportItemKind::Line: {
            // Keeps at least half a device unit of pen width, so a zero or very thin line still
            // shows.
            QPen pen(item.color, qMax<qreal>(item.penWidth * dotsPerMm, 0.5));
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(origin + item.line.p1() * dotsPerMm, origin + item.line.p2() * dotsPerMm));
            break;
        }
        case ReportItemKind::Rect: {
            const QRectF rect = Scaled(item.rect, dotsPerMm, origin);
            if (item.fill.isValid())
                painter.fillRect(rect, item.fill);
            // A rect with zero pen width is only filled, and one with an invalid fill colour is
            // only outlined.
            if (item.penWidth > 0) {
                painter.setPen(QPen(item.color, item.penWidth * dotsPerMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        }
        case ReportItemKind::Image: painter.drawImage(Scaled(item.rect, dotsPerMm, origin), item.image); break;
        }
    }
    painter.restore();
}

QPageLayout ReportPageLayout(const ReportDocument &document)
{
    QSizeF size = document.pageSize;
    auto orientation = QPageLayout::Portrait;
    // A wider-than-tall page is handed to QPageLayout as its portrait size plus Landscape
    // orientation.
    if (size.width() > size.height()) {
        size.transpose();
        orientation = QPageLayout::Landscape;
    }
    // Exact size: a near-standard size must not be swapped for the standard one.
    const QPageSize pageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Uses zero margins because item positions are measured from the page's own corner.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void WriteReportPdf(const ReportDocument &document, const QString &path)
{
    QPdfWriter writer(path);
    // With dotsPerMm set to 1200 / 25.4, millimetre coordinates map onto the writer's 1200 dpi
    // device units.
    constexpr int kResolution = 1200;
    writer.setResolution(kResolution);
    writer.setPageLayout(ReportPageLayout(document));
    writer.setTitle(document.name);
    writer.setCreator(QStringLiteral("Kalvendora"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("File tidak dapat ditulis: %1").arg(QDir::toNativeSeparators(path)));
    const qreal dotsPerMm = kResolution / 25.4;
    for (int i = 0; i < document.pages.size(); ++i) {
        // begin() already opens the first page, so a new page is added only before each later one.
        if (i > 0)
            writer.newPage();
        PaintReportPage(painter, document.pages.at(i), dotsPerMm);
    }
    // end() can still fail while the file is being finished, so it is checked and reported like a
    // failed begin().
    if (!painter.end())
        throw ReportError(QStringLiteral("File tidak dapat ditulis: %1").arg(QDir::toNativeSeparators(path)));
}
