/*
 * Deletes one sys_akun row by id as a step of the caller's counted save, passing the code as read
 * for removeAsRead.
 */
#include "accounting/records/account_delete_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/table_writer.h"

void WriteAccountDelete(CountedSave &save, const AccountDeleteRecord &account)
{
    save.run([&] {
        TableWriter(RequireKoneksi(), QStringLiteral("sys_akun"))
            .removeAsRead({{QStringLiteral("id"), account.id}}, {{QStringLiteral("kode"), account.kode}});
    });
}
