#pragma once
// A refresh that a timer repeats (the balance summary every few seconds). It never runs
// twice at once: an error box shown by one run keeps the event loop turning and the
// timer ticking, and a second run would stack a second box over the first. And a
// failure that repeats is shown once, not at every tick, until a run succeeds again.
//
//     RefreshGuard guard;
//     guard.run([] { readFigures(); }, RefreshGuard::Errors::Once);

#include <QString>

#include <functional>

class RefreshGuard
{
public:
    // Once: a failure with the same message as the last one shown is not shown again
    // (the timer's runs). Always: every failure is shown (a run the user asked for).
    enum class Errors { Once, Always };

    // Runs the refresh unless a run is going on. A failure (any exception) is shown in
    // the "Error" box with its user text (UserErrorText) as errors says and is not passed
    // on. True when the refresh ran
    // and succeeded.
    bool run(const std::function<void()> &refresh, Errors errors);

    bool isRunning() const { return m_running; }
    // The message of the last failure shown; empty after a success.
    QString shownError() const { return m_shownError; }

private:
    bool m_running = false;
    QString m_shownError;
};
