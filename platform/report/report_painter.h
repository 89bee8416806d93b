#pragma once
// The one painter of prepared pages: the preview, the printer and the PDF file all draw
// through it, so what is previewed is what is printed. Text stays text (vector), never
// a picture of text.

#include "platform/report/report_document.h"

#include <QPointF>
#include <QString>

class QPainter;
class QPrinter;

// Draws a page with its top left corner at origin (device pixels), at dotsPerMm device
// pixels per millimetre.
void PaintReportPage(QPainter &painter, const ReportPage &page, qreal dotsPerMm, const QPointF &origin = QPointF());

// Throws ReportError when the file cannot be written.
void WriteReportPdf(const ReportDocument &document, const QString &path);

// Prints every page on a printer that is set up already (the printer's own page is used,
// the report scaled down when it is larger). Throws ReportError when printing fails.
void PrintReportDocument(const ReportDocument &document, QPrinter &printer);

// The page layout of a document's pages: size and orientation, no margins.
class QPageLayout;
QPageLayout ReportPageLayout(const ReportDocument &document);
