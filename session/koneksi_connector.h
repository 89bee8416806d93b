#pragma once
// The connect loop's connector for the program's own connection: opens it from the
// profile and, once it is open, makes it the shared connection (SetKoneksi). A failure
// is never shown (the loop shows only its count); the program's log on standard error
// carries the server's text with the server, database and user, never the password.

#include "platform/data/db_connection.h"
#include "session/connect_loop.h"

class KoneksiConnector : public DatabaseConnector
{
public:
    explicit KoneksiConnector(DbConnection &connection)
        : m_connection(connection)
    {
    }
    bool tryOpen(const TKoneksiProfile &profile) override;

private:
    DbConnection &m_connection;
};

ConnectionSettings ConnectionSettingsOf(const TKoneksiProfile &profile);

// The local option of this workstation that sets how long a statement waits for a server
// that does not answer (ConnectionSettings::serverTimeoutSeconds): whole seconds, at least
// 10; missing or anything else gives the default.
inline QString ServerTimeoutOption()
{
    return QStringLiteral("server_timeout_seconds");
}
int ServerTimeoutSeconds();
