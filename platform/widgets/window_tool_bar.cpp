#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QActionEvent>

WindowToolBar::WindowToolBar(QWidget *parent)
    : QToolBar(parent)
{
}

// Qt's own icon text drops the "..." and the mnemonic; the button reads the action's
// text as it stands, so its mnemonic underlines a letter and Alt with it presses it.
QString WindowToolBar::ButtonText(const QString &actionText)
{
    return actionText;
}

// The button takes the action's icon text: it is set from the whole text before the
// button is made, and again whenever the action changes.
void WindowToolBar::actionEvent(QActionEvent *event)
{
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
        QAction *action = event->action();
        if (!action->isSeparator()) {
            const QString text = ButtonText(action->text());
            if (action->iconText() != text)
                action->setIconText(text);
        }
    }
    QToolBar::actionEvent(event);
}
