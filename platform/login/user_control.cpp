/*
 * Keeps one login session: the current TUserDef, the UserRights loaded for it, and the window
 * whose actions follow those rights. It also opens the login, password and administration dialogs
 * over one connection. tryLogin, logOff and setRightsWindow each end in applyRights, so the window
 * follows the latest user. A file-level pointer names the application's instance, and CurrentUser,
 * HasRight and ConnectWithRight read the user through it.
 */
#include "platform/login/user_control.h"

#include "platform/login/change_password_dialog.h"
#include "platform/login/login_dialog.h"
#include "platform/login/password_hash.h"
#include "platform/login/profiles_dialog.h"
#include "platform/login/user_store.h"
#include "platform/login/users_dialog.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/modal_dialog.h"

#include <QAction>
#include <QDebug>

namespace {

UserControl *&applicationControl()
{
    static UserControl *instance = nullptr;
    return instance;
}

}  // namespace

UserControl::UserControl(DbConnection &connection, UserControlSettings settings)
    : m_connection(connection)
    , m_settings(std::move(settings))
{
}

UserControl::~UserControl()
{
    // Only the registered instance clears the pointer, so destroying any other instance leaves the
    // application's pointer as it is.
    if (applicationControl() == this)
        applicationControl() = nullptr;
}

void UserControl::setUpAdmin()
{
    if (m_adminChecked)
        return;
    // The flag is set before the store is asked, so the administrator is checked at most once per
    // component, on the first execLogin.
    m_adminChecked = true;
    UserStore store(m_connection);
    // Without a configured callback, an empty password is passed on.
    const QString initial = m_settings.initialAdminPassword ? m_settings.initialAdminPassword() : QString();
    switch (store.ensureAdmin(initial)) {
    case AdminSetUp::Present: break;
    // In both of these cases the initial password was stored.
    case AdminSetUp::Created:
    case AdminSetUp::PasswordSet:
        if (m_settings.usedInitialAdminPassword)
            m_settings.usedInitialAdminPassword();
        if (!m_settings.firstLoginNotice.isEmpty())
            ShowInformasi(m_settings.firstLoginNotice);
        break;
    case AdminSetUp::NoPassword:
        qWarning("The administrator login has no password and no initial password is configured.");
        break;
    }
}

bool UserControl::execLogin(QWidget *parent)
{
    setUpAdmin();
    // The dialog calls tryLogin on each attempt.
    TFLogin dialog(
        m_settings.rememberedLoginFile,
        [this](const QString &login, const QString &password) { return tryLogin(login, password); }, parent);
    return ExecModal(dialog) == TagAccepted;
}

bool UserControl::tryLogin(const QString &login, const QString &password)
{
    std::optional<TUserDef> user = UserStore(m_connection).authenticate(login, password);
    // A failed login leaves the previous user and rights as they were.
    if (!user)
        return false;
    m_user = *user;
    m_rights = LoadUserRights(m_connection, m_settings.applicationId, m_user);
    applyRights();
    return true;
}

void UserControl::logOff()
{
    m_user = TUserDef();
    // The empty rights disable every named action of the window.
    m_rights = UserRights();
    applyRights();
}

void UserControl::setRightsWindow(QWidget *window)
{
    // The window is held in a QPointer, so once it is destroyed applyRights skips it.
    m_rightsWindow = window;
    applyRights();
}

void UserControl::applyRights()
{
    if (m_rightsWindow)
        ApplyRights(m_rightsWindow, m_rights);
}

bool UserControl::changePassword(QWidget *parent)
{
    if (!m_user.isLoggedIn())
        return false;
    const PasswordRuleUser ruleUser{m_user.passwordHash, m_user.userName, m_user.userLogin};
    TFChangePassword dialog(
        ruleUser, m_settings.passwordRule, [this](const QString &password) { changeStoredPassword(password); }, parent);
    return ExecModal(dialog) == TagAccepted;
}

void UserControl::changeStoredPassword(const QString &newPassword)
{
    UserStore(m_connection).setPassword(m_user.userId, newPassword);
    // Keeps the hash that the screen lock and the password rule compare with in step with the
    // stored password.
    m_user.passwordHash = PasswordHash(newPassword);
}

void UserControl::showUsers(QWidget *parent)
{
    // The right items are read from the window each time the dialog opens; without a window the
    // rights editor's tree is empty.
    UserAdminContext context{&m_connection, m_settings.applicationId,
                             m_rightsWindow ? CollectRightItems(m_rightsWindow) : QList<RightItem>(),
                             m_settings.passwordRule, m_onAddUser};
    TFUsers dialog(context, parent);
    ExecModal(dialog);
}

void UserControl::showProfiles(QWidget *parent)
{
    UserAdminContext context{&m_connection,
                             m_settings.applicationId,
                             m_rightsWindow ? CollectRightItems(m_rightsWindow) : QList<RightItem>(),
                             m_settings.passwordRule,
                             {}};
    TFProfiles dialog(context, parent);
    ExecModal(dialog);
}

void SetApplicationUserControl(UserControl *control)
{
    applicationControl() = control;
}

UserControl *ApplicationUserControl()
{
    return applicationControl();
}

TUserDef &CurrentUser()
{
    if (UserControl *control = applicationControl())
        return control->currentUser();
    static TUserDef nobody;
    // The reset runs on every call, so a write through a reference returned earlier never shows
    // through.
    nobody = TUserDef();  // whatever a caller wrote into it before
    return nobody;
}

bool HasRight(const QString &name)
{
    const UserControl *control = applicationControl();
    // With no component, or with nobody logged in, the result is false before the rights are
    // asked.
    return control && control->currentUser().isLoggedIn() && control->hasRight(name);
}

void ConnectWithRight(QAction *action, QObject *context, std::function<void()> handler)
{
    // The right is checked at each trigger, by the action's object name at that moment. The
    // context object ends the connection when it is destroyed.
    QObject::connect(action, &QAction::triggered, context, [action, handler = std::move(handler)] {
        if (HasRight(action->objectName()))
            RunAction(handler);
    });
}
