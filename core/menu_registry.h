#pragma once
// What each menu item of the main window opens. The subsystems fill this table from their
// own folders (RegisterAdminMenu, RegisterAccountingMenu, RegisterTicketingMenu); the main
// window connects every item it finds here, under the item's right, and enables it. An
// item of the menu tree that nobody registered stays disabled.
//
//     void RegisterAccountingMenu()
//     {
//         RegisterMenuHandler(QStringLiteral("DaftarRekening1"),
//                             [](QWidget *) { OpenChild<TFSysAkun>(); });
//     }
//
// The handler is given the main window, the parent of modal dialogs. Registering a name
// again replaces its handler.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

using MenuHandler = std::function<void(QWidget *mainWindow)>;

void RegisterMenuHandler(const QString &itemName, MenuHandler handler);

// The handler of the item; empty when none is registered.
MenuHandler MenuHandlerFor(const QString &itemName);
bool HasMenuHandler(const QString &itemName);
QStringList RegisteredMenuItems();
