#include "core/u_utils_init.h"

#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"
#include "platform/widgets/qt_texts.h"

#include <QLocale>

void InitUtils()
{
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    InstallQtTexts();  // Qt's own texts (the file dialog, the edit menus) in Indonesian
    RegisterBusyCursor();
    TButtonedEdit::LoadButtonPicture();
}
