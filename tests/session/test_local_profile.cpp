// The local development profile the run command keeps: written when there is none,
// brought up to date by name, never over the user's own profiles; an unreadable file is
// set aside whole before a new one is written;
// and the tool that does it takes the details, password included, on standard input.
#include "session/local_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The flag is left at the record's default; writtenEnabledWhenThereIsNone shows that a new file
// stores it as "Y".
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

// Named "Kantor", so it never matches the local profile by name.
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
    // The status is ignored; the caller gets only what the loader left in the list.
    LoadProfilesFile(file, rows);
    return rows;
}

}  // namespace

class TestLocalProfile : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test so each starts without a file; the folder stays.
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
        // The local row is second and disabled. Refreshing finds it by the name "Lokal", changes
        // port and password, keeps its place and its "N", and leaves the other row equal.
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
        // A file holding only the user's profile, even a disabled one, is not touched: no local
        // row is added.
        QCOMPARE(EnsureLocalProfile(m_file, localProfile(3307, "pw1")), LocalProfileOutcome::LeftAlone);
        QCOMPARE(rowsOf(m_file), QList<TKoneksiProfile>{otherProfile("N")});
    }

    // A file that cannot be read is renamed aside whole, and the local profile written
    // as the one enabled profile of a new file; the tool says where the old file went.
    void anUnreadableFileIsSetAsideAndTheProfileWritten_data()
    {
        QTest::addColumn<bool>("throughTheTool");
        QTest::newRow("routine") << false;
        QTest::newRow("tool") << true;
    }
    void anUnreadableFileIsSetAsideAndTheProfileWritten()
    {
        QFETCH(bool, throughTheTool);
        // Saving an empty list first creates the config folder; the file is then overwritten with
        // bytes that are no profiles file.
        QVERIFY(SaveProfilesFile(m_file, {}));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a profiles file");
        file.close();

        QString aside;
        if (throughTheTool) {
            QProcess tool;
            // KV_PROFILE_TOOL is the tool's path given at build time. Only the file goes on the
            // command line; the details, password included, go on standard input as key=value
            // lines.
            tool.start(QStringLiteral(KV_PROFILE_TOOL), {QStringLiteral("--file"), m_file});
            QVERIFY(tool.waitForStarted());
            tool.write("name=Lokal\nserver=127.0.0.1\nport=3307\nuser=kalvendora\npassword=pw1\n"
                       "database=kalvendora\n");
            // Closing standard input tells the tool the details are complete.
            tool.closeWriteChannel();
            QVERIFY(tool.waitForFinished());
            QCOMPARE(tool.exitCode(), 0);
            const QString said = QString::fromUtf8(tool.readAllStandardError());
            // The tool reports that the file could not be read and where it went, without the
            // password.
            QVERIFY2(said.contains(QStringLiteral("could not be read")), qPrintable(said));
            QVERIFY(!said.contains(QStringLiteral("pw1")));
            const QStringList kept =
                QDir(QFileInfo(m_file).absolutePath()).entryList({QStringLiteral("koneksi.vtd.rusak-*")}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            aside = QFileInfo(m_file).absolutePath() + u'/' + kept.first();
            QVERIFY2(said.contains(aside), qPrintable(said));
        } else {
            // The third argument is null; the new path of the old file comes back through the
            // fourth.
            QCOMPARE(EnsureLocalProfile(m_file, localProfile(3307, "pw1"), nullptr, &aside),
                     LocalProfileOutcome::SetAsideAndWritten);
        }
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The set-aside file keeps the old bytes exactly; it is then removed, because init clears
        // only the profiles file.
        QCOMPARE(kept.readAll(), QByteArray("not a profiles file"));
        kept.close();
        QVERIFY(QFile::remove(aside));

        TKoneksiProfile active;
        QVERIFY(LoadActiveProfile(active, m_file));
        QCOMPARE(active.profile, QStringLiteral("Lokal"));
        QCOMPARE(active.pwd, QStringLiteral("pw1"));
    }

    void aSecondSetAsideKeepsTheFirst()
    {
        // Needed because the file is written directly, without SaveProfilesFile.
        QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
        QStringList names;
        for (const QByteArray &content : {QByteArray("satu"), QByteArray("dua")}) {
            QFile file(m_file);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            // Returns the new path, and nothing is left under the old name.
            const QString aside = SetAsideProfilesFile(m_file);
            QVERIFY(!aside.isEmpty());
            QVERIFY(!QFile::exists(m_file));
            names.append(aside);
        }
        QVERIFY(names[0] != names[1]);  // within one second: a number is added
        for (const QString &name : names) {
            QVERIFY(QFile::exists(name));
            QFile::remove(name);
        }
    }

    void theToolReadsTheDetailsFromStandardInput()
    {
        QProcess tool;
        tool.start(QStringLiteral(KV_PROFILE_TOOL), {QStringLiteral("--file"), m_file});
        QVERIFY(tool.waitForStarted());
        // The password has spaces at both ends and an "=" inside; it is stored exactly as given
        // and never echoed.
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
        // A port of "3.306", with no user, password or database lines, is refused with exit code
        // 2.
        refused.write("name=Lokal\nserver=127.0.0.1\nport=3.306\n");
        refused.closeWriteChannel();
        QVERIFY(refused.waitForFinished());
        QCOMPARE(refused.exitCode(), 2);
    }

private:
    // Shared by all tests; only the profiles file is cleared between them.
    QTemporaryDir m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestLocalProfile)
#include "test_local_profile.moc"
