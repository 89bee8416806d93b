#include "platform/data/statement_waiter.h"

#include "platform/data/db_error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <chrono>

namespace {

StatementWaiter::LongWaitNotice &longWaitNotice()
{
    static StatementWaiter::LongWaitNotice instance;
    return instance;
}

// What the program's thread waits for, set by its innermost wait.
std::atomic<StatementWaiter::WaitingFor> g_waitingFor{StatementWaiter::WaitingFor::Server};

}  // namespace

StatementWaiter::StatementWaiter()
{
    const std::lock_guard lock(m_mutex);  // the thread reads its own id only after this
    m_thread = std::thread([this] { loop(); });
    m_ownThread = m_thread.get_id();
}

StatementWaiter::~StatementWaiter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void StatementWaiter::setLongWaitNotice(LongWaitNotice notice)
{
    longWaitNotice() = std::move(notice);
}

QString StatementWaiter::busyText()
{
    return QStringLiteral("Program masih menunggu jawaban server database untuk pekerjaan sebelumnya.");
}

StatementWaiter::WaitingFor StatementWaiter::waitingFor()
{
    return g_waitingFor.load();
}

void StatementWaiter::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;  // stopped, and everything handed over has run
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        std::exception_ptr thrown;
        try {
            job.work();
        } catch (...) {
            thrown = std::current_exception();  // thrown again on the caller's thread
        }
        job.work = nullptr;  // what it holds ends here, on this thread
        lock.lock();
        if (job.waited) {
            m_thrown = thrown;
            m_done = true;
            m_changed.notify_all();
        }
    }
}

void StatementWaiter::post(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(work), false});
    }
    m_changed.notify_all();
}

bool StatementWaiter::run(const std::function<bool()> &call, const ServerProbe &probe)
{
    bool result = false;
    run([&call, &result] { result = call(); }, probe);
    return result;
}

void StatementWaiter::run(const std::function<void()> &work, const ServerProbe &probe)
{
    if (isOwnThread()) {
        work();  // a piece of work that needs another is already where it belongs
        return;
    }
    if (m_waiting)
        throw DbError(busyText());
    // The busy state ends however this call ends.
    struct Waiting
    {
        bool &flag;
        explicit Waiting(bool &f)
            : flag(f)
        {
            flag = true;
        }
        ~Waiting() { flag = false; }
    } waiting(m_waiting);

    std::unique_lock lock(m_mutex);
    m_jobs.push_back({[&work] { work(); }, true});
    m_done = false;
    m_thrown = nullptr;
    lock.unlock();
    m_changed.notify_all();
    lock.lock();

    const bool mayRunEvents =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    const WaitingFor outerWaitingFor = g_waitingFor.load();
    if (mayRunEvents)
        g_waitingFor = WaitingFor::Server;
    auto wait = std::chrono::milliseconds(quietWaitMs);
    QElapsedTimer waited;
    waited.start();
    bool noticeShown = false;
    bool probed = false;
    std::thread probeThread;
    std::atomic<int> serverAnswers{-1};  // the probe's finding: -1 none yet, 0 no, 1 yes
    std::exception_ptr callerThrew;
    while (!m_changed.wait_for(lock, wait, [this] { return m_done; })) {
        // The server is slow to answer: what is pending runs, user input aside until the
        // notice is up (modal: the user reaches nothing else).
        if (!mayRunEvents)
            continue;
        lock.unlock();
        try {
            if (probe && !probed && waited.elapsed() >= probeAfterMs) {
                probed = true;
                if (std::function<bool()> check = probe())
                    probeThread = std::thread([check = std::move(check), &serverAnswers] {
                        bool answers = false;
                        try {
                            answers = check();
                        } catch (...) {
                            answers = false;
                        }
                        serverAnswers = answers ? 1 : 0;
                    });
            }
            if (serverAnswers.load() >= 0)
                g_waitingFor = serverAnswers.load() == 1 ? WaitingFor::OtherSave : WaitingFor::Server;
            if (!noticeShown && longWaitNotice() && waited.elapsed() >= noticeAfterMs) {
                noticeShown = true;
                longWaitNotice()(true);
            }
            QCoreApplication::processEvents(noticeShown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        } catch (...) {
            // Something the event loop ran threw. The work still uses what this caller
            // holds, so it is waited for to its end before the exception goes on.
            callerThrew = std::current_exception();
            lock.lock();
            m_changed.wait(lock, [this] { return m_done; });
            break;
        }
        lock.lock();
        wait = std::chrono::milliseconds(repaintEveryMs);
    }
    const std::exception_ptr thrown = std::exchange(m_thrown, nullptr);
    lock.unlock();
    if (probeThread.joinable())
        probeThread.join();
    if (mayRunEvents)
        g_waitingFor = outerWaitingFor;
    if (noticeShown && longWaitNotice()) {
        try {
            longWaitNotice()(false);
        } catch (...) {
            if (!callerThrew)
                callerThrew = std::current_exception();
        }
    }
    if (callerThrew)
        std::rethrow_exception(callerThrew);
    if (thrown)
        std::rethrow_exception(thrown);
}
