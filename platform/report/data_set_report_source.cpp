/*
 * Exposes a DataSet to the report layout under a name, reading fields and values on each call.
 * Through the QPointer, a destroyed dataset gives no fields, no rows and empty values.
 */
#include "platform/report/data_set_report_source.h"

#include "platform/data/data_set.h"

DataSetReportSource::DataSetReportSource(const QString &name, const DataSet &dataSet)
    : m_name(name)
    , m_dataSet(&dataSet)
{
}

QStringList DataSetReportSource::fieldNames() const
{
    QStringList names;
    if (m_dataSet)
        for (int i = 0; i < m_dataSet->fieldCount(); ++i)
            names << m_dataSet->field(i).name;
    return names;
}

int DataSetReportSource::rowCount() const
{
    // An inactive dataset counts as empty.
    return m_dataSet && m_dataSet->isActive() ? m_dataSet->rowCount() : 0;
}

QVariant DataSetReportSource::value(int row, const QString &field) const
{
    if (!m_dataSet)
        return {};
    return m_dataSet->valueAt(row, m_dataSet->fieldIndex(field));
}
