/*
 * Keeps a tab bar in step with a QMdiArea's child windows. Each tab's data holds the child's
 * QObject pointer. Clicks activate the child, and the area's activation selects the tab. A button
 * is removed either by the child's destroyed signal or, earlier, by a ChildRemoved event that the
 * viewport filter catches. Mouse presses and right clicks record the child in m_pressed, a
 * QPointer, and every pop-up action reads it. The pop-up is built lazily and only once.
 */
#include "platform/widgets/window_bar.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

namespace {

// tabSizeHint widens a button past this for a long caption but never narrows it below it.
constexpr int kButtonWidth = 100;  // the least: a short caption's button
constexpr int kButtonHeight = 22;

// Gives nullptr when the data holds no QObject pointer, for example on an empty QVariant.
QObject *childOf(const QVariant &data)
{
    return data.value<QObject *>();
}

}  // namespace

// Image 0 and image 1 give the same icon. Any index not listed falls back to the generic file
// icon.
QIcon WindowImage(int index)
{
    QStyle *style = QApplication::style();
    switch (index) {
    case 0: return style->standardIcon(QStyle::SP_TitleBarNormalButton);  // activate
    case 1: return style->standardIcon(QStyle::SP_TitleBarNormalButton);  // restore
    case 2: return style->standardIcon(QStyle::SP_TitleBarMinButton);     // minimize
    case 3: return style->standardIcon(QStyle::SP_TitleBarMaxButton);     // maximize, hot button
    case 4: return style->standardIcon(QStyle::SP_TitleBarCloseButton);   // close, exit
    case 6: return style->standardIcon(QStyle::SP_DialogNoButton);        // lock screen
    case 10: return style->standardIcon(QStyle::SP_BrowserReload);        // log off
    case 11: return style->standardIcon(QStyle::SP_MediaStop);            // shut down
    case 15: return style->standardIcon(QStyle::SP_FileDialogListView);   // quick menu
    default: return style->standardIcon(QStyle::SP_FileIcon);
    }
}

WindowBar::WindowBar(QMdiArea *area, QWidget *parent)
    : QTabBar(parent)
    , m_area(area)
{
    setObjectName(QStringLiteral("MDIButtonGroup1"));
    setMovable(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideRight);
    setMouseTracking(true);
    setDocumentMode(true);
    // tabBarClicked gives -1 off any button, and childAt turns that into nullptr, so nothing is
    // activated.
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        if (QMdiSubWindow *child = childAt(index))
            m_area->setActiveSubWindow(child);
    });
    // The area sends nullptr when no child is active; indexOf gives -1 for it and the selection
    // stays.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *child) {
        const int index = indexOf(child);
        if (index >= 0)
            setCurrentIndex(index);
    });
    // A child window that closes for good tells the work area so at once (a child-removed
    // event to the area's viewport), long before it is deleted: the bar follows the area.
    m_area->viewport()->installEventFilter(this);
}

WindowBar::~WindowBar() = default;

// A button reads its whole caption ("Neraca Saldo" beside "Neraca"); when the buttons
// take more than the bar, the bar scrolls.
QSize WindowBar::tabSizeHint(int index) const
{
    return {qMax(kButtonWidth, QTabBar::tabSizeHint(index).width()), kButtonHeight};
}

void WindowBar::addChild(QMdiSubWindow *child, const QString &caption)
{
    // A button's text takes "&" for a mnemonic; the caption's own "&" is doubled, so
    // that "Pembayaran Gaji & Tunjangan" reads so on the button.
    const int index = addTab(QString(caption).replace(u'&', QStringLiteral("&&")));
    // Stored as QObject*, not QMdiSubWindow*, so removeChild can still match it once the child is
    // mid-destruction.
    setTabData(index, QVariant::fromValue<QObject *>(child));
    setTabToolTip(index, caption);
    // The viewport's ChildRemoved may already have removed the button; removeChild then finds
    // nothing and does nothing.
    connect(child, &QObject::destroyed, this, &WindowBar::removeChild);
    setCurrentIndex(index);
    // Resets every button's icon: the new button gets image 3 and all the others image 2.
    highlight(index);
}

QString WindowBar::caption(int index) const
{
    // Undoes the doubling of addChild: "A && B" reads "A & B".
    return tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QMdiSubWindow *WindowBar::childAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // qobject_cast gives nullptr for a child whose QMdiSubWindow part is already destroyed.
    return qobject_cast<QMdiSubWindow *>(childOf(tabData(index)));
}

int WindowBar::indexOf(const QMdiSubWindow *child) const
{
    // The null check keeps a null child from matching a button whose data is also null.
    for (int index = 0; index < count(); ++index)
        if (child && childOf(tabData(index)) == child)
            return index;
    return -1;
}

QMdiSubWindow *WindowBar::pressedChild() const
{
    return m_pressed;
}

// The destroyed child is no longer a QMdiSubWindow: compare the pointers only.
void WindowBar::removeChild(QObject *child)
{
    // Walks backwards so that removing a button does not shift the buttons still to be checked. It
    // removes every button for the child, if it was added twice.
    for (int index = count() - 1; index >= 0; --index)
        if (childOf(tabData(index)) == child)
            removeTab(index);
}

bool WindowBar::eventFilter(QObject *watched, QEvent *event)
{
    // Passes the event on either way; the bar only watches it.
    if (watched == m_area->viewport() && event->type() == QEvent::ChildRemoved)
        removeChild(static_cast<QChildEvent *>(event)->child());
    return QTabBar::eventFilter(watched, event);
}

void WindowBar::highlight(int hot)
{
    // Gives image 3 to the hot button and image 2 to all the others. An index no button has leaves
    // every button at image 2.
    for (int index = 0; index < count(); ++index)
        setTabIcon(index, WindowImage(index == hot ? 3 : 2));
}

void WindowBar::mousePressEvent(QMouseEvent *event)
{
    // The child is recorded before the base class handles the press, which emits tabBarClicked.
    const int index = tabAt(event->position().toPoint());
    if (index >= 0)
        m_pressed = childAt(index);
    QTabBar::mousePressEvent(event);
}

void WindowBar::mouseMoveEvent(QMouseEvent *event)
{
    const int index = tabAt(event->position().toPoint());
    if (index >= 0)
        highlight(index);
    QTabBar::mouseMoveEvent(event);
}

void WindowBar::contextMenuEvent(QContextMenuEvent *event)
{
    // A refused menu leaves the event unaccepted, so it goes on to the parent.
    if (showPopupAt(event->pos()))
        event->accept();
}

bool WindowBar::showPopupAt(const QPoint &pos)
{
    if (count() == 0)
        return false;
    const int index = tabAt(pos);
    // A point between buttons keeps the child pressed before, and the menu still opens for it.
    if (index >= 0)
        m_pressed = childAt(index);
    buildPopup();
    m_popup->popup(mapToGlobal(pos));
    return true;
}

void WindowBar::buildPopup()
{
    // After the first build the same menu and actions are reused, so the connections are made
    // once.
    if (m_popup)
        return;
    // No Qt parent: the unique_ptr owns the menu and deletes it with the bar.
    m_popup = std::make_unique<QMenu>();
    m_popup->setObjectName(QStringLiteral("pmWindowBar"));
    // An image of -1 leaves the item without an icon.
    auto add = [this](const char *name, const QString &caption, int image, void (WindowBar::*slot)()) {
        QAction *action = m_popup->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (image >= 0)
            action->setIcon(WindowImage(image));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("Activate1", QStringLiteral("Activate"), 0, &WindowBar::activatePressed);
    add("Restore1", QStringLiteral("Restore"), 1, &WindowBar::restorePressed);
    add("Minimize1", QStringLiteral("Minimize"), 2, &WindowBar::minimizePressed);
    add("Maximize1", QStringLiteral("Maximize"), 3, &WindowBar::maximizePressed);
    add("MinimizeAll1", QStringLiteral("Minimize All"), -1, &WindowBar::minimizeAll);
    add("CloseAll1", QStringLiteral("Close All"), -1, &WindowBar::closeAll);
    QAction *close = add("Close1", QStringLiteral("Close"), 4, &WindowBar::closePressed);
    m_popup->setDefaultAction(close);
}

void WindowBar::activatePressed()
{
    // Makes the child the active window, brings it to the front and gives it keyboard focus.
    if (QMdiSubWindow *child = pressedChild()) {
        m_area->setActiveSubWindow(child);
        child->raise();
        child->setFocus();
    }
}

void WindowBar::restorePressed()
{
    if (QMdiSubWindow *child = pressedChild())
        child->showNormal();
}

void WindowBar::minimizePressed()
{
    if (QMdiSubWindow *child = pressedChild())
        child->showMinimized();
}

void WindowBar::maximizePressed()
{
    if (QMdiSubWindow *child = pressedChild())
        child->showMaximized();
}

void WindowBar::minimizeAll()
{
    for (QMdiSubWindow *child : m_area->subWindowList())
        child->showMinimized();
}

void WindowBar::closeAll()
{
    // Without an installed confirmation, or when it answers false, nothing closes.
    if (!m_confirmCloseAll || !m_confirmCloseAll())
        return;
    // Reversing creation order closes the newest child first and the oldest last.
    const QList<QMdiSubWindow *> children = m_area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QPointer<QMdiSubWindow> child(*it);  // an earlier close may have taken it along
        if (child)
            child->close();
    }
}

void WindowBar::closePressed()
{
    if (QMdiSubWindow *child = pressedChild())
        child->close();
}
