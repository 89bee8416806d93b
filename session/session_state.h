#pragma once
// The work unit of the session (CurrentUnit): cleared at every login and log off, filled
// with the unit chosen after a login. Windows read its code as the session's unit. The
// user of the session is CurrentUser() of the login component (platform/login).

#include "core/records/unit_kerja.h"

TUnitKerja &CurrentUnit();
