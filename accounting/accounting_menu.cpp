#include "accounting/accounting_menu.h"

#include "accounting/u_sys_akun.h"
#include "core/main_frame.h"
#include "core/menu_registry.h"

void RegisterAccountingMenu()
{
    RegisterMenuHandler(QStringLiteral("DaftarRekening1"), [](QWidget *) { OpenChild<TFSysAkun>(); });
}
