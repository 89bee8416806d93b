/*
 * Builds a list search condition in two passes. The first pass turns each non-blank keyword into a
 * named LIKE value. The second checks each column name and writes one term for every column and
 * value pair, joined with "or". What the user typed stays in the bound values, and only checked
 * column names reach the text.
 */
#include "platform/data/sql_condition.h"

#include "platform/data/db_error.h"
#include "platform/data/like_match.h"
#include "platform/data/sql_text.h"

SqlCondition KeywordCondition(const QStringList &columns, const QStringList &keywords, const QString &namePrefix)
{
    SqlCondition condition;
    for (const QString &keyword : keywords) {
        if (keyword.trimmed().isEmpty())
            continue;
        // Names count only the kept keywords, so the keywords {"", "a"} give a single value named
        // kw0 for "a".
        condition.values.append(
            {namePrefix + QString::number(condition.values.size()), LikeContainsPattern(keyword.toUpper())});
    }
    if (columns.isEmpty() || condition.values.isEmpty())
        return {QStringLiteral("1=1"), {}};
    QStringList terms;
    for (const QString &column : columns) {
        if (!IsSqlIdentifier(column))
            throw DbError(QStringLiteral("Not a column name: %1").arg(column));
        for (const auto &value : condition.values)
            terms.append(QStringLiteral("(upper(%1) like :%2%3)").arg(column, value.first, QLatin1String(LikeEscape)));
    }
    condition.text = u'(' + terms.join(QStringLiteral(" or ")) + u')';
    return condition;
}
