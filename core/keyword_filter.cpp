/*
 * Builds the keyword search of the list windows in three forms. The first is SQL text with the
 * keywords written in as quoted literals, with or without upper() around each column. The second
 * is a condition whose keywords are bound as numbered placeholders. The third is a predicate over
 * rows for a dataset's local filter. Each form joins the keywords of one column with "or", and the
 * columns with each other likewise; each keyword becomes a contains-pattern through
 * LikeContainsPattern. A column name that IsSqlIdentifier rejects throws DbError, because names
 * are pasted into the text and cannot be bound.
 */
#include "core/keyword_filter.h"

#include "core/sql_utils.h"
#include "platform/data/like_match.h"
#include "platform/data/sql_text.h"

#include <memory>
#include <vector>

namespace {

QString buildFilter(const QStringList &columns, const QStringList &keywords, bool upper)
{
    if (columns.isEmpty())
        return {};
    QString result;
    for (const QString &column : columns) {
        if (!IsSqlIdentifier(column))
            throw DbError(QStringLiteral("Not a column name: %1").arg(column));
        const QString subject = upper ? QStringLiteral("upper(") + column + u')' : column;
        QString group;
        if (keywords.isEmpty()) {
            // With no keywords the column is compared with the quoted empty string, so only empty
            // values match rather than every row.
            group = subject + QStringLiteral(" like ") + QStr(QString());
        } else {
            for (const QString &keyword : keywords)
                group += u'(' + subject + QStringLiteral(" like ") + QStr(LikeContainsPattern(keyword.toUpper()))
                    + QLatin1String(LikeEscape) + QStringLiteral(") or ");
            group.chop(4);  // the last " or " becomes one blank
            group += u' ';
        }
        result += QStringLiteral("( ") + group + QStringLiteral(" ) or ");
    }
    // Removes the "or " after the last column group, leaving its blank before the closing
    // parenthesis.
    result.chop(3);
    return u'(' + result + u')';
}

}  // namespace

QString BuildKeywordFilter(const QStringList &columns, const QStringList &keywords)
{
    return buildFilter(columns, keywords, true);
}

QString BuildKeywordFilterPlain(const QStringList &columns, const QStringList &keywords)
{
    return buildFilter(columns, keywords, false);
}

SqlCondition KeywordCondition(const QStringList &columns, const QStringList &keywords, const QString &namePrefix)
{
    SqlCondition condition;
    for (const QString &keyword : keywords) {
        if (keyword.trimmed().isEmpty())
            continue;
        // Placeholder names are numbered by the count of values already kept, so skipped blanks
        // leave no gap: keywords "a", " ", "b" give kw0 = "%A%" and kw1 = "%B%".
        condition.values.append(
            {namePrefix + QString::number(condition.values.size()), LikeContainsPattern(keyword.toUpper())});
    }
    if (columns.isEmpty() || condition.values.isEmpty())
        return {QStringLiteral("1=1"), {}};
    QStringList terms;
    for (const QString &column : columns) {
        if (!IsSqlIdentifier(column))
            throw DbError(QStringLiteral("Not a column name: %1").arg(column));
        // Each column repeats every placeholder, so one bound value serves all of its uses.
        for (const auto &value : condition.values)
            terms.append(QStringLiteral("(upper(%1) like :%2%3)").arg(column, value.first, QLatin1String(LikeEscape)));
    }
    condition.text = u'(' + terms.join(QStringLiteral(" or ")) + u')';
    return condition;
}

DataSet::Filter KeywordFilter(const QStringList &columns, const QStringList &keywords)
{
    if (columns.isEmpty())
        return {};
    // Held in a shared_ptr, so every copy of the returned filter shares one list of patterns built
    // once.
    auto patterns = std::make_shared<std::vector<SqlLikePattern>>();
    // Without keywords the only pattern is built from empty text, matching the SQL form's like ''.
    // Here, unlike KeywordCondition, blank keywords are kept and keywords are not upper-cased.
    if (keywords.isEmpty())
        patterns->emplace_back(QString());
    for (const QString &keyword : keywords)
        patterns->emplace_back(LikeContainsPattern(keyword), LikeEscapeChar);
    return [columns, patterns](const DataRow &row) {
        for (const QString &column : columns) {
            const QVariant value = row.value(column);
            // A NULL value never matches; the next column is tried.
            if (value.isNull())
                continue;
            const QString text = value.toString();
            for (const SqlLikePattern &pattern : *patterns)
                if (pattern.matches(text))
                    return true;
        }
        return false;
    };
}
