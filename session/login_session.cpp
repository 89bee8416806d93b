/*
 * Runs the main window's login session. login shows UserControl's login dialog and then
 * startSession. startSession makes a session token, drops old work tables, asks for a work unit
 * and runs the optional SessionSteps. endSession clears that state again. logOff, lockScreen and
 * the administration calls go through UserControl and SessionHost; the host supplies the parent
 * window, closes child windows and ends the program. CurrentUnit() and m_users.currentUser() hold
 * the state that these methods share.
 */
#include "session/login_session.h"

#include "core/messages.h"
#include "core/records/counted_save.h"
#include "core/records/db_lookups.h"
#include "core/records/sql_utils.h"
#include "platform/data/error_text.h"
#include "platform/login/user_control.h"
#include "session/session_state.h"
#include "session/session_token.h"
#include "session/u_pilih_cabang.h"
#include "session/u_screen_locker.h"

#include <QDate>
#include <QtDebug>

namespace {

void runStep(const std::function<void()> &step)
{
    // Every SessionSteps entry is optional, and an unset one is skipped.
    if (step)
        step();
}

}  // namespace

QString SessionUserText(const QString &userName, const QString &database, const QString &server)
{
    // For example, "adm", "kal" and "srv" give "User: adm, Database: kal@srv".
    return QStringLiteral("User: ") + userName + QStringLiteral(", Database: ") + database + u'@' + server;
}

QString SessionUnitText(const TUnitKerja &unit)
{
    return QStringLiteral("Unit Kerja: ") + unit.kode + u'-' + unit.nama;
}

QString SessionAddressText(const TUnitKerja &unit)
{
    return QStringLiteral("Alamat: ") + unit.alamat + QStringLiteral(", Telp.: ") + unit.telepon
        + QStringLiteral(", Email: ") + unit.email + QStringLiteral(", Fax. : ") + unit.fax;
}

LoginSession::LoginSession(UserControl &users, SessionHost &host)
    : m_users(users)
    , m_host(host)
{
}

bool LoginSession::login()
{
    if (!m_users.execLogin(m_host.sessionWindow()))
        return false;
    return startSession();
}

bool LoginSession::startSession()
{
    TUserDef &user = m_users.currentUser();
    // The unit is cleared before the token is made, so the token never carries the previous
    // session's unit code.
    ClearUnitKerja(CurrentUnit());
    user.token = NewSessionToken(CurrentUnit().kode, user.userName);
    DropSessionTables(user.token, false);
    CountedSave::purgeOldTokens(RequireKoneksi());
    user.workYear = QDate::currentDate().year();

    QString code = user.activeUnit;
    // The picker starts from the previously active unit and writes the chosen code into code. A
    // cancel returns false before any step runs.
    if (!PilihCabang(code, user.userName, user.userLogin, m_host.sessionWindow()))
        return false;
    user.activeUnit = code;
    LoadUnitKerja(code, CurrentUnit());
    showStatus();

    // The report header is reopened before the header band is shown, so the band's logo belongs to
    // the new unit.
    if (m_steps.reopenReportHeader)
        m_steps.reopenReportHeader(CurrentUnit().kode);
    if (m_steps.showHeaderBand)
        m_steps.showHeaderBand(CurrentUnit());
    runStep(m_steps.autoBackupAtStart);
    runStep(m_steps.startBalanceRefresh);
    runStep(m_steps.openAirportList);
    return true;
}

void LoginSession::showStatus()
{
    const DbConnection *connection = GetKoneksi();
    // Without a connection, the database and server are empty, giving "Database: @".
    m_host.showSessionStatus(SessionUserText(m_users.currentUser().userName,
                                             connection ? connection->databaseName() : QString(),
                                             connection ? connection->hostName() : QString()),
                             SessionUnitText(CurrentUnit()), SessionAddressText(CurrentUnit()));
}

void LoginSession::endSession()
{
    TUserDef &user = m_users.currentUser();
    // Only a lost connection is tolerated. Any other error is rethrown before the unit is cleared,
    // so the session state stays as it was.
    try {
        DropSessionTables(user.token, false);
    } catch (const std::exception &error) {
        // With the connection gone there is nothing to write: the session ends all the
        // same, and its work tables go at the end of the program or with the next drop.
        if (!IsConnectionLost(error))
            throw;
        qWarning().noquote() << "The work tables of the session were not dropped:" << UserErrorText(error);
    }
    ClearUnitKerja(CurrentUnit());
    user.activeUnit.clear();
    runStep(m_steps.stopBalanceRefresh);
}

bool LoginSession::logOff(bool ask)
{
    // Only an explicit "Tidak" stops the log off; any other answer goes on.
    if (ask && ShowKonfirmasi(QStringLiteral("Tutup semua form dan Log Off?")) == mrTidak)
        return false;
    if (!m_host.closeAllChildren())
        return false;  // a window that refused to close would stay open under the next user
    endSession();
    m_users.logOff();
    // A cancelled new login ends the program, yet logOff still returns true because the log off
    // itself happened.
    if (!login())
        m_host.terminate();
    return true;
}

void LoginSession::lockScreen()
{
    const TUserDef &user = m_users.currentUser();
    // Any result other than 1 ends the program.
    if (ShowScreenLocker(user.userName, user.passwordHash, m_host.sessionWindow()) != 1)
        m_host.terminate();
}

bool LoginSession::changePassword()
{
    return m_users.changePassword(m_host.sessionWindow());
}

void LoginSession::showUsers()
{
    m_users.showUsers(m_host.sessionWindow());
}

void LoginSession::showProfiles()
{
    m_users.showProfiles(m_host.sessionWindow());
}
