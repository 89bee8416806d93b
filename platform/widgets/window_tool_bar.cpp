#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QActionEvent>

WindowToolBar::WindowToolBar(QWidget *parent)
    : QToolBar(parent)
{
}

QString WindowToolBar::ButtonText(const QString &actionText)
{
    QString text;
    for (qsizetype i = 0; i < actionText.size(); ++i) {
        if (actionText.at(i) != u'&') {
            text += actionText.at(i);
        } else if (i + 1 < actionText.size() && actionText.at(i + 1) == u'&') {
            text += QStringLiteral("&&");  // the button reads it as one "&"
            ++i;
        }
    }
    return text;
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
