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
//
// A wait longer than noticeAfterMs is shown to the user by the program's long-wait notice
// (setLongWaitNotice: a modal window that lets the user end the program rather than wait
// for the server's timeout). While the notice is up, user input runs too: the notice is
// modal, so input reaches only it.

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

    // Called with true when a statement of the program's thread has waited noticeAfterMs,
    // and with false when it has ended; it must show a modal window (or nothing). Set
    // once by the program; empty: no notice, and user input waits for the statement.
    using LongWaitNotice = std::function<void(bool shown)>;
    static void setLongWaitNotice(LongWaitNotice notice);
    static constexpr int noticeAfterMs = 2000;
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
