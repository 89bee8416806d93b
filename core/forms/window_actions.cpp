#include "core/forms/window_actions.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QWidget>

QAction *AddWindowAction(QWidget *window, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, window);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
    return action;
}

QAction *WindowAction(const QWidget *window, const QString &name)
{
    return window->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void CloseWindowFrame(QWidget *window)
{
    for (QWidget *holder = window->parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(holder)) {
            sub->close();
            return;
        }
        if (holder->isWindow()) {
            holder->close();
            return;
        }
    }
    window->close();
}
