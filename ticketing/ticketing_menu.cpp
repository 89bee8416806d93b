#include "ticketing/ticketing_menu.h"

#include "core/menu_registry.h"

void RegisterTicketingMenu() {}
