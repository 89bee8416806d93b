#pragma once
// An action a timer starts (or a call queued for a moment later), not the user's click or
// key. The program's timers keep running while a statement waits for the server (the
// wait lets the event loop run, user input aside), and the connection carries one
// statement at a time: run then, such an action would meet the waiting connection and be
// refused in an "Error" box. It waits instead until no statement is waited for, and then
// runs as the user's action does (RunAction). A refresh that a timer repeats steps aside
// for that tick (RefreshGuard).
//
//     connect(timer, &QTimer::timeout, this, [this] { RunTimerAction(this, [this] { load(); }); });

#include <functional>

class QObject;

// Whether a statement of the program's connection is being waited for now.
bool StatementWaitedFor();

// Runs the work now, or, while a statement is waited for, once the wait has ended; dropped
// when the context is gone by then. For queued work with a handling of its own errors.
void WhenNoStatementWaits(QObject *context, std::function<void()> work);

// Runs the action as RunAction does: now, or, while a statement is waited for, once the
// wait has ended. The action is dropped without a word when the context (its window) is
// gone by then; an action that may no longer apply then checks its window's state itself.
void RunTimerAction(QObject *context, std::function<void()> action);
