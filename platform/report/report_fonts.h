#pragma once
// Fonts of report items, and the measuring the layout does. Text is measured on a
// fixed high-resolution device, so a layout does not depend on the screen it runs on.

#include "platform/report/report_document.h"

#include <QFont>

// The font a report item asks for, with the run's extra emphasis; its size in points.
QFont MakeReportFont(const ReportFontSpec &spec, bool bold = false, bool italic = false, bool underline = false);

class QPaintDevice;

// The device text is measured on, and its dots per millimetre.
QPaintDevice *ReportMeasureDevice();
qreal ReportMeasureDotsPerMm();
