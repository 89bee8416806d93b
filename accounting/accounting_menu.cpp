#include "accounting/accounting_menu.h"

#include "core/menu_registry.h"

void RegisterAccountingMenu()
{
}
