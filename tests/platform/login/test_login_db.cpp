// Logging in against the real users table: a good login (the display name falls back to
// the login, the login comes from the row), wrong logins and injection attempts in the
// login and the password, passwords holding a quote or a backslash; the login dialog
// with its retries, its cancel and the remembered-login file; the administrator's
// initial password; the change-password dialog storing the new password.
#include "core/records/sql_utils.h"
#include "platform/login/change_password_dialog.h"
#include "platform/login/login_dialog.h"
#include "platform/login/password_hash.h"
#include "platform/login/remembered_login.h"
#include "platform/login/user_control.h"
#include "platform/login/user_store.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A password holding a quote and a backslash, used for siti both in the table and in the good
// login.
const QString QuotePassword = QStringLiteral("it's\\ok");

}  // namespace

class TestLoginDb : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    // The remembered-login file goes under m_home, so each run starts from a fresh folder.
    QTemporaryDir m_home;

    DbConnection &connection() { return m_shared.connection(); }

    // Writes a user row straight into sys_user with bound values and the password hashed; the type
    // defaults to U, and the P row added below is refused as a profile.
    void addUser(const QString &name, const QString &login, const QString &password, const QString &type = "U",
                 int profile = 0)
    {
        DbQuery q(connection(),
                  QStringLiteral("insert into sys_user (nama_depan, uid, pwd, uc_type_rec, uc_profile) "
                                 "values (:nama, :uid, :pwd, :type, :profile)"));
        q.bind(QStringLiteral("nama"), name);
        q.bind(QStringLiteral("uid"), login);
        q.bind(QStringLiteral("pwd"), PasswordHash(password));
        q.bind(QStringLiteral("type"), type);
        q.bind(QStringLiteral("profile"), profile);
        q.execute();
    }

    UserControlSettings settings()
    {
        UserControlSettings s;
        s.applicationId = QStringLiteral("Kalvendora");
        s.rememberedLoginFile = m_home.filePath(QStringLiteral("kalvendora.conf"));
        // Sets a minimum password length of 5, which the new password in the change-password test
        // exceeds.
        s.passwordRule.minimumLength = 5;
        return s;
    }

private slots:
    void initTestCase()
    {
        // Rows added here stay for the later test functions, which run in declaration order on the
        // same database.
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        // Budi's name has spaces on both sides, to check that it is trimmed.
        addUser(QStringLiteral("  Budi Santoso "), QStringLiteral("budi"), QStringLiteral("rahasia"));
        // Siti's name is nothing but spaces, to check the fall-back to the login.
        addUser(QStringLiteral("   "), QStringLiteral("siti"), QuotePassword);
        // Dewi's password holds quotes, doubled backslashes and a comment marker.
        addUser(QStringLiteral("Dewi"), QStringLiteral("dewi"), QStringLiteral("O'Brien\\\\'; --"));
        // Type P makes grup a profile, which refusedLogin expects to be refused.
        addUser(QStringLiteral("Grup Kasir"), QStringLiteral("grup"), QStringLiteral("rahasia"), QStringLiteral("P"));
    }

    void goodLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("userLogin");

        QTest::newRow("display name trimmed") << "budi"
                                              << "rahasia"
                                              << "Budi Santoso"
                                              << "budi";
        QTest::newRow("blank name falls back to the login") << "siti" << QuotePassword << "siti"
                                                            << "siti";
        QTest::newRow("quotes, backslashes and a comment") << "dewi"
                                                           << "O'Brien\\\\'; --"
                                                           << "Dewi"
                                                           << "dewi";
        // The login matches without regard to case, and userLogin is taken from the stored row.
        QTest::newRow("the login as stored, not as typed") << "BUDI"
                                                           << "rahasia"
                                                           << "Budi Santoso"
                                                           << "budi";
    }
    void goodLogin()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, userName);
        QFETCH(QString, userLogin);

        // authenticate returns no value on a refusal, so has_value() is the test for success.
        const std::optional<TUserDef> user = UserStore(connection()).authenticate(login, password);
        QVERIFY(user.has_value());
        QVERIFY(user->userId > 0);
        QCOMPARE(user->userName, userName);
        QCOMPARE(user->userLogin, userLogin);
        QCOMPARE(user->passwordHash, PasswordHash(password));  // the hash, not the password
        // addUser sets no privilege, so none of these users is privileged.
        QVERIFY(!user->privileged);
    }

    void refusedLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");

        QTest::newRow("wrong password") << "budi"
                                        << "salah";
        // Unlike logins, passwords are compared with their letter case.
        QTest::newRow("password in other letter case") << "budi"
                                                       << "Rahasia";
        QTest::newRow("unknown login") << "nobody"
                                       << "rahasia";
        QTest::newRow("a profile never logs in") << "grup"
                                                 << "rahasia";
        // The reference rows add Admin without a password, and an empty password does not log in
        // as Admin; administratorGetsTheInitialPasswordOnce relies on the same row.
        QTest::newRow("no password set") << "Admin"
                                         << "";
        // Each injection row tries to make a condition true through the login or the password, and
        // every one must be refused.
        QTest::newRow("login: backslash breaks out") << "\\' or 1=1 limit 1 -- "
                                                     << "x";
        QTest::newRow("login: quote breaks out") << "budi' -- "
                                                 << "x";
        QTest::newRow("login: always true") << "' or '1'='1"
                                            << "' or '1'='1";
        QTest::newRow("password: always true") << "budi"
                                               << "') or ('1'='1";
        QTest::newRow("password: backslash breaks out") << "budi"
                                                        << "\\') or 1=1 -- ";
        // Giving the stored hash as the password fails, because the typed password is hashed
        // before the comparison.
        QTest::newRow("password: the stored hash") << "budi" << PasswordHash(QStringLiteral("rahasia"));
    }
    void refusedLogin()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QVERIFY(!UserStore(connection()).authenticate(login, password).has_value());
    }

    void dialogRetriesAndRemembersTheLoginOnly()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        UserControl control(connection(), settings());
        const QString file = control.settings().rememberedLoginFile;
        // Three dialogs are scripted: a wrong password, then a blank login, then the good login;
        // each of the first two gives one warning box.
        driver.expect<TFLogin>([&](TFLogin *dialog) {
            dialog->loginEdit()->setText(QStringLiteral("budi"));
            dialog->passwordEdit()->setText(QStringLiteral("salah"));
            dialog->rememberBox()->setChecked(true);
            dialog->okClicked();
            // A failed login has written the file too, without the password.
            QCOMPARE(ReadRememberedLogin(file).login, QStringLiteral("budi"));
        });
        driver.expect<TFLogin>([](TFLogin *dialog) {
            // A login made only of spaces counts as invalid too.
            dialog->loginEdit()->setText(QStringLiteral("   "));
            dialog->okClicked();
        });
        driver.expect<TFLogin>([](TFLogin *dialog) {
            dialog->loginEdit()->setText(QStringLiteral("budi"));
            dialog->passwordEdit()->setText(QStringLiteral("rahasia"));
            dialog->okClicked();
        });
        // execLogin keeps showing the dialog until a login succeeds or the dialog is cancelled.
        QVERIFY(control.execLogin());
        QVERIFY(driver.allDone());
        QCOMPARE(answers.count(), 2);
        for (const RecordedBox &box : answers.boxes()) {
            QCOMPARE(box.kind, BoxKind::Peringatan);
            QCOMPARE(box.text, QStringLiteral("Login tidak valid!"));
        }
        QCOMPARE(control.currentUser().userName, QStringLiteral("Budi Santoso"));

        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        // The file has a fixed size of 154 bytes; the test checks only the run of zero bytes after
        // the first 76 and the byte that follows it.
        QCOMPARE(bytes.size(), 154);
        QCOMPARE(bytes.mid(76, 76), QByteArray(76, '\0'));
        QCOMPARE(bytes.at(152), 'Y');

        // The next dialog comes with the login filled and the box ticked; Batal gives up.
        driver.expect<TFLogin>([](TFLogin *dialog) {
            // The login is filled in from the file, and the password field is left empty.
            QCOMPARE(dialog->loginEdit()->text(), QStringLiteral("budi"));
            QCOMPARE(dialog->passwordEdit()->text(), QString());
            QVERIFY(dialog->rememberBox()->isChecked());
            dialog->cancelClicked();
        });
        // Cancelling makes execLogin return false.
        QVERIFY(!control.execLogin());
        QVERIFY(driver.allDone());
    }

    void administratorGetsTheInitialPasswordOnce()
    {
        // The reference rows add Admin without a password.
        UserStore store(connection());
        // Without an initial password nothing is set; with one, the password is set once; a later
        // call finds Admin present and keeps the first password, as the login with Awal#123 shows.
        QCOMPARE(store.ensureAdmin(QString()), AdminSetUp::NoPassword);
        QCOMPARE(store.ensureAdmin(QStringLiteral("Awal#123")), AdminSetUp::PasswordSet);
        QCOMPARE(store.ensureAdmin(QStringLiteral("Lain#456")), AdminSetUp::Present);
        const std::optional<TUserDef> admin = store.authenticate(QStringLiteral("Admin"), QStringLiteral("Awal#123"));
        QVERIFY(admin.has_value());
        QVERIFY(admin->privileged);

        // With the Admin row removed, the login itself has to create Admin with the password from
        // initialAdminPassword.
        SharedExec(QStringLiteral("delete from sys_user where uid = 'Admin'"));
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        UserControlSettings s = settings();
        int used = 0;
        s.initialAdminPassword = [] { return QStringLiteral("Baru#789"); };
        // Counts the calls, so the test can check that the initial password is reported as used
        // exactly once.
        s.usedInitialAdminPassword = [&used] { ++used; };
        s.firstLoginNotice = QStringLiteral("Login awal: Admin.");
        UserControl control(connection(), s);
        driver.expect<TFLogin>([](TFLogin *dialog) {
            dialog->loginEdit()->setText(QStringLiteral("Admin"));
            dialog->passwordEdit()->setText(QStringLiteral("Baru#789"));
            dialog->okClicked();
        });
        QVERIFY(control.execLogin());
        QCOMPARE(used, 1);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        // The notice box must not show the password.
        QVERIFY(!answers.last().text.contains(QStringLiteral("Baru#789")));
        QVERIFY(control.currentUser().privileged);
        // The stored row is privileged: uc_priv is 1.
        QCOMPARE(SharedValue(QStringLiteral("select uc_priv from sys_user where uid = 'Admin'")).toInt(), 1);
    }

    void changePasswordStoresTheNewHash()
    {
        // Rina is added here, so she exists only from this test on.
        addUser(QStringLiteral("Rina"), QStringLiteral("rina"), QStringLiteral("Lama#2024"));
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        UserControl control(connection(), settings());
        QVERIFY(control.tryLogin(QStringLiteral("rina"), QStringLiteral("Lama#2024")));

        driver.expect<TFChangePassword>([](TFChangePassword *dialog) {
            // The current password in another letter case is refused, and the focus goes back to
            // the current-password field.
            NamedChild<QLineEdit>(*dialog, "edCurrent")->setText(QStringLiteral("lama#2024"));
            NamedChild<QLineEdit>(*dialog, "edNew")->setText(QStringLiteral("Kopi!77x"));
            NamedChild<QLineEdit>(*dialog, "edConfirmation")->setText(QStringLiteral("Kopi!77x"));
            dialog->saveClicked();
            QCOMPARE(dialog->focusWidget(), NamedChild<QLineEdit>(*dialog, "edCurrent"));
        });
        driver.expect<TFChangePassword>([](TFChangePassword *dialog) {
            // Only the current password is typed again; the new password and its confirmation are
            // kept from the first try.
            NamedChild<QLineEdit>(*dialog, "edCurrent")->setText(QStringLiteral("Lama#2024"));
            dialog->saveClicked();
        });
        QVERIFY(control.changePassword());
        QVERIFY(driver.allDone());
        // One warning for the wrong current password and one information box on success.
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.boxes()[0].text, QStringLiteral("Password saat ini tidak sesuai!"));
        QCOMPARE(answers.boxes()[1].kind, BoxKind::Informasi);
        QCOMPARE(answers.boxes()[1].text, QStringLiteral("Password sukses diganti!"));

        // Both the in-memory user and the table row hold the hash of the new password.
        QCOMPARE(control.currentUser().passwordHash, PasswordHash(QStringLiteral("Kopi!77x")));
        QCOMPARE(SharedValue(QStringLiteral("select pwd from sys_user where uid = 'rina'")).toString(),
                 PasswordHash(QStringLiteral("Kopi!77x")));
        QVERIFY(!SharedValue(QStringLiteral("select uc_key from sys_user where uid = 'rina'")).toString().isEmpty());
        UserStore store(connection());
        // The old password no longer logs in, while the new one does.
        QVERIFY(!store.authenticate(QStringLiteral("rina"), QStringLiteral("Lama#2024")));
        QVERIFY(store.authenticate(QStringLiteral("rina"), QStringLiteral("Kopi!77x")));
    }
};

QTEST_MAIN(TestLoginDb)
#include "test_login_db.moc"
