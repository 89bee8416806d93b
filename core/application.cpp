/*
 * Wraps the application's event dispatch in a catch-all, so an exception thrown by any event
 * handler is logged, shown to the user, and the program keeps running.
 */
#include "core/application.h"

#include "platform/widgets/action_boundary.h"
#include "platform/widgets/message_box.h"

#include <QtDebug>

KvApplication::KvApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool KvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        qWarning().noquote() << "An error escaped an event handler outside RunAction:" << error.what();
        ShowErrorOf(error);
    } catch (...) {
        qWarning().noquote() << "An unknown exception escaped an event handler outside RunAction";
        ShowError(QStringLiteral("Unknown error."));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}
