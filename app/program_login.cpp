/*
 * Puts the login together for the main window. Members are built in the order they are declared,
 * so m_users exists on the window's connection before m_session is given it. The constructor
 * installs the component as the application's user control, hands the session its window callbacks
 * and registers the shutdown steps. The destructor removes both from the window, so the window
 * never calls into a destroyed ProgramLogin.
 */
#include "app/program_login.h"

#include "admin/backup.h"
#include "admin/u_mapping_user_unit.h"
#include "app/summary_panel.h"
#include "app/umain.h"
#include "core/records/airport_list.h"
#include "core/records/db_lookups.h"
#include "session/login_settings.h"

ProgramLogin::ProgramLogin(TFMain &window)
    : m_window(window)
    , m_users(window.koneksi(), ProgramLoginSettings())
    , m_session(m_users, window)
{
    SetApplicationUserControl(&m_users);
    m_users.setRightsWindow(&window);

    // After the users dialog added a user, his work units are mapped at once.
    m_users.setOnAddUser(
        [&window](int profileId, const QString &login) { ShowMapingUserUnit(profileId, login, &window); });
    SessionSteps steps;
    steps.reopenReportHeader = [&window](const QString &unitCode) { window.reopenReportHeader(unitCode); };
    steps.showHeaderBand = [&window](const TUnitKerja &unit) { window.showHeaderBand(unit); };
    steps.startBalanceRefresh = [&window] { window.summaryPanel()->startRefresh(); };
    steps.stopBalanceRefresh = [&window] { window.summaryPanel()->stopRefresh(); };
    // The backup runs with true at login and with false in the shutdown steps below.
    steps.autoBackupAtStart = [&window] { AutoBackup(&window, true); };
    steps.openAirportList = OpenAirportList;
    m_session.setSteps(std::move(steps));
    window.setLoginSession(&m_session);

    ShutdownSteps shutdown;
    shutdown.autoBackup = [&window] { AutoBackup(&window, false); };
    // The work tables dropped are those of the token of the user logged in when the program ends.
    shutdown.dropSessionTables = [] { DropSessionTables(CurrentUser().token, true); };
    shutdown.freeAirportList = FreeAirportList;
    window.setShutdownSteps(std::move(shutdown));
}

ProgramLogin::~ProgramLogin()
{
    // The session pointer and the steps are cleared, because the lambdas above refer to this
    // object's members and to the window.
    m_window.setLoginSession(nullptr);
    m_window.setShutdownSteps({});
}
