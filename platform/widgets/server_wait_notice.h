#pragma once
// The window shown while a statement has waited a while: it says what for (a server that
// does not answer, stopped or behind a broken network; or, when the server answers another
// connection, another workstation's save that holds the rows), counts the seconds, and
// offers to end the program rather than wait for the connection's timeout. It is modal, so the windows under
// it take no input meanwhile; they still repaint. It goes away by itself when the server
// answers or the timeout ends the statement.
//
// "Tutup Program" asks first; on "Ya" the program ends at once. The server undoes the
// transaction of a connection that goes away, so nothing half-written stays; only a save
// whose COMMIT was already sent may or may not have been written, and the confirmation
// says so. Its window name is "ServerWaitNotice".

// Makes the notice the long-wait notice of every connection's statements
// (StatementWaiter::setLongWaitNotice).
void InstallServerWaitNotice();
