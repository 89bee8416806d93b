#pragma once
// Which tickets an action of the issued-ticket list works on, from the current row and
// the marked (ticked) rows:
//
//   rule             none marked     one marked                    several marked
//   CurrentOnly      the current     refused                       refused
//   OneTicket        the current     the marked one (made current) "Pilih satu tiket saja."
//   Marked           refused         the marked one                all marked
//   CurrentOrMarked  the current     the marked one                all marked
//
// A refusal's message belongs to the action (each says it its own way); only OneTicket
// with several marked rows has its own error text.

#include <QList>
#include <QString>

enum class TargetRule { CurrentOnly, OneTicket, Marked, CurrentOrMarked };

struct ActionTargets
{
    enum class Outcome { Rows, Refused, TooMany };
    Outcome outcome = Outcome::Refused;
    QList<int> rows;         // the rows to act on, marked ones in the order they were marked
    bool moveToRow = false;  // OneTicket with one marked row: that row becomes current
    bool ok() const { return outcome == Outcome::Rows; }
};

// markedRows: the rows marked, in marking order; currentRow -1 when the list is empty.
ActionTargets ResolveTargets(TargetRule rule, int currentRow, const QList<int> &markedRows);

// "Pilih satu tiket saja."
QString TooManyTicketsText();

// "Tiket ini [<kode booking>] sudah dibatalkan.": how the program says that a ticket is
// cancelled already, wherever it refuses to cancel it again.
QString AlreadyCancelledText(const QString &kodeBooking);
