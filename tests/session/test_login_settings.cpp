// The program's settings of its login component: the remembered-login file beside the
// program, the administrator's initial password from the environment or the local
// options file (removed from the file once used), and the password rule.
#include "core/records/options.h"
#include "session/login_settings.h"
#include "tests/support/test_home.h"

#include <QProcess>
#include <QTest>

class TestLoginSettings : public QObject
{
    Q_OBJECT
    TestHome m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qunsetenv("KALVENDORA_ADMIN_PASSWORD");
    }

    void settings()
    {
        const UserControlSettings settings = ProgramLoginSettings();
        QCOMPARE(settings.applicationId, QStringLiteral("Kalvendora"));
        QCOMPARE(settings.rememberedLoginFile, m_home.path() + QStringLiteral("/test_login_settings.conf"));
        QCOMPARE(settings.passwordRule.minimumLength, 5);
        QVERIFY(!settings.passwordRule.forcePassword);
        QVERIFY(!settings.firstLoginNotice.isEmpty());
    }

    void initialAdminPassword()
    {
        QCOMPARE(InitialAdminPassword(), QString());  // nothing built in
        SetOption(QStringLiteral("admin_password_awal"), QStringLiteral("Dari#File1"), true);
        QCOMPARE(InitialAdminPassword(), QStringLiteral("Dari#File1"));
        qputenv("KALVENDORA_ADMIN_PASSWORD", "Dari#Env22");
        QCOMPARE(InitialAdminPassword(), QStringLiteral("Dari#Env22"));
        qunsetenv("KALVENDORA_ADMIN_PASSWORD");

        ProgramLoginSettings().usedInitialAdminPassword();
        QCOMPARE(GetOption(QStringLiteral("admin_password_awal"), true), QString());
        QCOMPARE(InitialAdminPassword(), QString());
    }

    // The variable is taken out of the environment once read: the processes the program
    // starts (the client tools of backup and restore) never receive it, while the program
    // still knows it until the administrator got it.
    void initialAdminPasswordLeavesTheEnvironment()
    {
        qputenv("KALVENDORA_ADMIN_PASSWORD", "Rahasia#Env1");
        QCOMPARE(InitialAdminPassword(), QStringLiteral("Rahasia#Env1"));
        QVERIFY(!qEnvironmentVariableIsSet("KALVENDORA_ADMIN_PASSWORD"));
        QProcess child;
        child.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("printf %s \"${KALVENDORA_ADMIN_PASSWORD-tidak ada}\"")});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.readAllStandardOutput(), QByteArray("tidak ada"));

        QCOMPARE(InitialAdminPassword(), QStringLiteral("Rahasia#Env1"));  // read again, still known
        ForgetInitialAdminPassword();
        QCOMPARE(InitialAdminPassword(), QString());
    }
};

QTEST_MAIN(TestLoginSettings)
#include "test_login_settings.moc"
