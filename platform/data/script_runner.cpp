/*
 * Splits the script with SplitSqlScript, then runs each statement in order through one reused
 * DbQuery and returns how many statements there were.
 */
#include "platform/data/script_runner.h"

#include "platform/data/db_query.h"
#include "platform/data/sql_text.h"

int RunSqlScript(DbConnection &connection, const QString &script)
{
    const QStringList statements = SplitSqlScript(script);
    DbQuery query(connection);
    for (const QString &statement : statements) {
        query.setSql(statement);
        query.execute();
    }
    return int(statements.size());
}
