#pragma once
// How the login component's dialogs speak to the user: a warning, a notice, a yes/no
// question and a one-line input. The program installs its own message boxes and input
// box here at start (so tests answer them like every other box); without that, plain
// Qt boxes are used.

#include <QString>

#include <functional>

class QWidget;

struct LoginPrompts
{
    std::function<void(const QString &text)> warning;
    std::function<void(const QString &text)> information;
    std::function<bool(const QString &text)> confirm;  // true: "yes"
    // true with the entered text in value; false (value unchanged) when cancelled
    std::function<bool(const QString &caption, const QString &prompt, QString &value)> input;
};

void SetLoginPrompts(LoginPrompts prompts);

void LoginWarning(const QString &text);
void LoginInformation(const QString &text);
bool LoginConfirm(const QString &text);
bool LoginInput(const QString &caption, const QString &prompt, QString &value);
