// The local development profile the run command keeps: written when there is none,
// brought up to date by name, never over the user's own profiles or an unreadable file;
// and the tool that does it takes the details, password included, on standard input.
#include "session/local_profile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

TKoneksiProfile localProfile(int port, const QString &password)
{
    TKoneksiProfile p;
    p.profile = QStringLiteral("Lokal");
    p.server = QStringLiteral("127.0.0.1");
    p.port = port;
    p.uid = QStringLiteral("kalvendora");
    p.pwd = password;
    p.db = QStringLiteral("kalvendora");
    return p;
}

TKoneksiProfile otherProfile(const QString &enabled)
{
    TKoneksiProfile p = localProfile(3306, QStringLiteral("lain"));
    p.profile = QStringLiteral("Kantor");
    p.server = QStringLiteral("db.kantor.example");
    p.enabled = enabled;
    return p;
}

QList<TKoneksiProfile> rowsOf(const QString &file)
{
    QList<TKoneksiProfile> rows;
    LoadProfilesFile(file, rows);
    return rows;
}

}  // namespace

class TestLocalProfile : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("config/koneksi.vtd"));
        QFile::remove(m_file);
    }

    void writtenEnabledWhenThereIsNone()
    {
        QCOMPARE(EnsureLocalProfile(m_file, localProfile(3307, "pw1")), LocalProfileOutcome::Written);
        TKoneksiProfile active;
        QVERIFY(LoadActiveProfile(active, m_file));
        TKoneksiProfile expected = localProfile(3307, "pw1");
        expected.enabled = QStringLiteral("Y");
        QCOMPARE(active, expected);
    }

    void refreshedByNameKeepingPlaceAndFlag()
    {
        TKoneksiProfile oldLocal = localProfile(3307, "pw1");
        oldLocal.enabled = QStringLiteral("N");
        QVERIFY(SaveProfilesFile(m_file, {otherProfile("Y"), oldLocal}));
        QCOMPARE(EnsureLocalProfile(m_file, localProfile(4000, "pw2")), LocalProfileOutcome::Refreshed);
        const QList<TKoneksiProfile> rows = rowsOf(m_file);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], otherProfile("Y"));
        QCOMPARE(rows[1].port, 4000);
        QCOMPARE(rows[1].pwd, QStringLiteral("pw2"));
        QCOMPARE(rows[1].enabled, QStringLiteral("N"));
    }

    void theUsersOwnProfilesAreLeftAlone()
    {
        QVERIFY(SaveProfilesFile(m_file, {otherProfile("N")}));
        QCOMPARE(EnsureLocalProfile(m_file, localProfile(3307, "pw1")), LocalProfileOutcome::LeftAlone);
        QCOMPARE(rowsOf(m_file), QList<TKoneksiProfile>{otherProfile("N")});
    }

    void anUnreadableFileIsNotWrittenOver()
    {
        QVERIFY(SaveProfilesFile(m_file, {}));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a profiles file");
        file.close();
        QCOMPARE(EnsureLocalProfile(m_file, localProfile(3307, "pw1")), LocalProfileOutcome::FileUnreadable);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a profiles file"));
    }

    void theToolReadsTheDetailsFromStandardInput()
    {
        QProcess tool;
        tool.start(QStringLiteral(KV_PROFILE_TOOL), {QStringLiteral("--file"), m_file});
        QVERIFY(tool.waitForStarted());
        tool.write("name=Lokal\nserver=127.0.0.1\nport=3307\nuser=kalvendora\npassword= spasi=ok \n"
                   "database=kalvendora\n");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        const QByteArray said = tool.readAllStandardError() + tool.readAllStandardOutput();
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(!said.contains("spasi"));
        TKoneksiProfile active;
        QVERIFY(LoadActiveProfile(active, m_file));
        QCOMPARE(active.pwd, QStringLiteral(" spasi=ok "));
        QCOMPARE(active.port, 3307);

        QProcess refused;
        refused.start(QStringLiteral(KV_PROFILE_TOOL), {QStringLiteral("--file"), m_file});
        QVERIFY(refused.waitForStarted());
        refused.write("name=Lokal\nserver=127.0.0.1\nport=3.306\n");
        refused.closeWriteChannel();
        QVERIFY(refused.waitForFinished());
        QCOMPARE(refused.exitCode(), 2);
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestLocalProfile)
#include "test_local_profile.moc"
