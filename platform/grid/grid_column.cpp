/*
 * Turns a cell's value into the text and alignment its column's format calls for, and supplies the
 * helpers that the grid's columns, sorting and footers rely on. The four-argument FormatCell picks
 * a way to write the value by format. Number and Percent columns go through FormatSignedPattern,
 * which has digits written by a GroupedDigits function, DefaultGroupedDigits unless the caller
 * passes its own. Pick lists are looked up in both directions, and sort markers become a dataset
 * order.
 */
#include "platform/grid/grid_column.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>

Qt::Alignment DefaultAlignment(ColumnFormat format)
{
    switch (format) {
    case ColumnFormat::Integer:
    case ColumnFormat::Number:
    case ColumnFormat::Percent:
    case ColumnFormat::Money: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnFormat::Text:
    case ColumnFormat::Date:
    case ColumnFormat::DateTime:
    case ColumnFormat::Time: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString FormatCell(ColumnFormat format, const QVariant &value, const std::function<QString(double)> &money)
{
    // Uses DefaultGroupedDigits, so the rounding is QString::number's.
    return FormatCell(format, value, money, DefaultGroupedDigits);
}

QString DefaultGroupedDigits(double absoluteValue, int decimals)
{
    // With 1234.5 and 2 decimals, "1234.50" becomes "1.234,50": a '.' goes before position 1,
    // since 3 digits follow it. With 0 decimals no point is written, so only the groups are
    // returned.
    const QString fixed = QString::number(std::abs(absoluteValue), 'f', decimals);
    const qsizetype point = fixed.indexOf(u'.');
    const QString whole = point < 0 ? fixed : fixed.left(point);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += whole.at(i);
    }
    return point < 0 ? grouped : grouped + u',' + fixed.mid(point + 1);
}

QString FormatSignedPattern(double value, int decimals, const QString &suffix, const QString &zeroText,
                            const GroupedDigits &digits)
{
    // NaN and infinities skip grouping and are written by Qt as they are.
    if (!std::isfinite(value))
        return QString::number(value);
    const QString written = digits(std::abs(value), decimals);
    // Zero is judged on the written text, so -0.004 at 2 decimals writes "0,00" and gives zeroText
    // rather than "(0,00) ".
    const bool zero = std::none_of(written.cbegin(), written.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (zero)
        return zeroText;
    // Positives end in a space where negatives end in ')'.
    return value < 0 ? QStringLiteral("(%1%2) ").arg(written, suffix) : written + suffix + u' ';
}

QString PickListText(const QList<PickItem> &pickList, const QVariant &code)
{
    // A null code shows nothing, even if an item's code is null too.
    if (code.isNull())
        return {};
    for (const PickItem &item : pickList)
        if (item.code.toString() == code.toString())
            return item.text;
    return {};
}

QVariant PickListCode(const QList<PickItem> &pickList, const QString &text)
{
    for (const PickItem &item : pickList)
        if (item.text == text)
            return item.code;
    return {};
}

QString FormatCell(ColumnFormat format, const QVariant &value, const std::function<QString(double)> &money,
                   const GroupedDigits &digits)
{
    // A null value is empty in every format, so an empty Number cell shows "" rather than "-".
    if (!value.isValid() || value.isNull())
        return {};
    const QString dateFormat = QString::fromLatin1(GridDateFormat);
    switch (format) {
    case ColumnFormat::Text: return value.toString();
    case ColumnFormat::Integer: return QString::number(value.toLongLong());
    case ColumnFormat::Money: return money(value.toDouble());
    case ColumnFormat::Number: return FormatSignedPattern(value.toDouble(), 0, {}, QStringLiteral("-"), digits);
    case ColumnFormat::Percent:
        return FormatSignedPattern(value.toDouble(), 2, QStringLiteral("%"), QStringLiteral("-"), digits);
    case ColumnFormat::Date:
        // A QDateTime shows only its date; other types are converted with toDate.
        return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date().toString(dateFormat)
                                                      : value.toDate().toString(dateFormat);
    case ColumnFormat::DateTime: return value.toDateTime().toString(dateFormat + QStringLiteral(" hh:mm"));
    case ColumnFormat::Time:
        return value.typeId() == QMetaType::QDateTime ? value.toDateTime().time().toString(QStringLiteral("hh:mm"))
                                                      : value.toTime().toString(QStringLiteral("hh:mm"));
    }
    return value.toString();
}

QList<SortField> SortOrderFromMarkers(const QList<MarkedColumn> &columnsInDisplayOrder)
{
    QList<SortField> order;
    for (const MarkedColumn &column : columnsInDisplayOrder) {
        // Columns without a field are skipped even when marked.
        if (column.marker == SortMarker::None || column.field.isEmpty())
            continue;
        order.append({column.field, column.marker == SortMarker::Down});
    }
    return order;
}

qint64 FixedPointAmount(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    // std::llround rounds halves away from zero; a null amount adds 0.
    return std::llround(value.toDouble() * 10000.0);
}
