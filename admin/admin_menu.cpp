/*
 * Binds the administration menu item names to the functions that open their windows, adding the
 * backup and restore items through RegisterBackupMenu; only the work-unit item checks the login
 * first.
 */
#include "admin/admin_menu.h"

#include "admin/backup.h"
#include "admin/u_mapping_user_unit.h"
#include "admin/u_set_default_jatuh_tempo.h"
#include "admin/u_sys_vars.h"
#include "admin/u_unit_kerja.h"
#include "core/menu_registry.h"
#include "core/messages.h"
#include "platform/login/user_control.h"

namespace {

// "Unit Kerja/Cabang...": only for the administrator.
void unitKerjaCabang(QWidget *)
{
    // Any other login gets a warning, and the work-unit window is not opened.
    if (!IsAdministratorLogin(CurrentUser().userLogin)) {
        ShowPeringatan(QStringLiteral("Hanya Administrator yang memiliki akses ke menu ini."));
        return;
    }
    OpenUnitKerja();
}

}  // namespace

bool IsAdministratorLogin(const QString &login)
{
    QString lowered = login;
    // Only ASCII A-Z are lowered, so "ADMIN" and "Admin" both match, while other characters
    // compare unchanged.
    for (QChar &c : lowered)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lowered == QStringLiteral("admin");
}

void RegisterAdminMenu()
{
    RegisterMenuHandler(QStringLiteral("UnitKerjaCabang1"), unitKerjaCabang);
    RegisterBackupMenu();
    RegisterMenuHandler(QStringLiteral("AksesUnitKerja1"), [](QWidget *w) { ShowMapingUserUnit(0, QString(), w); });
    RegisterMenuHandler(QStringLiteral("VariabelSistem1"), VariabelSistem);
    RegisterMenuHandler(QStringLiteral("DefaultJatuhTempo1"), ShowDefaultJatuhTempo);
}
