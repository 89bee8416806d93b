#pragma once
// The error of the data layer. A failing statement throws it with the server's own
// message, the server's error number and the statement that failed; the layer's own
// refusals (an unbound parameter, "SQL is empty.", a misuse of a dataset) throw it with
// code 0. message() is the server's text; what the user is shown comes from
// UserErrorText (error_text.h), which keeps the server's text for the program's log.

#include "platform/data/app_error.h"

#include <QString>

class QSqlError;

// The program's own error number (outside the server's and the client library's ranges):
// the server did not answer a statement within the connection's timeout, and the
// connection was given up. It counts as a lost connection.
constexpr int ServerNoAnswerCode = 9013;

class DbError : public AppError
{
public:
    explicit DbError(const QString &message, int code = 0, const QString &statement = {});

    // Built from what the driver reports; falls back to the driver's text when the
    // server sent none (a lost connection, for instance).
    static DbError fromSqlError(const QSqlError &error, const QString &statement);

    int code() const { return m_code; }  // the server's error number, 0 for our own
    QString statement() const { return m_statement; }

private:
    int m_code = 0;
    QString m_statement;
};
