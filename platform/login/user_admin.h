#pragma once
// What the administration dialogs of users and profiles work with: the connection, the
// application id of the rights rows, the items rights can be given for, the password
// rule's minimum length, and the hook that runs after a user was added.

#include "platform/login/password_rule.h"
#include "platform/login/rights.h"

#include <QList>
#include <QString>

#include <functional>

class DbConnection;

struct UserAdminContext
{
    DbConnection *connection = nullptr;
    QString module;
    QList<RightItem> rightItems;
    PasswordRuleSettings passwordRule;
    // After a user was added: his profile id and his login.
    std::function<void(int profileId, const QString &login)> onAddUser;
};
