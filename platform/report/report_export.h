#pragma once
// Exports of a prepared report. PDF draws the pages as printed; HTML and RTF place every
// text and picture where it stands on its page; CSV and the spreadsheets (.xlsx and the
// XML spreadsheet) lay the texts of all pages out as a grid, one row per line of text,
// one column per left edge that texts share, page headers and footers included (the
// whole report, not only its data); the dot-matrix text puts the pages on a fixed
// character grid (report_dot_matrix.h).

#include "platform/report/report_document.h"

#include <QList>
#include <QString>
#include <QVariant>

enum class ReportExportFormat { Pdf, Html, Csv, Xlsx, XmlSpreadsheet, Rtf, DotMatrix };

// Every format, in the order the preview offers them.
QList<ReportExportFormat> ReportExportFormats();

// Throws ReportError when the file cannot be written.
void ExportReport(const ReportDocument &document, ReportExportFormat format, const QString &path);

QString ReportExportSuffix(ReportExportFormat format);      // "pdf"
QString ReportExportCaption(ReportExportFormat format);     // "PDF", for menus
QString ReportExportFileFilter(ReportExportFormat format);  // for the save dialog

struct ReportGridCell
{
    QString text;  // trimmed
    QVariant value;
    bool valueIsMoney = false;
    bool bold = false;
};

struct ReportGrid
{
    QList<qreal> columnLefts;  // millimetres from the page's left edge
    QList<QList<ReportGridCell>> rows;
    QList<qreal> rowTops;      // millimetres from the top of its page
    QList<qreal> rowHeights;   // the tallest text of the row
    QList<int> pageFirstRows;  // the row each page starts on
};

ReportGrid BuildReportGrid(const ReportDocument &document);

QByteArray ReportCsv(const ReportDocument &document);  // ";" separated, UTF-8, CR LF
QByteArray ReportHtml(const ReportDocument &document);
void WriteReportXlsx(const ReportDocument &document, const QString &path);
QByteArray ReportXmlSpreadsheet(const ReportDocument &document);  // one worksheet
QByteArray ReportRtf(const ReportDocument &document);
