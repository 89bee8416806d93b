#pragma once
// A prepared report: pages of positioned items, in millimetres from the page's top left
// corner. The layout step makes it once; the painter draws it on the preview, a printer
// or a PDF file, and every export reads it. It holds copies of all values, so it does
// not depend on the datasets it was made from.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

struct ReportFontSpec
{
    QString family = QStringLiteral("DejaVu Sans");
    qreal size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A stretch of a text line drawn with extra emphasis or another size (from <b>, <i>,
// <u> and <span style="font-size:12pt"> in the text).
struct ReportTextRun
{
    int start = 0;
    int length = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qreal size = 0;  // points; 0: the text's own size
};

struct ReportTextLine
{
    QString text;
    QList<ReportTextRun> runs;  // positions within this line's text
    QRectF rect;                // the line's box on the page; the text is aligned within it
};

enum class ReportItemKind { Text, Line, Rect, Image };

struct ReportItem
{
    ReportItemKind kind = ReportItemKind::Text;
    QString objectName;  // the template object it comes from
    QRectF rect;         // its box on the page (for a line: the box the line spans)

    // Lines and rectangles
    QLineF line;
    qreal penWidth = 0;  // millimetres; 0 draws no outline
    QColor color = Qt::black;
    QColor fill;  // invalid: not filled

    // Text
    ReportFontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<ReportTextLine> lines;
    QString text;               // the whole text, lines joined by "\n"
    QVariant value;             // the number behind a text that shows exactly one number, for exports
    bool valueIsMoney = false;  // that number is shown in the money format

    // Images
    QImage image;
};

struct ReportPage
{
    QList<ReportItem> items;  // in drawing order
};

// A group of the report as the preview's outline lists it: the text of its header, how
// deep it lies (0 the outermost group), and where its header stands.
struct ReportOutlineEntry
{
    int level = 0;
    QString text;
    int page = 0;   // 0-based
    qreal top = 0;  // millimetres from the page's top edge
};

struct ReportDocument
{
    QString name;     // the template's file name, for titles and export names
    QSizeF pageSize;  // millimetres
    QList<ReportPage> pages;
    QList<ReportOutlineEntry> outline;  // in the order the groups print

    int pageCount() const { return int(pages.size()); }
    // The texts of a page in drawing order, for tests and the preview's search.
    QStringList pageTexts(int page) const;
};

// A prepared report kept in a file of its own (".kvr"), so a printed document can be
// shown and printed again later without the database. Both throw ReportError; opening
// refuses a file that is not one of these or is damaged.
QString ReportDocumentFileSuffix();  // "kvr"
void SaveReportDocument(const ReportDocument &document, const QString &path);
ReportDocument OpenReportDocument(const QString &path);
