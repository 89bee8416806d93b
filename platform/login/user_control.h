#pragma once
// UserControl: the login component of the program's main window. It owns the current
// user and his rights, shows the login dialog, logs off, changes the user's password and
// opens the administration of users, profiles and rights over sys_user and UCTabRights.
//
// The first login sets up the administrator: "Admin" is added when missing, or given a
// password when his has none, from the configured initial password; the first-login
// notice then says so (never showing the password). No automatic logon, no limit on
// failed logins, no activity log.
//
// One component is the application's (SetApplicationUserControl): CurrentUser(),
// HasRight() and ConnectWithRight() speak of its user.

#include "platform/login/password_rule.h"
#include "platform/login/rights.h"
#include "platform/login/user_def.h"

#include <QPointer>
#include <QString>

#include <functional>

class DbConnection;
class QAction;
class QObject;
class QWidget;

struct UserControlSettings
{
    QString applicationId;        // UCModule of the rights rows
    QString rememberedLoginFile;  // path of the remembered-login file
    // Read at the first login, only when the administrator needs a password; empty: he
    // is left as he is. usedInitialAdminPassword runs after it was stored.
    std::function<QString()> initialAdminPassword;
    std::function<void()> usedInitialAdminPassword;
    QString firstLoginNotice;
    PasswordRuleSettings passwordRule;
};

class UserControl
{
public:
    UserControl(DbConnection &connection, UserControlSettings settings);
    ~UserControl();  // stops being the application's
    UserControl(const UserControl &) = delete;
    UserControl &operator=(const UserControl &) = delete;

    // Shows the login dialog until a login succeeds (true: the user and his rights are
    // filled, and applied to the rights window) or it is cancelled (false).
    bool execLogin(QWidget *parent = nullptr);
    // Checks a login as the dialog's OK does; on success the user becomes current.
    bool tryLogin(const QString &login, const QString &password);
    // Forgets the user; the rights window's items are disabled.
    void logOff();

    const TUserDef &currentUser() const { return m_user; }
    TUserDef &currentUser() { return m_user; }
    const UserRights &rights() const { return m_rights; }
    bool hasRight(const QString &name) const { return m_rights.allows(name); }

    // The window whose named actions follow the rights (the main window).
    void setRightsWindow(QWidget *window);
    void applyRights();

    // The change-password dialog for the current user; true when a new password was
    // stored (the user's hash follows it).
    bool changePassword(QWidget *parent = nullptr);
    void changeStoredPassword(const QString &newPassword);

    // "Atur User..." and "Atur Grup User...".
    void showUsers(QWidget *parent = nullptr);
    void showProfiles(QWidget *parent = nullptr);
    // After the users dialog added a user: his profile id and login.
    void setOnAddUser(std::function<void(int profileId, const QString &login)> hook) { m_onAddUser = std::move(hook); }

    const UserControlSettings &settings() const { return m_settings; }

private:
    void setUpAdmin();

    DbConnection &m_connection;
    UserControlSettings m_settings;
    TUserDef m_user;
    UserRights m_rights;
    QPointer<QWidget> m_rightsWindow;
    bool m_adminChecked = false;
    std::function<void(int, const QString &)> m_onAddUser;
};

// The application's login component (not owned); nullptr: none.
void SetApplicationUserControl(UserControl *control);
UserControl *ApplicationUserControl();

// The application's current user; an empty one (userId 0) when nobody is logged in.
TUserDef &CurrentUser();
// Whether the application's current user has the right; false when nobody is logged in.
bool HasRight(const QString &name);

// Runs the handler when the action is triggered, but only while the current user has the
// right of the action's object name: a disabled item cannot be got round by triggering
// the action by code or from a copied menu. The handler runs inside RunAction: what it
// throws is shown in the "Error" box and ends only that action.
void ConnectWithRight(QAction *action, QObject *context, std::function<void()> handler);
