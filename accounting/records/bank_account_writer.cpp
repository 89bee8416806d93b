/*
 * Turns bank-account records into single counted-save steps against ref_bank_account: an update
 * compared with the row as read, an insert, or the opt_inv mark.
 */
#include "accounting/records/bank_account_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/table_writer.h"

namespace {

const QString Table = QStringLiteral("ref_bank_account");

}  // namespace

qint64 WriteBankAccount(CountedSave &save, const BankAccountRecord &account)
{
    // Text fields are cut to their column widths; bank_id and akun are written as given.
    const ColumnValues values = {{QStringLiteral("bank_id"), account.bankId},
                                 {QStringLiteral("akun"), account.akun},
                                 {QStringLiteral("no_rek"), CutText(account.noRek, BankAccountNoRekSize)},
                                 {QStringLiteral("nama"), CutText(account.atasNama, BankAccountAtasNamaSize)}};
    // id stays 0 if the step does not complete, which the caller reads as a refused add.
    qint64 id = 0;
    save.run([&] {
        TableWriter writer(RequireKoneksi(), Table);
        if (account.id > 0) {
            writer.updateAsRead(values, {{QStringLiteral("id"), account.id}}, account.asRead);
            id = account.id;
            return;
        }
        // New rows are marked master_table 'own' with master_id 0, and these columns are placed
        // before the edited ones.
        ColumnValues row = {{QStringLiteral("master_table"), QStringLiteral("own")}, {QStringLiteral("master_id"), 0}};
        row.append(values);
        id = writer.insert(row);
    });
    return id;
}

void WriteInvoiceMark(CountedSave &save, const InvoiceMarkRecord &mark)
{
    save.run([&] {
        WriteRowAsRead(RequireKoneksi(), Table, {{QStringLiteral("id"), mark.id}}, mark.asRead,
                       {{QStringLiteral("opt_inv"), mark.marked ? 1 : 0}});
    });
}
