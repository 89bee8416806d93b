// The actions of the issued-ticket list that only read: the journals of the current row's
// booking, and the invoice, envelope and batch prints (issued_prints.h). None of them
// reloads the list; the grid has the focus again afterwards.
#include "ticketing/u_issued_flat.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "platform/data/data_set.h"
#include "ticketing/issued_prints.h"
#include "ticketing/u_show_issued_jurnal.h"

#include <QScopeGuard>
#include <QTableView>

namespace {

// What a print is for. With exactly one marked row the print is for that row, which
// becomes current so that the user sees which ticket the document is made for.
IssuedPrintSelection PrintSelectionMovedToMark(TFIssuedFlat &list)
{
    IssuedPrintSelection selection = PrintSelectionOf(*list.grid());
    if (selection.marked.size() == 1 && selection.marked.first().ticketId != selection.current.ticketId) {
        list.rows()->locate(QStringLiteral("id_tiket"), selection.marked.first().ticketId);
        selection.current = selection.marked.first();
    }
    return selection;
}

}  // namespace

void TFIssuedFlat::jurnalClicked()
{
    const DataSet *flat = rows();
    if (flat->isEmpty() || flat->currentRow() < 0)
        return;
    const auto text = [flat](const char *field) { return flat->value(QLatin1String(field)).toString(); };
    const QString caption = text("kode_booking") + u'/' + text("flight_no") + u'/' + text("departure")
        + QStringLiteral(" \u00bb ") + text("arrival") + u'/' + text("keterangan");
    ShowIssuedJurnal(caption, flat->value(QStringLiteral("id")).toLongLong(), this);
}

void TFIssuedFlat::printInvoiceClicked()
{
    const auto focusGrid = qScopeGuard([this] { grid()->view()->setFocus(); });
    PrintInvoice(PrintSelectionMovedToMark(*this), this);
}

void TFIssuedFlat::printSampulClicked()
{
    const auto focusGrid = qScopeGuard([this] { grid()->view()->setFocus(); });
    PrintSampulTiket(PrintSelectionMovedToMark(*this), this);
}

void TFIssuedFlat::batchPrintClicked()
{
    const auto focusGrid = qScopeGuard([this] { grid()->view()->setFocus(); });
    BatchPrintTiket(ShownTicketIds(*grid()), this);
}
