#pragma once
// The small, closed expression language of templates. Nothing in a template is ever run
// as code: a text object's content is literal text with bracketed expressions, and an
// expression is one of
//   [dataset.field]  or  [dataset."field"]   a field of the dataset's current row
//   [SUM(dataset.field)]                     the sum of a field over the rows of the band
//   [Page]  [TotalPages]  [Line]             page number, page count, row number in the band
// each optionally followed by "| format" with a format of report_formatter.h.
// Style rules compare a field with literals: "bkNR.level in 1,2,100", "x.y <> 'A'".

#include "platform/report/report_document.h"
#include "platform/report/report_formatter.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

struct ReportFieldRef
{
    QString dataset;
    QString field;

    bool isValid() const { return !dataset.isEmpty() && !field.isEmpty(); }
    QString toString() const { return dataset + QLatin1Char('.') + field; }
};

struct ReportExpression
{
    enum class Kind { Field, Sum, Page, TotalPages, Line };
    Kind kind = Kind::Field;
    ReportFieldRef ref;  // Field and Sum
    ReportFormat format = ReportFormat::Plain;
};

// A piece of a text object: literal text, or one expression.
struct ReportTextSegment
{
    QString literal;
    std::optional<ReportExpression> expression;
};

// Splits a text into literal pieces and expressions. On a malformed expression returns
// nothing and says why in *error.
std::optional<QList<ReportTextSegment>> ParseReportText(const QString &text, QString *error);

// "dataset.field" or "dataset."field"".
std::optional<ReportFieldRef> ParseReportFieldRef(const QString &text);

struct ReportCondition
{
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, In };
    ReportFieldRef ref;
    Op op = Op::Equal;
    QList<QVariant> values;  // numbers as double, texts as QString

    bool holdsFor(const QVariant &fieldValue) const;
};

std::optional<ReportCondition> ParseReportCondition(const QString &text, QString *error);

// Builds the text of one object with its emphasis runs. Literal template text may carry
// the markup <b> <i> <u>, <span style="font-size:12pt"> (closing tags too), <br> and the
// entities &lt; &gt; &amp; &quot; &nbsp; when the object allows it; values of expressions are always taken
// literally, so data never turns into markup.
class ReportStyledText
{
public:
    void appendLiteral(const QString &text);
    void appendMarkup(const QString &text);

    QString text() const { return m_text; }
    QList<ReportTextRun> runs() const { return m_runs; }

private:
    void append(QChar c);

    QString m_text;
    QList<ReportTextRun> m_runs;
    int m_bold = 0;
    int m_italic = 0;
    int m_underline = 0;
    QList<qreal> m_sizes;  // the open font-size spans, innermost last
};
