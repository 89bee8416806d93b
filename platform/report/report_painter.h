#pragma once
// The one painter of prepared pages: the preview, the printer (report_printer.h) and the
// PDF file all draw through it, so what is previewed is what is printed. Text stays text
// (vector), never a picture of text. It needs Qt Gui only.

#include "platform/report/report_document.h"

#include <QPointF>
#include <QString>

class QPainter;

// Draws a page with its top left corner at origin (device pixels), at dotsPerMm device
// pixels per millimetre.
void PaintReportPage(QPainter &painter, const ReportPage &page, qreal dotsPerMm, const QPointF &origin = QPointF());

// Throws ReportError when the file cannot be written.
void WriteReportPdf(const ReportDocument &document, const QString &path);

// The page layout of a document's pages: size and orientation, no margins.
class QPageLayout;
QPageLayout ReportPageLayout(const ReportDocument &document);
