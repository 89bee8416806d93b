#pragma once
// The report frame of the program: the one shared report, the two datasets every
// template may use, and the routines print handlers call in this order:
//
//     Report &report = PrepareReport(frame, ReportsDir() + "/gm_invoice.fr3");
//     report.bindDataset(printRows);                          // "frxDBPrint"
//     SetReportText(report, "MNoInvoice", number);
//     RequireReportComponent(report, "SubReport1").setVisible(showBanks);
//     report.showPreview(this);
//
// "frxheader" (the current unit's row) is handed over by the main window at every
// login. "frxBanks" (the firm's bank accounts marked for invoices) is read afresh by
// the reader the main window installs, at every PrepareReport, so a change of the marks
// shows on the next invoice.

#include "platform/report/report.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

extern const QStringList kReportHeaderFields;  // fields of "frxheader"
extern const QStringList kReportBanksFields;   // fields of "frxBanks"

class ReportFrame
{
public:
    using DatasetReader = std::function<std::shared_ptr<const ReportDataSource>()>;

    ReportFrame();

    Report &report() { return m_report; }

    // The current unit's row, named "frxheader"; nullptr gives an empty one.
    void setHeaderDataset(std::shared_ptr<const ReportDataSource> header);
    // Reads "frxBanks"; called at every PrepareReport. Without one it is empty.
    void setBanksReader(DatasetReader reader) { m_banksReader = std::move(reader); }
    void setFormatter(std::shared_ptr<const ReportFormatter> formatter);
    void setErrorReporter(ReportErrorReporter reporter) { m_errorReporter = std::move(reporter); }

    // Loads the template into the shared report, replacing whatever it held, and binds
    // the frame's datasets. Throws ReportError.
    Report &prepare(const QString &path);

private:
    Report m_report;
    std::shared_ptr<const ReportDataSource> m_header;
    DatasetReader m_banksReader;
    std::shared_ptr<const ReportFormatter> m_formatter;
    ReportErrorReporter m_errorReporter;
};

Report &PrepareReport(ReportFrame &frame, const QString &path);

// Letter case ignored; nullptr when the report has no such object (or, for
// FindReportObject, when it is not a text object).
ReportObject *FindReportComponent(const Report &report, const QString &name);
ReportText *FindReportObject(const Report &report, const QString &name);

// As above, but a missing object throws ReportError naming the object and the template:
// "Objek laporan 'MNoInvoice' tidak ditemukan pada template gm_invoice.fr3."
ReportObject &RequireReportComponent(const Report &report, const QString &name);
ReportText &RequireReportObject(const Report &report, const QString &name);
void SetReportText(const Report &report, const QString &name, const QString &text);
