#pragma once
// The boundary of a user's action (a menu item, a button, a key): what the action throws
// ends only that action. Its message (UserErrorText) is shown in the "Error" box and the
// program goes on. Every menu action passes through it (ConnectWithRight); a window's own
// buttons connect through it too (the list-window base does).
//
//     connect(button, &QPushButton::clicked, this, [this] { RunAction([this] { save(); }); });

#include <exception>
#include <functional>

// Runs the action; an exception it throws is shown in the "Error" box. Returns true
// when the action ran to its end.
bool RunAction(const std::function<void()> &action);

// Shows the exception's user text in the "Error" box.
void ShowErrorOf(const std::exception &error);
