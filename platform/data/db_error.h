#pragma once
// The one exception type of the data layer. A failing statement throws it with the
// server's own message, the server's error number and the statement that failed; the
// layer's own refusals (an unbound parameter, "SQL is empty.", a misuse of a dataset)
// throw it with code 0.

#include <QString>

#include <stdexcept>

class QSqlError;

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, int code = 0, const QString &statement = {});

    // Built from what the driver reports; falls back to the driver's text when the
    // server sent none (a lost connection, for instance).
    static DbError fromSqlError(const QSqlError &error, const QString &statement);

    QString message() const { return m_message; }
    int code() const { return m_code; }            // the server's error number, 0 for our own
    QString statement() const { return m_statement; }

private:
    QString m_message;
    int m_code = 0;
    QString m_statement;
};
