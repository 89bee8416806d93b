// The main window's start-up and end: the hand-over to the login after a connect, the
// ways the start-up ends the program, the closing question and the order of the
// end-of-program steps.
#include "app/umain.h"
#include "session/connect_loop.h"
#include "session/login_provider.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <stdexcept>

namespace {

// A profile source with a fixed answer: loading clears the profile, marks it enabled with "Y" only
// when built enabled, and returns that flag. Showing the settings clears the profile too, counts
// the call in settingsShown and always reports a cancel, so a failed connect never gets a second
// profile to try.
class FixedProfile : public ProfileSource
{
public:
    explicit FixedProfile(bool enabled)
        : m_enabled(enabled)
    {
    }
    bool loadActiveProfile(TKoneksiProfile &profile) override
    {
        ClearProfile(profile);
        if (m_enabled)
            profile.enabled = QStringLiteral("Y");
        return m_enabled;
    }
    bool showKoneksi(TKoneksiProfile &profile) override
    {
        ClearProfile(profile);
        ++settingsShown;
        return false;
    }
    int settingsShown = 0;

private:
    bool m_enabled;
};

// A connector whose answer is chosen per data row: tryOpen ignores the profile and returns the
// flag given at construction.
class FixedConnector : public DatabaseConnector
{
public:
    explicit FixedConnector(bool opens)
        : m_opens(opens)
    {
    }
    bool tryOpen(const TKoneksiProfile &) override { return m_opens; }

private:
    bool m_opens;
};

// A login provider that counts its calls; startUp compares calls with the row's loginCalls, so a
// row where the login must not be reached expects 0.
class CountingLogin : public LoginProvider
{
public:
    explicit CountingLogin(bool succeeds)
        : m_succeeds(succeeds)
    {
    }
    bool login() override
    {
        ++calls;
        return m_succeeds;
    }
    int calls = 0;

private:
    bool m_succeeds;
};

// A child window that notes when it is closed, and can refuse.
class NotingChild : public QWidget
{
public:
    NotingChild(QStringList &log, QString name, bool refuses = false)
        : m_log(log)
        , m_name(std::move(name))
        , m_refuses(refuses)
    {
    }

protected:
    // The close is logged before the event is answered, so a child that refuses still shows in the
    // log: the test that ends the program expects "close C" among the lines although C ignores the
    // event.
    void closeEvent(QCloseEvent *event) override
    {
        m_log << QStringLiteral("close ") + m_name;
        if (m_refuses)
            event->ignore();
        else
            event->accept();
    }

private:
    // A reference: each test declares its log before its window, so the log outlives every child
    // that writes to it.
    QStringList &m_log;
    QString m_name;
    bool m_refuses;
};

// Adds a noting child to the main window's MDI area, found by the object name "workArea";
// WA_DeleteOnClose makes the sub-window delete itself once closed.
QMdiSubWindow *openChild(TFMain &window, QStringList &log, const QString &name, bool refuses = false)
{
    QMdiSubWindow *sub = NamedChild<QMdiArea>(window, "workArea")->addSubWindow(new NotingChild(log, name, refuses));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return sub;
}

// Three end-of-program steps in a fixed order; each logs its name, and the one named by failing
// then throws a std::runtime_error whose message the failing-step test expects as the error box
// text. The lambdas hold the log by reference, so it must outlive the window that keeps the steps.
ShutdownSteps notingSteps(QStringList &log, const QString &failing = {})
{
    auto step = [&log, failing](const QString &name) {
        return [&log, failing, name] {
            log << name;
            if (name == failing)
                throw std::runtime_error("Backup gagal: disk penuh");
        };
    };
    return {step(QStringLiteral("AutoBackup")), step(QStringLiteral("DropSessionTables")),
            step(QStringLiteral("FreeAirportList"))};
}

}  // namespace

class TestUMain : public QObject
{
    Q_OBJECT
private slots:
    // In the row "not connected: no login" a provider is installed that would succeed, yet
    // loginCalls is 0: the login is only reached after a connect. With -1 the provider is built
    // but never installed, so its count stays 0.
    void startUp_data()
    {
        QTest::addColumn<bool>("connects");
        QTest::addColumn<int>("login");  // -1 none installed, 0 fails, 1 succeeds
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("loginCalls");
        QTest::newRow("connected, no login installed") << true << -1 << true << 0;
        QTest::newRow("connected, login succeeds") << true << 1 << true << 1;
        QTest::newRow("connected, login ends the program") << true << 0 << false << 1;
        QTest::newRow("not connected: no login") << false << 1 << false << 0;
    }
    void startUp()
    {
        QFETCH(bool, connects);
        QFETCH(int, login);
        QFETCH(bool, shown);
        QFETCH(int, loginCalls);

        ScriptedAnswerer answers;
        TFMain window;
        CountingLogin provider(login == 1);
        if (login >= 0)
            window.setLoginProvider(&provider);
        FixedProfile profiles(true);
        FixedConnector connector(connects);
        if (!connects)
            answers.queueTidak();  // after the failed connect and the cancelled settings

        QCOMPARE(window.startUp(profiles, connector), shown);
        QCOMPARE(provider.calls, loginCalls);
        QCOMPARE(window.isTerminating(), !shown);
        // The caption is set only after a connect; a start-up whose connect fails leaves it empty.
        QCOMPARE(window.windowTitle(), connects ? QStringLiteral("Kalvendora") : QString());
        QCOMPARE(profiles.settingsShown, connects ? 0 : 1);

        // Once ending, the window closes without the closing question.
        const int boxesBefore = answers.count();
        if (!shown) {
            window.show();
            QVERIFY(window.close());
            QCOMPARE(answers.count(), boxesBefore);
        }
    }

    // Tidak to the closing question cancels the close: the window stays shown and its child stays
    // open without being asked to close (the log stays empty). No step runs, and the window is not
    // terminating.
    void tidakToTheClosingQuestionLeavesEverything()
    {
        ScriptedAnswerer answers;
        QStringList log;
        TFMain window;
        window.setShutdownSteps(notingSteps(log));
        window.show();
        openChild(window, log, QStringLiteral("A"));

        answers.queueTidak();
        QVERIFY(!window.close());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Konfirmasi);
        QCOMPARE(answers.last().text, QStringLiteral("Tutup aplikasi?"));
        QVERIFY(window.isVisible());
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->subWindowList().size(), 1);
        QVERIFY(log.isEmpty());
        QVERIFY(!window.isTerminating());
    }

    // Ya closes the children in the order they were opened, then runs the steps in their order;
    // close returns true even though the last child refused.
    void yaRunsTheEndOfProgramStepsInOrder()
    {
        ScriptedAnswerer answers;
        QStringList log;
        TFMain window;
        window.setShutdownSteps(notingSteps(log));
        window.show();
        openChild(window, log, QStringLiteral("A"));
        openChild(window, log, QStringLiteral("B"));
        openChild(window, log, QStringLiteral("C"), true);  // refuses: the program still ends

        answers.queueYa();
        QVERIFY(window.close());
        QCOMPARE(log,
                 (QStringList{"close A", "close B", "close C", "AutoBackup", "DropSessionTables", "FreeAirportList"}));
        QCOMPARE(answers.count(), 1);
        QVERIFY(!window.isVisible());
    }

    // Only the AutoBackup step throws. The log still holds all three steps, and the answerer
    // counts two boxes: the closing question and an error box carrying the exception's text.
    void aFailingStepIsReportedAndTheRestStillRun()
    {
        ScriptedAnswerer answers;
        QStringList log;
        TFMain window;
        window.setShutdownSteps(notingSteps(log, QStringLiteral("AutoBackup")));
        window.show();

        answers.queueYa();
        QVERIFY(window.close());
        QCOMPARE(log, (QStringList{"AutoBackup", "DropSessionTables", "FreeAirportList"}));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, QStringLiteral("Backup gagal: disk penuh"));
        QVERIFY(!window.isVisible());
    }

    // A window given no steps through setShutdownSteps still closes its children and asks once;
    // only the child's close is logged.
    void stepsNotInstalledAreSkipped()
    {
        ScriptedAnswerer answers;
        QStringList log;
        TFMain window;
        window.show();
        openChild(window, log, QStringLiteral("A"));
        answers.queueYa();
        QVERIFY(window.close());
        QCOMPARE(log, QStringList{"close A"});
        QCOMPARE(answers.count(), 1);
    }
};

QTEST_MAIN(TestUMain)
#include "test_umain.moc"
