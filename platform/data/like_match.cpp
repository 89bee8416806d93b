#include "platform/data/like_match.h"

SqlLikePattern::SqlLikePattern(const QString &pattern, QChar escape)
{
    const uint escapeCode = escape.toCaseFolded().unicode();
    const QList<uint> p = pattern.toCaseFolded().toUcs4();
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == uint(u'%'))
            m_tokens.append({Kind::AnyRun, 0});
        else if (p[i] == uint(u'_'))
            m_tokens.append({Kind::AnyOne, 0});
        else if (p[i] == escapeCode && i + 1 < p.size())
            m_tokens.append({Kind::Literal, p[++i]});
        else
            m_tokens.append({Kind::Literal, p[i]});
    }
}

// Greedy matching with one point of return: when a later part fails, the last "%" takes
// one more character and the rest is tried again. Linear for the usual "%word%" patterns.
bool SqlLikePattern::matches(const QString &text) const
{
    const QList<uint> t = text.toCaseFolded().toUcs4();
    const QList<Token> &p = m_tokens;
    qsizetype ti = 0;
    qsizetype pi = 0;
    qsizetype starP = -1;  // position in the pattern just after the last "%"
    qsizetype starT = 0;   // where the text stood when that "%" was met
    while (ti < t.size()) {
        if (pi < p.size() && p[pi].kind == Kind::AnyRun) {
            starP = ++pi;
            starT = ti;
        } else if (pi < p.size() && (p[pi].kind == Kind::AnyOne || p[pi].codePoint == t[ti])) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == Kind::AnyRun)
        ++pi;
    return pi == p.size();
}

bool SqlLikeMatch(const QString &text, const QString &pattern)
{
    return SqlLikePattern(pattern).matches(text);
}

QString LikeContainsPattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == LikeEscapeChar || c == u'%' || c == u'_')
            escaped += LikeEscapeChar;
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

bool LikeContains(const QString &text, const QString &searchText)
{
    return SqlLikePattern(LikeContainsPattern(searchText), LikeEscapeChar).matches(text);
}
