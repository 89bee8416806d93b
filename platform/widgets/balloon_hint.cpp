/*
 * Shows hint text in a frameless tool-tip window and takes over the application's ordinary tool
 * tips. showAt fills the header and text, sizes the window, places it beside a screen point inside
 * the screen's free area and starts a single-shot timer whose timeout calls hideBalloon.
 * BalloonHints watches every event of the application through an event filter. It turns each
 * widget's ToolTip event into one showAt call and swallows the event, and a ToolTipChange hides a
 * visible balloon. The filter keeps only a raw pointer to the balloon.
 */
#include "platform/widgets/balloon_hint.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Used when showAt gets an empty header, and for a control that is a window of its own.
const QString kDefaultHeader = QStringLiteral("Keterangan");

// The window a control belongs to: the form inside a child window of the frame, or the
// top-level window.
QWidget *formOf(QWidget *control)
{
    // Walks up from the control itself and stops at the first widget whose parent is an MDI child
    // window, or at the first window, which may be the control.
    for (QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QMdiSubWindow *>(widget->parentWidget()) || widget->isWindow())
            return widget;
    }
    // Reached only for a null control, since a widget without a parent is a window and ends the
    // loop.
    return nullptr;
}

}  // namespace

BalloonHint::BalloonHint(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_header(new QLabel(this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("JvBalloonHint1"));
    // A tool-tip window shown without activation leaves the keyboard focus in the form the user is
    // typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setText(kDefaultHeader);
    m_text->setWordWrap(true);
    // Plain text shows a hint with "<" or "&" literally instead of reading it as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_header->setTextFormat(Qt::PlainText);
    m_text->setMaximumWidth(320);

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_header);
    texts->addWidget(m_text);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BalloonHint::hideBalloon);
}

void BalloonHint::showAt(const QPoint &point, int milliseconds, const QString &header, const QString &text)
{
    hideBalloon();
    m_target = point;
    m_header->setText(header.isEmpty() ? kDefaultHeader : header);
    m_text->setText(text);
    // The size must follow the new text before the edge checks below read width() and height().
    adjustSize();
    // Below and right of the 4 x 4 square centred on the point; left of it or above it
    // where it would run off the screen's edge.
    QPoint at = point + QPoint(2, 2);
    if (const QScreen *screen = QGuiApplication::screenAt(point)) {
        const QRect room = screen->availableGeometry();
        // For example, with the screen's right edge at 1919, a width of 300 and the point at x
        // 1800, 1802 + 300 runs past 1920, so x becomes 1800 - 2 - 300 = 1498.
        if (at.x() + width() > room.right() + 1)
            at.setX(point.x() - 2 - width());
        if (at.y() + height() > room.bottom() + 1)
            at.setY(point.y() - 2 - height());
        // qMax keeps the lower bound no greater than the upper one when the balloon is wider or
        // taller than the screen, so it is pinned to the left or top edge.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - width())));
        at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() + 1 - height())));
    }
    move(at);
    show();
    raise();
    m_timer.start(milliseconds);
}

void BalloonHint::hideBalloon()
{
    m_timer.stop();
    hide();
}

void BalloonHint::enterEvent(QEnterEvent *)
{
    // The balloon hides as soon as the mouse comes over it, so it never covers what the user
    // points at.
    hideBalloon();
}

void BalloonHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    // Shrinking by one pixel keeps the right and bottom lines of the pen inside the widget.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 6, 6);
}

BalloonHints::BalloonHints(BalloonHint *balloon, QObject *parent)
    : QObject(parent)
    , m_balloon(balloon)
{
    qApp->installEventFilter(this);
}

BalloonHints::~BalloonHints()
{
    qApp->removeEventFilter(this);
}

bool BalloonHints::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange) {
        if (m_balloon && m_balloon->isVisible())
            m_balloon->hideBalloon();
        // Returning false lets the change reach the control as usual.
        return false;
    }
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    // Without a balloon the ordinary tool tip is still suppressed, so no hint shows at all.
    if (!m_balloon)
        return true;
    m_balloon->hideBalloon();
    const QString text = control->toolTip();
    if (text.isEmpty())
        return true;
    QWidget *form = formOf(control);
    // Inside a form the balloon goes at the mouse under the form's caption. A control that is its
    // own form, or has none, gets it at its centre.
    if (form && form != control) {
        const QPoint at = static_cast<QHelpEvent *>(event)->globalPos();
        m_balloon->showAt(at, kHintTime, form->windowTitle(), text);
    } else {
        const QPoint at = control->mapToGlobal(control->rect().center());
        m_balloon->showAt(at, kHintTime, kDefaultHeader, text);
    }
    return true;  // the ordinary hint is suppressed
}
