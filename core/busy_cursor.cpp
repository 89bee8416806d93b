#include "core/busy_cursor.h"

#include "core/records/app_paths.h"
#include "core/records/wait_notice.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>

namespace {

struct BusyCursorState
{
    QCursor shape{Qt::WaitCursor};
    int depth = 0;
};

BusyCursorState &state()
{
    static BusyCursorState instance;
    return instance;
}

// The override cursor belongs to the GUI application; without one there is nothing to show.
bool haveScreen()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void RegisterBusyCursor()
{
    // The old animated .ani picture cannot be read by Qt; a PNG of the same name stands for it.
    const QString file = ImagesDir() + QStringLiteral("/apc/spc-02.png");
    const QPixmap picture = QFileInfo::exists(file) ? QPixmap(file) : QPixmap();
    state().shape = picture.isNull() ? QCursor(Qt::WaitCursor) : QCursor(picture);
    // The waits the records mark (core/records/wait_notice.h) show this cursor too.
    SetWaitNotice(BusyCursorOn, BusyCursorOff);
}

QCursor BusyCursorShape()
{
    return state().shape;
}

void BusyCursorOn()
{
    if (state().depth++ == 0 && haveScreen())
        QGuiApplication::setOverrideCursor(state().shape);
}

void BusyCursorOff()
{
    if (state().depth == 0)
        return;
    if (--state().depth == 0 && haveScreen())
        QGuiApplication::restoreOverrideCursor();
}

bool IsBusyCursorOn()
{
    return state().depth > 0;
}
