#pragma once
// The thread that owns a connection, and the wait for it that does not freeze the program:
// a server that does not answer (stopped, or the network gone) holds a statement until the
// connection's read or write timeout passes, and all that time the windows still repaint.
//
// Why a thread: the client library blocks inside the call that waits for the server, so a
// timer on the waiting thread never fires and nothing can repaint. Everything that touches
// the connection runs on the waiter's thread: the connection is made there, connected and
// set up there, its statements are prepared, run and read there, its transactions begin
// and end there, and it is closed there (Qt's driver is used only from the thread that made
// it). The caller hands a piece of work over (run) and waits for it; what the work throws is
// caught on the waiter's thread and thrown again on the caller's, so nothing is lost and the
// waiter is ready for the next piece of work however the last one ended.
//
// The caller's thread waits a short moment without doing anything (the usual statement ends
// within it, and nothing else of the program runs in between); after that it lets the event
// loop run what is pending except user input (as the client tools of backup and restore are
// waited for), so the windows repaint and timers tick, and no click or key starts a second
// piece of work on the waiting connection. A piece of work that something started meanwhile
// on the same connection (a timer's refresh) is refused with busyText(): the connection
// carries one statement at a time.
//
// A wait longer than noticeAfterMs is shown to the user by the program's long-wait notice
// (setLongWaitNotice: a modal window that lets the user end the program rather than wait
// for the server's timeout). While the notice is up, user input runs too: the notice is
// modal, so input reaches only it. What the wait is for (waitingFor) is found out by the
// wait's probe, when the caller gives one: the server itself may be silent, or it answers
// and the statement waits for rows another session holds (another workstation's save).

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class StatementWaiter
{
public:
    StatementWaiter();
    // Runs the work handed over with post() that has not run yet, then ends the thread.
    ~StatementWaiter();
    StatementWaiter(const StatementWaiter &) = delete;
    StatementWaiter &operator=(const StatementWaiter &) = delete;

    // Finds out whether the server answers on another connection. Called on the caller's
    // thread once the work has waited probeAfterMs; returns the check itself (true when the
    // server answers within a short time), which runs on a thread of its own, or nothing.
    using ServerProbe = std::function<std::function<bool()>()>;

    // Runs the work on the waiter's thread and returns when it has ended; what it threw is
    // thrown here. Throws DbError(busyText()) when called again while work is waited for.
    // The probe, when given, is started once the work has waited probeAfterMs.
    void run(const std::function<void()> &work, const ServerProbe &probe = {});
    // The same for a call that reports by its result (a statement's exec, prepare, next
    // result; begin, commit, rollback).
    bool run(const std::function<bool()> &call, const ServerProbe &probe = {});
    // Runs the work on the waiter's thread without waiting for it: after the work now
    // running, before any other. For what must end on the waiter's thread when nobody can
    // wait (a query given up inside another statement's wait).
    void post(std::function<void()> work);

    bool isWaiting() const { return m_waiting; }
    // Whether the calling thread is the waiter's own (its work runs there).
    bool isOwnThread() const { return std::this_thread::get_id() == m_ownThread; }

    static QString busyText();

    // What the program's thread waits for at the moment (its innermost wait).
    enum class WaitingFor {
        Server,    // the server has not answered (or it is not known yet)
        OtherSave  // the server answers; the statement waits for rows another session holds
    };
    static WaitingFor waitingFor();

    // Called with true when work of the program's thread has waited noticeAfterMs, and with
    // false when it has ended; it must show a modal window (or nothing). Set once by the
    // program; empty: no notice, and user input waits for the statement.
    using LongWaitNotice = std::function<void(bool shown)>;
    static void setLongWaitNotice(LongWaitNotice notice);
    static constexpr int noticeAfterMs = 2000;
    // When the probe starts: its answer is there before the notice shows.
    static constexpr int probeAfterMs = 1000;
    // How long the caller waits before the event loop runs, and how often it runs then.
    static constexpr int quietWaitMs = 100;
    static constexpr int repaintEveryMs = 30;

private:
    struct Job
    {
        std::function<void()> work;
        bool waited = false;  // a caller waits for it (run), or nobody does (post)
    };
    void loop();

    std::thread m_thread;
    std::thread::id m_ownThread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_done = false;          // the waited job has ended
    std::exception_ptr m_thrown;  // what the waited job threw
    bool m_stop = false;
    bool m_waiting = false;
};
