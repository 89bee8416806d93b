/*
 * Small text and number helpers used across the program. Case changes touch ASCII letters only,
 * and the conversions fall back to a default instead of failing. CutText and StoredCode trim and
 * cut text the way a text column stores it. FormatNumberGroup3 and LeadingInt write and read back
 * the numeric id of lookup texts.
 */
#include "core/records/text_utils.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Only code points from..to are shifted; other letters, accented ones included, stay as they are.
QString mapAsciiLetters(const QString &text, char from, char to, int shift)
{
    QString result = text;
    for (QChar &c : result)
        if (c.unicode() >= from && c.unicode() <= to)
            c = QChar(c.unicode() + shift);
    return result;
}

}  // namespace

QString LowerStr(const QString &text)
{
    return mapAsciiLetters(text, 'A', 'Z', 'a' - 'A');
}
QString UpperStr(const QString &text)
{
    return mapAsciiLetters(text, 'a', 'z', 'A' - 'a');
}

int StrToIntDefault(const QString &text, int defaultValue)
{
    bool ok = false;
    // The base is fixed at 10, so "010" gives 10; a value beyond int fails the conversion and
    // gives the default.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

double StrToFloatDefault(const QString &text, double defaultValue)
{
    // Only the comma is a decimal mark and no grouping is allowed: "1,5", ",5" and "2," match,
    // while "1.5" does not.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(,\d*)?|,\d+)([eE][+-]?\d+)?$)"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return defaultValue;
    // QString::toDouble always reads the C form, whatever the process locale.
    bool ok = false;
    const double value = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? value : defaultValue;
}

bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool IsKosong(const QString &text)
{
    // Qt's trimmed() would keep control characters other than white space.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}

bool IsDigitsOnly(const QString &text)
{
    // Only ASCII digits pass, so digits of other scripts make the result false.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString ReplaceText(const QString &text, const QString &oldText, const QString &newText, ReplaceFlags flags)
{
    // An empty pattern would match between every pair of characters, so it is turned away first.
    if (oldText.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = flags.testFlag(ReplaceFlag::IgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result = text;
    if (flags.testFlag(ReplaceFlag::All))
        return result.replace(oldText, newText, cs);
    // Without All, only the first match counting from position 0 is replaced.
    const qsizetype at = result.indexOf(oldText, 0, cs);
    if (at >= 0)
        result.replace(at, oldText.size(), newText);
    return result;
}

QString IfStr(bool flag, const QString &a, const QString &b)
{
    return flag ? a : b;
}
int IfInt(bool flag, int a, int b)
{
    return flag ? a : b;
}

QString PadLeftStr(const QString &text, int width, const QString &fill)
{
    QString result = text;
    // A fill of several characters may overshoot the width, and the front is then cut: ("7", 4,
    // "ab") grows to "abab7" and is cut to "bab7".
    while (!fill.isEmpty() && result.size() < width)
        result.prepend(fill);
    // For a negative width, max(width, 0) makes this remove every character.
    if (result.size() > width)
        result.remove(0, result.size() - std::max(width, 0));
    return result;
}

QString CutText(const QString &text, int capacity)
{
    // Empty text, null included, gives a non-null empty string.
    if (text.isEmpty())
        return QStringLiteral("");
    if (capacity < 0)
        return text;
    qsizetype end = 0;
    // taken counts characters and end counts UTF-16 units: a surrogate pair moves end by 2 so that
    // it is never split, and an unpaired surrogate counts as one.
    for (int taken = 0; taken < capacity && end < text.size(); ++taken)
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(end);
}

QString StoredCode(const QString &text, int capacity)
{
    return CutText(text.trimmed(), capacity);
}

QString PadRightStr(const QString &text, int width, const QString &fill)
{
    QString result = text;
    while (!fill.isEmpty() && result.size() < width)
        result.append(fill);
    // The width is clamped to 0, so a negative width gives empty text.
    return result.left(std::max(width, 0));
}

QString IntToStrPad(qint64 value, int width)
{
    const QString plain = QString::number(value);
    return plain.size() < width ? PadLeftStr(plain, width, QStringLiteral("0")) : plain;
}

QString FormatNumberGroup3(const QString &prefix, qint64 value)
{
    // The magnitude as unsigned, so that the smallest 64-bit value has one too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    int width = 3;
    // The bounds start at 999, so 998 takes three digits and 999 six; 1234567 takes nine,
    // "001234567". Magnitudes longer than 15 digits keep their full length.
    if (magnitude >= 999'999'999'999ULL)
        width = 15;
    else if (magnitude >= 999'999'999ULL)
        width = 12;
    else if (magnitude >= 999'999ULL)
        width = 9;
    else if (magnitude >= 999ULL)
        width = 6;

    QString text = QString::number(magnitude);
    if (text.size() < width)
        text = PadLeftStr(text, width, QStringLiteral("0"));
    if (value < 0)
        text.prepend(QLatin1Char('-'));
    if (!prefix.isEmpty())
        text = prefix + QLatin1Char(' ') + text;
    return text;
}

qint64 LeadingInt(const QString &text)
{
    QString rest = text.trimmed();
    const bool negative = rest.startsWith(QLatin1Char('-'));
    if (negative)
        rest.remove(0, 1);

    qint64 value = 0;
    for (QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        // The check runs after every digit, so the value stays far below the 64-bit limit;
        // "2147483648" and "-2147483648" both give 0.
        if (value > std::numeric_limits<qint32>::max())
            return 0;  // does not fit in the 32-bit id
    }
    return negative ? -value : value;
}

QString AfterFirstSpace(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Only a plain space splits the text; tabs and other blanks do not.
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return blank < 0 ? trimmed : trimmed.mid(blank + 1);
}

double PercentOf(double a, double b)
{
    // a is tested first, so 0 of 0 gives 0 and not 100.
    if (a == 0)
        return 0;
    if (b == 0)
        return 100;
    return a / b * 100;
}
