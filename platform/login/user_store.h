#pragma once
// The users table of the login component, sys_user: users (uc_type_rec "U") and
// profiles ("P", groups of users that share rights). Every value goes to the server as
// a bound parameter; passwords only as their md5 hex (password_hash.h), never in clear.
//
// Columns: id, nama_depan (display name, 45), uid (login, 30), pwd (md5 hex), email
// (150), uc_priv (1: every right), uc_type_rec, uc_profile (a user's profile id), uc_key.

#include "platform/login/user_def.h"

#include <QList>
#include <QString>

#include <optional>

class DbConnection;

constexpr int UserNameWidth = 45;
constexpr int UserLoginWidth = 30;
constexpr int UserEmailWidth = 150;

// The login the component keeps for the administrator; privileged and protected.
inline const QString AdminLogin = QStringLiteral("Admin");

// One user or profile row as the administration dialogs show it.
struct UserRecord
{
    int id = 0;
    QString name;   // nama_depan
    QString login;  // uid; empty for a profile
    QString email;
    bool privileged = false;
    int profileId = 0;
    bool isProfile = false;

    bool isAdmin() const { return !isProfile && login.compare(AdminLogin, Qt::CaseInsensitive) == 0; }
};

enum class AdminSetUp {
    Present,      // the administrator has a password: nothing done
    Created,      // the row was missing and was added with the initial password
    PasswordSet,  // the row had no password and got the initial one
    NoPassword,   // missing or without a password, and no initial password configured
};

class UserStore
{
public:
    explicit UserStore(DbConnection &connection)
        : m_connection(connection)
    {
    }

    // The user row whose login is the given text and whose pwd is the md5 hex of the
    // password; profiles never log in. Fills the identity of TUserDef (the display name
    // falls back to the login of the row). Nothing when there is no such row.
    std::optional<TUserDef> authenticate(const QString &login, const QString &password);

    // Makes sure the "Admin" user exists with a password: added (privileged) when it is
    // missing, given the initial password when its pwd is empty. An empty initial
    // password changes nothing.
    AdminSetUp ensureAdmin(const QString &initialPassword);

    // Stores the md5 hex of the new password and a new row key.
    void setPassword(int userId, const QString &newPassword);

    QList<UserRecord> users();     // by login
    QList<UserRecord> profiles();  // by name
    std::optional<UserRecord> record(int id);

    // Whether another user row than exceptId has this login (compared as the database
    // compares logins: letter case and trailing blanks do not count).
    bool loginTaken(const QString &login, int exceptId = 0);

    // Adds a user row with the password (empty: the user cannot log in until one is set);
    // returns its id. Texts are cut to their columns.
    int addUser(const UserRecord &user, const QString &password);
    // Name, login, e-mail, privilege and profile of the row, and the new password when
    // one is given, in one transaction. Only what differs from the row as read is
    // written; a row another user changed or deleted since it was read is refused with
    // RowChangedMeanwhile and nothing is written.
    void updateUser(const UserRecord &user, const UserRecord &asRead, const QString &newPassword = {});
    // Removes the user row and its rights; refused like updateUser when the row is no
    // longer as read.
    void deleteUser(const UserRecord &asRead);

    int addProfile(const QString &name);
    void renameProfile(int id, const QString &name);
    // Removes the profile and its rights; its users keep no profile.
    void deleteProfile(int id);

private:
    // The rows of RecordColumns under the condition, with the id bound when one is given.
    QList<UserRecord> readRecords(const QString &condition, std::optional<int> id = std::nullopt);

    DbConnection &m_connection;
};
