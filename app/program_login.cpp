#include "app/program_login.h"

#include "admin/backup.h"
#include "app/summary_panel.h"
#include "app/umain.h"
#include "core/airport_list.h"
#include "core/db_lookups.h"
#include "session/login_settings.h"

ProgramLogin::ProgramLogin(TFMain &window)
    : m_window(window)
    , m_users(window.koneksi(), ProgramLoginSettings())
    , m_session(m_users, window)
{
    SetApplicationUserControl(&m_users);
    m_users.setRightsWindow(&window);

    // The mapping of a new user's work units comes with the window that owns it, which the
    // users dialog opens after adding a user:
    //     m_users.setOnAddUser([](int profileId, const QString &login) {
    //         ShowMapingUserUnit(profileId, login); });
    SessionSteps steps;
    steps.reopenReportHeader = [&window](const QString &unitCode) { window.reopenReportHeader(unitCode); };
    steps.showHeaderBand = [&window](const TUnitKerja &unit) { window.showHeaderBand(unit); };
    steps.startBalanceRefresh = [&window] { window.summaryPanel()->startRefresh(); };
    steps.stopBalanceRefresh = [&window] { window.summaryPanel()->stopRefresh(); };
    steps.autoBackupAtStart = [&window] { AutoBackup(&window, true); };
    steps.openAirportList = OpenAirportList;
    m_session.setSteps(std::move(steps));
    window.setLoginSession(&m_session);

    ShutdownSteps shutdown;
    shutdown.autoBackup = [&window] { AutoBackup(&window, false); };
    shutdown.dropSessionTables = [] { DropSessionTables(CurrentUser().token, true); };
    shutdown.freeAirportList = FreeAirportList;
    window.setShutdownSteps(std::move(shutdown));
}

ProgramLogin::~ProgramLogin()
{
    m_window.setLoginSession(nullptr);
    m_window.setShutdownSteps({});
}
