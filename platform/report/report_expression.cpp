/*
 * Turns report template text into literal pieces and bracketed expressions, parses filter
 * conditions and tests field values against them, and builds styled text from a small HTML-like
 * markup. A template is scanned by ParseReportText, which hands each "[...]" body to
 * ParseExpression; that in turn uses ParseReportFieldRef for "dataset.field" references.
 * Conditions are split into field, operator and literals, and holdsFor compares them with Compare.
 * ReportStyledText keeps the plain text and a list of formatting runs, with counters for the open
 * bold, italic and underline tags and a stack of font sizes shared across calls. Failures return
 * std::nullopt and put a message in *error.
 */
#include "platform/report/report_expression.h"

#include <QRegularExpression>

namespace {

const QRegularExpression &FieldRefPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:"([^"]+)"|([A-Za-z_][A-Za-z0-9_]*))\s*$)re"));
    return pattern;
}

std::optional<ReportExpression> ParseExpression(const QString &body, QString *error)
{
    QString expressionText = body;
    ReportExpression expression;
    // The format follows the last bar, and everything before it is the expression. A format name
    // that is not recognised fails the whole expression.
    const int bar = int(body.lastIndexOf(QLatin1Char('|')));
    if (bar >= 0) {
        const QString formatName = body.mid(bar + 1).trimmed();
        const auto format = ReportFormatFromName(formatName);
        if (!format) {
            *error = QStringLiteral("format '%1' tidak dikenal").arg(formatName);
            return std::nullopt;
        }
        expression.format = *format;
        expressionText = body.left(bar);
    }
    const QString trimmed = expressionText.trimmed();
    const QString lower = trimmed.toLower();
    // The keywords are matched without regard to case. Page and TotalPages refuse a format, while
    // Line accepts one.
    if (lower == QLatin1String("page") || lower == QLatin1String("totalpages") || lower == QLatin1String("line")) {
        expression.kind = lower == QLatin1String("page") ? ReportExpression::Kind::Page
            : lower == QLatin1String("totalpages")       ? ReportExpression::Kind::TotalPages
                                                         : ReportExpression::Kind::Line;
        if (expression.kind != ReportExpression::Kind::Line && bar >= 0) {
            // Page numbers are filled in after the layout, as they stand.
            *error = QStringLiteral("nomor halaman tidak memakai format");
            return std::nullopt;
        }
        return expression;
    }
    // The greedy ".*" takes everything up to the final ")", and what it holds must be a plain
    // field reference: "SUM(Orders.Total)" is a Sum over Orders.Total.
    static const QRegularExpression sumPattern(QStringLiteral(R"(^SUM\s*\((.*)\)$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto sum = sumPattern.match(trimmed);
    const QString refText = sum.hasMatch() ? sum.captured(1) : trimmed;
    const auto ref = ParseReportFieldRef(refText);
    // error must point to a string, since it is written on every failure here.
    if (!ref) {
        *error = QStringLiteral("ekspresi '[%1]' tidak dikenal").arg(body);
        return std::nullopt;
    }
    expression.kind = sum.hasMatch() ? ReportExpression::Kind::Sum : ReportExpression::Kind::Field;
    expression.ref = *ref;
    return expression;
}

std::optional<QVariant> ParseLiteral(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Matching single or double quotes make a string without the quotes, so "'A'" gives A.
    // Anything else must read as a number with a dot for decimals, so "12.5" gives 12.5 and "abc"
    // fails.
    if (trimmed.size() >= 2
        && ((trimmed.startsWith(QLatin1Char('\'')) && trimmed.endsWith(QLatin1Char('\'')))
            || (trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"')))))
        return QVariant(trimmed.mid(1, trimmed.size() - 2));
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(number);
}

// Compares numerically when both sides are numbers, else as texts. Returns <0, 0, >0.
int Compare(const QVariant &fieldValue, const QVariant &literal)
{
    // A number literal is compared numerically only when the field value also converts. A field
    // "10" against 9 gives 1. A field "abc" against 9 falls back to comparing "abc" with "9" as
    // text, case-sensitive.
    if (literal.typeId() == QMetaType::Double) {
        bool ok = false;
        const double value = fieldValue.toDouble(&ok);
        if (ok)
            return value < literal.toDouble() ? -1 : (value > literal.toDouble() ? 1 : 0);
    }
    return QString::compare(fieldValue.toString(), literal.toString());
}

}  // namespace

std::optional<ReportFieldRef> ParseReportFieldRef(const QString &text)
{
    const auto match = FieldRefPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    ReportFieldRef ref;
    ref.dataset = match.captured(1);
    // Capture 2 holds the quoted form and is empty when the unquoted identifier in capture 3
    // matched.
    ref.field = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
    return ref;
}

std::optional<QList<ReportTextSegment>> ParseReportText(const QString &text, QString *error)
{
    QList<ReportTextSegment> segments;
    QString literal;
    int i = 0;
    // There is no escape for "[", and a "]" outside brackets stays literal. "Total:
    // [Orders.Amount]" gives a literal "Total: " followed by one expression. Empty text gives an
    // empty list.
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal.append(c);
            ++i;
            continue;
        }
        const int close = int(text.indexOf(QLatin1Char(']'), i + 1));
        if (close < 0) {
            *error = QStringLiteral("tanda '[' tanpa pasangan ']'");
            return std::nullopt;
        }
        const auto expression = ParseExpression(text.mid(i + 1, close - i - 1), error);
        if (!expression)
            return std::nullopt;
        // The literal characters gathered so far are flushed before each expression, so segments
        // keep the order of the text.
        if (!literal.isEmpty()) {
            segments.append(ReportTextSegment{literal, std::nullopt});
            literal.clear();
        }
        segments.append(ReportTextSegment{QString(), expression});
        i = close + 1;
    }
    if (!literal.isEmpty())
        segments.append(ReportTextSegment{literal, std::nullopt});
    return segments;
}

std::optional<ReportCondition> ParseReportCondition(const QString &text, QString *error)
{
    // Two-character operators come before the single ones so that "<=" is not read as "<" followed
    // by "=". "in" needs word boundaries, so it is not found inside a name such as "Total_in".
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(.+?)\s*(<>|<=|>=|=|<|>|\bin\b)\s*(.+?)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(text);
    const auto ref = match.hasMatch() ? ParseReportFieldRef(match.captured(1)) : std::nullopt;
    if (!ref) {
        *error = QStringLiteral("syarat '%1' tidak dikenal").arg(text);
        return std::nullopt;
    }
    ReportCondition condition;
    condition.ref = *ref;
    const QString op = match.captured(2).toLower();
    using Op = ReportCondition::Op;
    condition.op = op == QLatin1String("<>") ? Op::NotEqual
        : op == QLatin1String("<=")          ? Op::LessOrEqual
        : op == QLatin1String(">=")          ? Op::GreaterOrEqual
        : op == QLatin1String("<")           ? Op::Less
        : op == QLatin1String(">")           ? Op::Greater
        : op == QLatin1String("in")          ? Op::In
                                             : Op::Equal;
    const QStringList parts =
        condition.op == Op::In ? match.captured(3).split(QLatin1Char(',')) : QStringList{match.captured(3)};
    for (const QString &part : parts) {
        const auto literal = ParseLiteral(part);
        if (!literal) {
            *error = QStringLiteral("nilai '%1' pada syarat '%2' tidak dikenal").arg(part.trimmed(), text);
            return std::nullopt;
        }
        condition.values.append(*literal);
    }
    return condition;
}

bool ReportCondition::holdsFor(const QVariant &fieldValue) const
{
    // values.first() relies on the parser always storing at least one value. In returns true at
    // the first value that compares equal.
    switch (op) {
    case Op::Equal: return Compare(fieldValue, values.first()) == 0;
    case Op::NotEqual: return Compare(fieldValue, values.first()) != 0;
    case Op::Less: return Compare(fieldValue, values.first()) < 0;
    case Op::Greater: return Compare(fieldValue, values.first()) > 0;
    case Op::LessOrEqual: return Compare(fieldValue, values.first()) <= 0;
    case Op::GreaterOrEqual: return Compare(fieldValue, values.first()) >= 0;
    case Op::In:
        for (const QVariant &value : values)
            if (Compare(fieldValue, value) == 0)
                return true;
        return false;
    }
    return false;
}

void ReportStyledText::append(QChar c)
{
    const int position = int(m_text.size());
    m_text.append(c);
    // The size comes from the top of the size stack, and 0 means no span is open. A character with
    // no active style gets no run.
    const qreal size = m_sizes.isEmpty() ? 0 : m_sizes.last();
    if (m_bold == 0 && m_italic == 0 && m_underline == 0 && size == 0)
        return;
    const bool bold = m_bold > 0, italic = m_italic > 0, underline = m_underline > 0;
    if (!m_runs.isEmpty()) {
        ReportTextRun &last = m_runs.last();
        // A character extends the last run only if it directly follows it with identical styles.
        // In "<b>ab</b>c<b>d</b>", the b run covers positions 0–1, c has no run, and d starts a
        // new run at 3.
        if (last.start + last.length == position && last.bold == bold && last.italic == italic
            && last.underline == underline && last.size == size) {
            ++last.length;
            return;
        }
    }
    m_runs.append(ReportTextRun{position, 1, bold, italic, underline, size});
}

void ReportStyledText::appendLiteral(const QString &text)
{
    // Each character is taken as it stands, with no tags or entities read.
    for (const QChar c : text)
        append(c);
}

void ReportStyledText::appendMarkup(const QString &text)
{
    struct Tag
    {
        const char *text;
        int *counter;
        int step;
    };
    const Tag tags[] = {{"<b>", &m_bold, 1},     {"</b>", &m_bold, -1},    {"<i>", &m_italic, 1},
                        {"</i>", &m_italic, -1}, {"<u>", &m_underline, 1}, {"</u>", &m_underline, -1}};
    struct Entity
    {
        const char *text;
        QChar c;
    };
    const Entity entities[] = {{"&lt;", QLatin1Char('<')},
                               {"&gt;", QLatin1Char('>')},
                               {"&amp;", QLatin1Char('&')},
                               {"&quot;", QLatin1Char('"')},
                               {"&nbsp;", QChar(0x00A0)}};
    int i = 0;
    while (i < text.size()) {
        bool matched = false;
        if (text.at(i) == QLatin1Char('<')) {
            for (const Tag &tag : tags) {
                const QLatin1String t(tag.text);
                if (text.mid(i, t.size()).compare(t, Qt::CaseInsensitive) == 0) {
                    *tag.counter = qMax(0, *tag.counter + tag.step);
                    i += int(t.size());
                    matched = true;
                    break;
                }
            }
            static const QRegularExpression br(QStringLiteral(R"(^<br\s*/?>)"),
                                               QRegularExpression::CaseInsensitiveOption);
            const auto m = br.match(QStringView(text).mid(i));
            if (!matched && m.hasMatch()) {
                append(QLatin1Char('\n'));
                i += int(m.capturedLength());
                matched = true;
            }
            // A size in points between 1 and 200; anything else stays text.
            static const QRegularExpression
                span(QStringLiteral(R"(^<span\s+style\s*=\s*"\s*font-size\s*:\s*(\d+(?:\.\d+)?)\s*pt\s*;?\s*"\s*>)"),
                     QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression spanEnd(QStringLiteral(R"(^</span\s*>)"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const auto open = span.match(QStringView(text).mid(i));
            const qreal size = open.hasMatch() ? open.captured(1).toDouble() : 0;
            // A size outside 1–200 leaves the tag unmatched, so its characters are appended as
            // plain text one by one.
            if (!matched && open.hasMatch() && size >= 1 && size <= 200) {
                m_sizes.append(size);
                i += int(open.capturedLength());
                matched = true;
            }
            const auto close = spanEnd.match(QStringView(text).mid(i));
            if (!matched && close.hasMatch()) {
                // A closing span with no open size is consumed without effect.
                if (!m_sizes.isEmpty())
                    m_sizes.removeLast();
                i += int(close.capturedLength());
                matched = true;
            }
        } else if (text.at(i) == QLatin1Char('&')) {
            for (const Entity &entity : entities) {
                const QLatin1String e(entity.text);
                // Entities are matched without regard to case. An "&" that starts none of them
                // stays as text.
                if (text.mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0) {
                    append(entity.c);
                    i += int(e.size());
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            append(text.at(i));
            ++i;
        }
    }
}
