#pragma once
// The search conditions of the list windows: every keyword matched anywhere inside
// each column, as SQL text for a query's WHERE, or as the equivalent predicate for a
// dataset's local filter.
//
// For the column nama and the keyword "abc" the text is
//   (( (upper(nama) like '%ABC%')  ) )
// and for the columns nama, kode and the keywords "a", "b"
//   (( (upper(nama) like '%A%') or (upper(nama) like '%B%')  ) or
//    ( (upper(kode) like '%A%') or (upper(kode) like '%B%')  ) )   (on one line).
// Keywords are upper-cased and written with QStr; "%" and "_" inside a keyword keep
// their pattern meaning, and a backslash takes the next character as it is (the
// server's LIKE escape). Without keywords a column's condition is "upper(C) like ''"
// (only empty text matches); without columns the text is empty. Column names come from
// code and must be plain identifiers (DbError otherwise).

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
// The same shape without upper() around the column: "(rekening like '%KAS%')". Under
// the database's case-insensitive collation both match alike.
QString BuildKeywordFilterPlain(const QStringList &columns, const QStringList &keywords);

// The condition for a list's search, with the keywords bound rather than written into
// the text: a row passes when one of the columns holds one of the keywords, case
// ignored ("%" and "_" keep their pattern meaning). For the columns nama, kode and the
// keywords "a", "b":
//   ((upper(nama) like :kw0) or (upper(nama) like :kw1) or (upper(kode) like :kw0) or
//    (upper(kode) like :kw1))   with kw0 = "%A%", kw1 = "%B%".
// Blank keywords are skipped; with no keyword (or no column) the condition is "1=1",
// so a blank search lists every row. namePrefix names the placeholders, for a query that
// holds two such conditions. Column names must be plain identifiers (DbError otherwise).
SqlCondition KeywordCondition(const QStringList &columns, const QStringList &keywords,
                              const QString &namePrefix = QStringLiteral("kw"));

// The local filter that keeps the rows the text above would select: a row passes when
// one of the columns matches one of the keywords, case-insensitively (a NULL matches
// nothing). With no columns every row passes.
DataSet::Filter KeywordFilter(const QStringList &columns, const QStringList &keywords);
