/*
 * Lays a template out into pages of positioned items. Layout::run walks the top-level data bands
 * over their dataset rows. renderBand turns each band into items placed relative to the band's
 * corner, with text broken into lines and stretching objects grown. A BandSink takes the results:
 * PageSink fills pages with the title, page header, repeated data headers and page footer, and
 * BlockSink stacks a sub-report's bands into one block. Page numbers travel as mark characters,
 * rewritten when an item is placed and, for the page count, in PageSink::finish. Current rows and
 * SUM scopes are keyed by lower-cased dataset name and are set and restored as data bands nest.
 */
#include "platform/report/report_layout.h"

#include "platform/report/report_barcode.h"
#include "platform/report/report_error.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_fonts.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Applied on both sides: the width left for text is the box width minus 2 × kPadX minus the
// indent, and the height a text needs adds 2 × kPadY.
constexpr qreal kPadX = 0.5;  // inner gap of a text box, millimetres
constexpr qreal kPadY = 0.2;
// Stand-ins for the page number and the page count until the page is known.
const QChar kPageMark(0xE000);
// Text holding these characters is rewritten by PageSink::place (page number) and PageSink::finish
// (page count).
const QChar kTotalPagesMark(0xE001);

QString NormalizeBreaks(QString text)
{
    // CRLF must be replaced before a lone CR; in the other order each CRLF would become two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Decides whether a Plain expression's value counts as a number for the item; numeric text read
// from a source does not count.
bool IsNumericType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// A band made ready to place: its items relative to the band's top left corner.
struct RenderedBand
{
    // In millimetres, including any growth from stretching text or sub-reports.
    qreal height = 0;
    QList<ReportItem> items;
};

void Offset(ReportItem &item, qreal dx, qreal dy)
{
    // Moves every coordinate an item carries: its box, its line and the boxes of its laid-out
    // lines.
    item.rect.translate(dx, dy);
    item.line.translate(dx, dy);
    for (ReportTextLine &line : item.lines)
        line.rect.translate(dx, dy);
}

void ReplaceMark(ReportItem &item, QChar mark, const QString &by)
{
    item.text.replace(mark, by);
    for (ReportTextLine &line : item.lines) {
        if (!line.text.contains(mark))
            continue;
        // The mark is one character and the number may be longer: runs after it move.
        QString replaced;
        QList<ReportTextRun> runs = line.runs;
        for (int i = 0; i < line.text.size(); ++i) {
            if (line.text.at(i) != mark) {
                replaced.append(line.text.at(i));
                continue;
            }
            // Runs after the mark move right by the growth, and a run covering the mark lengthens.
            // With the mark at 5 and "12" as the replacement, a run starting at 5 with length 1
            // becomes length 2, and a run starting at 7 moves to 8.
            const int grow = int(by.size()) - 1;
            for (ReportTextRun &run : runs) {
                if (run.start > int(replaced.size()))
                    run.start += grow;
                else if (run.start + run.length > int(replaced.size()))
                    run.length += grow;
            }
            replaced.append(by);
        }
        line.text = replaced;
        line.runs = runs;
    }
}

// The texts of a band in reading order, for the outline.
QString OutlineText(const RenderedBand &band)
{
    // Blank text items are left out, so the outline title holds only visible words.
    QList<const ReportItem *> texts;
    for (const ReportItem &item : band.items)
        if (item.kind == ReportItemKind::Text && !item.text.trimmed().isEmpty())
            texts.append(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const ReportItem *a, const ReportItem *b) {
        // Items whose tops differ by at most half a millimetre count as one row and are ordered
        // left to right; otherwise they are ordered top to bottom.
        return qAbs(a->rect.top() - b->rect.top()) > 0.5 ? a->rect.top() < b->rect.top()
                                                         : a->rect.left() < b->rect.left();
    });
    QStringList parts;
    for (const ReportItem *item : texts)
        parts.append(item->text.simplified());
    return parts.join(QLatin1Char(' '));
}

// Where laid-out bands go: the pages of the report, or the block of a sub-report.
class BandSink
{
public:
    virtual ~BandSink() = default;
    // keepWithNext: room needed below the band for what must stay on its page with it.
    virtual void put(RenderedBand band, qreal keepWithNext) = 0;
    // No-ops by default: a block ignores repeated headers and the outline.
    virtual void pushRepeatHeader(const RenderedBand &) {}
    virtual void popRepeatHeader() {}
    // Notes the band put last as a group of the outline (the pages only; a sub-report's
    // groups are not listed).
    virtual void addOutline(int, const QString &) {}
};

class BlockSink : public BandSink
{
public:
    // Stacks each band directly under the previous one. keepWithNext is ignored because a block is
    // never split across pages.
    void put(RenderedBand band, qreal) override
    {
        for (ReportItem &item : band.items) {
            Offset(item, 0, m_block.height);
            m_block.items.append(std::move(item));
        }
        m_block.height += band.height;
    }
    RenderedBand &block() { return m_block; }

private:
    RenderedBand m_block;
};

class PageSink : public BandSink
{
public:
    using BandRenderer = std::function<RenderedBand(const ReportBand *)>;

    PageSink(const ReportTemplate &report, ReportDocument &document, BandRenderer render)
        : m_report(report)
        , m_document(document)
        , m_render(std::move(render))
    {
        // Room for the page footer is held back on every page, and body bands stop at the footer's
        // top.
        m_footerHeight = Visible(report.pageFooter.get()) ? report.pageFooter->height : 0;
        m_bodyBottom = report.pageSize.height() - report.margins.bottom() - m_footerHeight;
    }

    void put(RenderedBand band, qreal keepWithNext) override
    {
        if (!m_pageOpen)
            startPage();
        // A band that does not fit, together with the room it must keep below, starts a new page:
        // body bottom 280, y 270, band 8, keep 5 gives 283 > 280.001. A page with no body band yet
        // takes the band anyway, so a band taller than the body cannot open pages without end.
        if (m_y + band.height + keepWithNext > m_bodyBottom + 0.001 && m_pageHasBody) {
            finishPage();
            startPage();
        }
        // Kept so addOutline can point at the top of the band put last.
        m_lastTop = m_y;
        place(std::move(band), m_y);
        m_pageHasBody = true;
    }

    void addOutline(int level, const QString &text) override
    {
        // The entry holds the level, the title, the index of the current page and the band's top.
        m_document.outline.append({level, text, int(m_document.pages.size()) - 1, m_lastTop});
    }

    void pushRepeatHeader(const RenderedBand &band) override { m_repeatHeaders.append(band); }
    void popRepeatHeader() override { m_repeatHeaders.removeLast(); }

    void finish()
    {
        // A report that put no bands still gets one page, carrying its title, header and footer.
        if (!m_pageOpen)
            startPage();
        finishPage();
        // The page count is known only now; the items that place recorded are rewritten in place
        // by page and item index.
        const QString total = QString::number(m_document.pages.size());
        for (const auto &[page, index] : m_totalPagesItems)
            ReplaceMark(m_document.pages[page].items[index], kTotalPagesMark, total);
    }

private:
    static bool Visible(const ReportBand *band) { return band && band->isVisible(); }

    void startPage()
    {
        m_document.pages.append(ReportPage());
        m_pageOpen = true;
        m_y = m_report.margins.top();
        // The title is placed only on the first page, above the page header; repeated data headers
        // follow. The page header is rendered anew for each page, so its fields use the rows that
        // are current when the page breaks.
        if (m_document.pages.size() == 1 && Visible(m_report.title.get()))
            place(m_render(m_report.title.get()), m_y);
        if (Visible(m_report.pageHeader.get()))
            place(m_render(m_report.pageHeader.get()), m_y);
        for (const RenderedBand &header : m_repeatHeaders)
            place(header, m_y);
        // Bands placed here do not count as body, so a page holding only headers still accepts the
        // next band.
        m_pageHasBody = false;
    }

    void finishPage()
    {
        if (Visible(m_report.pageFooter.get())) {
            // The footer sits at a fixed y, equal to m_bodyBottom. It is placed from a local copy
            // so m_y stays untouched.
            qreal y = m_report.pageSize.height() - m_report.margins.bottom() - m_footerHeight;
            place(m_render(m_report.pageFooter.get()), y);
        }
        m_pageOpen = false;
    }

    void place(RenderedBand band, qreal &y)
    {
        const int page = int(m_document.pages.size()) - 1;
        const QString pageNumber = QString::number(page + 1);
        // items.size() before the append is the index the item will get. Items are only ever
        // appended, so the recorded pairs stay valid until finish.
        QList<ReportItem> &items = m_document.pages[page].items;
        for (ReportItem &item : band.items) {
            Offset(item, m_report.margins.left(), y);
            if (item.kind == ReportItemKind::Text) {
                // The page number is already known, so it is written at once; the page count must
                // wait for finish.
                if (item.text.contains(kPageMark))
                    ReplaceMark(item, kPageMark, pageNumber);
                if (item.text.contains(kTotalPagesMark))
                    m_totalPagesItems.append({page, int(items.size())});
            }
            items.append(std::move(item));
        }
        y += band.height;
    }

    const ReportTemplate &m_report;
    ReportDocument &m_document;
    BandRenderer m_render;
    qreal m_footerHeight = 0;
    qreal m_bodyBottom = 0;
    qreal m_y = 0;
    qreal m_lastTop = 0;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
    // Each header is rendered once when pushed, so every repetition shows its content as it was at
    // that moment.
    QList<RenderedBand> m_repeatHeaders;
    QList<std::pair<int, int>> m_totalPagesItems;
};

// A text object worked out for the current row, before it is placed.
struct TextResult
{
    // Set false by a style rule; the object then draws nothing at all.
    bool visible = true;
    ReportFontSpec font;
    qreal indent = 0;
    QString text;
    QList<ReportTextRun> runs;
    // Set only when the whole text is one numeric expression; the value is held as a double.
    QVariant value;
    bool valueIsMoney = false;
    QList<std::pair<int, int>> lines;  // start and length in text
    QList<qreal> lineHeights;          // of each line: taller where a run's font is larger
    qreal lineHeight = 0;
    // The sum of lineHeights plus top and bottom padding, in millimetres.
    qreal neededHeight = 0;
};

// One run over a template. Datasets are looked up on first use and cached for the run. Current
// rows and SUM scopes are kept per lower-cased dataset name while data bands nest.
class Layout
{
public:
    Layout(const ReportTemplate &report, const ReportDatasets &datasets, const ReportFormatter &formatter)
        : m_report(report)
        , m_datasets(datasets)
        , m_formatter(formatter)
    {
    }

    ReportDocument run()
    {
        ReportDocument document;
        document.name = QFileInfo(m_report.filePath).fileName();
        document.pageSize = m_report.pageSize;
        // The page sink calls back here to render the title, page header and page footer when it
        // opens or closes a page.
        PageSink pages(m_report, document, [this](const ReportBand *band) { return renderBand(*band); });
        // Top-level data bands run in template order, each without a master.
        for (const auto &data : m_report.data)
            runData(*data, pages, nullptr);
        // The summary comes after every data band and asks for no room below it.
        if (m_report.summary && m_report.summary->isVisible())
            pages.put(renderBand(*m_report.summary), 0);
        pages.finish();
        return document;
    }

private:
    struct Dataset
    {
        std::shared_ptr<const ReportDataSource> source;
        QHash<QString, QString> fields;  // lower-cased -> as the source spells it
        // Holds 0 to rowCount − 1 in source order; used when no master filters the rows.
        std::vector<int> allRows;
    };

    // Sets a value for the life of the guard and puts the old one back.
    template <typename Map, typename Value>
    class Assign
    {
    public:
        Assign(Map &map, const QString &key, Value value)
            : m_map(map)
            , m_key(key)
        {
            // The old value is saved so an enclosing band over the same dataset gets it back. A
            // key that was absent is removed again rather than left behind.
            m_had = map.contains(key);
            if (m_had)
                m_old = map.value(key);
            map.insert(key, value);
        }
        ~Assign()
        {
            if (m_had)
                m_map.insert(m_key, m_old);
            else
                m_map.remove(m_key);
        }

    private:
        Map &m_map;
        QString m_key;
        bool m_had = false;
        Value m_old{};
    };

    QString templateName() const { return QFileInfo(m_report.filePath).fileName(); }

    Dataset &dataset(const QString &name)
    {
        // Lookup ignores case: both the cache and the datasets are keyed by the lower-cased name.
        // An unknown name throws a ReportError naming the dataset and the template.
        const QString key = name.toLower();
        auto found = m_cache.find(key);
        if (found != m_cache.end())
            return found->second;
        const auto source = m_datasets.value(key);
        if (!source)
            throw ReportError(
                QStringLiteral("Dataset '%1' yang dipakai template %2 tidak tersedia.").arg(name, templateName()));
        Dataset entry;
        entry.source = source;
        for (const QString &field : source->fieldNames())
            entry.fields.insert(field.toLower(), field);
        // A negative row count is treated as zero rows.
        entry.allRows.resize(size_t(qMax(0, source->rowCount())));
        for (size_t i = 0; i < entry.allRows.size(); ++i)
            entry.allRows[i] = int(i);
        return m_cache.emplace(key, std::move(entry)).first->second;
    }

    QString fieldName(Dataset &set, const ReportFieldRef &ref)
    {
        // Fields match regardless of case and come back spelled as the source spells them. An
        // unknown field throws.
        const QString exact = set.fields.value(ref.field.toLower());
        if (exact.isEmpty())
            throw ReportError(QStringLiteral("Field '%1' tidak ada pada dataset '%2' (template %3).")
                                  .arg(ref.field, ref.dataset, templateName()));
        return exact;
    }

    QVariant fieldValue(const ReportFieldRef &ref)
    {
        Dataset &set = dataset(ref.dataset);
        const QString field = fieldName(set, ref);
        // A dataset that no band is iterating reads row 0, as a header row would. A row outside
        // the source, such as in an empty dataset, gives a null value, which formats as empty
        // text.
        const int row = m_row.value(ref.dataset.toLower(), 0);
        if (row < 0 || row >= set.source->rowCount())
            return {};
        return set.source->value(row, field);
    }

    double sum(const ReportFieldRef &ref)
    {
        Dataset &set = dataset(ref.dataset);
        const QString field = fieldName(set, ref);
        // SUM covers the rows in scope: the running band's rows, or one group's rows inside
        // closeGroups. Outside any band it covers all rows. Values that do not convert to a number
        // add 0.
        const std::vector<int> *rows = m_scope.value(ref.dataset.toLower(), &set.allRows);
        double total = 0;
        for (int row : *rows)
            total += set.source->value(row, field).toDouble();
        return total;
    }

    // The rows of a detail band that belong to the master's current row.
    const std::vector<int> &detailRows(const ReportDataBand &detail, const ReportDataBand &master)
    {
        // Built once per detail band on first use. The index maps each detailField value, as text,
        // to its rows in source order. The master's current masterField value, also as text, picks
        // the list. No match returns a shared empty list, so the detail prints nothing for that
        // master row.
        auto index = m_detailIndex.find(&detail);
        if (index == m_detailIndex.end()) {
            Dataset &set = dataset(detail.dataset);
            const QString field = fieldName(set, {detail.dataset, detail.detailField});
            QHash<QString, std::vector<int>> byKey;
            for (int row : set.allRows)
                byKey[set.source->value(row, field).toString()].push_back(row);
            index = m_detailIndex.emplace(&detail, std::move(byKey)).first;
        }
        const QString key = fieldValue({master.dataset, detail.masterField}).toString();
        const auto rows = index->second.constFind(key);
        static const std::vector<int> none;
        return rows == index->second.constEnd() ? none : *rows;
    }

    void runData(const ReportDataBand &data, BandSink &sink, const ReportDataBand *master)
    {
        // An invisible band prints nothing, and neither does a band with no rows: no header, no
        // groups and no footer.
        if (!data.isVisible())
            return;
        const std::vector<int> &rows = master ? detailRows(data, *master) : dataset(data.dataset).allRows;
        if (rows.empty())
            return;
        const QString key = data.dataset.toLower();
        // Scope and current row belong to this band's dataset and are restored on return, so an
        // enclosing band over the same dataset resumes where it was.
        Assign<QHash<QString, const std::vector<int> *>, const std::vector<int> *> scope(m_scope, key, &rows);
        Assign<QHash<QString, int>, int> current(m_row, key, rows.front());

        // Headers and group headers keep one row's height below them, so they never end a page
        // alone.
        const qreal rowHeight = data.isVisible() ? data.height : 0;
        if (data.header && data.header->isVisible()) {
            RenderedBand header = renderBand(*data.header);
            sink.put(header, rowHeight);
            // Repeated from the next page on; this page has it already.
            if (data.repeatHeader)
                sink.pushRepeatHeader(header);
        }
        const size_t levels = data.groups.size();
        // For each group level, groupStart holds the index in rows of the open group's first row,
        // and groupKey holds its key as text.
        std::vector<size_t> groupStart(levels, 0);
        std::vector<QString> groupKey(levels);

        for (size_t i = 0; i < rows.size(); ++i) {
            m_row.insert(key, rows[i]);
            size_t opened = levels;
            // Finds the outermost level whose key changed. The first row opens every level, and a
            // change at one level also reopens all inner levels. Take groups region and city over
            // rows (A,x),(A,x),(A,y),(B,y). At row 2 city changes, so opened is 1 and the city
            // footer covers rows 0–1. At row 3 region changes, so opened is 0: the city footer
            // covers row 2, the region footer rows 0–2, and then both headers open.
            for (size_t level = 0; level < levels; ++level) {
                const QString value = fieldValue(data.groups[level].key).toString();
                if (i == 0 || value != groupKey[level]) {
                    opened = level;
                    break;
                }
            }
            if (i > 0 && opened < levels) {
                // While footers print, the previous row is current, so their fields show the last
                // row of the closing group.
                m_row.insert(key, rows[i - 1]);
                closeGroups(data, sink, rows, groupStart, opened, i);
                m_row.insert(key, rows[i]);
            }
            for (size_t level = opened; level < levels; ++level) {
                groupStart[level] = i;
                groupKey[level] = fieldValue(data.groups[level].key).toString();
                const ReportBand *header = data.groups[level].header.get();
                if (header && header->isVisible()) {
                    RenderedBand band = renderBand(*header);
                    const QString title = OutlineText(band);
                    sink.put(std::move(band), rowHeight);
                    // The outline entry follows put, so it points at the page and top where the
                    // header landed.
                    sink.addOutline(int(level), title);
                }
            }
            // 1-based position among this band's rows, read by [Line].
            m_line = int(i) + 1;
            sink.put(renderBand(data), 0);
            // Details run after each row, filtered to this row through detailRows.
            for (const auto &detail : data.details)
                runData(*detail, sink, &data);
        }
        m_row.insert(key, rows.back());
        // Closes every open group, with the last row current, before the band's footer.
        closeGroups(data, sink, rows, groupStart, 0, rows.size());
        // Popped under the same condition under which it was pushed.
        if (data.header && data.header->isVisible() && data.repeatHeader)
            sink.popRepeatHeader();
        if (data.footer && data.footer->isVisible())
            sink.put(renderBand(*data.footer), 0);
    }

    // Prints the footers of the groups from the innermost down to fromLevel; each sums
    // over the rows of its own group.
    void closeGroups(const ReportDataBand &data, BandSink &sink, const std::vector<int> &rows,
                     const std::vector<size_t> &groupStart, size_t fromLevel, size_t end)
    {
        // Counts down from the innermost level; the unsigned "level-- > fromLevel" form stops
        // after fromLevel itself.
        for (size_t level = data.groups.size(); level-- > fromLevel;) {
            const ReportBand *footer = data.groups[level].footer.get();
            if (!footer || !footer->isVisible())
                continue;
            // A copy of the group's rows, from groupStart up to but not including end. The scope
            // guard is declared after it, so the guard is restored before the copy is destroyed.
            const std::vector<int> groupRows(rows.begin() + qsizetype(groupStart[level]),
                                             rows.begin() + qsizetype(end));
            Assign<QHash<QString, const std::vector<int> *>, const std::vector<int> *> scope(m_scope,
                                                                                             data.dataset.toLower(),
                                                                                             &groupRows);
            sink.put(renderBand(*footer), 0);
        }
    }

    QString expressionText(const ReportExpression &expression, QVariant *value)
    {
        using Kind = ReportExpression::Kind;
        switch (expression.kind) {
        // Page marks leave the value null, so such a text never counts as numeric.
        case Kind::Page: return QString(kPageMark);
        case Kind::TotalPages: return QString(kTotalPagesMark);
        case Kind::Line: *value = m_line; return m_formatter.format(m_line, expression.format);
        case Kind::Field: *value = fieldValue(expression.ref); return m_formatter.format(*value, expression.format);
        case Kind::Sum: *value = sum(expression.ref); return m_formatter.format(*value, expression.format);
        }
        return {};
    }

    TextResult layoutText(const ReportText &object)
    {
        TextResult result;
        result.font = object.font;
        // Rules apply in template order, each tested on its own field's current value. A later
        // matching rule overrides the visibility, bold or indent set by an earlier one.
        for (const ReportStyleRule &rule : object.rules) {
            if (!rule.condition.holdsFor(fieldValue(rule.condition.ref)))
                continue;
            if (rule.visible)
                result.visible = *rule.visible;
            if (rule.bold)
                result.font.bold = *rule.bold;
            if (rule.indent)
                result.indent = *rule.indent;
        }
        if (!result.visible)
            return result;

        ReportStyledText styled;
        const auto &segments = object.segments();
        for (const ReportTextSegment &segment : segments) {
            if (!segment.expression) {
                const QString literal = NormalizeBreaks(segment.literal);
                // Markup is read only in literal text, and only when the object allows it;
                // expression values below always go in literally.
                if (object.markup)
                    styled.appendMarkup(literal);
                else
                    styled.appendLiteral(literal);
                continue;
            }
            QVariant value;
            styled.appendLiteral(NormalizeBreaks(expressionText(*segment.expression, &value)));
            const auto format = segment.expression->format;
            const bool numeric = segment.expression->kind == ReportExpression::Kind::Sum
                || (format == ReportFormat::Money && !value.isNull())
                || (format == ReportFormat::Plain && IsNumericType(value));
            // Only a text made of exactly one expression carries a value: "[SUM(x.y)]" does,
            // "Total [SUM(x.y)]" does not.
            if (segments.size() == 1 && numeric) {
                result.value = value.toDouble();
                result.valueIsMoney = format == ReportFormat::Money;
            }
        }
        result.text = styled.text();
        result.runs = styled.runs();
        breakLines(object, result);
        return result;
    }

    void breakLines(const ReportText &object, TextResult &result)
    {
        const qreal dotsPerMm = ReportMeasureDotsPerMm();
        const QFont font = MakeReportFont(result.font);
        const QFontMetricsF metrics(font, ReportMeasureDevice());
        result.lineHeight = metrics.lineSpacing() / dotsPerMm;
        // Measuring is done in device dots; dividing by dots per millimetre gives millimetres, and
        // the width goes the other way into dots.
        const qreal width = (object.geometry.width() - 2 * kPadX - result.indent) * dotsPerMm;

        int start = 0;
        const QString &text = result.text;
        // Splits on line breaks. The "<=" makes empty text yield one empty line and a trailing
        // break yield a trailing empty line.
        while (start <= text.size()) {
            int end = int(text.indexOf(QLatin1Char('\n'), start));
            if (end < 0)
                end = int(text.size());
            const int length = end - start;
            // A paragraph stays one line when wrapping is off, when it is empty, or when it has no
            // emphasis runs and fits. Any run sends it through QTextLayout, since runs can change
            // widths.
            if (!object.wordWrap || length == 0
                || (result.runs.isEmpty() && metrics.horizontalAdvance(text.mid(start, length)) <= width)) {
                result.lines.append({start, length});
            } else {
                wrapParagraph(font, result, start, length, width);
            }
            start = end + 1;
        }
        qreal content = 0;
        for (const auto &[lineStart, lineLength] : result.lines) {
            qreal height = result.lineHeight;
            for (const ReportTextRun &run : result.runs)
                if (run.size > result.font.size && run.start < lineStart + lineLength
                    && run.start + run.length > lineStart)
                    height = qMax(height, result.lineHeight * run.size / result.font.size);
            result.lineHeights.append(height);
            content += height;
        }
        result.neededHeight = content + 2 * kPadY;
    }

    static void wrapParagraph(const QFont &font, TextResult &result, int start, int length, qreal width)
    {
        // Only the paragraph is laid out, so run ranges are clipped to it and made relative to its
        // start.
        QTextLayout layout(result.text.mid(start, length), font, ReportMeasureDevice());
        QList<QTextLayout::FormatRange> formats;
        for (const ReportTextRun &run : result.runs) {
            const int from = qMax(run.start, start), to = qMin(run.start + run.length, start + length);
            if (from >= to)
                continue;
            QTextLayout::FormatRange range;
            range.start = from - start;
            range.length = to - from;
            range.format.setFontWeight(run.bold ? QFont::Bold : font.weight());
            range.format.setFontItalic(run.italic || font.italic());
            // A run size of 0 keeps the object's own size.
            if (run.size > 0)
                range.format.setFontPointSize(run.size);
            formats.append(range);
        }
        layout.setFormats(formats);
        QTextOption option;
        // Words longer than the width are broken anywhere instead of overflowing.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // textStart is relative to the paragraph, so the paragraph's start is added back.
            result.lines.append({start + line.textStart(), line.textLength()});
        }
        layout.endLayout();
    }

    RenderedBand renderBand(const ReportBand &band)
    {
        RenderedBand out;
        out.height = band.height;
        // First work out every object's own height, then how far the band grows, then
        // place the objects, the stretching ones grown with the band.
        QHash<const ReportObject *, TextResult> texts;
        QHash<const ReportObject *, RenderedBand> blocks;
        qreal bottom = band.height;
        for (const auto &object : band.objects) {
            if (!object->isVisible())
                continue;
            if (object->kind() == ReportObjectKind::Text) {
                const auto &text = static_cast<const ReportText &>(*object);
                TextResult result = layoutText(text);
                // A text grows the band only when it has more than one line and needs over half a
                // millimetre more than its box. A box 5 mm high at top 2 that needs 12 mm, in an 8
                // mm band, gives bottom 14 and growth 6.
                if (result.visible && result.lines.size() > 1 && result.neededHeight > text.geometry.height() + 0.5)
                    bottom = qMax(bottom, text.geometry.top() + result.neededHeight);
                texts.insert(object.get(), std::move(result));
            } else if (object->kind() == ReportObjectKind::SubReport) {
                BlockSink block;
                // A sub-report's bands run with the current rows and scopes, so they can follow
                // the row of the band that holds them.
                for (const auto &data : static_cast<const ReportSubReport &>(*object).data)
                    runData(*data, block, nullptr);
                bottom = qMax(bottom, object->geometry.top() + block.block().height);
                blocks.insert(object.get(), std::move(block.block()));
            }
        }
        const qreal growth = bottom - band.height;
        out.height = bottom;
        for (const auto &object : band.objects) {
            if (!object->isVisible())
                continue;
            QRectF box = object->geometry;
            // Only stretching objects grow with the band; the others keep their own height.
            if (object->stretch)
                box.setHeight(box.height() + growth);
            // Items come out in template order, which is the order they are drawn in.
            switch (object->kind()) {
            case ReportObjectKind::Text:
                emitText(static_cast<const ReportText &>(*object), texts.value(object.get()), box, out);
                break;
            case ReportObjectKind::Line: emitLine(static_cast<const ReportLine &>(*object), box, out); break;
            case ReportObjectKind::Rect: emitRect(static_cast<const ReportRect &>(*object), box, out); break;
            case ReportObjectKind::Picture: emitPicture(static_cast<const ReportPicture &>(*object), box, out); break;
            case ReportObjectKind::SubReport: {
                RenderedBand block = blocks.value(object.get());
                for (ReportItem &item : block.items) {
                    // Block items are relative to the block's top, so they are moved into the
                    // object's box.
                    Offset(item, box.left(), box.top());
                    out.items.append(std::move(item));
                }
                break;
            }
            case ReportObjectKind::Band: break;
            }
        }
        return out;
    }

    static void emitText(const ReportText &object, const TextResult &result, QRectF box, RenderedBand &out)
    {
        if (!result.visible)
            return;
        // The box grows for its own overflow even when the object does not stretch, using the same
        // half-millimetre test as renderBand.
        if (result.lines.size() > 1 && result.neededHeight > box.height() + 0.5)
            box.setHeight(result.neededHeight);
        // The fill goes in first, so text and frame draw over it.
        if (object.fill.isValid()) {
            ReportItem fill;
            fill.kind = ReportItemKind::Rect;
            fill.objectName = object.name();
            fill.rect = box;
            fill.fill = object.fill;
            out.items.append(fill);
        }
        // A barcode object whose text cannot be coded prints as plain text.
        if (object.barcode && EmitBarcode(object, result.text, box, out)) {
            // drawn as bars
        } else if (!result.text.isEmpty()) {
            ReportItem item;
            item.kind = ReportItemKind::Text;
            item.objectName = object.name();
            item.rect = box;
            item.font = result.font;
            item.color = object.color;
            // Only horizontal alignment is kept on the item; vertical alignment is applied here
            // through the line positions.
            item.alignment = object.alignment & Qt::AlignHorizontal_Mask;
            item.text = result.text;
            item.value = result.value;
            item.valueIsMoney = result.valueIsMoney;
            qreal contentHeight = 0;
            for (qreal height : result.lineHeights)
                contentHeight += height;
            qreal y = box.top() + kPadY;
            // Centring uses the whole box height and ignores padding; bottom alignment keeps the
            // bottom padding.
            if (object.alignment & Qt::AlignVCenter)
                y = box.top() + (box.height() - contentHeight) / 2;
            else if (object.alignment & Qt::AlignBottom)
                y = box.bottom() - kPadY - contentHeight;
            const qreal left = box.left() + kPadX + result.indent;
            const qreal width = qMax<qreal>(0, box.width() - 2 * kPadX - result.indent);
            for (int l = 0; l < result.lines.size(); ++l) {
                const auto [start, length] = result.lines.at(l);
                const qreal lineHeight = result.lineHeights.at(l);
                ReportTextLine line;
                line.text = result.text.mid(start, length);
                for (const ReportTextRun &run : result.runs) {
                    // Runs are clipped to the line and made relative to its start.
                    const int from = qMax(run.start, start), to = qMin(run.start + run.length, start + length);
                    if (from < to)
                        line.runs.append({from - start, to - from, run.bold, run.italic, run.underline, run.size});
                }
                line.rect = QRectF(left, y, width, lineHeight);
                item.lines.append(line);
                y += lineHeight;
            }
            out.items.append(std::move(item));
        }
        const struct
        {
            int side;
            QLineF line;
        } sides[] = {{ReportText::Top, QLineF(box.topLeft(), box.topRight())},
                     {ReportText::Bottom, QLineF(box.bottomLeft(), box.bottomRight())},
                     {ReportText::Left, QLineF(box.topLeft(), box.bottomLeft())},
                     {ReportText::Right, QLineF(box.topRight(), box.bottomRight())}};
        // Frame sides go on last, black and frameWidth wide, along the box as grown.
        for (const auto &side : sides) {
            if (!(object.frame & side.side))
                continue;
            out.items.append(LineItem(object.name(), side.line, object.frameWidth, Qt::black));
        }
    }

    // The text as Code 128 bars across the box, with the quiet zone of ten modules on
    // either side inside it. False when the text cannot be coded; it prints as text then.
    static bool EmitBarcode(const ReportText &object, const QString &text, const QRectF &box, RenderedBand &out)
    {
        constexpr int kQuietModules = 10;
        const auto widths = Code128Widths(text);
        if (!widths)
            return false;
        // Widths summing to 68 give 88 modules; in a 44 mm box each module is 0.5 mm, and the
        // first bar starts 5 mm in.
        int modules = 2 * kQuietModules;
        for (int width : *widths)
            modules += width;
        const qreal module = box.width() / modules;
        qreal x = box.left() + kQuietModules * module;
        for (int i = 0; i < widths->size(); ++i) {
            const qreal width = widths->at(i) * module;
            // Even indices are bars and odd ones spaces; bars take the text colour and the full
            // box height.
            if (i % 2 == 0) {
                ReportItem bar;
                bar.kind = ReportItemKind::Rect;
                bar.objectName = object.name();
                bar.rect = QRectF(x, box.top(), width, box.height());
                bar.fill = object.color;
                out.items.append(bar);
            }
            x += width;
        }
        return true;
    }

    static ReportItem LineItem(const QString &name, const QLineF &line, qreal weight, const QColor &color)
    {
        ReportItem item;
        item.kind = ReportItemKind::Line;
        item.objectName = name;
        item.line = line;
        // Normalised, so a line drawn leftward or upward still has a positive bounding box.
        item.rect = QRectF(line.p1(), line.p2()).normalized();
        item.penWidth = weight;
        item.color = color;
        return item;
    }

    static void emitLine(const ReportLine &object, const QRectF &box, RenderedBand &out)
    {
        // Drawn from top-left to bottom-right of the box: a box with zero height gives a
        // horizontal line, one with zero width a vertical line.
        out.items.append(
            LineItem(object.name(), QLineF(box.topLeft(), box.bottomRight()), object.weight, object.color));
    }

    static void emitRect(const ReportRect &object, const QRectF &box, RenderedBand &out)
    {
        ReportItem item;
        item.kind = ReportItemKind::Rect;
        item.objectName = object.name();
        item.rect = box;
        item.penWidth = object.weight;
        item.color = object.color;
        item.fill = object.fill;
        out.items.append(item);
    }

    void emitPicture(const ReportPicture &object, const QRectF &box, RenderedBand &out)
    {
        QImage image = object.fileImage;
        // A field image replaces the file image. The value is used directly when it is a QImage;
        // otherwise its bytes are decoded with QImage::fromData.
        if (object.field.isValid()) {
            const QVariant value = fieldValue(object.field);
            image = value.typeId() == QMetaType::QImage ? value.value<QImage>() : QImage::fromData(value.toByteArray());
        }
        if (image.isNull())
            return;  // an empty logo field prints nothing
        QRectF rect = box;
        // The image is scaled to fit and centred: 200×100 into a 40×40 box gives 40×20 at top +
        // 10.
        if (object.keepAspect) {
            QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            rect = QRectF(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
                          size.width(), size.height());
        }
        ReportItem item;
        item.kind = ReportItemKind::Image;
        item.objectName = object.name();
        item.rect = rect;
        item.image = image;
        out.items.append(item);
    }

    const ReportTemplate &m_report;
    const ReportDatasets &m_datasets;
    const ReportFormatter &m_formatter;
    // Node-based maps: bands hold references to their rows while others are added.
    std::map<QString, Dataset> m_cache;
    // The current row of each dataset being iterated, by lower-cased name.
    QHash<QString, int> m_row;
    // The rows SUM covers for each dataset, by lower-cased name; absent means all rows.
    QHash<QString, const std::vector<int> *> m_scope;
    // One key-to-rows index per detail band, built by detailRows.
    std::map<const ReportDataBand *, QHash<QString, std::vector<int>>> m_detailIndex;
    int m_line = 0;
};

}  // namespace

ReportDocument LayoutReport(const ReportTemplate &report, const ReportDatasets &datasets,
                            const ReportFormatter &formatter)
{
    // A fresh Layout per call, so dataset caches and detail indexes last for one run only.
    Layout layout(report, datasets, formatter);
    return layout.run();
}
