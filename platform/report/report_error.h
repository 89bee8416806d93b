#pragma once
// The one error type of the report layer: a template that cannot be read, an object the
// window fills that the template lacks, a dataset a template needs that nobody bound.
// The message is the user's text; the window's boundary shows it in the error box.

#include <QString>

#include <stdexcept>

class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
