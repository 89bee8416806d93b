#pragma once
// The report for a dot-matrix printer: every page laid out as lines of plain text on a
// fixed character grid (condensed 17 characters to the inch, 6 lines to the inch), each
// line exactly as wide as the page holds characters, pages ended by a form feed. Lines
// and frames are left out; the printer gets the text raw, without a driver between.

#include "platform/report/report_document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ReportTextGrid
{
    qreal charWidth = 25.4 / 17;  // millimetres
    qreal lineHeight = 25.4 / 6;

    int columns(const ReportDocument &document) const;
};

// The lines of one page, each exactly grid.columns() characters wide.
QStringList ReportPageAsText(const ReportDocument &document, int page, const ReportTextGrid &grid = {});
// Every page, lines ended by CR LF, pages by a form feed; UTF-8 for a file.
QString ReportDotMatrixText(const ReportDocument &document, const ReportTextGrid &grid = {});

// Sends the text raw to a printer of the system's print service (its "lp" client), in
// the printers' own Latin-1 character set. Throws ReportError when it cannot.
void PrintReportRawText(const QString &text, const QString &printerName);
