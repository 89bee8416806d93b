#include "app/program_login.h"
#include "app/umain.h"
#include "core/application.h"
#include "core/records/app_paths.h"
#include "core/u_utils_init.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/server_wait_notice.h"
#include "session/login_settings.h"

int main(int argc, char *argv[])
{
    KvApplication app(argc, argv);  // the last net for an error that escapes an action
    // No application display name: the window system would append it to every caption,
    // and captions stand as the windows give them.
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    TakeInitialAdminPasswordFromEnvironment();  // no process the program starts inherits it
    InitUtils();                                // locale and busy cursor, before any window exists
    InstallServerWaitNotice();                  // a server that stops answering can be left by closing the program

    TFMain mainWindow;
    ProgramLogin login(mainWindow);  // the login, the unit choice and the session's end
    // The connect loop and the login run before the event loop: when they end the
    // program, main returns here (quitting an event loop that has not started would do
    // nothing).
    bool started = false;
    try {
        started = mainWindow.startUp();
    } catch (const std::exception &error) {  // outside any event handler: not caught by app
        ShowErrorOf(error);
    }
    if (!started)
        return 0;
    mainWindow.showMaximized();
    return QApplication::exec();
}
