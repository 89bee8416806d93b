#pragma once
// The main menu of the main window: every menu and item in order, with its caption and
// the object name the rights are given for. "&&" in a caption shows as one "&"; no item
// has a keyboard shortcut.
//
// Each item is one of:
// - Wired: the main window connects it to what it opens;
// - Inert: present and doing nothing ("Shutdown Komputer", "Tiket PELNI", ...);
// - Pending: opens a window of a subsystem, which registers it (core/menu_registry.h);
//   while nothing is registered for it, it is shown disabled and connected to nothing;
// - Hidden: an action of the window that no menu holds, never shown ("Jurnal...").

#include <QList>
#include <QString>

class QAction;
class QMenuBar;
class QWidget;

enum class MenuItemState { Wired, Inert, Pending, Hidden };

struct MainMenuItem
{
    int depth;     // 0 the menus of the bar, 1 their items, 2 the items of a submenu
    QString name;  // object name of the item's action
    QString caption;
    bool submenu;
    MenuItemState state;
};

// The whole tree, in order.
const QList<MainMenuItem> &MainMenuItems();

// Builds the tree into the window's menu bar; the actions are children of the window,
// found by their names. Pending items nobody registered are disabled.
void BuildMainMenu(QWidget *window, QMenuBar *bar);

// The action of the item of that name under the window; nullptr when there is none.
QAction *MenuAction(const QWidget *window, const QString &name);
