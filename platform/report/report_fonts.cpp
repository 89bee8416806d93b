#include "platform/report/report_fonts.h"

#include <QImage>

namespace {
constexpr int kMeasureDpi = 1200;
}

QFont MakeReportFont(const ReportFontSpec &spec, bool bold, bool italic, bool underline)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold || bold);
    font.setItalic(spec.italic || italic);
    font.setUnderline(spec.underline || underline);
    // Unhinted outlines keep widths proportional at every resolution, so what was
    // measured for the layout is what the printer and the PDF draw.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPaintDevice *ReportMeasureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

qreal ReportMeasureDotsPerMm()
{
    return ReportMeasureDevice()->logicalDpiY() / 25.4;
}
