// The start-up of the main window on the private server, with the profiles file of a
// temporary home folder: a good profile connects the window's own connection as the
// shared one and sets the caption; a wrong port shows only the count message, then the
// settings dialog.
#include "app/umain.h"
#include "core/records/sql_utils.h"
#include "session/koneksi_profile.h"
#include "session/u_koneksi.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"
#include "tests/support/test_profile.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

class TestUMainLive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        QVERIFY(m_home.isValid());
    }

    void goodProfileConnects()
    {
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {profile(m_db.server().port)}));
        ScriptedAnswerer answers;
        {
            TFMain window;
            QVERIFY(window.startUp());
            QCOMPARE(window.windowTitle(), QStringLiteral("Kalvendora"));
            QVERIFY(window.koneksi().isOpen());
            QCOMPARE(GetKoneksi(), &window.koneksi());
            QCOMPARE(SharedValue(QStringLiteral("SELECT DATABASE()")).toString(), m_db.name());
            QCOMPARE(answers.count(), 0);
        }
        QCOMPARE(GetKoneksi(), nullptr);  // the window took its connection along
    }

    void wrongPortShowsOnlyTheCount()
    {
        const int closedPort = m_db.server().port == 1 ? 2 : 1;
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {profile(closedPort)}));
        ScriptedAnswerer answers;
        answers.queueTidak();  // to the no-profile question after the cancelled settings
        bool settingsShown = false;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<TFKoneksi *>(QApplication::activeModalWidget())) {
                settingsShown = true;
                dialog->cancelClicked();
            }
        });
        TFMain window;
        QVERIFY(!window.startUp());
        QVERIFY(settingsShown);
        QVERIFY(window.isTerminating());
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.boxes()[0].kind, BoxKind::Error);
        QCOMPARE(answers.boxes()[0].text, QStringLiteral("GAGAL KONEKSI KE DATABASE!!!\rJumlah gagal: 1"));
        QCOMPARE(answers.boxes()[1].text, QStringLiteral("Data Koneksi belum dipilih. \rJumlah gagal: 2\rCoba lagi?"));
        QVERIFY(!window.koneksi().isOpen());
        QCOMPARE(GetKoneksi(), nullptr);
    }

private:
    TKoneksiProfile profile(int port) const
    {
        TKoneksiProfile p = TestProfile(m_db);
        p.port = port;
        return p;
    }

    TestDatabase m_db;
    TestHome m_home;
};

QTEST_MAIN(TestUMainLive)
#include "test_umain_live.moc"
