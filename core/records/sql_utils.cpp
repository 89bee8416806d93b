/*
 * Holds the program's one shared connection pointer in a function-local static, hands it out,
 * reopens it when lost, and runs scripts on it; the pointer is never deleted here.
 */
#include "core/records/sql_utils.h"

#include "core/records/wait_notice.h"
#include "platform/data/script_runner.h"

namespace {

DbConnection *&sharedConnection()
{
    // Null until SetKoneksi stores a connection.
    static DbConnection *connection = nullptr;
    return connection;
}

}  // namespace

void SetKoneksi(DbConnection *connection)
{
    sharedConnection() = connection;
}

DbConnection *GetKoneksi()
{
    return sharedConnection();
}

DbConnection &RequireKoneksi()
{
    DbConnection *connection = sharedConnection();
    if (!connection)
        throw DbError(QStringLiteral("No database connection."));
    return *connection;
}

bool ReopenLostKoneksi()
{
    DbConnection *connection = sharedConnection();
    if (!connection || !connection->isLost())
        return true;
    // The notice lives until the function returns, so the busy cursor shows for the whole reopen.
    const WaitNotice wait;
    return connection->reopenIfLost();
}

bool RunScript(const QStringList &lines)
{
    try {
        RunSqlScript(RequireKoneksi(), lines.join(u'\n'));
        return true;
    } catch (...) {
        return false;
    }
}
