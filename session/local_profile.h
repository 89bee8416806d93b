#pragma once
// The profile that the run command keeps for the local development server, written by
// the tool kalvendora-profile from the same file code as the program's own.

#include "session/koneksi_profile.h"

enum class LocalProfileOutcome {
    Written,             // no profile existed: the file now holds this one, enabled
    Refreshed,           // a profile of this name existed: its server details were brought up to date
    LeftAlone,           // up to date already, or only other profiles exist: nothing changed
    SetAsideAndWritten,  // the file could not be read: it was renamed aside (kept as it
                         // was) and a new file holds this profile, enabled
    FileUnreadable,      // the file cannot be read and could not be renamed: left as it is
    WriteFailed,
};

// Makes sure the file holds `local`:
// - an unreadable file is set aside (SetAsideProfilesFile, its name in `asideName`) and
//   a new one written as without a file;
// - without a file or without any profile, writes it as the one enabled profile;
// - when profiles exist and one is named like `local`, updates that row's server, port,
//   user, password and database (the port and password of a rebuilt server change),
//   keeping its place and its enabled flag;
// - otherwise changes nothing: the user's own choice of profiles stands.
LocalProfileOutcome EnsureLocalProfile(const QString &fileName, const TKoneksiProfile &local, QString *error = nullptr,
                                       QString *asideName = nullptr);
