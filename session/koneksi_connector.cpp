/*
 * Opens the program's connection from a connection profile. ConnectionSettingsOf copies the
 * profile's server, port, database, user and password and adds the timeout read from the local
 * option. tryOpen opens the connection with those settings. On failure it logs the whereTo text
 * and the server's message; on success it installs a reopen source and publishes the connection
 * with SetKoneksi.
 */
#include "session/koneksi_connector.h"

#include "core/records/options.h"
#include "core/records/sql_utils.h"

#include <QtDebug>

namespace {

QString whereTo(const TKoneksiProfile &p)
{
    // For example, db "kal", server "srv", port 3306 and uid "adm" give "kal@srv:3306 as adm"; the
    // password never enters this text.
    return QStringLiteral("%1@%2:%3 as %4").arg(p.db, p.server).arg(p.port).arg(p.uid);
}

}  // namespace

int ServerTimeoutSeconds()
{
    bool isNumber = false;
    const int seconds = GetOption(ServerTimeoutOption(), true).trimmed().toInt(&isNumber);
    // A blank, non-numeric or too small value falls back to the default: "5" or "abc" gives the
    // default, and " 30 " gives 30.
    return isNumber && seconds >= 10 ? seconds : ConnectionSettings::DefaultServerTimeoutSeconds;
}

ConnectionSettings ConnectionSettingsOf(const TKoneksiProfile &profile)
{
    ConnectionSettings settings;
    settings.server = profile.server;
    settings.port = profile.port;
    settings.database = profile.db;
    settings.user = profile.uid;
    settings.password = profile.pwd;
    settings.serverTimeoutSeconds = ServerTimeoutSeconds();
    return settings;
}

bool KoneksiConnector::tryOpen(const TKoneksiProfile &profile)
{
    try {
        // The settings are built anew on each attempt, so a changed timeout option takes effect at
        // the next try.
        m_connection.open(ConnectionSettingsOf(profile));
    } catch (const std::exception &error) {
        qWarning().noquote() << "Connecting to" << whereTo(profile) << "failed:" << QString::fromUtf8(error.what());
        return false;
    }
    // A lost connection is opened again from the profile enabled at that moment.
    m_connection.setReopenSource([]() -> std::optional<ConnectionSettings> {
        TKoneksiProfile enabled;
        if (!LoadActiveProfile(enabled))
            return std::nullopt;
        return ConnectionSettingsOf(enabled);
    });
    // SetKoneksi is reached only when open did not throw and the reopen source is set.
    SetKoneksi(&m_connection);
    qInfo().noquote() << "Connected to" << whereTo(profile);
    return true;
}
