// The guard of a refresh that a timer repeats: a failure that repeats is shown once until
// a run succeeds, a run asked for by the user shows every failure, and a run never starts
// while another is going on.
#include "core/refresh_guard.h"
#include "platform/data/db_error.h"
#include "platform/data/error_text.h"
#include "tests/support/scripted_answerer.h"

#include <QTest>

#include <stdexcept>

class TestRefreshGuard : public QObject
{
    Q_OBJECT
private slots:
    void repeatedFailureShownOnce()
    {
        ScriptedAnswerer answers;
        RefreshGuard guard;
        QString failure = QStringLiteral("Lost connection to server during query");
        int code = 2013;
        auto refresh = [&failure, &code] {
            if (!failure.isEmpty())
                throw DbError(failure, code);
        };
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Once));
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Once));
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Once));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, ErrorTexts::connectionLost());  // as every action shows it

        failure = QStringLiteral("Table 'sys_akun' doesn't exist");  // another fault is news
        code = 1146;
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Once));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().text, failure);

        failure.clear();  // the database answers again
        QVERIFY(guard.run(refresh, RefreshGuard::Errors::Once));
        QVERIFY(guard.shownError().isEmpty());
        failure = QStringLiteral("Table 'sys_akun' doesn't exist");
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Once));
        QCOMPARE(answers.count(), 3);  // shown again after the success in between
    }

    void userRunShowsEveryFailure()
    {
        ScriptedAnswerer answers;
        RefreshGuard guard;
        auto refresh = [] { throw std::runtime_error("disk penuh"); };
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Once));
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Always));
        QVERIFY(!guard.run(refresh, RefreshGuard::Errors::Always));
        QCOMPARE(answers.count(), 3);
        QCOMPARE(answers.last().text, QStringLiteral("disk penuh"));
        QVERIFY(!guard.isRunning());
    }

    // A tick that comes while a run is going on (its query or its error box keep the
    // event loop turning) does not start a second run.
    void noOverlappingRuns()
    {
        ScriptedAnswerer answers;
        RefreshGuard guard;
        int runs = 0;
        bool innerRan = true;
        QVERIFY(guard.run(
            [&] {
                ++runs;
                QVERIFY(guard.isRunning());
                innerRan = guard.run([&] { ++runs; }, RefreshGuard::Errors::Always);
            },
            RefreshGuard::Errors::Once));
        QCOMPARE(runs, 1);
        QVERIFY(!innerRan);
        QVERIFY(!guard.isRunning());
        QCOMPARE(answers.count(), 0);
    }
};

QTEST_MAIN(TestRefreshGuard)
#include "test_refresh_guard.moc"
