#include "core/refresh_guard.h"

#include "core/messages.h"
#include "core/timer_action.h"
#include "platform/data/error_text.h"
#include "platform/widgets/action_boundary.h"

#include <exception>

bool RefreshGuard::run(const std::function<void()> &refresh, Errors errors)
{
    if (m_running)
        return false;
    // A timer's tick while a statement waits for the server: the connection carries one
    // statement at a time, so the refresh waits for a later tick.
    if (errors == Errors::Once && StatementWaitedFor())
        return false;
    m_running = true;
    QString failure;
    try {
        StartAction();  // a run starts like a user's action: a lost connection is opened again
        refresh();
    } catch (const ActionAbandoned &) {
        m_running = false;  // the action start told the user already
        return false;
    } catch (const std::exception &error) {
        failure = UserErrorText(error);  // as the boundary of an action would show it
    } catch (...) {
        failure = QStringLiteral("Unknown error.");
    }
    if (failure.isEmpty()) {
        m_shownError.clear();
        m_running = false;
        return true;
    }
    // The box is shown while the run still counts as going on, so that ticks under it
    // return at once.
    if (errors == Errors::Always || failure != m_shownError) {
        m_shownError = failure;
        ShowError(failure);
    }
    m_running = false;
    return false;
}
