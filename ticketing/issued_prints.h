#pragma once
// The three prints of the issued-ticket list, each a routine given what the list shows:
//
// - PrintInvoice ("Print Invoice"): the invoice of a ticket or of its whole booking (asked
//   with "Jenis Printout"), from "gm_invoice.fr3" when no row is marked and from
//   "gm_invoice_mixed.fr3" otherwise; 2 to 10 marked tickets make one invoice of exactly
//   those, more are refused. Every invoice takes the next number of "PRINT_INVOICE"/"INV"
//   and carries its total (the NTC of every ticket printed, cancelled ones included) in
//   words; the bank list (SubReport1) is shown only when asked for.
// - PrintSampulTiket ("Print Sampul Tiket"): the envelope of a ticket or of its booking,
//   with the route, date, time, flight and check-in time confirmed (or edited) by the
//   user first; at most one marked row.
// - BatchPrintTiket ("Batch Print"): every ticket the list shows, after a question, from
//   the batch dialog (TFBatchPrintTiket).
//
// A print is for the list's current row, or for the marked row when exactly one is
// marked (a document is never made for a row the user did not tick while another is
// ticked). Each print reads its rows afresh from vw_issued_flat, binds them to its
// template as "frxDBPrint" (with "frxheader" and "frxBanks" of the report frame) and shows
// the preview; what goes wrong is thrown (database, template), shown at the action's
// boundary.

#include "platform/data/sql_condition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class DataGrid;
class QWidget;

// One row of the list: the ticket and its booking.
struct IssuedRowRef
{
    qint64 ticketId = 0;
    qint64 bookingId = 0;
};

// What the list shows at the moment of a print.
struct IssuedPrintSelection
{
    bool hasRows = false;        // the list holds at least one row
    IssuedRowRef current;        // its current row
    QList<IssuedRowRef> marked;  // the marked rows, in the grid's order
};

// What a grid over the list's rows (fields id_tiket and id) shows: its current row and
// its marked rows, in the order the grid shows them.
IssuedPrintSelection PrintSelectionOf(const DataGrid &grid);
// The ticket ids of the rows the grid shows, in its order: what the search panel and the
// filter row let through, grouped as the grid groups them (a folded group's rows are not
// shown).
QList<qint64> ShownTicketIds(const DataGrid &grid);

// The row a single-ticket print is for: the one marked row, or else the current row.
IssuedRowRef PrintTargetRow(const IssuedPrintSelection &selection);

// The condition after "where " of the print query, its ids bound by name: the ticket's
// (per ticket), the booking's (per booking), or the tickets' of the list.
SqlCondition TicketCondition(qint64 ticketId);
SqlCondition BookingCondition(qint64 bookingId);
SqlCondition TicketListCondition(const QList<qint64> &ticketIds);

// "gm_invoice.fr3" without a marked row, "gm_invoice_mixed.fr3" with any.
QString InvoiceTemplateName(int markedCount);
// The total in words as the invoice prints it: "satu juta lima ratus ribu rupiah."
QString InvoiceTotalWords(double total);

// The three texts of the envelope.
struct SampulTexts
{
    QString routeDateTime;  // "CGK-SUB-UPG/20/05/2013/14:05"
    QString flightNo;
    QString checkin;  // two hours before departure, "hh:mm" (past midnight backwards)
};

// The route: departure, the transits in order ("SUB,DPS" or "SUB, DPS"), arrival, joined
// by "-": "CGK-SUB-DPS-UPG", or "CGK-UPG" without transits.
QString SampulRoute(const QString &departure, const QString &transits, const QString &arrival);
SampulTexts BuildSampulTexts(const QString &departure, const QString &transits, const QString &arrival,
                             const QDate &flightDate, const QTime &flightTime, const QString &flightNo);

void PrintInvoice(const IssuedPrintSelection &selection, QWidget *parent = nullptr);
void PrintSampulTiket(const IssuedPrintSelection &selection, QWidget *parent = nullptr);
// The ticket ids of the rows the list shows, in its display order.
void BatchPrintTiket(const QList<qint64> &shownTicketIds, QWidget *parent = nullptr);
