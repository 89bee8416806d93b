/*
 * Gives the login component the program's own message, question and input boxes, collected in one
 * LoginPrompts value and installed with SetLoginPrompts.
 */
#include "session/login_boxes.h"

#include "core/input_box.h"
#include "core/messages.h"
#include "platform/login/login_prompts.h"

void InstallLoginPrompts()
{
    LoginPrompts prompts;
    prompts.warning = ShowPeringatan;
    prompts.information = ShowInformasi;
    // Only mrYa confirms; any other answer counts as no.
    prompts.confirm = [](const QString &text) { return ShowKonfirmasi(text) == mrYa; };
    prompts.input = InputQuery;
    SetLoginPrompts(std::move(prompts));
}
