/*
 * Lays a prepared report out as plain text on a fixed character grid and sends it raw to a
 * printer. ReportPageAsText turns one page's text lines into grid rows. ReportDotMatrixText joins
 * every page with CR LF and form feeds. PrintReportRawText pipes the result to the system's lp
 * client as Latin-1.
 */
#include "platform/report/report_dot_matrix.h"

#include "platform/report/report_error.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

int ReportTextGrid::columns(const ReportDocument &document) const
{
    // The 0.001 keeps a width that is an exact multiple of charWidth from losing a column to
    // rounding. A4's 210 mm gives 210 / (25.4/17), about 140.55, so 140 columns.
    return qMax(1, int(document.pageSize.width() / charWidth + 0.001));
}

QStringList ReportPageAsText(const ReportDocument &document, int page, const ReportTextGrid &grid)
{
    if (page < 0 || page >= document.pages.size())
        return {};
    const int columns = grid.columns(document);
    const int pageRows = qMax(1, int(document.pageSize.height() / grid.lineHeight + 0.001));

    struct Placed
    {
        qreal top;
        const ReportItem *item;
        const ReportTextLine *line;
    };
    QList<Placed> lines;
    for (const ReportItem &item : document.pages.at(page).items)
        if (item.kind == ReportItemKind::Text)
            for (const ReportTextLine &line : item.lines)
                if (!line.text.trimmed().isEmpty())
                    lines.append({line.rect.top(), &item, &line});
    // The sort is stable, so lines at the same height keep their drawing order, and later ones
    // overwrite earlier ones in shared cells.
    std::stable_sort(lines.begin(), lines.end(), [](const Placed &a, const Placed &b) { return a.top < b.top; });

    // Each distinct height takes the grid row nearest to it, but never the row of the
    // line above: printed lines closer than the grid allows move down rather than merge.
    QStringList rows(pageRows, QString(columns, QLatin1Char(' ')));
    int lastRow = -1;
    qreal lastTop = -1000;
    for (const Placed &placed : lines) {
        int row = lastRow;
        // Only a top more than 0.5 mm below the one that opened the current row starts a new row.
        // With 25.4/6 mm rows, tops 12.0 and 13.0 both round to row 3, so the second line is
        // pushed to row 4.
        if (placed.top > lastTop + 0.5) {
            row = qMax(qRound(placed.top / grid.lineHeight), lastRow + 1);
            lastTop = placed.top;
        }
        lastRow = row;
        // A line below the page's last grid row extends the list rather than being dropped.
        while (row >= rows.size())
            rows.append(QString(columns, QLatin1Char(' ')));

        const QString text = placed.line->text.trimmed();
        const QRectF &box = placed.line->rect;
        int start = qRound(box.left() / grid.charWidth);
        if (placed.item->alignment & Qt::AlignRight)
            start = qRound(box.right() / grid.charWidth) - int(text.size());
        else if (placed.item->alignment & Qt::AlignHCenter)
            start = qRound(box.center().x() / grid.charWidth) - int(text.size()) / 2;
        // The start column is kept on the row, and the loop cuts off characters past the last
        // column.
        start = qBound(0, start, columns - 1);
        QString &out = rows[row];
        // Control characters such as tabs become spaces, so each row keeps its fixed width.
        for (int i = 0; i < text.size() && start + i < columns; ++i)
            out[start + i] = text.at(i).category() == QChar::Other_Control ? QLatin1Char(' ') : text.at(i);
    }
    return rows;
}

QString ReportDotMatrixText(const ReportDocument &document, const ReportTextGrid &grid)
{
    QString out;
    for (int page = 0; page < document.pageCount(); ++page) {
        // Blank lines at the foot of a page are left to the form feed.
        QStringList rows = ReportPageAsText(document, page, grid);
        while (!rows.isEmpty() && rows.last().trimmed().isEmpty())
            rows.removeLast();
        for (const QString &row : rows)
            out += row + QLatin1String("\r\n");
        // Every page, the last one included, ends with a form feed, and a document without pages
        // gives an empty string.
        out += QLatin1Char('\f');
    }
    return out;
}

void PrintReportRawText(const QString &text, const QString &printerName)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        throw ReportError(QStringLiteral("Program pencetak sistem (lp) tidak ditemukan."));
    QProcess process;
    QStringList arguments{QStringLiteral("-o"), QStringLiteral("raw")};
    // Without a printer name, lp prints on its default destination.
    if (!printerName.isEmpty())
        arguments << QStringLiteral("-d") << printerName;
    process.start(lp, arguments);
    if (!process.waitForStarted(10000))
        throw ReportError(QStringLiteral("Program pencetak sistem (lp) tidak dapat dijalankan."));
    // toLatin1 turns any character outside Latin-1 into a question mark.
    process.write(text.toLatin1());
    process.closeWriteChannel();
    // Waits up to a minute. A timeout, a crash or a nonzero exit code becomes a ReportError that
    // carries lp's error output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw ReportError(QStringLiteral("Laporan tidak dapat dicetak pada printer %1.\n%2")
                              .arg(printerName, QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
}
