/*
 * Reads the issued-ticket grid into plain row refs and ticket ids, turns them into bound SQL
 * conditions, and prints invoices, ticket covers and batches of tickets. First PrintSelectionOf or
 * ShownTicketIds reads the grid. Then the print functions use PrintTargetRow to choose between the
 * single marked row and the current one, ask the user for a print kind, and open rows through
 * OpenIssuedPrintRows. Last, they fill named text objects of a report template and show its
 * preview. BatchPrintTiket only asks for confirmation and passes the ids on.
 */
#include "ticketing/issued_prints.h"

#include "core/dialogs/u_pilih_opsi.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/airport_list.h"
#include "core/records/app_paths.h"
#include "core/records/sql_utils.h"
#include "core/records/terbilang.h"
#include "core/records/trans_num.h"
#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "platform/report/data_set_report_source.h"
#include "platform/report/report_frame.h"
#include "session/session_state.h"
#include "ticketing/issued_print_rows.h"
#include "ticketing/u_batch_print_tiket.h"
#include "ticketing/u_print_sampul_tiket.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The refusal message in PrintInvoice spells out 10 by itself, so the two change together.
constexpr int MaxInvoiceTickets = 10;

// The ticket id comes from id_tiket and the booking id from id. Both fields are looked up again on
// every call.
IssuedRowRef RowRefAt(const DataSet &rows, int row)
{
    return {rows.valueAt(row, rows.requireField(QStringLiteral("id_tiket"))).toLongLong(),
            rows.valueAt(row, rows.requireField(QStringLiteral("id"))).toLongLong()};
}

}  // namespace

IssuedPrintSelection PrintSelectionOf(const DataGrid &grid)
{
    IssuedPrintSelection selection;
    const DataSet *rows = grid.dataSet();
    // If there is no dataset, or it is closed or empty, hasRows stays false and both current and
    // marked keep their defaults.
    if (!rows || !rows->isActive() || rows->isEmpty())
        return selection;
    selection.hasRows = true;
    if (rows->currentRow() >= 0)
        selection.current = RowRefAt(*rows, rows->currentRow());
    // In the order the grid shows them (grouping may differ from the dataset's order);
    // rows of a folded group after the others.
    QList<QPair<int, int>> marked;  // place in the grid, dataset row
    for (const Bookmark &bookmark : grid.selectedBookmarks())
        if (const int row = rows->rowOf(bookmark); row >= 0) {
            const int shown = grid.shownRowOf(row);
            // A row in a folded group gets the largest int, so it sorts after every shown row;
            // ties fall back to the dataset row. For example, shown 3 of row 7, hidden row 2 and
            // shown 0 of row 5 come out as rows 5, 7, 2.
            marked.append({shown >= 0 ? shown : std::numeric_limits<int>::max(), row});
        }
    std::sort(marked.begin(), marked.end());
    for (const auto &[shown, row] : std::as_const(marked))
        selection.marked << RowRefAt(*rows, row);
    return selection;
}

QList<qint64> ShownTicketIds(const DataGrid &grid)
{
    QList<qint64> ids;
    const DataSet *rows = grid.dataSet();
    if (!rows || !rows->isActive())
        return ids;
    const int field = rows->requireField(QStringLiteral("id_tiket"));
    // This walks the grid's shown places in order and skips any place that maps to no dataset row.
    for (int shown = 0; shown < grid.shownRowCount(); ++shown)
        if (const int row = grid.dataRowOf(shown); row >= 0)
            ids << rows->valueAt(row, field).toLongLong();
    return ids;
}

IssuedRowRef PrintTargetRow(const IssuedPrintSelection &selection)
{
    // Exactly one marked row wins over the cursor. With none or several, the current row is used.
    return selection.marked.size() == 1 ? selection.marked.first() : selection.current;
}

SqlCondition TicketCondition(qint64 ticketId)
{
    // The leading space keeps the predicate apart from "where ".
    return {QStringLiteral(" id_tiket = :tiket"), {{QStringLiteral("tiket"), ticketId}}};
}

SqlCondition BookingCondition(qint64 bookingId)
{
    return {QStringLiteral(" id = :booking"), {{QStringLiteral("booking"), bookingId}}};
}

SqlCondition TicketListCondition(const QList<qint64> &ticketIds)
{
    SqlCondition condition;
    QStringList placeholders;
    for (qint64 id : ticketIds) {
        // Each name is numbered by the values bound so far: ids {5, 9} give " id_tiket in
        // (:tiket0,:tiket1)", with 5 and 9 bound.
        const QString name = QStringLiteral("tiket%1").arg(condition.values.size());
        placeholders << u':' + name;
        condition.values.append({name, id});
    }
    condition.text = QStringLiteral(" id_tiket in (") + placeholders.join(u',') + u')';
    return condition;
}

QString InvoiceTemplateName(int markedCount)
{
    // One marked ticket already takes the mixed template, even when the user chose one invoice per
    // ticket.
    return markedCount == 0 ? QStringLiteral("gm_invoice.fr3") : QStringLiteral("gm_invoice_mixed.fr3");
}

QString InvoiceTotalWords(double total)
{
    return Terbilang(total) + QStringLiteral(" rupiah.");
}

QString SampulRoute(const QString &departure, const QString &transits, const QString &arrival)
{
    // Every stop is trimmed and blank transit pieces are dropped: "CGK", " DPS, ,SUB" and "KUL"
    // give "CGK-DPS-SUB-KUL".
    QStringList stops{departure.trimmed()};
    for (const QString &transit : transits.split(u','))
        if (!transit.trimmed().isEmpty())
            stops << transit.trimmed();
    stops << arrival.trimmed();
    return stops.join(u'-');
}

SampulTexts BuildSampulTexts(const QString &departure, const QString &transits, const QString &arrival,
                             const QDate &flightDate, const QTime &flightTime, const QString &flightNo)
{
    // An invalid flight time counts as 00:00 in all three texts.
    const QTime time = flightTime.isValid() ? flightTime : QTime(0, 0);
    SampulTexts texts;
    texts.routeDateTime = SampulRoute(departure, transits, arrival) + u'/'
        + flightDate.toString(QStringLiteral("dd/MM/yyyy")) + u'/' + time.toString(QStringLiteral("hh:mm"));
    texts.flightNo = flightNo;
    // Check-in is two hours earlier and wraps across midnight: a 01:30 flight gives "23:30".
    texts.checkin = QDateTime(flightDate, time).addSecs(-2 * 3600).time().toString(QStringLiteral("hh:mm"));
    return texts;
}

void PrintInvoice(const IssuedPrintSelection &selection, QWidget *parent)
{
    if (!selection.hasRows)
        return;
    const int marked = int(selection.marked.size());
    // More than 10 marked tickets are refused before any question or query.
    if (marked > MaxInvoiceTickets) {
        ShowInformasi(QStringLiteral("Maksimum 10 Tiket yang dapat diprint dalam satu invoice."));
        return;
    }
    SqlCondition condition;
    // With zero or one marked, the user picks per ticket or per booking, and option 1 is
    // preselected. A negative answer cancels.
    if (marked <= 1) {
        const int kind =
            PilihOpsi(QStringLiteral("Jenis Printout"),
                      {QStringLiteral("Invoice per tiket"), QStringLiteral("Invoice per kode booking")}, 1, parent);
        if (kind < 0)
            return;
        const IssuedRowRef row = PrintTargetRow(selection);
        condition = kind == 0 ? TicketCondition(row.ticketId) : BookingCondition(row.bookingId);
    } else {
        QList<qint64> ids;
        for (const IssuedRowRef &row : selection.marked)
            ids << row.ticketId;
        // With several marked, the invoice is always per ticket, with the ids in grid order.
        condition = TicketListCondition(ids);
    }

    const std::unique_ptr<DataSet> rows = OpenIssuedPrintRows(condition);
    // With no rows, nothing is shown and nothing is printed.
    if (rows->isEmpty())
        return;
    // The NTC of every ticket printed, in whole cents, cancelled tickets included.
    qint64 cents = 0;
    const int ntc = rows->requireField(QStringLiteral("ntc"));
    for (int row = 0; row < rows->rowCount(); ++row)
        cents += std::llround(rows->valueAt(row, ntc).toDouble() * 100.0);
    // This puts the dataset back on its first row before the report reads it.
    rows->first();

    const QString number =
        GenTransNum(CurrentUnit().kode, QStringLiteral("PRINT_INVOICE"), QStringLiteral("INV"), true);
    Report &report = PrepareReport(RequireReportFrame(), ReportsDir() + u'/' + InvoiceTemplateName(marked));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("frxDBPrint"), *rows));
    SetReportText(report, QStringLiteral("MNoInvoice"), number);
    SetReportText(report, QStringLiteral("mTerbilang"), InvoiceTotalWords(double(cents) / 100.0));
    ReportObject &banks = RequireReportComponent(report, QStringLiteral("SubReport1"));
    // The bank list is shown only for answer 0; "Jangan tampilkan." and a cancelled choice both
    // hide it.
    const int showBanks =
        PilihOpsi(QStringLiteral("Tampilkan Daftar Bank?"),
                  {QStringLiteral("Tampilkan daftar bank."), QStringLiteral("Jangan tampilkan.")}, 0, parent);
    banks.setVisible(showBanks == 0);
    report.showPreview(parent);
}

void PrintSampulTiket(const IssuedPrintSelection &selection, QWidget *parent)
{
    if (!selection.hasRows)
        return;
    // Several marked tickets are refused. Zero or one go on to the question.
    if (selection.marked.size() > 1) {
        ShowInformasi(QStringLiteral("Pilih satu tiket saja.\r"
                                     "Tiket yang lain dengan kode booking yang sama akan ditampilkan otomatis."));
        return;
    }
    const int kind =
        PilihOpsi(QStringLiteral("Jenis Sampul"),
                  {QStringLiteral("Satu sampul per tiket"), QStringLiteral("Satu sampul per kode booking")}, 1, parent);
    if (kind < 0)
        return;
    const IssuedRowRef row = PrintTargetRow(selection);

    // The texts come from the ticket's own row, read afresh.
    const std::unique_ptr<DataSet> ticket = OpenIssuedPrintRows(TicketCondition(row.ticketId));
    if (ticket->isEmpty())
        return;
    SampulTexts texts = BuildSampulTexts(ticket->value(QStringLiteral("kode_departure")).toString(),
                                         AirportIdsToIata(ticket->value(QStringLiteral("transit_ids")).toString()),
                                         ticket->value(QStringLiteral("kode_arrival")).toString(),
                                         ticket->value(QStringLiteral("flight_date")).toDate(),
                                         ticket->value(QStringLiteral("flight_time")).toTime(),
                                         ticket->value(QStringLiteral("flight_no")).toString());
    // If the cover dialog returns false, the second query and the report never run.
    if (!ShowPrintSampulTiket(texts.routeDateTime, texts.flightNo, texts.checkin, parent))
        return;

    // The rows printed are read separately, by ticket or by booking as chosen.
    const std::unique_ptr<DataSet> rows =
        OpenIssuedPrintRows(kind == 0 ? TicketCondition(row.ticketId) : BookingCondition(row.bookingId));
    if (rows->isEmpty())
        return;
    Report &report = PrepareReport(RequireReportFrame(), ReportsDir() + QStringLiteral("/env_dl_sampul_tiket.fr3"));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("frxDBPrint"), *rows));
    SetReportText(report, QStringLiteral("MRouteDateTime"), texts.routeDateTime);
    SetReportText(report, QStringLiteral("MFlightNo"), texts.flightNo);
    SetReportText(report, QStringLiteral("MCheckin"), texts.checkin);
    report.showPreview(parent);
}

void BatchPrintTiket(const QList<qint64> &shownTicketIds, QWidget *parent)
{
    // An empty list returns without asking anything.
    if (shownTicketIds.isEmpty())
        return;
    // Any answer other than mrYa stops here.
    if (ShowKonfirmasi(QStringLiteral("Print tiket yang tampil?")) != mrYa)
        return;
    ShowBatchPrintTiket(shownTicketIds, parent);
}
