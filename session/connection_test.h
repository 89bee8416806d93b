#pragma once
// "Test..." of the connection dialog: connects with a profile on a connection of its own
// (a unique connection name, closed and removed before returning), never on the
// program's shared connection.

#include "session/koneksi_profile.h"

#include <QString>

struct ConnectionTestResult
{
    bool connected = false;
    QString errorText;  // the server's message when the attempt failed with one
};

ConnectionTestResult TestProfileConnection(const TKoneksiProfile &profile, int timeoutSeconds = 10);
