/*
 * Gives the ticket prints the main window's report frame and opens the print rows of the
 * issued-ticket view. Each print takes the frame and opens the rows for the condition it built.
 */
#include "ticketing/issued_print_rows.h"

#include "core/main_frame.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"

ReportFrame &RequireReportFrame()
{
    MainFrame *frame = GetMainFrame();
    if (!frame)
        throw AppError(QStringLiteral("Laporan tidak dapat dibuat: jendela utama tidak ada."));
    return frame->reportFrame();
}

std::unique_ptr<DataSet> OpenIssuedPrintRows(const SqlCondition &condition)
{
    auto rows = std::make_unique<DataSet>();
    // The condition's text follows "where " directly, so it must be a whole predicate of its own.
    rows->setQuery(RequireKoneksi(), QStringLiteral("select * from vw_issued_flat where ") + condition.text);
    condition.bindTo(*rows);
    // Whatever the row, these calculated fields give an empty string.
    const auto empty = [](const DataRow &) { return QVariant(QString()); };
    rows->addCalculatedField(QStringLiteral("bulan"), FieldType::Text, 20, empty);
    rows->addCalculatedField(QStringLiteral("transits"), FieldType::Text, 100, empty);
    rows->addCalculatedField(QStringLiteral("kode_transits"), FieldType::Text, 100, empty);
    rows->open();
    return rows;
}
