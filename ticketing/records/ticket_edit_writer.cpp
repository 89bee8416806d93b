#include "ticketing/records/ticket_edit_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/row_as_read.h"

namespace {

// The widths of the ticket's columns (trans_issued_detail).
constexpr int PassNameSize = 75;

ColumnValues TicketColumns(const TPax &pax)
{
    return {{QStringLiteral("pass_salutation"), CutText(pax.salutation, TPax::SalutationSize)},
            {QStringLiteral("pass_name"), CutText(pax.name, PassNameSize)},
            {QStringLiteral("sex"), CutText(pax.sex, TPax::SexSize)},
            {QStringLiteral("age"), int(pax.age)},
            {QStringLiteral("no_tiket"), CutText(pax.no_tiket, TPax::NoTiketSize)},
            {QStringLiteral("nta"), pax.nta},
            {QStringLiteral("ntc"), pax.ntc},
            {QStringLiteral("paid"), pax.paid}};
}

}  // namespace

void WriteTicketEdit(CountedSave &save, const TicketEditRecord &edit)
{
    // The name and the ticket number are stored without the blanks around them (the row
    // as read is compared as it stands).
    TPax edited = edit.edited;
    edited.name = StoredCode(edited.name, PassNameSize);
    edited.no_tiket = StoredCode(edited.no_tiket, TPax::NoTiketSize);
    save.run([&] {
        WriteRowAsRead(RequireKoneksi(), QStringLiteral("trans_issued_detail"), {{QStringLiteral("id"), edit.ticketId}},
                       TicketColumns(edit.asRead), TicketColumns(edited));
    });
}
