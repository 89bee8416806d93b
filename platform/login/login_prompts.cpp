/*
 * Routes the login component's messages and input through hooks that SetLoginPrompts installs. For
 * each hook left unset, it falls back to a modal Qt box parented to the active window.
 */
#include "platform/login/login_prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// A function-local static, so the hooks exist before any caller uses them, and each hook stays
// empty until it is installed.
LoginPrompts &prompts()
{
    static LoginPrompts instance;
    return instance;
}

// Plain text always: the texts often carry what a user typed.
int showBox(QMessageBox::Icon icon, QString text, QMessageBox::StandardButtons buttons)
{
    // Carriage returns become newlines because callers use "\r" as their line break, as the
    // password rule's messages do.
    QMessageBox box(icon, QApplication::applicationDisplayName(),
                    text.replace(QLatin1Char('\r'), QLatin1Char('\n')), buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void SetLoginPrompts(LoginPrompts p) { prompts() = std::move(p); }

void LoginWarning(const QString &text)
{
    if (prompts().warning)
        return prompts().warning(text);
    showBox(QMessageBox::Warning, text, QMessageBox::Ok);
}

void LoginInformation(const QString &text)
{
    if (prompts().information)
        return prompts().information(text);
    showBox(QMessageBox::Information, text, QMessageBox::Ok);
}

bool LoginConfirm(const QString &text)
{
    if (prompts().confirm)
        return prompts().confirm(text);
    return showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool LoginInput(const QString &caption, const QString &prompt, QString &value)
{
    if (prompts().input)
        return prompts().input(caption, prompt, value);
    // On cancel, value is left as it was, matching the input hook's contract.
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}
