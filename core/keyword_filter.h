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

#include <QString>
#include <QStringList>

QString BuildKeywordFilter(const QStringList &columns, const QStringList &keywords);
// The same, for callers that hold their keywords in a string list.
QString BuildKeywordFilterList(const QStringList &columns, const QStringList &keywords);
// The same shape without upper() around the column: "(rekening like '%KAS%')". Under
// the database's case-insensitive collation both match alike.
QString BuildKeywordFilterPlain(const QStringList &columns, const QStringList &keywords);

// The local filter that keeps the rows the text above would select: a row passes when
// one of the columns matches one of the keywords, case-insensitively (a NULL matches
// nothing). With no columns every row passes.
DataSet::Filter KeywordFilter(const QStringList &columns, const QStringList &keywords);
