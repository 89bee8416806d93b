/*
 * Builds the application's login component on the shared connection and registers it; logIn makes
 * one on first use, then replaces its current user with a blank record holding the test's fields.
 */
#include "tests/support/window_test.h"

UserControl &WindowTest::installUserControl(const UserControlSettings &settings)
{
    m_users = std::make_unique<UserControl>(m_shared.connection(), settings);
    SetApplicationUserControl(m_users.get());
    return *m_users;
}

TUserDef &WindowTest::logIn(const TestUser &user)
{
    if (!m_users)
        installUserControl();
    TUserDef &current = m_users->currentUser();
    current = TUserDef();
    current.userId = user.id;
    current.userName = user.name;
    current.userLogin = user.login;
    current.activeUnit = user.unit;
    current.token = user.token;
    return current;
}
