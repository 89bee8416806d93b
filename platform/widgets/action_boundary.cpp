#include "platform/widgets/action_boundary.h"

#include "platform/data/error_text.h"
#include "platform/widgets/message_box.h"

bool RunAction(const std::function<void()> &action)
{
    try {
        action();
        return true;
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
