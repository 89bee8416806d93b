/*
 * Loads, stores and deletes the rights rows of a user or a profile, builds the UserRights of the
 * logged-in user from them, and applies those rights to the named QActions of a window. A user's
 * rows and his profile's rows share one table and are told apart only by the id in UCIdUser, so
 * LoadUserRights reads both and merges them. ApplyRights puts a dynamic property on each action it
 * disables, so a later call with other rights undoes only its own work. CollectRightItems walks
 * the same actions to give the rights editor its list.
 */
#include "platform/login/rights.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/transaction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

// Set on the actions ApplyRights disabled, so that it enables only those again.
const char *const DeniedByRights = "kvDeniedByRights";

// Removes the shortcut markers but keeps an escaped ampersand, for example "Save && &Exit" becomes
// "Save \x01 &Exit", then "Save \x01 Exit", then "Save & Exit".
QString captionOf(const QAction *action)
{
    QString text = action->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Appends the actions depth-first, with each menu's entries right after the action that opens it
// at one more depth, and records every visited action in seen so that the second pass of
// CollectRightItems does not list it again.
void collectMenu(const QList<QAction *> &actions, int depth, QList<RightItem> &items, QSet<const QAction *> &seen)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        seen.insert(action);
        QString name = action->objectName();
        // The action that opens a submenu often has no name of its own, so the menu's name is
        // used; with neither name the item becomes a heading with an empty name.
        if (name.isEmpty() && action->menu())
            name = action->menu()->objectName();
        items.append(RightItem{name, captionOf(action), depth});
        if (QMenu *menu = action->menu())
            collectMenu(menu->actions(), depth + 1, items, seen);
    }
}

}  // namespace

UserRights UserRights::everything()
{
    UserRights rights;
    rights.m_all = true;
    return rights;
}

// Nobody logged in gets no rights, and a privileged user gets all of them without a read.
// Otherwise the user's rows and, when he has a profile, the rows stored under the profile's id are
// united, so a name granted by either one is allowed.
UserRights LoadUserRights(DbConnection &connection, const QString &module, const TUserDef &user)
{
    if (!user.isLoggedIn())
        return UserRights();
    if (user.privileged)
        return UserRights::everything();
    QSet<QString> names = LoadRightNames(connection, module, user.userId);
    if (user.profileId != 0)
        names.unite(LoadRightNames(connection, module, user.profileId));
    return UserRights(std::move(names));
}

QSet<QString> LoadRightNames(DbConnection &connection, const QString &module, int id)
{
    QSet<QString> names;
    DbQuery q(connection,
              QStringLiteral("select UCCompName from UCTabRights where UCIdUser = :id and UCModule = :module"));
    q.bind(QStringLiteral("id"), id);
    q.bind(QStringLiteral("module"), module);
    for (q.open(); !q.eof(); q.next())
        names.insert(q.value(0).toString());
    return names;
}

void SaveRightNames(DbConnection &connection, const QString &module, int id, const QSet<QString> &names)
{
    // The old rows are deleted and the new ones inserted under one guard; with an empty set, the
    // module's rows are only deleted. The database computes UCKey as the md5 of id, module and
    // name joined by '|'. If the commit fails, DbError is thrown with the failure text.
    TransactionGuard transaction(connection.transactions());
    DbQuery clear(connection, QStringLiteral("delete from UCTabRights where UCIdUser = :id and UCModule = :module"));
    clear.bind(QStringLiteral("id"), id);
    clear.bind(QStringLiteral("module"), module);
    clear.execute();
    DbQuery insert(connection,
                   QStringLiteral("insert into UCTabRights (UCIdUser, UCModule, UCCompName, UCKey) "
                                  "values (:id, :module, :name, md5(concat_ws('|', :id, :module, :name)))"));
    for (const QString &name : names) {
        insert.bind(QStringLiteral("id"), id);
        insert.bind(QStringLiteral("module"), module);
        insert.bind(QStringLiteral("name"), name);
        insert.execute();
    }
    QString failure;
    if (!transaction.commit(&failure))
        throw DbError(failure);
}

void DeleteRights(DbConnection &connection, int id)
{
    // Both tables are cleared for the id in every module, not only the current one.
    for (const QString &table : {QStringLiteral("UCTabRights"), QStringLiteral("UCTabRightsEx")}) {
        DbQuery q(connection, QStringLiteral("delete from %1 where UCIdUser = :id").arg(table));
        q.bind(QStringLiteral("id"), id);
        q.execute();
    }
}

void ApplyRights(QObject *window, const UserRights &rights)
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *action : actions) {
        const QString name = action->objectName();
        // An unnamed action has no right to check and is left as it is.
        if (name.isEmpty())
            continue;
        if (!rights.allows(name)) {
            // An action that is already disabled gets no mark, so an action disabled for another
            // reason is never enabled here.
            if (action->isEnabled()) {
                action->setEnabled(false);
                action->setProperty(DeniedByRights, true);
            }
        } else if (action->property(DeniedByRights).toBool()) {
            action->setEnabled(true);
            // Setting an invalid QVariant removes the dynamic property, and the action is left as
            // if it had never been touched.
            action->setProperty(DeniedByRights, QVariant());
        }
    }
}

QList<RightItem> CollectRightItems(const QWidget *window)
{
    QList<RightItem> items;
    QSet<const QAction *> seen;
    // The menu bars come first so that their tree order and depths are kept; findChildren also
    // returns the actions inside those menus, which the seen set then skips.
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
        collectMenu(bar->actions(), 0, items, seen);
    for (const QAction *action : window->findChildren<QAction *>()) {
        if (seen.contains(action) || action->objectName().isEmpty() || action->isSeparator())
            continue;
        seen.insert(action);
        items.append(RightItem{action->objectName(), captionOf(action), 0});
    }
    return items;
}
