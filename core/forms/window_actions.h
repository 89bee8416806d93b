#pragma once
// Small pieces every child window repeats: its named actions, whose keys work while the
// focus is anywhere inside it (never in another window), and closing it from its own
// "Close", whether it sits in the main window's work area or stands on its own.
//
//     connect(AddWindowAction(this, "acRefresh", "Refresh", QKeySequence(Qt::Key_F5)),
//             &QAction::triggered, this, &TFSomething::refresh);
//     WindowAction(this, "acRefresh")->setEnabled(false);
//
// Every window's "Close" and "Refresh" are made by AddCloseAction and AddRefreshAction, so
// that they carry the same names, keys and behaviour everywhere.

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QWidget;

QAction *AddWindowAction(QWidget *window, const QString &name, const QString &caption, const QKeySequence &shortcut);
// The window's own action of that name; nullptr when it has none (or took it away).
QAction *WindowAction(const QWidget *window, const QString &name);
// Closes the frame that holds the window: its child-window frame in the work area, else the
// top-level window it stands in.
void CloseWindowFrame(QWidget *window);

// "Close" (acClose, Ctrl+F4): closes the window's frame (CloseWindowFrame).
QAction *AddCloseAction(QWidget *window);
// "Refresh" (acRefresh, F5): runs refresh inside RunAction, so that what it throws is shown
// in the "Error" box and ends only the refresh.
QAction *AddRefreshAction(QWidget *window, std::function<void()> refresh);
