/*
 * Shows the airline suppliers' websites as a pick list on a tool-bar button, above an empty framed
 * page. loadWebsites fills the menu from vw_supplier, with one action per row carrying the id as
 * data and the website as a property. The menu's triggered signal feeds chooseWebsite, which
 * stores that property in m_website and copies it to the button. An event filter on the button
 * opens the menu from the keyboard. OpenWebView builds the window, fills its menu and registers it
 * as a child window.
 */
#include "ticketing/u_webview.h"

#include "core/main_frame.h"
#include "core/records/sql_utils.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TFWebView::TFWebView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FWebView"));
    setWindowTitle(QStringLiteral("Web Viewer"));

    m_toolBar = new WindowToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_closeAction = m_toolBar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    m_closeAction->setObjectName(QStringLiteral("acClose"));
    // Inside an MDI frame the frame is closed, so that it goes away together with the form.
    // Otherwise the form closes itself.
    connect(m_closeAction, &QAction::triggered, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    m_toolBar->addSeparator();

    m_websiteMenu = new QMenu(this);
    m_websiteMenu->setObjectName(QStringLiteral("websiteMenu"));
    m_websiteButton = new QToolButton(this);
    m_websiteButton->setObjectName(QStringLiteral("btnWebsite"));
    m_websiteButton->setText(QStringLiteral("Website:"));
    m_websiteButton->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_websiteButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button's main part and its arrow are separate. Only the arrow opens the menu by mouse.
    m_websiteButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_websiteButton->setMenu(m_websiteMenu);
    // Choices reach chooseWebsite through the menu's signal, not through the button's click.
    connect(m_websiteMenu, &QMenu::triggered, this, &TFWebView::chooseWebsite);
    m_websiteButton->installEventFilter(this);  // the keys that open the menu
    m_toolBar->addWidget(m_websiteButton);

    m_refreshAction = m_toolBar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Refresh"));
    m_refreshAction->setObjectName(QStringLiteral("acRefresh"));
    m_toolBar->addSeparator();
    m_printAction = m_toolBar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Print"));
    m_printAction->setObjectName(QStringLiteral("acPrint"));

    auto *page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    page->setBackgroundRole(QPalette::Base);
    // A plain frame with the base colour fills the space below the tool bar. Stretch 1 below gives
    // it all extra height.
    page->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(page, 1);
    resize(800, 500);
}

void TFWebView::loadWebsites()
{
    // Clearing first lets the menu be reloaded without duplicate items.
    m_websiteMenu->clear();
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select id, id_maskapai, nama, nama_maskapai, iata, website "
                                 "from vw_supplier where id_maskapai > 0"));
    for (query.open(); !query.eof(); query.next()) {
        QAction *item = m_websiteMenu->addAction(query.value(QStringLiteral("iata")).toString() + QStringLiteral(" - ")
                                                 + query.value(QStringLiteral("nama_maskapai")).toString());
        // The data holds the supplier id and the property "website" holds the address, which
        // chooseWebsite reads back.
        item->setData(query.value(QStringLiteral("id")).toLongLong());
        const QString website = query.value(QStringLiteral("website")).toString();
        item->setProperty("website", website);
        item->setToolTip(website);
    }
    // QMenu hides its actions' tooltips unless this is set, so the website hint would not show
    // without it.
    m_websiteMenu->setToolTipsVisible(true);
}

void TFWebView::chooseWebsite(QAction *item)
{
    // A null action is ignored, leaving the previous choice in place.
    if (!item)
        return;
    m_website = item->property("website").toString();
    m_websiteButton->setText(item->text());
    m_websiteButton->setToolTip(m_website);
}

bool TFWebView::eventFilter(QObject *watched, QEvent *event)
{
    // A tool button offers its menu to the mouse only (the arrow beside it); the keyboard
    // opens it as a drop-down list's: Down, Alt+Down or F4.
    if (watched == m_websiteButton && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // KeypadModifier is masked off, so Down on the keypad counts like the arrow key. Ctrl+Down
        // or Shift+F4 still do not match.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool down = key->key() == Qt::Key_Down && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier);
        if (down || (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
            m_websiteButton->showMenu();
            // Returning true consumes the key, so the button does not also handle it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TFWebView *OpenWebView()
{
    // The unique_ptr frees the window if loadWebsites throws before RegisterChild takes it.
    auto window = std::make_unique<TFWebView>();
    window->loadWebsites();
    TFWebView *form = window.release();
    RegisterChild(form);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        sub->showMaximized();
    return form;
}
