#include "core/ui_helpers.h"

#include "platform/grid/grid_column.h"
#include "platform/widgets/date_edit.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

void FocusControlSafe(QWidget *control)
{
    // A visible Qt widget always sits in a window, so "its owner is a form" needs no check of its own.
    if (!control || control->focusPolicy() == Qt::NoFocus || !control->isVisible() || !control->isEnabled())
        return;
    control->setFocus(Qt::OtherFocusReason);
}

bool IsEnterKey(const QKeyEvent *key)
{
    return IsEnterKey(key->key());
}

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool MoveOnWithEnter(QWidget *window, const QKeyEvent *key)
{
    QWidget *focused = window->focusWidget();
    if (!IsEnterKey(key) || !focused || qobject_cast<QPushButton *>(focused))
        return false;
    // A Tab given to the window moves on as the Tab key does (QWidget's own Tab
    // handling: the next field in the window's focus chain).
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &tab);
    return true;
}

void SendCtrlF()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return;
    // Posted straight to the widget: no keys are put into the system's input queue.
    QCoreApplication::postEvent(focused,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier,
                                              QStringLiteral("\x06")));
    QCoreApplication::postEvent(focused,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_F, Qt::ControlModifier,
                                              QStringLiteral("\x06")));
}

void TieLabel(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    if (!field->accessibleName().isEmpty())
        return;
    // "&&" stands for "&" itself; a single "&" marks the letter of the Alt key.
    const QString text = label->text();
    QString caption;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        caption += text[i];
    }
    field->setAccessibleName(caption.trimmed());
}

QHBoxLayout *NewFieldRow(int left, int top, int right, int bottom)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(left, top, right, bottom);
    row->setSpacing(4);
    return row;
}

QDateEdit *NewPeriodDateEdit(const QString &name, QWidget *parent)
{
    auto *edit = new DateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QString::fromLatin1(GridDateFormat));
    edit->setCalendarPopup(true);
    edit->setKeyboardTracking(false);
    return edit;
}
