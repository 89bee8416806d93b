/*
 * Builds the login component's settings: the remembered-login file name, the initial administrator
 * password and the function that forgets it, the first-login notice and the password rule. A
 * password given in the environment is moved once into a function-local static and removed from
 * the environment, so later reads come from memory.
 */
#include "session/login_settings.h"

#include "core/records/app_paths.h"
#include "core/records/options.h"

#include <QCoreApplication>
#include <QFileInfo>

QString RememberedLoginFileName()
{
    // completeBaseName drops only the last suffix: "kalvendora.exe" gives "kalvendora".
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return AppHomeDir() + u'/' + program + QStringLiteral(".conf");
}

namespace {

const char InitialAdminPasswordVariable[] = "KALVENDORA_ADMIN_PASSWORD";

// The password the environment gave, once taken out of it.
QString &passwordFromEnvironment()
{
    // A function-local static lives until the program exits and is shared by every caller.
    static QString password;
    return password;
}

}  // namespace

void TakeInitialAdminPasswordFromEnvironment()
{
    // Once the variable has been removed, later calls return here and keep the value already
    // stored.
    if (!qEnvironmentVariableIsSet(InitialAdminPasswordVariable))
        return;
    passwordFromEnvironment() = qEnvironmentVariable(InitialAdminPasswordVariable);
    // The processes the program starts (the client tools of backup and restore) inherit
    // its environment: the password is kept in memory only.
    qunsetenv(InitialAdminPasswordVariable);
}

QString InitialAdminPassword()
{
    TakeInitialAdminPasswordFromEnvironment();
    // An empty value in memory falls through to the option, so an empty variable behaves as if it
    // were not set.
    if (!passwordFromEnvironment().isEmpty())
        return passwordFromEnvironment();
    return GetOption(InitialAdminPasswordOption, true);
}

void ForgetInitialAdminPassword()
{
    passwordFromEnvironment().clear();
    // The option is written only when it holds something, so the options file is not rewritten for
    // nothing.
    if (!GetOption(InitialAdminPasswordOption, true).isEmpty())
        SetOption(InitialAdminPasswordOption, QString(), true);
}

QString FirstLoginNotice()
{
    return QStringLiteral("Login awal: Admin.\rPassword awal adalah password yang diberikan saat instalasi."
                          "\rSegera ganti password melalui menu Ganti Password.");
}

UserControlSettings ProgramLoginSettings()
{
    UserControlSettings settings;
    settings.applicationId = RightsApplicationId;
    settings.rememberedLoginFile = RememberedLoginFileName();
    // These are passed as functions, so the component reads the password only when needed, and
    // reporting its use clears it.
    settings.initialAdminPassword = InitialAdminPassword;
    settings.usedInitialAdminPassword = ForgetInitialAdminPassword;
    settings.firstLoginNotice = FirstLoginNotice();
    settings.passwordRule.minimumLength = 5;
    settings.passwordRule.forcePassword = false;
    return settings;
}
