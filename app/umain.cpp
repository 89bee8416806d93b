#include "app/umain.h"

#include "accounting/accounting_menu.h"
#include "admin/admin_menu.h"
#include "admin/backup.h"
#include "app/header_band.h"
#include "app/main_menu.h"
#include "app/report_datasets.h"
#include "app/summary_panel.h"
#include "core/file_utils.h"
#include "core/menu_registry.h"
#include "core/messages.h"
#include "core/records/app_paths.h"
#include "core/records/sql_utils.h"
#include "core/report_formats.h"
#include "core/restore_state.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/balloon_hint.h"
#include "platform/widgets/elided_label.h"
#include "platform/widgets/slideshow_area.h"
#include "platform/widgets/window_bar.h"
#include "platform/widgets/window_name.h"
#include "session/connect_loop.h"
#include "session/koneksi_connector.h"
#include "session/login_provider.h"
#include "session/login_session.h"
#include "session/session_state.h"
#include "session/u_koneksi.h"
#include "ticketing/ticketing_menu.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A window that cannot grow to the work area (a fixed size, no maximise button) is never
// shown maximised: it would be drawn without its title bar at its own size.
bool CanFillWorkArea(const QMdiSubWindow *sub, const QSize &area)
{
    const QSize most = sub->widget() ? sub->widget()->maximumSize() : sub->maximumSize();
    const Qt::WindowFlags flags = sub->windowFlags();
    const bool hasMaximizeButton = (flags & Qt::WindowMaximizeButtonHint) || !(flags & ~Qt::WindowType_Mask);
    return hasMaximizeButton && most.width() >= area.width() && most.height() >= area.height();
}

}  // namespace

TFMain::TFMain(QWidget *parent)
    : QMainWindow(parent)
    , m_koneksi(std::make_unique<DbConnection>())
{
    setObjectName(QStringLiteral("FMain"));
    m_slideshow = new SlideshowArea(this);
    m_workArea = m_slideshow;
    m_workArea->setObjectName(QStringLiteral("workArea"));
    // Whether a window opens maximised is decided when it is registered; activating a
    // window through the window bar keeps every window's state as it is.
    m_workArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window that closes gives the focus back to the one active before it.
    m_workArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    RegisterSubsystemMenus();
    buildMenus();
    buildBars();
    buildStatusBar();
    wireMenus();
    buildReportFrame();
    buildFrontPage();
    m_balloon = new BalloonHint(this);
    m_balloonHints = new BalloonHints(m_balloon, this);
    SetMainFrame(this);
    // Every action starts by opening the connection again when it was lost (a restarted
    // or unreachable server): the action that found it gone reported its failure. Then it
    // concludes a restore of this workstation that its program left running when it ended
    // (admin/backup.h), looks whether another workstation restored the database meanwhile,
    // and no transaction begins while one is restoring it (core/restore_state.h).
    SetActionStart([this] {
        ReopenLostKoneksi();
        ConcludeInterruptedRestore(this, false);
        ProgramActionStart();
    });
    InstallRestoreCheck();
}

TFMain::~TFMain()
{
    if (GetMainFrame() == this) {
        SetMainFrame(nullptr);
        SetActionStart({});
        TransactionManager::setStartCheck({});
    }
    if (GetKoneksi() == m_koneksi.get())
        SetKoneksi(nullptr);
}

void TFMain::buildMenus()
{
    BuildMainMenu(this, menuBar());
}

// The window bar, the header band and the work area, top to bottom; the bar is as wide
// as the window.
void TFMain::buildBars()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_windowBar = new WindowBar(m_workArea, central);
    m_windowBar->setObjectName(QStringLiteral("windowBar"));
    m_windowBar->setConfirmCloseAll([] { return ShowKonfirmasi(QStringLiteral("Tutup Semua Form?")) == mrYa; });
    m_headerBand = new HeaderBand(central);
    layout->addWidget(m_windowBar);
    layout->addWidget(m_headerBand);
    layout->addWidget(m_workArea, 1);
    setCentralWidget(central);
}

// What the menu items open. Every handler checks the item's right again when it runs.
void TFMain::wireMenus()
{
    auto wire = [this](const char *name, std::function<void()> handler) {
        ConnectWithRight(MenuAction(this, QString::fromLatin1(name)), this, std::move(handler));
    };
    wire("AturGrupUser1", [this] { showProfiles(); });
    wire("AturUser1", [this] { showUsers(); });
    wire("GantiPassword1", [this] { changePassword(); });
    wire("SettingKoneksi1", [this] { settingKoneksi(); });
    wire("LogOff1", [this] { logOff(); });
    wire("Exit1", [this] { close(); });
    wire("LockScreen1", [this] { lockScreen(); });
    // "Shutdown Komputer" is there and does nothing.

    // The windows of the subsystems, as they registered them.
    for (const QString &name : RegisteredMenuItems()) {
        if (QAction *action = MenuAction(this, name))
            ConnectWithRight(action, this, [this, handler = MenuHandlerFor(name)] { handler(this); });
    }
}

void TFMain::RegisterSubsystemMenus()
{
    RegisterAdminMenu();
    RegisterAccountingMenu();
    RegisterTicketingMenu();
}

void TFMain::buildReportFrame()
{
    m_reportFrame.setFormatter(std::make_shared<ProgramReportFormatter>());
    m_reportFrame.setErrorReporter([](const QString &message) { ShowError(message); });
    m_reportFrame.setBanksReader([] { return ReadInvoiceBanks(RequireKoneksi()); });
}

// Behind the child windows: the slideshow of imgs/frontpage on black, the header band in
// black with it, and the balance summary that "Quick Menu" calls back.
void TFMain::buildFrontPage()
{
    QPalette dark = m_headerBand->palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    m_headerBand->setPalette(dark);
    m_headerBand->setAutoFillBackground(true);
    m_slideshow->setPictures(ListFiles(ImagesDir() + QStringLiteral("/frontpage"), QStringLiteral("bg-*.*")));

    // The panel lies on the work area's background, behind the child windows; its place
    // is given in the main window: left 3, its bottom 48 above the status bar.
    QWidget *background = m_workArea->viewport();
    m_summary = new SummaryPanel(background);
    connect(m_quickMenu, &QToolButton::clicked, m_summary, [this, background] {
        const int top = height() - m_summary->height() - statusBar()->height() - 48;
        m_summary->callBack(background->mapFrom(this, QPoint(3, top)));
    });
}

void TFMain::reopenReportHeader(const QString &unitCode)
{
    m_reportHeader = ReadReportHeader(RequireKoneksi(), unitCode);
    m_reportFrame.setHeaderDataset(m_reportHeader);
}

void TFMain::showHeaderBand(const TUnitKerja &unit)
{
    QByteArray logo;
    if (m_reportHeader && m_reportHeader->rowCount() > 0)
        logo = m_reportHeader->value(0, QStringLiteral("logo")).toByteArray();
    m_headerBand->showUnit(unit, logo);
}

void TFMain::settingKoneksi()
{
    // The chosen profile serves the next start. The open connection stays; when it is
    // lost, the next action opens it again with the profile enabled then.
    TKoneksiProfile chosen;
    ShowKoneksi(chosen, this);
}

void TFMain::registerChild(QWidget *child)
{
    // Taken before the new window joins: it decides how the new one opens.
    QMdiSubWindow *current = m_workArea->currentSubWindow();
    const bool overMaximized = current && current->isMaximized() && current->isVisible();
    auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    if (!sub)
        sub = m_workArea->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QString name = child->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(child->metaObject()->className());
        if (name.startsWith(u'T'))
            name.remove(0, 1);
    }
    SetUniqueWindowName(child, name);
    m_windowBar->addChild(sub, child->windowTitle());
    // The bar takes its height with its first button: the work area is measured after.
    centralWidget()->layout()->activate();
    placeChild(sub);
    if (overMaximized && CanFillWorkArea(sub, m_workArea->viewport()->size()))
        sub->showMaximized();
    else
        sub->show();
    m_slideshow->step();  // with the child open, the next picture comes plain
}

// The size the form was given (or would like to have), with its frame, fitted into the
// work area; its place the one the area chose, moved so that the whole window, title bar
// included, lies inside. Set before the window is shown, so that it is also the size a
// window opened maximised goes back to.
void TFMain::placeChild(QMdiSubWindow *sub)
{
    QWidget *child = sub->widget();
    const QSize area = m_workArea->viewport()->size();
    const QMargins frame = sub->contentsMargins();
    const QSize wanted = child->testAttribute(Qt::WA_Resized) ? child->size() : child->sizeHint();
    QSize size = wanted.isValid() ? wanted.grownBy(frame) : sub->size();
    size = size.boundedTo(area).expandedTo(sub->minimumSizeHint().boundedTo(area));
    sub->resize(size);
    QPoint at = sub->testAttribute(Qt::WA_Moved) ? sub->pos() : QPoint(0, 0);
    at.setX(qBound(0, at.x(), qMax(0, area.width() - size.width())));
    at.setY(qBound(0, at.y(), qMax(0, area.height() - size.height())));
    sub->move(at);
}

void TFMain::showBalloon(int x, int y, int milliseconds, const QString &header, const QString &text)
{
    m_balloon->showAt(QPoint(x, y), milliseconds, header, text);
}

// Panels for the user and database, the work unit and the unit's address: the login
// fills them.
void TFMain::buildStatusBar()
{
    // Panel 1: "Quick Menu". Its own click belongs to the summary panel; its drop-down
    // shares the menu's "Log Off" and "Exit", so one right governs both places.
    auto *lockScreen = new QAction(QStringLiteral("Lock Screen"), this);
    lockScreen->setObjectName(QStringLiteral("LockScreen1"));
    lockScreen->setIcon(WindowImage(6));
    auto *shutdown = new QAction(QStringLiteral("Shutdown Komputer"), this);
    shutdown->setObjectName(QStringLiteral("ShutdownKomputer1"));
    shutdown->setIcon(WindowImage(11));
    auto *quick = new QMenu(this);
    quick->setObjectName(QStringLiteral("pmQuickMenu"));
    quick->addAction(lockScreen);
    quick->addAction(MenuAction(this, QStringLiteral("LogOff1")));
    quick->addAction(shutdown);
    quick->addAction(MenuAction(this, QStringLiteral("Exit1")));
    m_quickMenu = new QToolButton(this);
    m_quickMenu->setObjectName(QStringLiteral("btnQuickMenu"));
    m_quickMenu->setText(QStringLiteral("Quick Menu"));
    m_quickMenu->setIcon(WindowImage(15));
    m_quickMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_quickMenu->setPopupMode(QToolButton::MenuButtonPopup);
    m_quickMenu->setMenu(quick);
    statusBar()->addWidget(m_quickMenu);

    m_userLabel = new QLabel(this);
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    m_unitLabel = new QLabel(this);
    m_unitLabel->setObjectName(QStringLiteral("unitLabel"));
    // The address line is often longer than a laptop's screen leaves room for: it is cut
    // with "…", and shown whole as the panel's hint.
    m_addressLabel = new ElidedLabel(this);
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    statusBar()->addWidget(m_userLabel);
    statusBar()->addWidget(m_unitLabel);
    statusBar()->addWidget(m_addressLabel, 1);
}

bool TFMain::startUp()
{
    // The window is not shown yet: the settings dialog is centred on the screen.
    FileProfileSource profiles(isVisible() ? this : nullptr);
    KoneksiConnector connector(*m_koneksi);
    return startUp(profiles, connector);
}

bool TFMain::startUp(ProfileSource &profiles, DatabaseConnector &connector)
{
    if (!RunConnectLoop(profiles, connector)) {
        terminate();
        return false;
    }
    setWindowTitle(QString::fromUtf8(AppTitle));
    // Before anyone works: the restore this workstation's program was running when it ended.
    try {
        ConcludeInterruptedRestore(this, true);
    } catch (const std::exception &error) {
        ShowErrorOf(error);
    }
    if (m_login && !m_login->login()) {
        terminate();
        return false;
    }
    return true;
}

void TFMain::terminate()
{
    m_terminating = true;
    close();
}

bool TFMain::closeAllChildren()
{
    bool allClosed = true;
    const QList<QMdiSubWindow *> children = m_workArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *child : children) {
        QPointer<QMdiSubWindow> guard(child);  // an earlier close may have taken it along
        if (guard && !guard->close())
            allClosed = false;
    }
    // A maximised child put its caption into the title; a closed one is deleted only when
    // the event loop that closed it turns again (after the login that follows a Log Off).
    if (allClosed)
        setWindowTitle(QString::fromUtf8(AppTitle));
    return allClosed;
}

void TFMain::showSessionStatus(const QString &user, const QString &unit, const QString &address)
{
    m_userLabel->setText(user);
    m_unitLabel->setText(unit);
    m_addressLabel->setFullText(address);
}

void TFMain::setLoginSession(LoginSession *session)
{
    m_session = session;
    m_login = session;
}

void TFMain::logOff()
{
    if (m_session)
        m_session->logOff();
}

bool TFMain::logOffNow()
{
    return m_session && m_session->logOff(false);
}

bool TFMain::prepareForRestore()
{
    if (!closeAllChildren())
        return false;
    m_summaryPausedForRestore = m_summary->refreshTimer().isActive();
    m_summary->stopRefresh();
    return true;
}

void TFMain::restoreFinished()
{
    m_summary->refreshGuarded(RefreshGuard::Errors::Always);
    if (m_summaryPausedForRestore)
        m_summary->refreshTimer().start();
    m_summaryPausedForRestore = false;
}

void TFMain::lockScreen()
{
    if (m_session)
        m_session->lockScreen();
}

void TFMain::changePassword()
{
    if (m_session)
        m_session->changePassword();
}

void TFMain::showUsers()
{
    if (m_session)
        m_session->showUsers();
}

void TFMain::showProfiles()
{
    if (m_session)
        m_session->showProfiles();
}

void TFMain::closeEvent(QCloseEvent *event)
{
    if (m_terminating) {
        event->accept();
        return;
    }
    if (ShowKonfirmasi(QStringLiteral("Tutup aplikasi?")) != mrYa) {
        event->ignore();
        return;
    }
    runShutdownSteps();
    m_terminating = true;
    event->accept();
}

// Every step runs even when one before it failed: the program ends either way, and the
// work tables are dropped even when the backup could not be made.
void TFMain::runShutdownSteps()
{
    RunGuardedSteps({
        {QStringLiteral("CloseAllChildren"), [this] { closeAllChildren(); }},
        {QStringLiteral("AutoBackup"), m_shutdownSteps.autoBackup},
        {QStringLiteral("DropSessionTables"), m_shutdownSteps.dropSessionTables},
        {QStringLiteral("FreeAirportList"), m_shutdownSteps.freeAirportList},
    });
}
