#include "platform/data/statement_waiter.h"

#include "platform/data/db_error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <chrono>

StatementWaiter::~StatementWaiter()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

namespace {

StatementWaiter::LongWaitNotice &longWaitNotice()
{
    static StatementWaiter::LongWaitNotice instance;
    return instance;
}

}  // namespace

void StatementWaiter::setLongWaitNotice(LongWaitNotice notice)
{
    longWaitNotice() = std::move(notice);
}

QString StatementWaiter::busyText()
{
    return QStringLiteral("Program masih menunggu jawaban server database untuk pekerjaan sebelumnya.");
}

void StatementWaiter::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || (m_call && !m_done); });
        if (m_stop)
            return;
        const std::function<bool()> &call = *m_call;
        lock.unlock();
        bool result = false;
        try {
            result = call();
        } catch (...) {
            result = false;  // the calls report through the driver's error, never by throwing
        }
        lock.lock();
        m_result = result;
        m_done = true;
        m_changed.notify_all();
    }
}

bool StatementWaiter::run(const std::function<bool()> &call)
{
    if (m_waiting)
        throw DbError(busyText());
    m_waiting = true;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    std::unique_lock lock(m_mutex);
    m_call = &call;
    m_done = false;
    m_changed.notify_all();
    const bool mayRunEvents =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    auto wait = std::chrono::milliseconds(quietWaitMs);
    QElapsedTimer waited;
    waited.start();
    bool noticeShown = false;
    while (!m_changed.wait_for(lock, wait, [this] { return m_done; })) {
        // The server is slow to answer: what is pending runs, user input aside until the
        // notice is up (modal: the user reaches nothing else).
        if (!mayRunEvents)
            continue;
        lock.unlock();
        if (!noticeShown && longWaitNotice() && waited.elapsed() >= noticeAfterMs) {
            noticeShown = true;
            longWaitNotice()(true);
        }
        QCoreApplication::processEvents(noticeShown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        lock.lock();
        wait = std::chrono::milliseconds(repaintEveryMs);
    }
    m_call = nullptr;
    const bool result = m_result;
    lock.unlock();
    if (noticeShown && longWaitNotice())
        longWaitNotice()(false);
    m_waiting = false;
    return result;
}
