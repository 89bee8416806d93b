/*
 * Sends each page in the printer's chosen range to an already set-up QPrinter through
 * PaintReportPage, shrinking the report when it is larger than the paper. The QPainter's begin,
 * each newPage and end are checked, and a failure at any of them throws ReportError.
 */
#include "platform/report/report_printer.h"

#include "platform/report/report_error.h"
#include "platform/report/report_painter.h"

#include <QPainter>
#include <QPrinter>

void PrintReportDocument(const ReportDocument &document, QPrinter &printer)
{
    // Full-page mode measures from the paper's corner, which matches a page layout without
    // margins.
    printer.setFullPage(true);
    printer.setDocName(document.name);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Laporan tidak dapat dicetak pada printer %1.").arg(printer.printerName()));
    const QRectF paper = printer.paperRect(QPrinter::Millimeter);
    qreal scale = 1;
    // The report is only ever shrunk, never enlarged. Example: A4 (210×297) on A5 (148×210) gives
    // min(0.705, 0.707) = 0.705. A zero page size keeps the scale at 1.
    if (document.pageSize.width() > 0 && document.pageSize.height() > 0)
        scale =
            qMin<qreal>(1,
                        qMin(paper.width() / document.pageSize.width(), paper.height() / document.pageSize.height()));
    const qreal dotsPerMm = printer.resolution() / 25.4 * scale;
    // A fromPage or toPage of 0 means no limit; the 1-based values become 0-based, and toPage is
    // capped at the page count. With no pages, last is -1 and nothing is painted.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last =
        printer.toPage() > 0 ? qMin(printer.toPage(), int(document.pages.size())) - 1 : int(document.pages.size()) - 1;
    for (int i = first; i <= last; ++i) {
        // A new sheet is started before every page except the first.
        if (i > first && !printer.newPage())
            throw ReportError(QStringLiteral("Pencetakan terhenti pada halaman %1.").arg(i + 1));
        PaintReportPage(painter, document.pages.at(i), dotsPerMm);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Laporan tidak dapat dicetak pada printer %1.").arg(printer.printerName()));
}
