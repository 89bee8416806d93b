// The application object turns an exception thrown by an event handler into the
// "Error" box and the program goes on: a database error shows the server's message.
#include "core/application.h"
#include "core/sql_utils.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

class TestApplication : public QObject
{
    Q_OBJECT

    // Clicks a button whose handler runs the action, as a user would.
    void clickRunning(const std::function<void()> &action)
    {
        QPushButton button(QStringLiteral("Simpan"));
        connect(&button, &QPushButton::clicked, action);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The handler's exception ends the release event before the button accepts it.
        QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MouseRelease\" not accepted by receiving widget");
        QTest::mouseClick(&button, Qt::LeftButton);
    }

private slots:
    void thrownErrorsReachTheErrorBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("database error") << 0 << "Duplicate entry 'JU0' for key 'PRIMARY'";
        QTest::newRow("other exception") << 1 << "tidak terduga";
        QTest::newRow("anything else") << 2 << "Unknown error.";
    }
    void thrownErrorsReachTheErrorBox()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        ScriptedAnswerer answerer;
        clickRunning([&] {
            if (kind == 0)
                throw DbError(text, 1062, QStringLiteral("insert ..."));
            if (kind == 1)
                throw std::runtime_error(text.toStdString());
            throw 42;
        });
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        QCOMPARE(answerer.last().text, text);
    }

    void queuedCallsAndTimersAreCoveredToo()
    {
        ScriptedAnswerer answerer;
        QTimer::singleShot(0, this, [] { throw DbError(QStringLiteral("dari timer")); });
        QTRY_COMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().text, QStringLiteral("dari timer"));
    }

    void serverErrorOfAnActionLeavesTheProgramRunning()
    {
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db, TestDatabase::Schema::Empty);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, db);
        ScriptedAnswerer answerer;
        clickRunning([] { OpenSQL(QStringLiteral("select * from tidak_ada")); });
        QCOMPARE(answerer.count(), 1);
        QVERIFY2(answerer.last().text.contains(QStringLiteral("tidak_ada' doesn't exist")),
                 qPrintable(answerer.last().text));
        QCOMPARE(QueryValue(QStringLiteral("select 1")).toString(), QStringLiteral("1"));  // still working
    }
};

int main(int argc, char *argv[])
{
    KvApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
