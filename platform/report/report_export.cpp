/*
 * Writes a prepared report in each export format and maps every format to its file suffix and
 * caption. HTML keeps the layout: each page is an absolutely positioned block in millimetres, with
 * lines and rectangles in one SVG layer beneath the images and texts. CSV and xlsx go through
 * BuildReportGrid instead. It clusters the left edges of text items into columns across the whole
 * document and their top edges into rows page by page, putting each text into one cell. Byte
 * outputs go through WriteFile, which throws ReportError when the file cannot be written.
 */
#include "platform/report/report_export.h"

#include "platform/report/report_dot_matrix.h"
#include "platform/report/report_error.h"
#include "platform/report/report_painter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

constexpr qreal kSameEdge = 1.0;  // millimetres within which edges count as one

[[noreturn]] void CannotWrite(const QString &path, const QString &reason = QString())
{
    QString message = QStringLiteral("File tidak dapat ditulis: %1").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty())
        message += QLatin1Char('\n') + reason;
    throw ReportError(message);
}

void WriteFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        CannotWrite(path, file.errorString());
}

// Groups sorted values into clusters; returns each cluster's first value.
QList<qreal> Clusters(QList<qreal> values)
{
    // Each value joins the cluster whose first value lies within kSameEdge of it. The comparison
    // is with that first value, not the latest member, so a cluster never spans more than 1 mm.
    // For example, 10.0, 10.6, 11.5 and 30.0 give the starts 10.0, 11.5 and 30.0.
    std::sort(values.begin(), values.end());
    QList<qreal> starts;
    for (qreal value : values)
        if (starts.isEmpty() || value > starts.last() + kSameEdge)
            starts.append(value);
    return starts;
}

int ClusterOf(const QList<qreal> &starts, qreal value)
{
    // Finds the last start at or below value + 0.5 mm. With the starts above, 10.6 searches for
    // 11.1, upper_bound lands on index 1, and the result is cluster 0. A value below every start
    // also maps to 0.
    const auto it = std::upper_bound(starts.begin(), starts.end(), value + kSameEdge / 2);
    return qMax(0, int(it - starts.begin()) - 1);
}

QString HtmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString Mm(qreal value)
{
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

QString HtmlLine(const ReportTextLine &line)
{
    // Runs are taken in order, and the plain text before, between and after them is escaped as is.
    // Each run's piece is wrapped in u, i, b and then the size span, from the inside out.
    if (line.runs.isEmpty())
        return HtmlEscaped(line.text);
    QString out;
    int position = 0;
    for (const ReportTextRun &run : line.runs) {
        out += HtmlEscaped(line.text.mid(position, run.start - position));
        QString piece = HtmlEscaped(line.text.mid(run.start, run.length));
        if (run.underline)
            piece = QLatin1String("<u>") + piece + QLatin1String("</u>");
        if (run.italic)
            piece = QLatin1String("<i>") + piece + QLatin1String("</i>");
        if (run.bold)
            piece = QLatin1String("<b>") + piece + QLatin1String("</b>");
        if (run.size > 0)
            piece = QStringLiteral("<span style=\"font-size:%1pt\">").arg(run.size) + piece + QLatin1String("</span>");
        out += piece;
        position = run.start + run.length;
    }
    return out + HtmlEscaped(line.text.mid(position));
}

void HtmlPage(QString &out, const ReportDocument &document, const ReportPage &page)
{
    // The page div and the SVG are both sized in millimetres, and the viewBox uses the page size
    // as its units. The SVG coordinates below are therefore the document's own millimetre values,
    // without scaling.
    out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
               .arg(Mm(document.pageSize.width()), Mm(document.pageSize.height()));
    out += QStringLiteral("<svg class=\"g\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n")
               .arg(Mm(document.pageSize.width()), Mm(document.pageSize.height()))
               .arg(document.pageSize.width())
               .arg(document.pageSize.height());
    // Only lines and rectangles go into the SVG, and images and texts follow in a second pass.
    // Every shape therefore lies beneath them, whatever the items' drawing order.
    for (const ReportItem &item : page.items) {
        if (item.kind == ReportItemKind::Line) {
            out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                                  "stroke-width=\"%6\"/>\n")
                       .arg(item.line.x1())
                       .arg(item.line.y1())
                       .arg(item.line.x2())
                       .arg(item.line.y2())
                       .arg(item.color.name())
                       .arg(item.penWidth);
        } else if (item.kind == ReportItemKind::Rect) {
            // A rectangle with an invalid fill colour is left unfilled, and one with penWidth 0
            // gets no stroke.
            out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" "
                                  "stroke=\"%6\" stroke-width=\"%7\"/>\n")
                       .arg(item.rect.x())
                       .arg(item.rect.y())
                       .arg(item.rect.width())
                       .arg(item.rect.height())
                       .arg(item.fill.isValid() ? item.fill.name() : QStringLiteral("none"))
                       .arg(item.penWidth > 0 ? item.color.name() : QStringLiteral("none"))
                       .arg(item.penWidth);
        }
    }
    out += QLatin1String("</svg>\n");
    for (const ReportItem &item : page.items) {
        if (item.kind == ReportItemKind::Image) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The image is embedded as a base64 PNG data URL, so the HTML file needs no companion
            // files.
            item.image.save(&buffer, "PNG");
            out += QStringLiteral("<img style=\"left:%1;top:%2;width:%3;height:%4\" alt=\"%5\" "
                                  "src=\"data:image/png;base64,%6\"/>\n")
                       .arg(Mm(item.rect.x()), Mm(item.rect.y()), Mm(item.rect.width()), Mm(item.rect.height()),
                            HtmlEscaped(item.objectName), QString::fromLatin1(png.toBase64()));
        } else if (item.kind == ReportItemKind::Text) {
            // Right wins over centre when both flags are set, and anything else is left-aligned.
            const QString align = (item.alignment & Qt::AlignRight) ? QStringLiteral("right")
                : (item.alignment & Qt::AlignHCenter)               ? QStringLiteral("center")
                                                                    : QStringLiteral("left");
            QString style = QStringLiteral("font-family:'%1';font-size:%2pt;text-align:%3;color:%4")
                                .arg(item.font.family)
                                .arg(item.font.size)
                                .arg(align, item.color.name());
            if (item.font.bold)
                style += QLatin1String(";font-weight:bold");
            if (item.font.italic)
                style += QLatin1String(";font-style:italic");
            if (item.font.underline)
                style += QLatin1String(";text-decoration:underline");
            // Each text line gets its own positioned div. Using the box height as the line-height
            // centres the line vertically in its box, and the shared style carries the item's font
            // and colour.
            for (const ReportTextLine &line : item.lines)
                out += QStringLiteral("<div class=\"t\" style=\"left:%1;top:%2;width:%3;height:%4;"
                                      "line-height:%4;%5\">%6</div>\n")
                           .arg(Mm(line.rect.x()), Mm(line.rect.y()), Mm(line.rect.width()), Mm(line.rect.height()),
                                style, HtmlLine(line));
        }
    }
    out += QLatin1String("</div>\n");
}

QString CsvField(const QString &text)
{
    // Quotes only where the field needs them.
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled, so a"b becomes "a""b". The separator is a semicolon, so only it,
    // the quote and line breaks force quoting.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString ReportExportSuffix(ReportExportFormat format)
{
    switch (format) {
    case ReportExportFormat::Pdf: return QStringLiteral("pdf");
    case ReportExportFormat::Html: return QStringLiteral("html");
    case ReportExportFormat::Csv: return QStringLiteral("csv");
    case ReportExportFormat::Xlsx: return QStringLiteral("xlsx");
    case ReportExportFormat::XmlSpreadsheet: return QStringLiteral("xml");
    case ReportExportFormat::Rtf: return QStringLiteral("rtf");
    case ReportExportFormat::DotMatrix: return QStringLiteral("txt");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString ReportExportCaption(ReportExportFormat format)
{
    switch (format) {
    case ReportExportFormat::Pdf: return QStringLiteral("PDF");
    case ReportExportFormat::Html: return QStringLiteral("HTML");
    case ReportExportFormat::Csv: return QStringLiteral("CSV");
    case ReportExportFormat::Xlsx: return QStringLiteral("Excel (xlsx)");
    case ReportExportFormat::XmlSpreadsheet: return QStringLiteral("Excel XML");
    case ReportExportFormat::Rtf: return QStringLiteral("RTF");
    case ReportExportFormat::DotMatrix: return QStringLiteral("Dot Matrix");
    }
    return {};
}

QList<ReportExportFormat> ReportExportFormats()
{
    return {ReportExportFormat::Pdf,      ReportExportFormat::Html,
            ReportExportFormat::Xlsx,     ReportExportFormat::XmlSpreadsheet,
            ReportExportFormat::Rtf,      ReportExportFormat::Csv,
            ReportExportFormat::DotMatrix};
}

QString ReportExportFileFilter(ReportExportFormat format)
{
    // For example, Xlsx gives "Excel (xlsx) (*.xlsx)".
    return QStringLiteral("%1 (*.%2)").arg(ReportExportCaption(format), ReportExportSuffix(format));
}

ReportGrid BuildReportGrid(const ReportDocument &document)
{
    ReportGrid grid;
    QList<qreal> lefts;
    for (const ReportPage &page : document.pages)
        for (const ReportItem &item : page.items)
            if (item.kind == ReportItemKind::Text && !item.text.trimmed().isEmpty())
                lefts.append(item.rect.left());
    // Columns are shared by all pages, so a field keeps its column throughout, and only non-blank
    // texts count.
    grid.columnLefts = Clusters(lefts);
    const int columns = int(grid.columnLefts.size());

    for (const ReportPage &page : document.pages) {
        QList<const ReportItem *> texts;
        QList<qreal> tops;
        for (const ReportItem &item : page.items) {
            if (item.kind != ReportItemKind::Text || item.text.trimmed().isEmpty())
                continue;
            texts.append(&item);
            tops.append(item.rect.top());
        }
        const QList<qreal> rowTops = Clusters(tops);
        // pageFirstRows records where each page's rows begin in the flat row list. A page without
        // texts adds an entry equal to the next page's first row and adds no rows.
        const int firstRow = int(grid.rows.size());
        grid.pageFirstRows.append(firstRow);
        for (int i = 0; i < rowTops.size(); ++i) {
            // Every row gets one empty cell per document column, so all rows have the same width.
            grid.rows.append(QList<ReportGridCell>(columns));
            grid.rowTops.append(rowTops.at(i));
            grid.rowHeights.append(0);
        }
        for (const ReportItem *item : texts) {
            const int row = firstRow + ClusterOf(rowTops, item->rect.top());
            // A row's height is that of the tallest text item whose top falls in it.
            grid.rowHeights[row] = qMax(grid.rowHeights.at(row), item->rect.height());
            ReportGridCell &cell = grid.rows[row][ClusterOf(grid.columnLefts, item->rect.left())];
            const QString text = item->text.trimmed();
            // The first text in a cell sets its number, money flag and bold, and later texts only
            // append their text.
            if (cell.text.isEmpty()) {
                cell.text = text;
                cell.value = item->value;
                cell.valueIsMoney = item->valueIsMoney;
                cell.bold = item->font.bold;
            } else {
                // Two texts that fall into one cell: keep both, and no longer a number.
                cell.text += QLatin1Char(' ') + text;
                cell.value = QVariant();
            }
        }
    }
    return grid;
}

QByteArray ReportCsv(const ReportDocument &document)
{
    // Each grid row becomes one semicolon-separated line ended by CR LF, empty cells included, so
    // columns line up. The result is UTF-8.
    const ReportGrid grid = BuildReportGrid(document);
    QString out;
    for (const auto &row : grid.rows) {
        QStringList fields;
        for (const ReportGridCell &cell : row)
            fields.append(CsvField(cell.text));
        out += fields.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

QByteArray ReportHtml(const ReportDocument &document)
{
    // The document name is escaped into the title, and each page follows as its own fixed-size
    // block with a dashed line beneath it.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n"
                                 "<style>\nbody{margin:0;background:#fff}\n"
                                 ".page{position:relative;overflow:hidden;background:#fff;margin-bottom:5mm;"
                                 "border-bottom:1px dashed #999}\n"
                                 ".page .g{position:absolute;left:0;top:0}\n"
                                 ".page img{position:absolute}\n"
                                 ".page .t{position:absolute;white-space:pre;overflow:visible}\n"
                                 "</style>\n</head>\n<body>\n")
                      .arg(HtmlEscaped(document.name));
    for (const ReportPage &page : document.pages)
        HtmlPage(out, document, page);
    out += QLatin1String("</body>\n</html>\n");
    return out.toUtf8();
}

void WriteReportXlsx(const ReportDocument &document, const QString &path)
{
    const ReportGrid grid = BuildReportGrid(document);
    // A null workbook here means it could not be created. The file itself is written, and its
    // errors reported, at workbook_close.
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        CannotWrite(path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *money = workbook_add_format(workbook);
    // Positive numbers get thousands separators and two decimals, negatives go in parentheses, and
    // zero shows as a dash. boldMoney uses the same format in bold.
    format_set_num_format(money, "#,##0.00 ;(#,##0.00) ;\"-  \"");
    lxw_format *boldMoney = workbook_add_format(workbook);
    format_set_num_format(boldMoney, "#,##0.00 ;(#,##0.00) ;\"-  \"");
    format_set_bold(boldMoney);

    for (int c = 0; c < grid.columnLefts.size(); ++c) {
        // A column reaches to the next column's left edge, and the last one to the page's right
        // edge. For example, lefts at 20 and 60 mm give the first column 40 / 2 = 20 characters,
        // bounded to 2..100.
        const qreal right = c + 1 < grid.columnLefts.size() ? grid.columnLefts.at(c + 1) : document.pageSize.width();
        // Roughly two millimetres to a character of the sheet's standard width.
        const double width = qBound(2.0, double(right - grid.columnLefts.at(c)) / 2.0, 100.0);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
    for (int r = 0; r < grid.rows.size(); ++r) {
        const auto &row = grid.rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const ReportGridCell &cell = row.at(c);
            if (cell.text.isEmpty())
                continue;
            // Cells that carry a number are written as numbers so the sheet can compute with them,
            // and all other cells as strings.
            if (cell.value.isValid()) {
                lxw_format *format = cell.valueIsMoney ? (cell.bold ? boldMoney : money) : (cell.bold ? bold : nullptr);
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.value.toDouble(), format);
            } else {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.text.toUtf8().constData(),
                                       cell.bold ? bold : nullptr);
            }
        }
    }
    // Page breaks of the report (a sheet holds at most 1023).
    std::vector<lxw_row_t> breaks;
    // The first page needs no break. A first row of 0 means every earlier page had no rows, so no
    // break is added there either.
    for (int i = 1; i < grid.pageFirstRows.size() && breaks.size() < 1023; ++i)
        if (grid.pageFirstRows.at(i) > 0)
            breaks.push_back(lxw_row_t(grid.pageFirstRows.at(i)));
    // The break list is ended by a 0 entry, so more than one entry means at least one real break.
    breaks.push_back(0);
    if (breaks.size() > 1)
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    // Closing writes the file, and a failure becomes a ReportError with the library's message.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        CannotWrite(path, QString::fromUtf8(lxw_strerror(error)));
}

void ExportReport(const ReportDocument &document, ReportExportFormat format, const QString &path)
{
    switch (format) {
    case ReportExportFormat::Pdf: WriteReportPdf(document, path); return;
    case ReportExportFormat::Html: WriteFile(path, ReportHtml(document)); return;
    case ReportExportFormat::Csv: WriteFile(path, ReportCsv(document)); return;
    case ReportExportFormat::Xlsx: WriteReportXlsx(document, path); return;
    case ReportExportFormat::XmlSpreadsheet: WriteFile(path, ReportXmlSpreadsheet(document)); return;
    case ReportExportFormat::Rtf: WriteFile(path, ReportRtf(document)); return;
    // The file gets UTF-8, unlike the Latin-1 that PrintReportRawText sends to a printer.
    case ReportExportFormat::DotMatrix: WriteFile(path, ReportDotMatrixText(document).toUtf8()); return;
    }
}
