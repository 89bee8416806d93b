#pragma once
// SQL LIKE matching for local filters, as the server matches: "%" stands for any run of
// characters (also none), "_" for exactly one character, and the escape character (a
// backslash unless another is given) takes the next character as it is ("\%" is a
// percent sign; an escape character at the end stands for itself). The server keeps the
// backslash as LIKE's escape character also under NO_BACKSLASH_ESCAPES. The comparison
// ignores case, as the database's case-insensitive collation does.
//
// What a user types into a search box or a lookup is text to find, never a pattern:
// LikeContainsPattern makes the pattern that finds it anywhere, every character taken
// as it is ("%" finds a percent sign, "_" an underscore), with "!" as the escape
// character; the statement says so with LikeEscape (" like :cari escape '!'"), a local
// filter with SqlLikePattern(pattern, LikeEscapeChar).

#include <QList>
#include <QString>

class SqlLikePattern
{
public:
    explicit SqlLikePattern(const QString &pattern, QChar escape = u'\\');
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

inline constexpr QChar LikeEscapeChar = u'!';
// Written after a LIKE whose pattern comes from LikeContainsPattern.
inline constexpr const char *LikeEscape = " escape '!'";

// "%" + the text with "!" before each "!", "%" and "_" + "%".
QString LikeContainsPattern(const QString &text);

// True when the text holds the search text anywhere, case ignored, every character of it
// taken as it is (what LikeContainsPattern finds on the server).
bool LikeContains(const QString &text, const QString &searchText);
