#include "app/umain.h"
#include "core/app_paths.h"
#include "core/application.h"

int main(int argc, char *argv[])
{
    KvApplication app(argc, argv);  // shows what an action throws in the "Error" box
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(AppTitle));

    TFMain mainWindow;
    mainWindow.showMaximized();
    return QApplication::exec();
}
