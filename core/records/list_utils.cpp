/*
 * Builds small string lists with Qt's list and string calls. The month-name case is left to
 * date_utils, and SplitStrChar goes through SplitStr so that both follow the same blank rule.
 */
#include "core/records/list_utils.h"

#include "core/records/date_utils.h"
#include "core/records/text_utils.h"

QStringList MonthList(bool numbers)
{
    // Calls the no-argument MonthList from date_utils.h.
    if (!numbers)
        return MonthList();
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months.append(QString::number(month));
    return months;
}

int IndexOfPrefix(const QStringList &list, const QString &prefix, bool caseSensitive)
{
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).startsWith(prefix, sensitivity))
            return i;
    return -1;
}

QStringList SplitStr(const QString &text, const QString &delimiter)
{
    // Starts as the whole text, so an empty delimiter keeps it as one piece.
    QStringList pieces{text};
    if (!delimiter.isEmpty()) {
        // With a delimiter appended, every piece ends at a delimiter; the empty text
        // after the appended one is no piece.
        pieces = (text + delimiter).split(delimiter);
        // Example: "a," becomes "a,,", splits into "a", "", "", and drops the last, leaving "a"
        // and "".
        pieces.removeLast();
    }
    // Joining lets one IsBlank test cover every piece at once.
    if (IsBlank(pieces.join(u'\n')))
        return {};
    return pieces;
}

QStringList SplitStrChar(const QString &text, QChar delimiter)
{
    return SplitStr(text, QString(delimiter));
}
