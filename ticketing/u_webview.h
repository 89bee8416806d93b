#pragma once
// TFWebView (window name "FWebView"), "Web Viewer": the websites of the airline agents
// kept as suppliers, as the drop-down menu of the tool button "Website:". Each supplier
// with an airline (id_maskapai above 0) is one item "<iata> - <airline>", in the order the
// view gives them, carrying the supplier's id and, as its hint, the website.
//
// Choosing an item makes it the button's caption and its website the button's hint.
// Clicking the button then opens that website with the desktop's own browser, but only
// an http or https address ("www.example.com" counts as http); anything else (a file, a
// script, an empty website) is not opened. The window shows no page itself. "Refresh"
// and "Print" are there and do nothing.

#include <QString>
#include <QUrl>
#include <QWidget>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

// The address a website text opens: an http or https URL with a host; an empty QUrl for
// any other text.
QUrl WebsiteUrl(const QString &website);

class TFWebView : public QWidget
{
    Q_OBJECT
public:
    explicit TFWebView(QWidget *parent = nullptr);

    // Empties the menu and fills it from the suppliers.
    void loadWebsites();
    // The item chosen from the menu.
    void chooseWebsite(QAction *item);
    // The button itself: opens the chosen website; false when nothing was opened.
    bool openChosenWebsite();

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
