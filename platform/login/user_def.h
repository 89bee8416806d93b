#pragma once
// TUserDef: the logged-in user as the login component keeps it. The component fills the
// identity when a login succeeds; the program keeps its own session fields in the same
// object (the chosen work unit, the working year and the session token).

#include <QString>

struct TUserDef
{
    int userId = 0;     // sys_user.id; 0: nobody is logged in
    QString userName;   // display name: nama_depan trimmed, or the login when empty
    QString userLogin;  // sys_user.uid as stored (not as typed)
    // The md5 hex of the password entered at login or last changed. The password itself
    // is never kept: the screen lock and the change-password rule compare hashes.
    QString passwordHash;
    QString email;
    int profileId = 0;        // sys_user.uc_profile; 0: no profile
    bool privileged = false;  // uc_priv 1 on the user row or on his profile: every right

    // Kept by the program for the session.
    QString activeUnit;  // code of the chosen work unit; empty between sessions
    int workYear = 0;
    QString token;  // 32 lower-case hex digits; names the session's work tables

    bool isLoggedIn() const { return userId != 0; }
};
