/*
 * Holds the table from item name to handler in a function-local static, created on first use, so
 * registrations work whatever order the subsystems call in.
 */
#include "core/menu_registry.h"

#include <QHash>

namespace {

QHash<QString, MenuHandler> &handlers()
{
    static QHash<QString, MenuHandler> table;
    return table;
}

}  // namespace

void RegisterMenuHandler(const QString &itemName, MenuHandler handler)
{
    handlers().insert(itemName, std::move(handler));
}

MenuHandler MenuHandlerFor(const QString &itemName)
{
    return handlers().value(itemName);
}

bool HasMenuHandler(const QString &itemName)
{
    return handlers().contains(itemName);
}

QStringList RegisteredMenuItems()
{
    QStringList names = handlers().keys();
    names.sort();
    return names;
}
