#pragma once
// TFUsers, "Data User" ("Atur User..."): the users of the program with their group.
// The administrator ("Admin") is protected: he cannot be deleted, and his login,
// privilege and group stay as they are. After a user was added the context's onAddUser
// hook runs with his group and login.

#include "platform/login/user_list_dialog.h"

class TFUsers : public UserListDialog
{
    Q_OBJECT
public:
    explicit TFUsers(const UserAdminContext &context, QWidget *parent = nullptr);

    bool selectLogin(const QString &login);

    void addClicked() override;
    void editClicked() override;
    void deleteClicked() override;

protected:
    QList<UserRecord> readRows() override;
    QStringList cellsOf(const UserRecord &row) const override;

private:
    QList<UserRecord> m_profiles;
};
