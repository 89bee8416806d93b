#pragma once
// Rights of the login component: which menu items and actions of the program a user may
// use.
// - Every menu item and action of the main window has a stable object name. A right is
//   a row of UCTabRights with the application id in UCModule and that name in
//   UCCompName.
// - A user has the rights of his own rows and of his profile's rows. A privileged user
//   (uc_priv 1 on his row or on his profile's row) has every right.
// - An item without the right stays visible and is disabled; its handler checks the
//   right again (ConnectWithRight in user_control.h), so a copy of the item cannot get
//   round it.

#include "platform/login/user_def.h"

#include <QList>
#include <QSet>
#include <QString>

class DbConnection;
class QObject;
class QWidget;

class UserRights
{
public:
    UserRights() = default;  // no right at all: nobody is logged in
    explicit UserRights(QSet<QString> names)
        : m_names(std::move(names))
    {
    }
    static UserRights everything();

    bool allows(const QString &name) const { return m_all || m_names.contains(name); }
    bool grantsAll() const { return m_all; }
    const QSet<QString> &names() const { return m_names; }

private:
    QSet<QString> m_names;
    bool m_all = false;
};

// The rights of the logged-in user: his rows and his profile's, or all when privileged.
UserRights LoadUserRights(DbConnection &connection, const QString &module, const TUserDef &user);

// The rows of one user or profile, as the rights editor shows and stores them.
QSet<QString> LoadRightNames(DbConnection &connection, const QString &module, int id);
// Replaces the rows of the user or profile in the module with the names, in one
// transaction.
void SaveRightNames(DbConnection &connection, const QString &module, int id, const QSet<QString> &names);
// Every row of the user or profile, in the rights table and its extra-rights twin.
void DeleteRights(DbConnection &connection, int id);

// Disables every named QAction under the window (the window's own actions, its menus and
// tool buttons) that the rights do not allow, and enables again those it disabled before
// that are now allowed. An action disabled for another reason stays disabled.
void ApplyRights(QObject *window, const UserRights &rights);

// The items a right can be given for, as the rights editor lists them: the menu bar's
// tree in order (depth 0 for its top items), then the other named actions of the window.
// A submenu without a name of its own is listed as a heading with an empty name.
struct RightItem
{
    QString name;
    QString caption;  // without the "&" of the shortcut letter
    int depth = 0;
};
QList<RightItem> CollectRightItems(const QWidget *window);
