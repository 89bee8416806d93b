#pragma once
// The connection profile of a test database: the enabled profile "Uji" with the private
// server's address and account, as a test writes it into the profiles file of its home
// folder so that the program's start-up and login connect to that database.

#include "session/koneksi_profile.h"
#include "tests/support/test_database.h"

inline TKoneksiProfile TestProfile(const TestDatabase &db)
{
    TKoneksiProfile p;
    p.profile = QStringLiteral("Uji");
    p.server = db.server().host;
    p.port = db.server().port;
    p.uid = db.server().user;
    p.pwd = db.server().password;
    p.db = db.name();
    p.enabled = QStringLiteral("Y");
    return p;
}
