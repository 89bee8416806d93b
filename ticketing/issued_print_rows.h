#pragma once
// What the ticket prints share: the main window's report frame and the print query of
// the issued-ticket list.

#include <QString>

#include <memory>

class DataSet;
class ReportFrame;

// The report frame of the main window; AppError when there is no main window.
ReportFrame &RequireReportFrame();

// The rows of "select * from vw_issued_flat where " + the condition, opened, standing on
// the first row. The calculated fields bulan, transits and kode_transits, which the
// templates may name, stay empty. The condition is built by code from integers only.
std::unique_ptr<DataSet> OpenIssuedPrintRows(const QString &condition);
