#pragma once
// What the ticket prints share: the main window's report frame and the print query of
// the issued-ticket list.

#include "platform/data/sql_condition.h"

#include <QString>

#include <memory>

class DataSet;
class ReportFrame;

// The report frame of the main window; AppError when there is no main window.
ReportFrame &RequireReportFrame();

// The rows of "select * from vw_issued_flat where " + the condition, its values bound,
// opened, standing on the first row. The calculated fields bulan, transits and
// kode_transits, which the templates may name, stay empty.
std::unique_ptr<DataSet> OpenIssuedPrintRows(const SqlCondition &condition);
