#pragma once
// Small list helpers shared by the windows: month lists, finding an item by its start,
// and splitting a text at a delimiter.

#include <QChar>
#include <QString>
#include <QStringList>

// Twelve items, January first: "1" to "12" with numbers, else the long month names
// ("Januari" ... "Desember").
QStringList MonthList(bool numbers);

// The index of the first item that begins with the prefix (compared without regard to
// case unless caseSensitive); -1 when none. An empty prefix matches the first item.
int IndexOfPrefix(const QStringList &list, const QString &prefix, bool caseSensitive);

// The pieces of the text between the delimiters. Pieces are not trimmed and empty pieces
// stay: "a,,b" gives three items, "a," two (the second empty). When the pieces hold
// nothing but blanks, the list is empty: "", " ", "," and " , " all give no item. An
// empty delimiter gives the text as one piece (unless it is blank).
QStringList SplitStr(const QString &text, const QString &delimiter);
QStringList SplitStrChar(const QString &text, QChar delimiter);
