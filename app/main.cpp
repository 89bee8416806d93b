#include "app/program_login.h"
#include "app/umain.h"
#include "core/app_paths.h"
#include "core/application.h"
#include "core/u_utils_init.h"

int main(int argc, char *argv[])
{
    KvApplication app(argc, argv);  // shows what an action throws in the "Error" box
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(AppTitle));
    InitUtils(); // locale and busy cursor, before any window exists

    TFMain mainWindow;
    ProgramLogin login(mainWindow);  // the login, the unit choice and the session's end
    // The connect loop and the login run before the event loop: when they end the
    // program, main returns here (quitting an event loop that has not started would do
    // nothing).
    bool started = false;
    try {
        started = mainWindow.startUp();
    } catch (const std::exception &error) {  // outside any event handler: not caught by app
        ShowException(error);
    }
    if (!started)
        return 0;
    mainWindow.showMaximized();
    return QApplication::exec();
}
