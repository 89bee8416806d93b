// The exports for office programs that need no library: the XML spreadsheet (the
// spreadsheet 2003 XML format) and RTF.

#include "platform/report/report_export.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QXmlStreamWriter>

namespace {

// Points and twips per millimetre, from 72 points and 1440 twips to the inch of 25.4 mm. Report
// geometry is in millimetres; spreadsheet column widths are in points and RTF positions are in
// twips.
constexpr qreal kPointsPerMm = 72.0 / 25.4;
constexpr qreal kTwipsPerMm = 1440.0 / 25.4;
// Number format used only by the "m" and "bm" styles, so it reaches only cells written as numbers
// with the money flag set.
const char *const kMoneyFormat = "#,##0.00 ;(#,##0.00) ;\"-  \"";

int Twips(qreal mm)
{
    // Rounds to the nearest twip: 10 mm is 566.93 twips, written as 567.
    return qRound(mm * kTwipsPerMm);
}

// A worksheet's name: at most 31 characters, none of []:*?/\.
QString SheetName(const QString &reportName)
{
    QString name = reportName;
    // Only the last extension is cut, and only when the dot is not the first character.
    // "sales.q1.pdf" becomes "sales.q1", while ".pdf" is kept whole.
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot > 0)
        name.truncate(dot);
    // Forbidden characters are replaced rather than removed, so "A/B: C" becomes "A_B_ C".
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar &c : name)
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    // The cut to 31 characters comes before the trim, so spaces left at the cut are dropped too. A
    // name that ends up empty falls back to the fixed default.
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Laporan") : name;
}

// RTF text: the three special characters escaped, everything past ASCII as \uN?.
QString RtfText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\tab ");
        else if (u >= 0x20 && u < 0x80)
            out += c;
        else if (u >= 0x80)
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    // The result holds only ASCII, which is why ReportRtf can convert the whole document with
    // toLatin1.
    return out;
}

QString RtfLine(const ReportTextLine &line)
{
    // With no runs, the line takes only the style set on its frame.
    if (line.runs.isEmpty())
        return RtfText(line.text);
    QString out;
    int position = 0;
    // The text between the end of one run and the start of the next goes out plain. Each run
    // becomes a brace group that switches its styles on only inside the braces. This expects runs
    // sorted by start and not overlapping, which is how ReportStyledText builds them.
    for (const ReportTextRun &run : line.runs) {
        out += RtfText(line.text.mid(position, run.start - position));
        QString codes;
        if (run.bold)
            codes += QLatin1String("\\b");
        if (run.italic)
            codes += QLatin1String("\\i");
        if (run.underline)
            codes += QLatin1String("\\ul");
        // RTF sizes are in half-points, so a run of 10.5 pt gives \fs21. A size of 0 keeps the
        // frame's size.
        if (run.size > 0)
            codes += QStringLiteral("\\fs%1").arg(qRound(run.size * 2));
        out += QLatin1Char('{') + codes + QLatin1Char(' ') + RtfText(line.text.mid(run.start, run.length))
            + QLatin1Char('}');
        position = run.start + run.length;
    }
    // Whatever follows the last run goes out plain.
    return out + RtfText(line.text.mid(position));
}

// A frame placed on the page at an absolute position.
QString RtfFrame(const QRectF &rect)
{
    // \phpg and \pvpg measure the position from the page. A negative \absh makes the height exact
    // rather than a minimum, and both sizes are at least one twip. ReportRtf sets every margin to
    // zero, so the rectangle's millimetres map straight to page positions.
    return QStringLiteral("\\pard\\plain\\phpg\\pvpg\\posx%1\\posy%2\\absw%3\\absh-%4\\nowrap")
        .arg(Twips(rect.left()))
        .arg(Twips(rect.top()))
        .arg(qMax(1, Twips(rect.width())))
        .arg(qMax(1, Twips(rect.height())));
}

}  // namespace

QByteArray ReportXmlSpreadsheet(const ReportDocument &document)
{
    const ReportGrid grid = BuildReportGrid(document);
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    const QString x = QStringLiteral("urn:schemas-microsoft-com:office:excel");
    xml.writeDefaultNamespace(ss);
    // Attributes do not take the default namespace, so the spreadsheet namespace is also bound to
    // "ss". Attributes written with it come out as ss:Name, ss:Index and so on.
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeNamespace(x, QStringLiteral("x"));
    xml.writeStartElement(ss, QStringLiteral("Workbook"));

    xml.writeStartElement(ss, QStringLiteral("Styles"));
    const struct
    {
        const char *id;
        bool bold;
        bool money;
    } styles[] = {{"b", true, false}, {"m", false, true}, {"bm", true, true}};
    for (const auto &style : styles) {
        xml.writeStartElement(ss, QStringLiteral("Style"));
        xml.writeAttribute(ss, QStringLiteral("ID"), QLatin1String(style.id));
        if (style.bold) {
            xml.writeEmptyElement(ss, QStringLiteral("Font"));
            xml.writeAttribute(ss, QStringLiteral("Bold"), QStringLiteral("1"));
        }
        if (style.money) {
            xml.writeEmptyElement(ss, QStringLiteral("NumberFormat"));
            xml.writeAttribute(ss, QStringLiteral("Format"), QLatin1String(kMoneyFormat));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();  // Styles

    xml.writeStartElement(ss, QStringLiteral("Worksheet"));
    xml.writeAttribute(ss, QStringLiteral("Name"), SheetName(document.name));
    xml.writeStartElement(ss, QStringLiteral("Table"));
    for (int c = 0; c < grid.columnLefts.size(); ++c) {
        // A column runs to the next column's left edge, and the last one to the page's right edge,
        // with at least 6 mm. For example, lefts at 10 and 40 mm give 30 mm, written as 85.0
        // points.
        const qreal right = c + 1 < grid.columnLefts.size() ? grid.columnLefts.at(c + 1) : document.pageSize.width();
        xml.writeEmptyElement(ss, QStringLiteral("Column"));
        xml.writeAttribute(ss, QStringLiteral("Width"),
                           QString::number(qMax<qreal>(6, right - grid.columnLefts.at(c)) * kPointsPerMm, 'f', 1));
    }
    // Every row of the grid is written, in the order of the pages; cells skip the empty
    // columns by their index. Where the page leaves room for lines between two rows of
    // text, as many empty rows stand between them in the sheet.
    QList<int> sheetRows;  // the sheet row (0-based) of each grid row
    // Counts sheet rows, including the empty rows inserted for gaps.
    int sheetRow = 0;
    for (int r = 0; r < grid.rows.size(); ++r) {
        // No gap rows go before the first row or before a page's first row, since its top is
        // measured on a new page. None go after a row of zero height either, which would divide by
        // zero.
        if (r > 0 && !grid.pageFirstRows.contains(r) && grid.rowHeights.at(r - 1) > 0) {
            const qreal gap = grid.rowTops.at(r) - grid.rowTops.at(r - 1) - grid.rowHeights.at(r - 1);
            // The gap is measured in heights of the row above, truncated, with 0.01 of tolerance
            // and at most 50. For example, tops at 20 and 38 mm with a height of 4 mm leave a 14
            // mm gap, so 3.5 becomes 3 empty rows.
            const int empty = qMin(50, int(gap / grid.rowHeights.at(r - 1) + 0.01));
            for (int e = 0; e < empty; ++e, ++sheetRow)
                xml.writeEmptyElement(ss, QStringLiteral("Row"));
        }
        sheetRows.append(sheetRow++);
        const auto &row = grid.rows.at(r);
        xml.writeStartElement(ss, QStringLiteral("Row"));
        int previous = -1;
        for (int c = 0; c < row.size(); ++c) {
            const ReportGridCell &cell = row.at(c);
            if (cell.text.isEmpty())
                continue;
            xml.writeStartElement(ss, QStringLiteral("Cell"));
            // Index is 1-based and written only after a skipped column: cells in columns 0, 1 and
            // 4 write it only on the last, as 5.
            if (c != previous + 1)
                xml.writeAttribute(ss, QStringLiteral("Index"), QString::number(c + 1));
            previous = c;
            // A cell with a valid value is written as a number with 15 significant digits, and its
            // text is ignored. The money style is applied only to numbers, so a text cell flagged
            // as money stays plain or just bold.
            const bool number = cell.value.isValid();
            const QString style = cell.bold ? (number && cell.valueIsMoney ? QStringLiteral("bm") : QStringLiteral("b"))
                                            : (number && cell.valueIsMoney ? QStringLiteral("m") : QString());
            if (!style.isEmpty())
                xml.writeAttribute(ss, QStringLiteral("StyleID"), style);
            xml.writeStartElement(ss, QStringLiteral("Data"));
            xml.writeAttribute(ss, QStringLiteral("Type"),
                               number ? QStringLiteral("Number") : QStringLiteral("String"));
            xml.writeCharacters(number ? QString::number(cell.value.toDouble(), 'g', 15) : cell.text);
            xml.writeEndElement();  // Data
            xml.writeEndElement();  // Cell
        }
        xml.writeEndElement();  // Row
    }
    xml.writeEndElement();  // Table

    // The report's page breaks.
    xml.writeStartElement(x, QStringLiteral("WorksheetOptions"));
    xml.writeStartElement(x, QStringLiteral("PageBreaks"));
    xml.writeStartElement(x, QStringLiteral("RowBreaks"));
    // The loop starts at 1 because the first page needs no break. Each break names the sheet row,
    // empty rows included, where that page's first grid row ended up, taken from sheetRows.
    for (int i = 1; i < grid.pageFirstRows.size(); ++i) {
        if (grid.pageFirstRows.at(i) <= 0)
            continue;
        xml.writeStartElement(x, QStringLiteral("RowBreak"));
        xml.writeTextElement(x, QStringLiteral("Row"), QString::number(sheetRows.at(grid.pageFirstRows.at(i))));
        xml.writeEndElement();
    }
    xml.writeEndElement();  // RowBreaks
    xml.writeEndElement();  // PageBreaks
    xml.writeEndElement();  // WorksheetOptions
    xml.writeEndElement();  // Worksheet
    xml.writeEndElement();  // Workbook
    xml.writeEndDocument();
    return data;
}

QByteArray ReportRtf(const ReportDocument &document)
{
    QStringList fonts;
    // Black is entry 0 here but \cf1 in the document, because the colour table begins with an
    // empty automatic entry. Item colours therefore use their index + 1.
    QList<QColor> colors{Qt::black};
    // Fonts and colours come only from text items, in the order they are first used, each listed
    // once.
    for (const ReportPage &page : document.pages)
        for (const ReportItem &item : page.items)
            if (item.kind == ReportItemKind::Text) {
                if (!fonts.contains(item.font.family))
                    fonts.append(item.font.family);
                if (!colors.contains(item.color))
                    colors.append(item.color);
            }
    // A report with no text still gets one font, so that \deff0 names an entry.
    if (fonts.isEmpty())
        fonts.append(ReportFontSpec().family);

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(RtfText(fonts.at(i)));
    out += QLatin1String("}\n{\\colortbl;");
    for (const QColor &color : colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(color.red()).arg(color.green()).arg(color.blue());
    out += QLatin1String("}\n");
    out += QStringLiteral("{\\info{\\title %1}}\n").arg(RtfText(document.name));
    // With zero margins, every frame position is measured from the paper's edge, like the report's
    // millimetres.
    out += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0\n")
               .arg(Twips(document.pageSize.width()))
               .arg(Twips(document.pageSize.height()));
    if (document.pageSize.width() > document.pageSize.height())
        out += QLatin1String("\\landscape\n");

    for (int p = 0; p < document.pages.size(); ++p) {
        // Pages after the first are started by a page break. \pard\plain resets the paragraph and
        // character settings before it.
        if (p > 0)
            out += QLatin1String("\\pard\\plain\\page\n");
        for (const ReportItem &item : document.pages.at(p).items) {
            if (item.kind == ReportItemKind::Image) {
                // The picture is embedded as PNG in hex, 128 digits per line. picw and pich give
                // its size in pixels, and picwgoal and pichgoal give its size on the page in
                // twips, so it is scaled to its rectangle.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                item.image.save(&buffer, "PNG");
                out += QLatin1Char('{') + RtfFrame(item.rect)
                    + QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
                          .arg(item.image.width())
                          .arg(item.image.height())
                          .arg(Twips(item.rect.width()))
                          .arg(Twips(item.rect.height()));
                const QByteArray hex = png.toHex();
                for (qsizetype i = 0; i < hex.size(); i += 128)
                    out += QString::fromLatin1(hex.mid(i, 128)) + QLatin1Char('\n');
                out += QLatin1String("}\\par}\n");
            } else if (item.kind == ReportItemKind::Text) {
                // Right wins over centre when both flags are set. Anything else, justify included,
                // is written as left.
                const QString align = (item.alignment & Qt::AlignRight) ? QStringLiteral("\\qr")
                    : (item.alignment & Qt::AlignHCenter)               ? QStringLiteral("\\qc")
                                                                        : QStringLiteral("\\ql");
                // indexOf finds every family and colour because both tables were built from these
                // same text items.
                QString style = QStringLiteral("\\f%1\\fs%2\\cf%3")
                                    .arg(fonts.indexOf(item.font.family))
                                    .arg(qRound(item.font.size * 2))
                                    .arg(colors.indexOf(item.color) + 1);
                if (item.font.bold)
                    style += QLatin1String("\\b");
                if (item.font.italic)
                    style += QLatin1String("\\i");
                if (item.font.underline)
                    style += QLatin1String("\\ul");
                // One frame per line of the text, where the line stands on the page.
                for (const ReportTextLine &line : item.lines)
                    out += QLatin1Char('{') + RtfFrame(line.rect) + align + style + QLatin1Char(' ') + RtfLine(line)
                        + QLatin1String("\\par}\n");
            }
        }
    }
    out += QLatin1String("}\n");
    // Every piece of the output is ASCII, so Latin-1 loses nothing.
    return out.toLatin1();
}
