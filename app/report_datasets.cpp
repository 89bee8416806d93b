/*
 * Reads the report datasets into ReportTables. Both readers run a query and copy every record
 * through readTable, keeping the column order of their field lists.
 */
#include "app/report_datasets.h"

#include "platform/data/db_query.h"
#include "platform/report/report_frame.h"

namespace {

// One table row for each record, with values in the order of fields. A query that returns no
// records gives a table with its columns and no rows, and the query is closed once it has been
// read.
std::shared_ptr<ReportTable> readTable(DbQuery &query, const QString &name, const QStringList &fields)
{
    auto table = std::make_shared<ReportTable>(name, fields);
    for (query.open(); !query.eof(); query.next()) {
        QVariantList row;
        for (const QString &field : fields)
            row << query.value(field);
        table->addRow(row);
    }
    query.close();
    return table;
}

}  // namespace

std::shared_ptr<ReportTable> ReadReportHeader(DbConnection &connection, const QString &unitCode)
{
    // An unknown unit code gives an empty header table, not an error.
    DbQuery query(connection, QStringLiteral("select * from sys_unit where kode = :kdunit"));
    query.bind(QStringLiteral("kdunit"), unitCode);
    return readTable(query, QStringLiteral("frxheader"), kReportHeaderFields);
}

std::shared_ptr<ReportTable> ReadInvoiceBanks(DbConnection &connection)
{
    // The inner join leaves out accounts whose bank_id has no ref_bank row.
    DbQuery query(connection,
                  QStringLiteral("select b.nama as nama_bank, a.no_rek, a.nama from ref_bank_account a "
                                 "inner join ref_bank b on b.id = a.bank_id "
                                 "where a.master_table = 'own' and a.opt_inv <> 0"));
    return readTable(query, QStringLiteral("frxBanks"), kReportBanksFields);
}
