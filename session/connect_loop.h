#pragma once
// The start-up's connect loop: connects the program's connection from the enabled
// connection profile, with at most three failures. The profile store, the settings
// dialog and the connection itself come in through small interfaces, so that the loop
// runs the same with the real file, dialog and server as with the stand-ins of tests.

#include "session/koneksi_profile.h"

#include <QString>

class QWidget;

// Where the loop reads the enabled profile and lets the user change the profiles.
class ProfileSource
{
public:
    virtual ~ProfileSource() = default;
    virtual bool loadActiveProfile(TKoneksiProfile &profile) = 0;  // LoadActiveProfile
    virtual bool showKoneksi(TKoneksiProfile &profile) = 0;        // ShowKoneksi
};

// Opens the program's connection. tryOpen never throws and never shows anything: a
// failure is only counted by the loop (the server's text may go to the log, never the
// password).
class DatabaseConnector
{
public:
    virtual ~DatabaseConnector() = default;
    virtual bool tryOpen(const TKoneksiProfile &profile) = 0;
};

// The profiles file and the dialog TFKoneksi, over the given parent window.
class FileProfileSource : public ProfileSource
{
public:
    explicit FileProfileSource(QWidget *dialogParent = nullptr)
        : m_dialogParent(dialogParent)
    {
    }
    bool loadActiveProfile(TKoneksiProfile &profile) override;
    bool showKoneksi(TKoneksiProfile &profile) override;

private:
    QWidget *m_dialogParent;
};

constexpr int MaxConnectFailures = 3;

// Loads the enabled profile, then, while not connected and fewer than three failures:
// - an enabled profile ("Y"): try to open under the busy cursor; on failure count it,
//   show "GAGAL KONEKSI KE DATABASE!!!\rJumlah gagal: n" and open the settings;
// - no enabled profile: count it and ask "Data Koneksi belum dipilih. \rJumlah gagal: n
//   \rCoba lagi?"; any answer but "Ya" gives up, "Ya" opens the settings.
// True when the connection opened.
bool RunConnectLoop(ProfileSource &profiles, DatabaseConnector &connector);

QString ConnectFailedText(int failures);
QString NoProfileText(int failures);
