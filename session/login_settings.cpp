#include "session/login_settings.h"

#include "core/app_paths.h"
#include "core/options.h"

#include <QCoreApplication>
#include <QFileInfo>

QString RememberedLoginFileName()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return AppHomeDir() + u'/' + program + QStringLiteral(".conf");
}

QString InitialAdminPassword()
{
    const QString fromEnvironment = qEnvironmentVariable("KALVENDORA_ADMIN_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return GetOption(InitialAdminPasswordOption, true);
}

void ForgetInitialAdminPassword()
{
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
    settings.initialAdminPassword = InitialAdminPassword;
    settings.usedInitialAdminPassword = ForgetInitialAdminPassword;
    settings.firstLoginNotice = FirstLoginNotice();
    settings.passwordRule.minimumLength = 5;
    settings.passwordRule.forcePassword = false;
    return settings;
}
