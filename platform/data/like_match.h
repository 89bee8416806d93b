#pragma once
// SQL LIKE matching for local filters, as the server matches: "%" stands for any run of
// characters (also none), "_" for exactly one character, and a backslash takes the next
// character as it is ("\%" is a percent sign; a backslash at the end stands for
// itself). The server keeps the backslash as LIKE's escape character also under
// NO_BACKSLASH_ESCAPES. The comparison ignores case, as the database's case-insensitive
// collation does.

#include <QList>
#include <QString>

class SqlLikePattern
{
public:
    explicit SqlLikePattern(const QString &pattern);
    bool matches(const QString &text) const;

private:
    enum class Kind { AnyRun, AnyOne, Literal };
    struct Token
    {
        Kind kind;
        uint codePoint;  // case-folded, for literals
    };
    QList<Token> m_tokens;
};

bool SqlLikeMatch(const QString &text, const QString &pattern);
