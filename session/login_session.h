#pragma once
// The login session of the main window: the login, the work-unit choice and the set-up
// of a session, log off, the screen lock, and the user administration calls of the menus.
//
// A session starts (startSession) in this order:
//   1. the current unit is cleared (code "000");
//   2. a new session token is made from it and the display name;
//   3. work tables left with that token are dropped;
//   4. the working year becomes this year;
//   5. the work-unit picker; cancelled, the program ends (no closing question, no backup);
//   6. the chosen unit is loaded into the current unit;
//   7. the status bar shows the user and database, the unit and its address;
//   8. the report header is reopened for the unit, then the header band shows the unit
//      and its logo (the logo is read after the reopen, so it is the new unit's);
//   9. the backup at program start, the balance summary and its timer, the airport list.
// It ends (endSession) at log off: the session's work tables are dropped, the current
// unit cleared, the chosen unit emptied and the balance refresh stopped.

#include "session/login_provider.h"
#include "session/session_host.h"

#include <QString>

class UserControl;

class LoginSession : public LoginProvider
{
public:
    LoginSession(UserControl &users, SessionHost &host);

    void setSteps(SessionSteps steps) { m_steps = std::move(steps); }

    // The login dialog, then the session set-up. False: the program is to end (the login
    // or the unit choice was cancelled).
    bool login() override;
    bool startSession();
    void endSession();

    // "Log Off": asks "Tutup semua form dan Log Off?" (when ask is set); unless "Tidak",
    // closes the child windows, ends the session, forgets the user and shows the login
    // again; a cancelled login or unit choice ends the program. Nothing happens when a
    // child window refuses to close. True when the user was logged off.
    bool logOff(bool ask = true);

    // "Lock Screen": any result but "unlocked" ends the program.
    void lockScreen();
    // "Ganti Password", "Atur User...", "Atur Grup User...".
    bool changePassword();
    void showUsers();
    void showProfiles();

    UserControl &users() { return m_users; }

private:
    void showStatus();

    UserControl &m_users;
    SessionHost &m_host;
    SessionSteps m_steps;
};

// The status bar texts of a session.
QString SessionUserText(const QString &userName, const QString &database, const QString &server);
QString SessionUnitText(const TUnitKerja &unit);
QString SessionAddressText(const TUnitKerja &unit);
