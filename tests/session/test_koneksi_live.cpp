// Against the private server: "Test..." of the connection dialog (a good profile
// connects, a wrong password shows the server's refusal, and neither leaves a connection
// behind or touches the connection the program already has), and the connector of the
// start-up (it opens the program's connection and makes it the shared one; a failure is
// only logged, without the password).
#include "core/busy_cursor.h"
#include "core/records/sql_utils.h"
#include "session/koneksi_connector.h"
#include "session/u_koneksi.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/test_profile.h"

#include <QAbstractButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class TestKoneksiLive : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests; m_db gives every test below the same server and database, with
    // the empty schema.
    void initTestCase() { KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty); }

    void testButtonConnectsOnItsOwnConnection_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("good profile") << true;
        QTest::newRow("wrong password") << false;
    }
    void testButtonConnectsOnItsOwnConnection()
    {
        QFETCH(bool, rightPassword);
        // Used both as the refused password and to check that no message repeats it.
        const QString wrongPassword = QStringLiteral("salah-sekali-42");
        const TKoneksiProfile p = profileFor(rightPassword ? m_db.server().password : wrongPassword);

        // Taken before the click, so the test can show that the button adds no connection name
        // that stays behind.
        const QStringList connectionsBefore = QSqlDatabase::connectionNames();
        // Records each box shown while it lives; exactly one box is expected from the click.
        ScriptedAnswerer answers;
        TFKoneksi dialog;
        dialog.loadProfiles({p});
        dialog.findChild<QAbstractButton *>(QStringLiteral("btnTest"))->click();

        QCOMPARE(answers.count(), 1);
        if (rightPassword) {
            QCOMPARE(answers.last().kind, BoxKind::Informasi);
            QCOMPARE(answers.last().text, QStringLiteral("Koneksi sukses!"));
        } else {
            QCOMPARE(answers.last().kind, BoxKind::Error);
            // The server's own refusal text reaches the box; on failure the box text is printed.
            QVERIFY2(answers.last().text.contains(QStringLiteral("Access denied")), qPrintable(answers.last().text));
            QVERIFY(!answers.last().text.contains(wrongPassword));
        }
        QVERIFY(!IsBusyCursorOn());
        // The test connection was closed and removed again, leaving the same names as before.
        QCOMPARE(QSqlDatabase::connectionNames(), connectionsBefore);

        // The connection that was already open still works.
        QSqlDatabase existing = m_db.connection();
        QVERIFY(existing.isOpen());
        QSqlQuery q(existing);
        QVERIFY(q.exec(QStringLiteral("SELECT 1")) && q.next());
    }

    void connectorOpensTheSharedConnection()
    {
        ScriptedAnswerer answers;
        DbConnection connection;
        KoneksiConnector connector(connection);
        QVERIFY(connector.tryOpen(profileFor(m_db.server().password)));
        QVERIFY(connection.isOpen());
        // On success the connector makes the given object the shared connection.
        QCOMPARE(GetKoneksi(), &connection);
        // A query through the shared connection answers with the test database's name.
        QCOMPARE(SharedValue(QStringLiteral("SELECT DATABASE()")).toString(), m_db.name());
        QCOMPARE(answers.count(), 0);
        // Resets the shared connection so the next test starts with none; connectorFailsQuietly
        // expects nullptr.
        SetKoneksi(nullptr);
    }

    void connectorFailsQuietlyAndLogsWithoutThePassword()
    {
        const QString wrongPassword = QStringLiteral("salah-sekali-42");
        ScriptedAnswerer answers;
        DbConnection connection;
        KoneksiConnector connector(connection);
        // Static because the handler must be a plain function pointer, and a lambda that captures
        // cannot convert to one.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });
        const bool opened = connector.tryOpen(profileFor(wrongPassword));
        // The previous handler is restored right after the call, so only tryOpen's messages are
        // caught.
        qInstallMessageHandler(previous);

        QVERIFY(!opened);
        QVERIFY(!connection.isOpen());
        QCOMPARE(GetKoneksi(), nullptr);
        QCOMPARE(answers.count(), 0);
        // A failure logs exactly one message, naming the refusal and the database but not the
        // password, and shows no box.
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(QStringLiteral("Access denied")), qPrintable(logged.first()));
        QVERIFY(logged.first().contains(m_db.name()));
        QVERIFY(!logged.first().contains(wrongPassword));
    }

private:
    // A copy of the test database's profile with only the password replaced.
    TKoneksiProfile profileFor(const QString &password) const
    {
        TKoneksiProfile p = TestProfile(m_db);
        p.pwd = password;
        return p;
    }

    TestDatabase m_db;
};

QTEST_MAIN(TestKoneksiLive)
#include "test_koneksi_live.moc"
