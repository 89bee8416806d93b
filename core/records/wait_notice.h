#pragma once
// A wait the user should see while a record's routine runs (opening a lost connection
// again, dropping the session's work tables). The records have no widgets: they mark the
// wait with a WaitNotice, and the program shows it as it likes. The widget library shows
// its busy cursor (RegisterBusyCursor, core/busy_cursor.h, installs it at start-up);
// without an installed notice the wait shows nothing.

using WaitNoticeHook = void (*)();

// Installs what starts and ends a shown wait; nullptr for either shows nothing. The two
// calls pair up: every start is followed by one end. Waits nest.
void SetWaitNotice(WaitNoticeHook start, WaitNoticeHook end);

class WaitNotice
{
public:
    WaitNotice();
    ~WaitNotice();
    WaitNotice(const WaitNotice &) = delete;
    WaitNotice &operator=(const WaitNotice &) = delete;

private:
    WaitNoticeHook m_end = nullptr;  // the end that belongs to the start this one ran
};
