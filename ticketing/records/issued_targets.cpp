/*
 * Turns an action's rule, the current row and the marked rows into the rows to act on, or a
 * refusal, and holds the two texts the ticket actions show. ResolveTargets starts refused, and
 * only its two lambdas switch the outcome to Rows, so a case that calls neither stays refused.
 */
#include "ticketing/records/issued_targets.h"

ActionTargets ResolveTargets(TargetRule rule, int currentRow, const QList<int> &markedRows)
{
    ActionTargets targets;
    // A negative currentRow, meaning an empty list, leaves the result refused even where the rule
    // asks for the current row.
    const auto current = [&] {
        if (currentRow >= 0) {
            targets.outcome = ActionTargets::Outcome::Rows;
            targets.rows = {currentRow};
        }
    };
    const auto marked = [&] {
        targets.outcome = ActionTargets::Outcome::Rows;
        targets.rows = markedRows;
    };
    switch (rule) {
    case TargetRule::CurrentOnly:
        if (markedRows.isEmpty())
            current();
        break;
    case TargetRule::OneTicket:
        if (markedRows.isEmpty()) {
            current();
        } else if (markedRows.size() == 1) {
            marked();
            targets.moveToRow = true;
        } else {
            targets.outcome = ActionTargets::Outcome::TooMany;
        }
        break;
    case TargetRule::Marked:
        if (!markedRows.isEmpty())
            marked();
        break;
    case TargetRule::CurrentOrMarked:
        if (markedRows.isEmpty())
            current();
        else
            marked();
        break;
    }
    return targets;
}

QString TooManyTicketsText()
{
    return QStringLiteral("Pilih satu tiket saja.");
}

QString AlreadyCancelledText(const QString &kodeBooking)
{
    return QStringLiteral("Tiket ini [") + kodeBooking + QStringLiteral("] sudah dibatalkan.");
}
