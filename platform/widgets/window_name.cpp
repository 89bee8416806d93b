/*
 * Finds a name for a window that no other live widget uses. Every widget's name except the given
 * one is collected, and then the first number that is free is appended. SetUniqueWindowName
 * excludes the window itself, so its current name does not count against it.
 */
#include "platform/widgets/window_name.h"

#include <QApplication>
#include <QSet>
#include <QWidget>

QString UniqueWindowName(const QString &name, const QWidget *except)
{
    // Widgets with an empty name are ignored, so an empty name comes back unchanged.
    QSet<QString> taken;
    for (const QWidget *widget : QApplication::allWidgets())
        if (widget != except && !widget->objectName().isEmpty())
            taken.insert(widget->objectName());
    if (!taken.contains(name))
        return name;
    // With "FSupplier" and "FSupplier_1" taken, this returns "FSupplier_2". It ends because the
    // set of taken names is finite.
    for (int number = 1;; ++number) {
        const QString candidate = name + QLatin1Char('_') + QString::number(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void SetUniqueWindowName(QWidget *window, const QString &name)
{
    window->setObjectName(UniqueWindowName(name, window));
}
