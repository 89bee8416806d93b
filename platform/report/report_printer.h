#pragma once
// Printing prepared pages on a printer (Qt Print Support), through the one painter of
// report_painter.h.

#include "platform/report/report_document.h"

class QPrinter;

// Prints every page on a printer that is set up already (the printer's own page is used,
// the report scaled down when it is larger). Throws ReportError when printing fails.
void PrintReportDocument(const ReportDocument &document, QPrinter &printer);
