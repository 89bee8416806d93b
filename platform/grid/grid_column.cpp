#include "platform/grid/grid_column.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

Qt::Alignment DefaultAlignment(ColumnFormat format)
{
    switch (format) {
    case ColumnFormat::Integer:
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
    if (!value.isValid() || value.isNull())
        return {};
    const QString dateFormat = QString::fromLatin1(GridDateFormat);
    switch (format) {
    case ColumnFormat::Text: return value.toString();
    case ColumnFormat::Integer: return QString::number(value.toLongLong());
    case ColumnFormat::Money: return money(value.toDouble());
    case ColumnFormat::Date:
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
    return std::llround(value.toDouble() * 10000.0);
}
