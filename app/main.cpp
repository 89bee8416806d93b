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
    mainWindow.showMaximized();
    return QApplication::exec();
}
