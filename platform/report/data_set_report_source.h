#pragma once
// A dataset handed to a report under the dataset name its template uses: the rows the
// window shows (in their current order, through the window's filter and the grid's
// search panel), with every field, calculated ones included.
//
//     Report &report = PrepareReport(frame, ReportsDir() + "/bk_gl_umum.fr3");
//     report.bindDataset(std::make_shared<DataSetReportSource>("bkglumum", QD));
//     report.showPreview(this);
//
// The source reads the dataset while the report is laid out; a dataset destroyed by
// then counts as holding no rows. Bind it again for each print.

#include "platform/report/report_data_source.h"

#include <QPointer>

class DataSet;

class DataSetReportSource : public ReportDataSource
{
public:
    DataSetReportSource(const QString &name, const DataSet &dataSet);

    QString name() const override { return m_name; }
    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;

private:
    QString m_name;
    QPointer<const DataSet> m_dataSet;
};
