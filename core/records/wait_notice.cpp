#include "core/records/wait_notice.h"

namespace {

WaitNoticeHook waitStart = nullptr;
WaitNoticeHook waitEnd = nullptr;

}  // namespace

void SetWaitNotice(WaitNoticeHook start, WaitNoticeHook end)
{
    waitStart = start;
    waitEnd = end;
}

WaitNotice::WaitNotice()
{
    // Started and ended as a pair: a notice installed or removed meanwhile does not end a
    // wait it never started.
    if (waitStart && waitEnd) {
        m_end = waitEnd;
        waitStart();
    }
}

WaitNotice::~WaitNotice()
{
    if (m_end)
        m_end();
}
