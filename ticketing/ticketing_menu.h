#pragma once
// Registers what the menu items of this subsystem open (core/menu_registry.h).
void RegisterTicketingMenu();
