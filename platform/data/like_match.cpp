#include "platform/data/like_match.h"

SqlLikePattern::SqlLikePattern(const QString &pattern)
    : m_pattern(pattern.toCaseFolded().toUcs4())
{
}

// Greedy matching with one point of return: when a later part fails, the last "%" takes
// one more character and the rest is tried again. Linear for the usual "%word%" patterns.
bool SqlLikePattern::matches(const QString &text) const
{
    const QList<uint> t = text.toCaseFolded().toUcs4();
    const QList<uint> &p = m_pattern;
    qsizetype ti = 0;
    qsizetype pi = 0;
    qsizetype starP = -1;  // position in the pattern just after the last "%"
    qsizetype starT = 0;   // where the text stood when that "%" was met
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == uint(u'%')) {
            starP = ++pi;
            starT = ti;
        } else if (pi < p.size() && (p[pi] == uint(u'_') || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == uint(u'%'))
        ++pi;
    return pi == p.size();
}

bool SqlLikeMatch(const QString &text, const QString &pattern)
{
    return SqlLikePattern(pattern).matches(text);
}
