#include "ticketing/ticketing_menu.h"

#include "core/menu_registry.h"
#include "ticketing/u_customer.h"

void RegisterTicketingMenu()
{
    RegisterMenuHandler(QStringLiteral("DataCustomer1"), [](QWidget *) { OpenCustomer(); });
}
