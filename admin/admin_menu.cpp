#include "admin/admin_menu.h"

#include "admin/backup.h"
#include "core/menu_registry.h"
#include "core/messages.h"
#include "platform/login/user_control.h"

namespace {

// "Unit Kerja/Cabang...": only for the administrator.
void unitKerjaCabang(QWidget *)
{
    if (!IsAdministratorLogin(CurrentUser().userLogin)) {
        ShowPeringatan(QStringLiteral("Hanya Administrator yang memiliki akses ke menu ini."));
        return;
    }
    // The work units window (TFUnitKerja) opens here once the program has it.
}

} // namespace

bool IsAdministratorLogin(const QString &login)
{
    QString lowered = login;
    for (QChar &c : lowered)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lowered == QStringLiteral("admin");
}

void RegisterAdminMenu()
{
    RegisterMenuHandler(QStringLiteral("UnitKerjaCabang1"), unitKerjaCabang);
    RegisterBackupMenu();
}
