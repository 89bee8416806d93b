#pragma once
// The busy cursor (cursor 857 of the old screens): shown over the whole program while
// long work runs. Prefer the scoped guard; BusyCursorOn/BusyCursorOff stay for the places
// that switch it on and off in separate steps. Both nest: the busy cursor goes away when
// the last level that switched it on is left, and a stray extra Off does nothing, so a
// nested pair can never leave it stuck.

#include <QCursor>

// Loads the picture <home>/imgs/apc/spc-02.png (hotspot in its middle) as the busy
// cursor, or takes the platform's wait cursor when there is none, and shows it over the
// waits the records mark (core/records/wait_notice.h). Called once at start-up by InitUtils;
// calling it again reloads the picture.
void RegisterBusyCursor();
QCursor BusyCursorShape();

void BusyCursorOn();
void BusyCursorOff();
bool IsBusyCursorOn();

class BusyCursor
{
public:
    BusyCursor() { BusyCursorOn(); }
    ~BusyCursor() { BusyCursorOff(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
