#include "app/umain.h"
#include "core/app_paths.h"
#include "core/u_utils_init.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(AppTitle));
    InitUtils(); // locale and busy cursor, before any window exists

    TFMain mainWindow;
    mainWindow.showMaximized();
    return QApplication::exec();
}
