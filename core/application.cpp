#include "core/application.h"

#include "core/messages.h"
#include "platform/data/db_error.h"

KvApplication::KvApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool KvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowError(QStringLiteral("Unknown error."));
    }
    return false;
}

void ShowException(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const DbError *>(&error))
        ShowError(dbError->message());
    else
        ShowError(QString::fromUtf8(error.what()));
}
