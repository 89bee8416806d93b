#pragma once
// Runs a connection's statements in a thread of their own while the calling thread waits
// without freezing the program: a server that does not answer (stopped, or the network
// gone) holds the statement until the connection's read or write timeout passes, and all
// that time the windows still repaint.
//
// Why a thread: the client library blocks inside the call that waits for the server, so a
// timer on the waiting thread never fires and nothing can repaint. The statement's call
// (exec, prepare, the next result, begin, commit, rollback) runs on the waiter's thread;
// the connection is used by one thread at a time only, since the caller waits for it. The
// caller's thread waits a short moment without doing anything (the usual statement ends
// within it, and nothing else of the program runs in between); after that it lets the
// event loop run what is pending except user input (as the client tools of backup and
// restore are waited for), so the windows repaint and timers tick, and no click or key
// starts a second piece of work on the waiting connection. A statement that something
// started meanwhile on the same connection (a timer's refresh) is refused with
// busyText(): the connection carries one statement at a time.

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class StatementWaiter
{
public:
    StatementWaiter() = default;
    ~StatementWaiter();
    StatementWaiter(const StatementWaiter &) = delete;
    StatementWaiter &operator=(const StatementWaiter &) = delete;

    // Runs the call on the waiter's thread and returns its result when it has ended.
    // Throws DbError(busyText()) when called again while a call is waited for.
    bool run(const std::function<bool()> &call);
    bool isWaiting() const { return m_waiting; }

    static QString busyText();
    // How long the caller waits before the event loop runs, and how often it runs then.
    static constexpr int quietWaitMs = 100;
    static constexpr int repaintEveryMs = 30;

private:
    void work();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<bool()> *m_call = nullptr;  // set while a call waits to run or runs
    bool m_result = false;
    bool m_done = false;
    bool m_stop = false;
    bool m_waiting = false;
};
