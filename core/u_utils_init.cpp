#include "core/u_utils_init.h"

#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"

#include <QLocale>

void InitUtils()
{
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    RegisterBusyCursor();
    TButtonedEdit::LoadButtonPicture();
}
