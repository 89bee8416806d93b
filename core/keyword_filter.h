#pragma once
// The search conditions of the list windows: every keyword matched anywhere inside
// each column, as SQL text for a query's WHERE, or as the equivalent predicate for a
// dataset's local filter.
//
// For the column nama and the keyword "abc" the text is
//   (( (upper(nama) like '%ABC%' escape '!')  ) )
// and for the columns nama, kode and the keywords "a", "b"
//   (( (upper(nama) like '%A%' escape '!') or (upper(nama) like '%B%' escape '!')  ) or
//    ( (upper(kode) like '%A%' escape '!') or (upper(kode) like '%B%' escape '!')  ) )
// (on one line). Keywords are upper-cased and written with QStr. A keyword is text to
// find, never a pattern: "%" and "_" in it match themselves (LikeContainsPattern,
// platform/data/like_match.h). Without keywords a column's condition is
// "upper(C) like ''" (only empty text matches); without columns the text is empty.
// Column names come from code and must be plain identifiers (DbError otherwise).

#include "platform/data/data_set.h"
#include "platform/data/sql_condition.h"

#include <QString>
#include <QStringList>

QString BuildKeywordFilter(const QStringList &columns, const QStringList &keywords);
// The same, for callers that hold their keywords in a string list.
inline QString BuildKeywordFilterList(const QStringList &columns, const QStringList &keywords)
{
    return BuildKeywordFilter(columns, keywords);
}
// The same shape without upper() around the column:
// "(rekening like '%KAS%' escape '!')". Under the database's case-insensitive collation
// both match alike.
QString BuildKeywordFilterPlain(const QStringList &columns, const QStringList &keywords);

// The condition for a list's search, with the keywords bound rather than written into
// the text: a row passes when one of the columns holds one of the keywords, case
// ignored, every character taken as it is. For the columns nama, kode and the keywords
// "a", "b":
//   ((upper(nama) like :kw0 escape '!') or (upper(nama) like :kw1 escape '!') or
//    (upper(kode) like :kw0 escape '!') or (upper(kode) like :kw1 escape '!'))
// with kw0 = "%A%", kw1 = "%B%".
// Blank keywords are skipped; with no keyword (or no column) the condition is "1=1",
// so a blank search lists every row. namePrefix names the placeholders, for a query that
// holds two such conditions. Column names must be plain identifiers (DbError otherwise).
SqlCondition KeywordCondition(const QStringList &columns, const QStringList &keywords,
                              const QString &namePrefix = QStringLiteral("kw"));

// The local filter that keeps the rows the text above would select: a row passes when
// one of the columns matches one of the keywords, case-insensitively (a NULL matches
// nothing). With no columns every row passes.
DataSet::Filter KeywordFilter(const QStringList &columns, const QStringList &keywords);
