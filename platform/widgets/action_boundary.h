#pragma once
// The boundary of a user's action (a menu item, a button, a key): what the action throws
// ends only that action. Its message (UserErrorText) is shown in the "Error" box and the
// program goes on. Every menu action passes through it (ConnectWithRight); a window's own
// buttons connect through it too (the list-window base does).
//
//     connect(button, &QPushButton::clicked, this, [this] { RunAction([this] { save(); }); });

#include <exception>
#include <functional>

// Thrown by an action start that has told the user itself why the action does not run
// (the database was restored meanwhile): the action ends without a second box.
class ActionAbandoned : public std::exception
{
public:
    const char *what() const noexcept override { return "The action was abandoned at its start."; }
};

// Runs the action; an exception it throws is shown in the "Error" box. Returns true
// when the action ran to its end. Before the action, the action start runs, and then the
// edits open in the grids are finished (DataGrid::finishAllEdits): a value still being
// typed in a cell is committed, a row added in place written; when a cell or row is
// refused the action does not run. So are the dates typed in the window where the focus
// stands (DateEdit::takeTypedDatesOfFocusedWindow): a text that is no date refuses the
// action.
bool RunAction(const std::function<void()> &action);

// What every action does before its own work (the program opens its database connection
// again there when it was lost). An action start that throws ends the action with its
// message. Nested actions (a button of a dialog that an action opened) run it too.
void SetActionStart(std::function<void()> start);
// Runs the action start; for work that begins without RunAction (a timer's refresh).
void StartAction();

// Shows the exception's user text in the "Error" box.
void ShowErrorOf(const std::exception &error);
