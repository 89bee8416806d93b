#include "app/umain.h"

#include "core/app_paths.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "session/connect_loop.h"
#include "session/koneksi_connector.h"
#include "session/login_provider.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>

TFMain::TFMain(QWidget *parent)
    : QMainWindow(parent)
    , m_koneksi(std::make_unique<DbConnection>())
{
    setObjectName(QStringLiteral("FMain"));
    m_workArea = new QMdiArea(this);
    m_workArea->setObjectName(QStringLiteral("workArea"));
    setCentralWidget(m_workArea);
    buildStatusBar();
}

TFMain::~TFMain()
{
    if (GetKoneksi() == m_koneksi.get())
        SetKoneksi(nullptr);
}

// Panels for the user and database, the work unit and the unit's address: the login
// fills them.
void TFMain::buildStatusBar()
{
    m_userLabel = new QLabel(this);
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    m_unitLabel = new QLabel(this);
    m_unitLabel->setObjectName(QStringLiteral("unitLabel"));
    m_addressLabel = new QLabel(this);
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

void TFMain::closeAllChildren()
{
    const QList<QMdiSubWindow *> children = m_workArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *child : children) {
        QPointer<QMdiSubWindow> guard(child);  // an earlier close may have taken it along
        if (guard)
            guard->close();
    }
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
