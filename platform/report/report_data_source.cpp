/*
 * Keeps an in-memory table's rows and finds a value's column by field name, through a map built
 * once in the constructor.
 */
#include "platform/report/report_data_source.h"

ReportTable::ReportTable(const QString &name, const QStringList &fields)
    : m_name(name)
    , m_fields(fields)
{
    for (int i = 0; i < fields.size(); ++i)
        m_columnOf.insert(fields.at(i), i);
}

QVariant ReportTable::value(int row, const QString &field) const
{
    const auto column = m_columnOf.constFind(field);
    if (row < 0 || row >= m_rows.size() || column == m_columnOf.constEnd())
        return {};
    return m_rows.at(row).value(*column);
}

void ReportTable::addRow(const QVariantList &values)
{
    QVariantList row = values;
    // Short rows are padded with nulls and the resize drops any extra values, so every row holds
    // exactly one value per field.
    while (row.size() < m_fields.size())
        row.append(QVariant());
    row.resize(m_fields.size());
    m_rows.append(row);
}
