#pragma once
// TFWebView (window name "FWebView"), "Web Viewer": the websites of the airline agents
// kept as suppliers, as the drop-down menu of the tool button "Website:". Each supplier
// with an airline (id_maskapai above 0) is one item "<iata> - <airline>", in the order the
// view gives them, carrying the supplier's id and, as its hint, the website.
//
// Choosing an item makes it the button's caption and its website the button's hint.
// Clicking the button itself does nothing visible: the address is only kept in the hint.
// The drop-down arrow opens the menu, and from the keyboard Down, Alt+Down or F4 on the
// button. The window shows no page. "Refresh" and "Print" are there and do nothing.

#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

class TFWebView : public QWidget
{
    Q_OBJECT
public:
    explicit TFWebView(QWidget *parent = nullptr);

    // Empties the menu and fills it from the suppliers.
    void loadWebsites();
    // The item chosen from the menu.
    void chooseWebsite(QAction *item);
    // The website of the item chosen; empty before a choice.
    QString chosenWebsite() const { return m_website; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolBar *m_toolBar = nullptr;
    QToolButton *m_websiteButton = nullptr;
    QMenu *m_websiteMenu = nullptr;
    QAction *m_closeAction = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_printAction = nullptr;
    QString m_website;  // of the item chosen
};

// The window as a child window of the main window, maximised.
TFWebView *OpenWebView();
