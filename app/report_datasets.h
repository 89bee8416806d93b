#pragma once
// The two datasets the main window hands to the shared report frame: "frxheader", the
// current unit's row (read again at every login), and "frxBanks", the firm's own bank
// accounts marked for invoices (read at every report). Any opt_inv other than 0 marks an
// account, as the invoice bank dialog shows it.

#include "platform/report/report_data_source.h"

#include <QString>

#include <memory>

class DbConnection;

std::shared_ptr<ReportTable> ReadReportHeader(DbConnection &connection, const QString &unitCode);
std::shared_ptr<ReportTable> ReadInvoiceBanks(DbConnection &connection);
