/*
 * Reads SQL text without a server, with skipQuotedOrComment as the step every scan shares: a
 * quoted text or comment is passed over in one jump, so a delimiter, colon or keyword inside it is
 * never seen. SplitSqlScript gathers characters into the current statement until the delimiter,
 * and changes the delimiter on DELIMITER lines met before any code. FindSqlPlaceholders records
 * each ":name" with its position and length, which ToPositionalPlaceholders then uses to rewrite
 * the same text.
 */
#include "platform/data/sql_text.h"

#include <QRegularExpression>

namespace {

// Used both to tell a label such as "a:b" from a parameter and to find where a parameter's name
// ends.
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isLineCommentStart(const QString &s, qsizetype i)
{
    // A "#" opens a line comment wherever it stands, even in the middle of a line.
    if (s.at(i) == u'#')
        return true;
    // "--" opens a comment only when a blank or control character (or the end) follows.
    if (s.at(i) == u'-' && i + 1 < s.size() && s.at(i + 1) == u'-')
        return i + 2 >= s.size() || s.at(i + 2).unicode() <= 0x20;
    return false;
}

qsizetype endOfLine(const QString &s, qsizetype i)
{
    // Returns the index of the newline itself, not past it, so the caller still reads the newline;
    // SplitSqlScript relies on that to mark the next line's start after a comment or a DELIMITER
    // line.
    const qsizetype nl = s.indexOf(u'\n', i);
    return nl < 0 ? s.size() : nl;
}

// When a quoted text or a comment starts at i, returns the index just past it (the end
// of the text when it is not closed); otherwise returns i.
qsizetype skipQuotedOrComment(const QString &s, qsizetype i, SqlSyntax syntax)
{
    const QChar c = s.at(i);
    if (c == u'\'' || c == u'"' || c == u'`') {
        // A backslash never escapes anything inside backquotes, whatever the session's mode.
        const bool backslash = syntax.backslashEscapes && c != u'`';
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (backslash && s.at(j) == u'\\') {
                // This may step past the end; the loop then stops and the size is returned, as for
                // an unclosed quote.
                j += 2;
                continue;
            }
            if (s.at(j) == c) {
                // A doubled quote stays inside the text, so 'it''s' is skipped as one quoted text.
                if (j + 1 < s.size() && s.at(j + 1) == c) {  // doubled quote
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // An unclosed quote runs to the end of the text.
        return s.size();
    }
    if (isLineCommentStart(s, i))
        return endOfLine(s, i);
    if (c == u'/' && i + 1 < s.size() && s.at(i + 1) == u'*') {
        const qsizetype close = s.indexOf(QStringLiteral("*/"), i + 2);
        // An unclosed block comment also runs to the end of the text.
        return close < 0 ? s.size() : close + 2;
    }
    return i;
}

// The index of the first character from i on that is neither a blank nor inside a
// comment (the size of the text when there is none).
qsizetype skipBlanksAndComments(const QString &s, qsizetype i, SqlSyntax syntax)
{
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.unicode() <= 0x20) {
            ++i;
            continue;
        }
        const qsizetype past = skipQuotedOrComment(s, i, syntax);
        // A quoted text is code, not a comment, so the skip stops at its opening quote; past == i
        // means an ordinary character.
        if (past == i || c == u'\'' || c == u'"' || c == u'`')
            return i;
        i = past;
    }
    return i;
}

bool isBlankOrComment(const QString &s, SqlSyntax syntax)
{
    // True for an empty text as well, since the skip then returns 0, which equals the size.
    return skipBlanksAndComments(s, 0, syntax) == s.size();
}

// A "DELIMITER <text>" line starting at i (after blanks); returns the new delimiter and
// sets lineEnd, or returns an empty text when the line is no such command.
QString delimiterCommand(const QString &s, qsizetype i, qsizetype &lineEnd)
{
    static const QString word = QStringLiteral("DELIMITER");
    // Only spaces and tabs are skipped, so the command must stand on the line where the scan
    // starts.
    while (i < s.size() && (s.at(i) == u' ' || s.at(i) == u'\t'))
        ++i;
    // The word is matched in any case, so "delimiter //" is a command as well.
    if (QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return {};
    qsizetype j = i + word.size();
    // A blank must follow the word, so "DELIMITERS x" and a line holding only "DELIMITER" are not
    // commands.
    if (j >= s.size() || !(s.at(j) == u' ' || s.at(j) == u'\t'))
        return {};
    lineEnd = endOfLine(s, j);
    const QString rest = s.mid(j, lineEnd - j).trimmed();
    // Only the first word after the command counts: "DELIMITER $$ x" gives "$$". A line with
    // nothing after the word gives an empty text and is then not a command.
    return rest.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
}

void addStatement(QStringList &statements, const QString &text, SqlSyntax syntax)
{
    const QString trimmed = text.trimmed();
    // Drops pieces such as "-- note" that hold no code.
    if (!trimmed.isEmpty() && !isBlankOrComment(trimmed, syntax))
        statements << trimmed;
}

}  // namespace

QStringList SplitSqlScript(const QString &script, SqlSyntax syntax)
{
    QStringList statements;
    QString delimiter = QStringLiteral(";");
    QString current;
    bool currentHasCode = false;  // more than blanks and comments gathered so far
    bool atLineStart = true;
    qsizetype i = 0;
    while (i < script.size()) {
        // A DELIMITER line counts only at a line start, and only while nothing but blanks and
        // comments has been gathered. In "select 1\nDELIMITER //" the second line stays part of
        // the select.
        if (atLineStart && !currentHasCode) {
            qsizetype lineEnd = 0;
            const QString next = delimiterCommand(script, i, lineEnd);
            if (!next.isEmpty()) {
                delimiter = next;
                // Comments gathered before the DELIMITER line are thrown away with it.
                current.clear();
                i = lineEnd;
                continue;
            }
        }
        atLineStart = false;
        // The delimiter is tested before quotes and comments; it is never tested inside them,
        // because their spans are jumped over whole.
        if (QStringView(script).mid(i, delimiter.size()) == delimiter) {
            addStatement(statements, current, syntax);
            current.clear();
            currentHasCode = false;
            i += delimiter.size();
            continue;
        }
        const QChar c = script.at(i);
        const qsizetype past = skipQuotedOrComment(script, i, syntax);
        if (past > i) {
            current += QStringView(script).mid(i, past - i);
            // A quoted text counts as code, while a comment does not, so a piece holding only
            // comments is still dropped at the delimiter.
            currentHasCode = currentHasCode || c == u'\'' || c == u'"' || c == u'`';
            i = past;
            continue;
        }
        current += c;
        currentHasCode = currentHasCode || c.unicode() > 0x20;
        // Only a newline read as a plain character starts a new line for DELIMITER detection.
        atLineStart = c == u'\n';
        ++i;
    }
    // The last statement needs no delimiter after it.
    addStatement(statements, current, syntax);
    return statements;
}

QList<SqlPlaceholder> FindSqlPlaceholders(const QString &sql, SqlSyntax syntax)
{
    QList<SqlPlaceholder> found;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype past = skipQuotedOrComment(sql, i, syntax);
        if (past > i) {
            i = past;
            continue;
        }
        const bool colon = sql.at(i) == u':';
        // A colon right after a name character is a label or part of a name. In "x := :id" only
        // ":id" counts, because ":=" is followed by no letter or "_".
        const bool afterName = i > 0 && isIdentifierChar(sql.at(i - 1));
        if (colon && !afterName && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && isIdentifierChar(sql.at(j)))
                ++j;
            // The length includes the colon, so ":id" at position 10 is recorded as {"id", 10, 3}.
            found.append({sql.mid(i + 1, j - i - 1), i, j - i});
            i = j;
            continue;
        }
        ++i;
    }
    return found;
}

QString ToPositionalPlaceholders(const QString &sql, const QList<SqlPlaceholder> &placeholders)
{
    QString result = sql;
    // Replacing from the last placeholder backwards keeps the recorded positions of the earlier
    // ones valid. The list must come from this same text.
    for (auto it = placeholders.crbegin(); it != placeholders.crend(); ++it)
        result.replace(it->position, it->length, QStringLiteral("?"));
    return result;
}

bool IsSqlIdentifier(const QString &name)
{
    // A name may be qualified once at most, and backquotes, blanks and any other characters are
    // refused.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*(\\.[A-Za-z_$][A-Za-z0-9_$]*)?$"));
    return pattern.match(name).hasMatch();
}

QString LeadingSqlKeyword(const QString &sql, SqlSyntax syntax)
{
    const qsizetype start = skipBlanksAndComments(sql, 0, syntax);
    qsizetype end = start;
    while (end < sql.size() && sql.at(end).isLetter())
        ++end;
    return sql.mid(start, end - start).toUpper();
}
