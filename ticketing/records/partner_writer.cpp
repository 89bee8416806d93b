/*
 * Writes one partner row as a step of the caller's counted save: an edit updates the known id
 * against the row as read, and an add inserts the row and returns the new id.
 */
#include "ticketing/records/partner_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/table_writer.h"

qint64 WritePartner(CountedSave &save, const PartnerRecord &partner)
{
    qint64 id = 0;
    save.run([&] {
        TableWriter writer(RequireKoneksi(), partner.table);
        if (partner.id > 0) {
            writer.updateAsRead(partner.values, {{QStringLiteral("id"), partner.id}}, partner.asRead);
            id = partner.id;
            return;
        }
        id = writer.insert(partner.values);
    });
    return id;
}
