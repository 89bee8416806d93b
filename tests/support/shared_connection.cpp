/*
 * Opens the program's DbConnection with settings taken from a TestDatabase fixture and registers
 * it as the shared connection; the destructor takes it away again.
 */
#include "tests/support/shared_connection.h"

#include "core/records/sql_utils.h"

SharedConnection::~SharedConnection()
{
    // The shared connection is cleared only while it is still this one, so a connection set by
    // someone else since then is left in place.
    if (GetKoneksi() == &m_connection)
        SetKoneksi(nullptr);
}

ConnectionSettings SharedConnection::settingsFor(const TestDatabase &database)
{
    ConnectionSettings settings;
    settings.server = database.server().host;
    settings.port = database.server().port;
    settings.user = database.server().user;
    settings.password = database.server().password;
    settings.database = database.name();
    settings.connectTimeoutSeconds = 5;
    return settings;
}

bool SharedConnection::open(const TestDatabase &database)
{
    try {
        m_connection.open(settingsFor(database));
    } catch (const DbError &error) {
        m_error = QStringLiteral("cannot open the shared connection: ") + error.message();
        return false;
    }
    SetKoneksi(&m_connection);
    return true;
}
