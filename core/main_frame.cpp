/*
 * Keeps the one installed main window in a file-level pointer and forwards the program's calls to
 * it. Each forwarding routine first checks that a main window is set, and otherwise falls back or
 * does nothing. MainWindowMenu does not use the pointer and searches the top-level widgets
 * instead.
 */
#include "core/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace {
MainFrame *g_mainFrame = nullptr;
}

void SetMainFrame(MainFrame *frame)
{
    g_mainFrame = frame;
}

MainFrame *GetMainFrame()
{
    return g_mainFrame;
}

void RegisterChild(QWidget *child)
{
    if (g_mainFrame) {
        g_mainFrame->registerChild(child);
        return;
    }
    // Without a main window the child stands on its own and is deleted when it closes.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
}

void ShowBalloon(int x, int y, int milliseconds, const QString &header, const QString &text)
{
    if (g_mainFrame)
        g_mainFrame->showBalloon(x, y, milliseconds, header, text);
}

bool LogOffNow()
{
    return g_mainFrame && g_mainFrame->logOffNow();
}

bool PrepareForRestore()
{
    return !g_mainFrame || g_mainFrame->prepareForRestore();
}

void RestoreFinished()
{
    if (g_mainFrame)
        g_mainFrame->restoreFinished();
}

QMenu *MainWindowMenu(const QString &name)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        const QList<QAction *> actions = window->findChildren<QAction *>(name);
        for (QAction *action : actions)
            if (action->menu())
                return action->menu();
    }
    return nullptr;
}
