/*
 * Defers work while the shared connection waits on a statement. It checks again every LookAgainMs
 * through a single-shot timer bound to the context, so a pending retry is dropped with its
 * context. RunTimerAction wraps the action in RunAction before deferring it.
 */
#include "core/timer_action.h"

#include "core/records/sql_utils.h"
#include "platform/data/db_connection.h"
#include "platform/widgets/action_boundary.h"

#include <QTimer>

namespace {

// How often a waiting action looks again whether the statement ended.
constexpr int LookAgainMs = 20;

}  // namespace

bool StatementWaitedFor()
{
    const DbConnection *connection = GetKoneksi();
    return connection && connection->isWaiting();
}

void WhenNoStatementWaits(QObject *context, std::function<void()> work)
{
    if (!StatementWaitedFor()) {
        work();
        return;
    }
    // Each retry moves the work into a new timer, so waiting repeats through the event loop rather
    // than growing the stack.
    QTimer::singleShot(LookAgainMs, context,
                       [context, work = std::move(work)]() mutable { WhenNoStatementWaits(context, std::move(work)); });
}

void RunTimerAction(QObject *context, std::function<void()> action)
{
    WhenNoStatementWaits(context, [action = std::move(action)] { RunAction(action); });
}
