#pragma once
// Lays a template out into pages, reading the bound datasets: the report title, then on
// every page the page header, the data bands with their groups, headers, footers and
// details, the summary after the data, and the page footer at the bottom of every page.
// A band that does not fit in what is left of a page moves to the next one; a group
// header moves with the first row of its group. Page numbers ([Page], [TotalPages]) are
// filled in once the last page is known. Pure: no screen, printer or file is touched.

#include "platform/report/report_data_source.h"
#include "platform/report/report_document.h"
#include "platform/report/report_formatter.h"
#include "platform/report/report_template.h"

#include <QHash>
#include <QString>

#include <memory>

// Datasets by lower-cased name.
using ReportDatasets = QHash<QString, std::shared_ptr<const ReportDataSource>>;

// Throws ReportError when a template refers to a dataset that is not bound or to a field
// its dataset does not have.
ReportDocument LayoutReport(const ReportTemplate &report, const ReportDatasets &datasets,
                            const ReportFormatter &formatter);
