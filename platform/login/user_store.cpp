/*
 * Reads and writes sys_user rows for logging in and for the users and profiles dialogs, with every
 * value bound as a parameter. Texts are cut to their column widths and passed through text(), so
 * empty values reach the NOT NULL columns as ''. Each write that can change one of the columns in
 * RowKeyExpression also sets uc_key, either in the same statement or in a following one.
 * updateUser, deleteUser and deleteProfile run inside a TransactionGuard and end with
 * commitOrThrow, so a failed commit surfaces as DbError. updateUser and deleteUser also compare
 * the row with the copy the dialog read (UserColumnsAsRead) before writing.
 */
#include "platform/login/user_store.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "platform/data/table_writer.h"
#include "platform/data/transaction.h"
#include "platform/login/password_hash.h"
#include "platform/login/rights.h"

namespace {

// Row keys are not checked by the program; they are kept filled, from the row's own
// columns, so the column keeps its meaning for other tools.
const QString RowKeyExpression = QStringLiteral("md5(concat_ws('|', id, uid, pwd, uc_priv, uc_type_rec, uc_profile))");

// readRecords reads these columns by position: 0 id, 1 nama_depan, 2 uid, 3 email, 4 uc_priv, 5
// uc_profile, 6 uc_type_rec. The trailing space lets a condition be appended directly.
const QString RecordColumns =
    QStringLiteral("select id, nama_depan, uid, email, uc_priv, uc_profile, uc_type_rec from sys_user ");

// Text columns are NOT NULL: an empty text must reach the server as '' (a null QString
// would be bound as NULL).
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

void commitOrThrow(TransactionGuard &transaction)
{
    // A failed commit is turned into DbError carrying the message commit() gave back.
    QString failure;
    if (!transaction.commit(&failure))
        throw DbError(failure);
}

}  // namespace

std::optional<TUserDef> UserStore::authenticate(const QString &login, const QString &password)
{
    // The left join takes the privilege of the user's profile, and only from a 'P' row; coalesce
    // turns a missing profile into 0. When several rows share the login and hash, ordering by id
    // with limit 1 picks the lowest id.
    DbQuery q(m_connection,
              QStringLiteral("select u.id, u.nama_depan, u.uid, u.email, u.uc_priv, u.uc_profile, "
                             "coalesce(p.uc_priv, 0) as profile_priv "
                             "from sys_user u "
                             "left join sys_user p on p.id = u.uc_profile and p.uc_type_rec = 'P' "
                             "where u.uid = :uid and u.pwd = :pwd and u.uc_type_rec = 'U' "
                             "order by u.id limit 1"));
    q.bind(QStringLiteral("uid"), text(login));
    // The password is compared as its hash, so the clear text never appears in the statement.
    q.bind(QStringLiteral("pwd"), PasswordHash(password));
    q.open();
    if (q.eof())
        return std::nullopt;
    TUserDef user;
    user.userId = q.value(QStringLiteral("id")).toInt();
    user.userLogin = q.value(QStringLiteral("uid")).toString();
    // A blank or all-space display name falls back to the login: nama_depan "  " with uid "budi"
    // gives userName "budi".
    user.userName = q.value(QStringLiteral("nama_depan")).toString().trimmed();
    if (user.userName.isEmpty())
        user.userName = user.userLogin;
    // The hash is recomputed from the given password rather than read back from the row.
    user.passwordHash = PasswordHash(password);
    user.email = q.value(QStringLiteral("email")).toString();
    user.profileId = q.value(QStringLiteral("uc_profile")).toInt();
    // Privileged when either flag is exactly 1. For example, uc_priv 0 with a profile whose
    // uc_priv is 1 gives true.
    user.privileged =
        q.value(QStringLiteral("uc_priv")).toInt() == 1 || q.value(QStringLiteral("profile_priv")).toInt() == 1;
    return user;
}

AdminSetUp UserStore::ensureAdmin(const QString &initialPassword)
{
    DbQuery find(m_connection,
                 QStringLiteral("select id, pwd from sys_user where uid = :uid and uc_type_rec = 'U' "
                                "order by id limit 1"));
    find.bind(QStringLiteral("uid"), AdminLogin);
    find.open();
    // Absent gives id 0. A present row whose pwd is the empty text counts as having no password.
    const bool present = !find.eof();
    const int id = present ? find.value(0).toInt() : 0;
    const bool hasPassword = present && !find.value(1).toString().isEmpty();
    // The result is closed before setPassword or addUser run their own statements on the same
    // connection.
    find.close();
    // Present is returned even when initialPassword is empty, so an existing password is never
    // overwritten.
    if (hasPassword)
        return AdminSetUp::Present;
    if (initialPassword.isEmpty())
        return AdminSetUp::NoPassword;
    if (present) {
        setPassword(id, initialPassword);
        return AdminSetUp::PasswordSet;
    }
    // The new administrator has no e-mail and profile 0; addUser stores the empty e-mail as ''.
    UserRecord admin;
    admin.name = QStringLiteral("Administrator");
    admin.login = AdminLogin;
    admin.privileged = true;
    addUser(admin, initialPassword);
    return AdminSetUp::Created;
}

void UserStore::setPassword(int userId, const QString &newPassword)
{
    // The key is refreshed together with the password because pwd is one of the columns it covers.
    DbQuery q(m_connection,
              QStringLiteral("update sys_user set pwd = :pwd, uc_key = %1 where id = :id").arg(RowKeyExpression));
    q.bind(QStringLiteral("pwd"), PasswordHash(newPassword));
    q.bind(QStringLiteral("id"), userId);
    q.execute();
}

QList<UserRecord> UserStore::readRecords(const QString &condition, std::optional<int> id)
{
    QList<UserRecord> rows;
    DbQuery q(m_connection, RecordColumns + condition);
    // Only record() passes an id; the users and profiles conditions bind nothing.
    if (id)
        q.bind(QStringLiteral("id"), *id);
    for (q.open(); !q.eof(); q.next()) {
        UserRecord row;
        row.id = q.value(0).toInt();
        row.name = q.value(1).toString();
        row.login = q.value(2).toString();
        row.email = q.value(3).toString();
        // Only the value 1 counts as privileged; any other number reads as false.
        row.privileged = q.value(4).toInt() == 1;
        row.profileId = q.value(5).toInt();
        row.isProfile = q.value(6).toString() == QStringLiteral("P");
        rows.append(row);
    }
    return rows;
}

QList<UserRecord> UserStore::users()
{
    return readRecords(QStringLiteral("where uc_type_rec = 'U' order by uid, id"));
}

QList<UserRecord> UserStore::profiles()
{
    return readRecords(QStringLiteral("where uc_type_rec = 'P' order by nama_depan, id"));
}

std::optional<UserRecord> UserStore::record(int id)
{
    // Ids are looked up without a type condition, so this returns users and profiles alike.
    const QList<UserRecord> rows = readRecords(QStringLiteral("where id = :id"), id);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool UserStore::loginTaken(const QString &login, int exceptId)
{
    DbQuery q(m_connection,
              QStringLiteral("select id from sys_user where uc_type_rec = 'U' and uid = :uid "
                             "and id <> :id limit 1"));
    // The login is cut to UserLoginWidth as addUser stores it, so a 35-character login is checked
    // by its first 30. Passing the edited row's id as exceptId keeps its own login from counting
    // as taken.
    q.bind(QStringLiteral("uid"), text(login.left(UserLoginWidth)));
    q.bind(QStringLiteral("id"), exceptId);
    q.open();
    return !q.eof();
}

int UserStore::addUser(const UserRecord &user, const QString &password)
{
    DbQuery q(m_connection,
              QStringLiteral("insert into sys_user (nama_depan, uid, pwd, email, uc_priv, uc_type_rec, uc_profile) "
                             "values (:nama, :uid, :pwd, :email, :priv, 'U', :profile)"));
    q.bind(QStringLiteral("nama"), text(user.name.left(UserNameWidth)));
    q.bind(QStringLiteral("uid"), text(user.login.left(UserLoginWidth)));
    // An empty password is stored as '' rather than as a hash, which ensureAdmin and the login
    // then treat as no password.
    q.bind(QStringLiteral("pwd"), password.isEmpty() ? text({}) : PasswordHash(password));
    q.bind(QStringLiteral("email"), text(user.email.left(UserEmailWidth)));
    q.bind(QStringLiteral("priv"), user.privileged ? 1 : 0);
    q.bind(QStringLiteral("profile"), user.profileId);
    q.execute();
    const int id = int(q.lastInsertId());
    // The key is set in a second statement because it includes id, which is known only after the
    // insert.
    DbQuery key(m_connection, QStringLiteral("update sys_user set uc_key = %1 where id = :id").arg(RowKeyExpression));
    key.bind(QStringLiteral("id"), id);
    key.execute();
    return id;
}

namespace {

// The columns of a user row as the dialogs read them, for the check that nobody changed
// the row since.
ColumnValues UserColumnsAsRead(const UserRecord &user)
{
    // The same mapping gives both the new values and the values as read. Including uc_type_rec 'U'
    // makes a row that became a profile count as changed.
    return {{QStringLiteral("nama_depan"), text(user.name)}, {QStringLiteral("uid"), text(user.login)},
            {QStringLiteral("email"), text(user.email)},     {QStringLiteral("uc_priv"), user.privileged ? 1 : 0},
            {QStringLiteral("uc_profile"), user.profileId},  {QStringLiteral("uc_type_rec"), QStringLiteral("U")}};
}

}  // namespace

void UserStore::updateUser(const UserRecord &user, const UserRecord &asRead, const QString &newPassword)
{
    TransactionGuard transaction(m_connection.transactions());
    // The new values are cut to their column widths before the comparison, so they match what the
    // columns can hold.
    UserRecord cut = user;
    cut.name = user.name.left(UserNameWidth);
    cut.login = user.login.left(UserLoginWidth);
    cut.email = user.email.left(UserEmailWidth);
    // Refused (RowChangedMeanwhile) when another administrator changed or deleted the
    // user since the list read him; otherwise only what was changed here is written.
    TableWriter(m_connection, QStringLiteral("sys_user"))
        .updateAsRead(UserColumnsAsRead(cut), {{QStringLiteral("id"), asRead.id}}, UserColumnsAsRead(asRead));
    // An empty new password leaves pwd as it was.
    if (!newPassword.isEmpty()) {
        DbQuery pwd(m_connection, QStringLiteral("update sys_user set pwd = :pwd where id = :id"));
        pwd.bind(QStringLiteral("pwd"), PasswordHash(newPassword));
        pwd.bind(QStringLiteral("id"), asRead.id);
        pwd.execute();
    }
    // The key is recomputed last, after the row and the password writes, so it covers the new uid,
    // pwd, uc_priv and uc_profile.
    DbQuery key(m_connection, QStringLiteral("update sys_user set uc_key = %1 where id = :id").arg(RowKeyExpression));
    key.bind(QStringLiteral("id"), asRead.id);
    key.execute();
    commitOrThrow(transaction);
}

void UserStore::deleteUser(const UserRecord &asRead)
{
    TransactionGuard transaction(m_connection.transactions());
    // A user another administrator changed or deleted since the list read him is left.
    CheckRowAsRead(m_connection, QStringLiteral("sys_user"), {{QStringLiteral("id"), asRead.id}},
                   UserColumnsAsRead(asRead));
    // Rights go first, in the same transaction as the row, so a failure leaves both in place.
    DeleteRights(m_connection, asRead.id);
    // The 'U' condition means a profile id deletes nothing here.
    DbQuery q(m_connection, QStringLiteral("delete from sys_user where id = :id and uc_type_rec = 'U'"));
    q.bind(QStringLiteral("id"), asRead.id);
    q.execute();
    commitOrThrow(transaction);
}

int UserStore::addProfile(const QString &name)
{
    // A profile gets an empty uid and pwd and no privilege. authenticate only accepts 'U' rows, so
    // a profile never logs in.
    DbQuery q(m_connection,
              QStringLiteral("insert into sys_user (nama_depan, uid, pwd, uc_priv, uc_type_rec, "
                             "uc_profile) values (:nama, '', '', 0, 'P', 0)"));
    q.bind(QStringLiteral("nama"), text(name.left(UserNameWidth)));
    q.execute();
    const int id = int(q.lastInsertId());
    DbQuery key(m_connection, QStringLiteral("update sys_user set uc_key = %1 where id = :id").arg(RowKeyExpression));
    key.bind(QStringLiteral("id"), id);
    key.execute();
    return id;
}

void UserStore::renameProfile(int id, const QString &name)
{
    DbQuery q(m_connection,
              QStringLiteral("update sys_user set nama_depan = :nama where id = :id "
                             "and uc_type_rec = 'P'"));
    q.bind(QStringLiteral("nama"), text(name.left(UserNameWidth)));
    q.bind(QStringLiteral("id"), id);
    q.execute();
}

void UserStore::deleteProfile(int id)
{
    TransactionGuard transaction(m_connection.transactions());
    DeleteRights(m_connection, id);
    // Members are detached before the profile row goes. Their keys are recomputed because
    // uc_profile is part of the key.
    DbQuery members(m_connection,
                    QStringLiteral("update sys_user set uc_profile = 0, uc_key = %1 "
                                   "where uc_profile = :id and uc_type_rec = 'U'")
                        .arg(RowKeyExpression));
    members.bind(QStringLiteral("id"), id);
    members.execute();
    DbQuery q(m_connection, QStringLiteral("delete from sys_user where id = :id and uc_type_rec = 'P'"));
    q.bind(QStringLiteral("id"), id);
    q.execute();
    commitOrThrow(transaction);
}
