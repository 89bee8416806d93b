/*
 * Finds the home folder (KALVENDORA_HOME made absolute when set and not empty, else the
 * executable's folder) and builds the config, reports and imgs paths beneath it.
 */
#include "core/records/app_paths.h"

#include <QCoreApplication>
#include <QDir>

QString AppHomeDir()
{
    const QString fromEnv = qEnvironmentVariable("KALVENDORA_HOME");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString ConfigDir()
{
    return AppHomeDir() + QStringLiteral("/config");
}
QString ReportsDir()
{
    return AppHomeDir() + QStringLiteral("/reports");
}
QString ImagesDir()
{
    return AppHomeDir() + QStringLiteral("/imgs");
}
