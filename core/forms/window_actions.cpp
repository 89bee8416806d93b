/*
 * Helpers for window-level actions: each action is created as a child of the window and added to
 * it, can be found again by object name, and may close the frame that holds the window. Close and
 * refresh are built on these helpers.
 */
#include "core/forms/window_actions.h"

#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QWidget>

QAction *AddWindowAction(QWidget *window, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, window);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The key works only while the focus is in the window or one of its children. Two windows side
    // by side therefore each answer their own keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
    return action;
}

QAction *WindowAction(const QWidget *window, const QString &name)
{
    // Only the actions that act in the window: one a window took away is not found.
    const QList<QAction *> actions = window->actions();
    for (QAction *action : actions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void CloseWindowFrame(QWidget *window)
{
    // Walks up the parents: the first QMdiSubWindow is closed, otherwise the first top-level
    // window such as a dialog. A window with no parent closes itself.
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

QAction *AddCloseAction(QWidget *window)
{
    QAction *action = AddWindowAction(window, QStringLiteral("acClose"), QStringLiteral("Close"),
                                      QKeySequence(Qt::CTRL | Qt::Key_F4));
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(action, &QAction::triggered, window, [window] { CloseWindowFrame(window); });
    return action;
}

QAction *AddRefreshAction(QWidget *window, std::function<void()> refresh)
{
    QAction *action =
        AddWindowAction(window, QStringLiteral("acRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5));
    // Refresh runs inside RunAction, so an error it throws is shown and ends only this action.
    QObject::connect(action, &QAction::triggered, window, [refresh = std::move(refresh)] { RunAction(refresh); });
    return action;
}
