#pragma once
// Registers what the menu items of the administration windows open (core/menu_registry.h).

#include <QString>

void RegisterAdminMenu();

// Whether the login is the administrator's: lower-cased (letters A-Z only), "admin".
bool IsAdministratorLogin(const QString &login);
