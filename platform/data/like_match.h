#pragma once
// SQL LIKE matching for local filters: "%" stands for any run of characters (also none),
// "_" for exactly one character; the comparison ignores case, as the database's
// case-insensitive collation does. There is no escape character, as in our sessions
// (NO_BACKSLASH_ESCAPES): a backslash in the pattern is an ordinary character.

#include <QList>
#include <QString>

class SqlLikePattern
{
public:
    explicit SqlLikePattern(const QString &pattern);
    bool matches(const QString &text) const;

private:
    QList<uint> m_pattern;  // case-folded code points
};

bool SqlLikeMatch(const QString &text, const QString &pattern);
