#include "platform/widgets/action_boundary.h"

#include "platform/data/error_text.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/message_box.h"

namespace {

std::function<void()> &actionStart()
{
    static std::function<void()> start;
    return start;
}

}  // namespace

void SetActionStart(std::function<void()> start)
{
    actionStart() = std::move(start);
}

void StartAction()
{
    if (actionStart())
        actionStart()();
}

bool RunAction(const std::function<void()> &action)
{
    try {
        StartAction();
        // What the action reads is what the screen shows: a cell still being typed is
        // committed first, or the action does not run (the cell said why).
        if (!DataGrid::finishAllEdits())
            return false;
        // A date still being typed is taken, or the action does not run (the field said why).
        if (!DateEdit::takeTypedDatesOfFocusedWindow())
            return false;
        action();
        return true;
    } catch (const ActionAbandoned &) {
        // The user was told already.
    } catch (const std::exception &error) {
        ShowErrorOf(error);
    } catch (...) {
        ShowError(QStringLiteral("Unknown error."));
    }
    return false;
}

void ShowErrorOf(const std::exception &error)
{
    ShowError(UserErrorText(error));
}
