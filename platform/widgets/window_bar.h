#pragma once
// The window bar of the main window: one button per child window of the frame's work
// area, 100 x 22, with the caption the child had when it was registered. A click on a
// button activates its child; buttons can be reordered by dragging; a button goes as soon
// as its child closes (a closed child is deleted only when the event loop that closed it
// turns again, which a modal dialog opened meanwhile, such as the login after Log Off,
// holds up), or when it is destroyed. The button under the mouse shows image 3, the others image 2.
//
// A right click on a button opens the pop-up menu (never on an empty bar). Its items act
// on the child of the button last pressed: "Activate", "Restore", "Minimize",
// "Maximize", "Minimize All", "Close All" (after the confirmation the owner installs,
// every child from the last to the first) and "Close", the default item.
//
// The pop-up menu is the bar's own and not a child of the main window: its items manage
// windows and are not functions a right is given for.

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTabBar>

#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The images of the main window's image list ("ilWin") the frame uses, by index.
QIcon WindowImage(int index);

class WindowBar : public QTabBar
{
    Q_OBJECT
public:
    explicit WindowBar(QMdiArea *area, QWidget *parent = nullptr);
    ~WindowBar() override;

    // Adds a button for the child with the caption, selects it and gives it image 3.
    void addChild(QMdiSubWindow *child, const QString &caption);

    // The caption of a button as it reads (the button's text holds "&&" for an "&").
    QString caption(int index) const;
    QMdiSubWindow *childAt(int index) const;
    int indexOf(const QMdiSubWindow *child) const;
    // The child of the button last pressed (nullptr when it is gone).
    QMdiSubWindow *pressedChild() const;

    // Asked before "Close All" closes anything; without one nothing is closed.
    void setConfirmCloseAll(std::function<bool()> confirm) { m_confirmCloseAll = std::move(confirm); }

    // The pop-up menu, built at the first right click (nullptr until then).
    QMenu *popupMenu() const { return m_popup.get(); }
    // Opens the pop-up menu at the point of the bar as a right click there does; false
    // when it does not open (empty bar, or no button there).
    bool showPopupAt(const QPoint &pos);

    // The pop-up items.
    void activatePressed();
    void restorePressed();
    void minimizePressed();
    void maximizePressed();
    void minimizeAll();
    void closeAll();
    void closePressed();

    QSize tabSizeHint(int index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildPopup();
    void highlight(int index);
    void removeChild(QObject *child);

    QMdiArea *m_area;
    QPointer<QMdiSubWindow> m_pressed;
    std::unique_ptr<QMenu> m_popup;
    std::function<bool()> m_confirmCloseAll;
};
