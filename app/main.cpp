#include "app/umain.h"
#include "core/app_paths.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(AppTitle));

    TFMain mainWindow;
    mainWindow.showMaximized();
    return QApplication::exec();
}
