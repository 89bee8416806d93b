/*
 * Builds DbError from a message, or from a QSqlError, preferring the server's text, then the
 * driver's, then a fixed message.
 */
#include "platform/data/db_error.h"

#include <QSqlError>

DbError::DbError(const QString &message, int code, const QString &statement)
    : AppError(message)
    , m_code(code)
    , m_statement(statement)
{
}

DbError DbError::fromSqlError(const QSqlError &error, const QString &statement)
{
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.driverText().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Unknown database error.");
    // A native code that is empty or not a number becomes 0 through toInt.
    return DbError(message, error.nativeErrorCode().toInt(), statement);
}
