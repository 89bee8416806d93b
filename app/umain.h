#pragma once
// TFMain: the program's main window, a multiple-document frame. Every function opens
// as a child window of its work area or as a modal dialog over it.
//
// Life of the window: start-up (the connect loop, then the hand-over to the login) runs
// before the window is shown; main() ends the program when it fails. Closing asks
// "Tutup aplikasi?" and on "Ya" runs the end-of-program steps, unless the program is
// already ending (start-up failures, the screen lock), when it closes without asking.

#include "core/main_frame.h"
#include "core/shutdown_steps.h"
#include "platform/report/report_frame.h"
#include "session/session_host.h"

#include <QMainWindow>

#include <memory>

class BalloonHint;
class BalloonHints;
class DatabaseConnector;
class DbConnection;
class ElidedLabel;
class LoginProvider;
class LoginSession;
class ProfileSource;
class HeaderBand;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class SlideshowArea;
class SummaryPanel;
class WindowBar;

class TFMain : public QMainWindow, public SessionHost, public MainFrame
{
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // Fills the table of what the subsystems' menu items open (core/menu_registry.h).
    static void RegisterSubsystemMenus();

    SummaryPanel *summaryPanel() const { return m_summary; }

    // MainFrame
    void registerChild(QWidget *child) override;
    void showBalloon(int x, int y, int milliseconds, const QString &header, const QString &text) override;
    ReportFrame &reportFrame() override { return m_reportFrame; }
    bool logOffNow() override;
    bool prepareForRestore() override;
    void restoreFinished() override;

    // "frxheader" for the unit, read again from the database, and the header band.
    void reopenReportHeader(const QString &unitCode);
    void showHeaderBand(const TUnitKerja &unit);

    // "Setting Koneksi": the connection profiles; the open connection stays as it is.
    void settingKoneksi();

    // Connects from the enabled profile (at most three failures), then hands over to the
    // login. True: the window is to be shown. False: the program ends, and the window is
    // terminating. Without arguments: the profiles file, the dialog TFKoneksi and the
    // window's own connection, which becomes the shared one.
    bool startUp();
    bool startUp(ProfileSource &profiles, DatabaseConnector &connector);

    // The program's connection (Koneksi), opened once at start-up and kept to the end.
    DbConnection &koneksi() { return *m_koneksi; }

    // The login that follows a successful connect (not owned). None: no login yet.
    void setLoginProvider(LoginProvider *login) { m_login = login; }
    // The program's login session (not owned): it is also the login provider.
    void setLoginSession(LoginSession *session);
    LoginSession *loginSession() const { return m_session; }

    // The session's menu items ("Log Off", "Lock Screen", "Ganti Password", "Atur User...",
    // "Atur Grup User..."); they do nothing without a login session.
    void logOff();
    void lockScreen();
    void changePassword();
    void showUsers();
    void showProfiles();
    void setShutdownSteps(ShutdownSteps steps) { m_shutdownSteps = std::move(steps); }

    // Ends the program without the closing question, the backup or the drops.
    void terminate() override;
    bool isTerminating() const { return m_terminating; }

    // Asks every child window to close, in the order they were opened (a child may refuse).
    // True when none is left open.
    bool closeAllChildren() override;

    // SessionHost
    // Before the window is shown, the session's dialogs are centred on the screen.
    QWidget *sessionWindow() override { return isVisible() ? this : nullptr; }
    void showSessionStatus(const QString &user, const QString &unit, const QString &address) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildStatusBar();
    void buildMenus();
    void buildBars();
    void wireMenus();
    void buildReportFrame();
    void buildFrontPage();
    void placeChild(QMdiSubWindow *sub);
    void runShutdownSteps();

    std::unique_ptr<DbConnection> m_koneksi;
    QMdiArea *m_workArea = nullptr;
    SlideshowArea *m_slideshow = nullptr;  // the work area itself
    SummaryPanel *m_summary = nullptr;
    WindowBar *m_windowBar = nullptr;
    HeaderBand *m_headerBand = nullptr;
    QToolButton *m_quickMenu = nullptr;
    BalloonHint *m_balloon = nullptr;
    BalloonHints *m_balloonHints = nullptr;
    ReportFrame m_reportFrame;
    std::shared_ptr<ReportTable> m_reportHeader;
    QLabel *m_userLabel = nullptr;
    QLabel *m_unitLabel = nullptr;
    ElidedLabel *m_addressLabel = nullptr;
    LoginProvider *m_login = nullptr;
    LoginSession *m_session = nullptr;
    ShutdownSteps m_shutdownSteps;
    bool m_terminating = false;
    bool m_summaryPausedForRestore = false;  // its timer was running when a restore began
};
