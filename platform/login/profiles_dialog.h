#pragma once
// TFProfiles, "Data Grup User" ("Atur Grup User..."): the profiles, groups of users that
// share rights. A new or renamed group's name is asked in an input box. Deleting a group
// removes its rights; its users keep no group.

#include "platform/login/user_list_dialog.h"

class TFProfiles : public UserListDialog
{
    Q_OBJECT
public:
    explicit TFProfiles(const UserAdminContext &context, QWidget *parent = nullptr);

    bool selectName(const QString &name);

    void addClicked() override;
    void editClicked() override;
    void deleteClicked() override;

protected:
    QList<UserRecord> readRows() override;
    QStringList cellsOf(const UserRecord &row) const override;

private:
    bool askName(QString &name);
};
