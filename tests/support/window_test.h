#pragma once
// The preamble every window test shares, as a base of its test class: a home folder of its
// own (TestHome, KALVENDORA_HOME), a fresh test database with db/ loaded, the program's
// shared connection on it, and, for the windows that show or write who is working, a
// logged-in user. The test's initTestCase opens it; what it sets up is taken back when the
// test object goes (no user, no connection, no home folder).
//
//   class TestSomething : public WindowTest
//   {
//       Q_OBJECT
//   private slots:
//       void initTestCase()
//       {
//           KV_OPEN_WINDOW_TEST();  // or KV_OPEN_WINDOW_TEST(TestDatabase::Schema::Empty)
//           logIn({.id = 1, .name = QStringLiteral("Budi"), .unit = QStringLiteral("001")});
//       }
//       void init() { SetKoneksi(&m_shared.connection()); }
//       ...  m_db.connection() is the test's own connection to the same database
//   };
//
// The base has no slots of its own: Qt Test runs every private slot of the test object.

#include "platform/login/user_control.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"

#include <QObject>

#include <memory>

// The user a test logs in: the fields the windows show or write, empty unless given.
// Every field has an initializer, so that a test names only those it needs:
// logIn({.name = QStringLiteral("Sari"), .unit = QStringLiteral("001")}).
struct TestUser
{
    int id = 0;          // sys_user.id; 0: nobody
    QString name = {};   // the display name
    QString login = {};  // sys_user.uid
    QString unit = {};   // the active work unit
    QString token = {};  // names the session's work tables
};

class WindowTest : public QObject
{
    Q_OBJECT

protected:
    // The application's login component on the shared connection (SetApplicationUserControl),
    // with nobody logged in yet.
    UserControl &installUserControl(const UserControlSettings &settings = {});
    // That user logged in as the current user of the application's login component (made
    // when there is none): the fields the test gives, the others empty.
    TUserDef &logIn(const TestUser &user);

    // Taken back in the reverse order: the user, the connection, the database, the home.
    TestHome m_home;
    TestDatabase m_db;
    SharedConnection m_shared;
    std::unique_ptr<UserControl> m_users;
};

// Opens the test's database (the schema loaded, or TestDatabase::Schema::Empty) and the
// shared connection on it. Without a configured server the test is skipped, except under
// CI=true, where it fails (KV_CREATE_TEST_DATABASE).
#define KV_OPEN_WINDOW_TEST(...)                                                                                       \
    do {                                                                                                               \
        QVERIFY2(m_home.isValid(), "no home folder for the test");                                                     \
        KV_CREATE_TEST_DATABASE(m_db __VA_OPT__(, ) __VA_ARGS__);                                                      \
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);                                                                     \
    } while (false)
