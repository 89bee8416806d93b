// What an action throws reaches the user once, in the "Error" box, through one
// translation (UserErrorText): at the action's boundary (RunAction, which every menu
// action passes through) and, as a last net, at the application object. A database
// error that the user can understand gets its plain message; a routine's SIGNAL its own
// text.
#include "core/application.h"
#include "core/records/sql_utils.h"
#include "platform/data/error_text.h"
#include "platform/report/report_error.h"
#include "platform/widgets/action_boundary.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"

#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <functional>

// A ScriptedAnswerer records each message box instead of showing it, so the tests can count boxes
// and read their kind and text.
class TestApplication : public QObject
{
    Q_OBJECT

    // Clicks a button whose handler runs the action unguarded, as a careless window would.
    void clickRunning(const std::function<void()> &action)
    {
        // The button lives on this stack frame and is gone once the click has been handled.
        QPushButton button(QStringLiteral("Simpan"));
        // Nothing guards this handler, so the exception leaves the slot and can only be caught by
        // the application-level net.
        connect(&button, &QPushButton::clicked, action);
        button.show();
        // The click is delivered only to a window that is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The handler's exception ends the release event before the button accepts it.
        QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MouseRelease\" not accepted by receiving widget");
        // The net logs this warning when it catches the exception, and the test expects it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("escaped an event handler")));
        QTest::mouseClick(&button, Qt::LeftButton);
    }

    // Each kind matches one row of the data table: kinds 0 to 5 are DbErrors carrying a server
    // code and their statement, 6 is a DbError without a code, then an AppError, a ReportError and
    // a standard exception.
    static void throwKind(int kind, const QString &text)
    {
        switch (kind) {
        case 0: throw DbError(text, 1062, QStringLiteral("insert into t values (:id)"));
        case 1: throw DbError(text, 1644, QStringLiteral("call simpan()"));
        case 2: throw DbError(text, 1451, QStringLiteral("delete from t where id = :id"));
        case 3: throw DbError(text, 2013, QStringLiteral("COMMIT"));
        case 4: throw DbError(text, 1205, QStringLiteral("update t set a = 1"));
        case 5: throw DbError(text, 1146, QStringLiteral("select * from t"));
        case 6: throw DbError(text);
        case 7: throw AppError(text);
        case 8: throw ReportError(text);
        case 9: throw std::runtime_error(text.toStdString());
        // An int is no exception class at all, which exercises the "Unknown error." fallback.
        default: throw 42;
        }
    }

private slots:
    void initTestCase()
    {
        // The server's texts go to the program's log; the tests need not see them.
        QLoggingCategory::setFilterRules(QStringLiteral("kv.error.warning=false"));
    }

    // "shown" is the exact text the Error box must carry.
    void thrownErrorsReachTheErrorBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString server = QStringLiteral("server text");
        QTest::newRow("duplicate key") << 0 << "Duplicate entry 'JU0' for key 'PRIMARY'" << ErrorTexts::duplicateKey();
        // Because the unique key is named, the message can name the value that collided instead of
        // giving the generic duplicate text.
        QTest::newRow("duplicate order number")
            << 0 << "Duplicate entry 'KP001TPO-20240510-00005' for key 'uq_trans_issued_no_po'"
            << "No. Order KP001TPO-20240510-00005 sudah dipakai oleh booking lain.";
        // A quote inside the duplicate value still comes through whole in the message.
        QTest::newRow("duplicate ticket number, quote inside")
            << 0 << "Duplicate entry '990'12' for key 'uq_trans_issued_detail_no_tiket'"
            << "No. Tiket 990'12 sudah diterbitkan pada tiket lain.";
        // A routine's SIGNAL text is shown unchanged.
        QTest::newRow("signal") << 1 << "Saldo tidak cukup."
                                << "Saldo tidak cukup.";
        QTest::newRow("row in use") << 2 << server << ErrorTexts::rowInUse();
        QTest::newRow("connection lost") << 3 << server << ErrorTexts::connectionLost();
        QTest::newRow("lock wait") << 4 << server << ErrorTexts::rowLocked();
        // A server error with no translation of its own shows the server's raw text.
        QTest::newRow("other server error") << 5 << "Table 'x.t' doesn't exist"
                                            << "Table 'x.t' doesn't exist";
        QTest::newRow("data layer refusal") << 6 << "SQL is empty."
                                            << "SQL is empty.";
        QTest::newRow("program refusal") << 7 << "Kode akun 1110101 sudah ada."
                                         << "Kode akun 1110101 sudah ada.";
        QTest::newRow("report error") << 8 << "Tidak ada printer yang terpasang."
                                      << "Tidak ada printer yang terpasang.";
        QTest::newRow("other exception") << 9 << "tidak terduga"
                                         << "tidak terduga";
        QTest::newRow("anything else") << 10 << ""
                                       << "Unknown error.";
    }
    void thrownErrorsReachTheErrorBox()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        ScriptedAnswerer answerer;
        // RunAction returns false when the action throws, after the box has been shown.
        QVERIFY(!RunAction([&] { throwKind(kind, text); }));
        // Exactly one box must appear, so the error is never reported twice on the way up.
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        QCOMPARE(answerer.last().text, shown);

        clickRunning([&] { throwKind(kind, text); });  // the last net says the same
        // The second path adds exactly one box, with the same translation as RunAction.
        QCOMPARE(answerer.count(), 2);
        QCOMPARE(answerer.last().text, shown);
    }

    // A normal run returns true, runs the action once and shows no box.
    void anActionThatEndsShowsNothing()
    {
        ScriptedAnswerer answerer;
        int runs = 0;
        QVERIFY(RunAction([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QCOMPARE(answerer.count(), 0);
    }

    // A throw from a timer slot also reaches the application-level net. QTRY_COMPARE keeps the
    // event loop running until the zero-delay timer fires.
    void queuedCallsAndTimersAreCoveredToo()
    {
        ScriptedAnswerer answerer;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("escaped an event handler")));
        QTimer::singleShot(0, this, [] { throw DbError(QStringLiteral("dari timer")); });
        QTRY_COMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().text, QStringLiteral("dari timer"));
    }

    // The real server's refusals, through the one path: a row still in use, a trigger's
    // SIGNAL, a duplicate key and a statement the server cannot run.
    void serverRefusalsReachTheUserAsPlainMessages()
    {
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db, TestDatabase::Schema::Empty);
        QSqlQuery setup(db.connection());
        // The trigger refuses negative ids. The seeded parent and child make deleting the parent
        // hit the foreign key.
        for (const char *sql :
             {"create table induk (id int primary key) engine=InnoDB",
              "create table anak (id int primary key, induk_id int not null, "
              "foreign key (induk_id) references induk (id)) engine=InnoDB",
              "create trigger anak_cek before insert on anak for each row begin "
              "if new.id < 0 then signal sqlstate '45000' set message_text = 'Nomor anak tidak boleh negatif.'; "
              "end if; end",
              "insert into induk values (1)", "insert into anak values (1, 1)"})
            QVERIFY2(setup.exec(QString::fromLatin1(sql)), qPrintable(setup.lastError().text()));
        SharedConnection shared;
        // The refused statements run on the program's own shared connection, not on the fixture's.
        KV_OPEN_SHARED_CONNECTION(shared, db);
        ScriptedAnswerer answerer;

        const struct
        {
            const char *sql;
            QString shown;
        } cases[] = {
            {"delete from induk where id = 1", ErrorTexts::rowInUse()},
            {"insert into anak values (-1, 1)", QStringLiteral("Nomor anak tidak boleh negatif.")},
            {"insert into anak values (2, 9)", ErrorTexts::referencedRowMissing()},
            {"insert into induk values (1)", ErrorTexts::duplicateKey()},
        };
        for (const auto &c : cases) {
            // Each refusal must come back from the real server and turn into the plain message
            // listed in the case.
            QVERIFY(!RunAction([&] { SharedExec(QString::fromLatin1(c.sql)); }));
            QCOMPARE(answerer.last().kind, BoxKind::Error);
            QCOMPARE(answerer.last().text, c.shown);
        }
        // The server names the table together with the test database, whose name varies, so only
        // the tail of the message is matched.
        QVERIFY(!RunAction([] { SharedExec(QStringLiteral("select * from tidak_ada")); }));
        QVERIFY2(answerer.last().text.contains(QStringLiteral("tidak_ada' doesn't exist")),
                 qPrintable(answerer.last().text));
        // That makes five refusals, and each one shows exactly one box.
        QCOMPARE(answerer.count(), 5);
        // Only the seeded row of anak is left, so none of the refused inserts stored anything.
        QCOMPARE(SharedValue(QStringLiteral("select count(*) from anak")).toString(), QStringLiteral("1"));
    }
};

int main(int argc, char *argv[])
{
    // The application-level net belongs to the program's own application object, so the tests
    // build it in place of the plain one that QTEST_MAIN would make.
    KvApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
