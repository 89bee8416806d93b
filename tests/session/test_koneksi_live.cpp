// "Test..." of the connection dialog against the private server: a good profile
// connects, a wrong password shows the server's refusal, and neither leaves a connection
// behind or touches the connection the program already has.
#include "core/busy_cursor.h"
#include "session/u_koneksi.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/test_database.h"

#include <QAbstractButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class TestKoneksiLive : public QObject
{
    Q_OBJECT
private slots:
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
        const QString wrongPassword = QStringLiteral("salah-sekali-42");
        TKoneksiProfile p;
        p.profile = QStringLiteral("Uji");
        p.server = m_db.server().host;
        p.port = m_db.server().port;
        p.uid = m_db.server().user;
        p.pwd = rightPassword ? m_db.server().password : wrongPassword;
        p.db = m_db.name();
        p.enabled = QStringLiteral("Y");

        const QStringList connectionsBefore = QSqlDatabase::connectionNames();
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
            QVERIFY2(answers.last().text.contains(QStringLiteral("Access denied")), qPrintable(answers.last().text));
            QVERIFY(!answers.last().text.contains(wrongPassword));
        }
        QVERIFY(!IsBusyCursorOn());
        QCOMPARE(QSqlDatabase::connectionNames(), connectionsBefore);

        // The connection that was already open still works.
        QSqlDatabase existing = m_db.connection();
        QVERIFY(existing.isOpen());
        QSqlQuery q(existing);
        QVERIFY(q.exec(QStringLiteral("SELECT 1")) && q.next());
    }

private:
    TestDatabase m_db;
};

QTEST_MAIN(TestKoneksiLive)
#include "test_koneksi_live.moc"
