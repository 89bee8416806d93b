#pragma once
// How the program sets up its login component: the application id of the rights rows,
// the remembered-login file beside the program, the initial administrator password, the
// first-login notice and the password rule (minimum length 5, a password not forced).

#include "platform/login/user_control.h"

#include <QString>

// UCModule of the program's rights rows.
inline const QString RightsApplicationId = QStringLiteral("Kalvendora");

// <home>/<program file name without its extension>.conf
QString RememberedLoginFileName();

// The administrator's initial password: the one the environment variable
// KALVENDORA_ADMIN_PASSWORD gave (scripts), otherwise the local option
// InitialAdminPasswordOption. Never built in: empty when neither is set.
inline const QString InitialAdminPasswordOption = QStringLiteral("admin_password_awal");
QString InitialAdminPassword();
// Takes the variable out of the environment, into the program's memory, when it is set:
// the processes the program starts do not inherit it. The program does so at its start;
// InitialAdminPassword does so too.
void TakeInitialAdminPasswordFromEnvironment();
// After the administrator got the initial password, it is forgotten, and a password in the
// local options file is removed from it: it is not kept in clear longer than needed.
void ForgetInitialAdminPassword();

QString FirstLoginNotice();

UserControlSettings ProgramLoginSettings();
