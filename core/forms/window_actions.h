#pragma once
// Small pieces every child window repeats: its named actions, whose keys work while the
// focus is anywhere inside it (never in another window), and closing it from its own
// "Close", whether it sits in the main window's work area or stands on its own.
//
//     connect(AddWindowAction(this, "acRefresh", "Refresh", QKeySequence(Qt::Key_F5)),
//             &QAction::triggered, this, &TFSomething::refresh);
//     WindowAction(this, "acRefresh")->setEnabled(false);

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

QAction *AddWindowAction(QWidget *window, const QString &name, const QString &caption, const QKeySequence &shortcut);
// The window's own action of that name; nullptr when it has none.
QAction *WindowAction(const QWidget *window, const QString &name);
// Closes the frame that holds the window: its child-window frame in the work area, else the
// top-level window it stands in.
void CloseWindowFrame(QWidget *window);
