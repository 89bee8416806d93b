#pragma once
// The base of the program's own errors: it carries the text the user is shown, as it
// stands. A refusal of the program itself (a file that cannot be written, a value a rule
// forbids) throws it directly; the database error (DbError) and the report error
// (ReportError) derive from it. UserErrorText (error_text.h) turns any of them into the
// message of the error box.

#include <QString>

#include <stdexcept>

class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
