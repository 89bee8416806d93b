// How long the program takes from its main window to the login window on a real database,
// as main() puts them together: the main window and its menus built, the connection
// opened from the profiles file, the login dialog shown. The program's own start (the
// libraries, the application object) comes before and is not in the figure. Measures
// only; the numbers are for comparing changes.
#include "app/program_login.h"
#include "app/umain.h"
#include "platform/login/login_dialog.h"
#include "session/koneksi_profile.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"
#include "tests/support/test_profile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>

class BenchStartup : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    TestHome m_home;

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        QVERIFY(m_home.isValid());
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {TestProfile(m_db)}));
    }

    void mainWindowToTheLoginWindow()
    {
        QList<qint64> times;
        for (int run = 0; run < 5; ++run) {
            ScriptedAnswerer answers;
            ScriptedDialogs driver;
            qint64 shownMs = -1;
            QElapsedTimer timer;
            timer.start();
            TFMain window;
            ProgramLogin login(window);
            // The login is cancelled once shown, which ends this start.
            driver.expect<TFLogin>([&](TFLogin *dialog) {
                shownMs = timer.elapsed();
                dialog->cancelClicked();
            });
            QVERIFY(!window.startUp());
            QVERIFY(driver.allDone());
            QCOMPARE(answers.count(), 0);
            QVERIFY(shownMs >= 0);
            times << shownMs;
        }
        const qint64 first = times.first();
        std::sort(times.begin(), times.end());
        qInfo("main window to the login window: first %lld ms, median %lld ms of %lld", first, times.at(2),
              qlonglong(times.size()));
    }
};

QTEST_MAIN(BenchStartup)
#include "bench_startup.moc"
