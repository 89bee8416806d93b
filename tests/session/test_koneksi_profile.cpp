// The profiles file: what is written is read back whole, the password cannot be read in
// the file's bytes, the file is private to its owner, a damaged file counts as no
// profile, and LoadActiveProfile finds the enabled row.
#include "session/koneksi_profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Defaults to the password "rahasia", which loadActiveProfileFindsTheFirstEnabledRow checks for.
TKoneksiProfile profile(const QString &name, const QString &enabled,
                        const QString &password = QStringLiteral("rahasia"))
{
    TKoneksiProfile p;
    p.profile = name;
    p.server = QStringLiteral("db.kantor.example");
    p.uid = QStringLiteral("kasir");
    p.pwd = password;
    p.db = QStringLiteral("kalvendora");
    p.port = 3306;
    p.enabled = enabled;
    return p;
}

// Gives the nine permission bits of a path, so 0600 reads as owner read and write only. It gives
// -1 when stat fails, such as for a missing path, so the comparisons fail instead of reading stale
// data.
int fileMode(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

}  // namespace

class TestKoneksiProfile : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test. The folder is shared across tests, so the file is removed and the
    // combining setting cleared, letting each test start with no file and the default byte.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The config folder may not exist yet. SaveProfilesFile makes it;
        // damagedFileCountsAsNoProfile writes the file directly and must make it itself.
        m_file = m_dir.filePath(QStringLiteral("config/koneksi.vtd"));
        QFile::remove(m_file);
        qunsetenv("KALVENDORA_KONEKSI_XOR");
    }

    // Non-Latin text, the highest port, 65535, and a fully cleared record must all come back
    // unchanged, in their order.
    void roundTripKeepsEveryFieldOfEveryRow()
    {
        TKoneksiProfile unicode =
            profile(QStringLiteral("Kantor Pusat — Jakarta ✓"), QStringLiteral("Y"), QStringLiteral("pässwörd✓"));
        unicode.server = QStringLiteral("сервер.example");
        unicode.db = QStringLiteral("bukü");
        unicode.port = 65535;
        TKoneksiProfile empty;  // cleared: empty texts, port 0, "N"
        const QList<TKoneksiProfile> rows{unicode, empty, profile(QStringLiteral("Cabang"), QStringLiteral("N"))};

        QString error;
        QVERIFY2(SaveProfilesFile(m_file, rows, &error), qPrintable(error));
        QList<TKoneksiProfile> read;
        QCOMPARE(LoadProfilesFile(m_file, read), ProfilesFileStatus::Loaded);
        // Compares whole lists: the same count, the same order and every field equal.
        QCOMPARE(read, rows);

        // Saving again replaces the file whole.
        QVERIFY(SaveProfilesFile(m_file, {rows[2]}));
        QCOMPARE(LoadProfilesFile(m_file, read), ProfilesFileStatus::Loaded);
        QCOMPARE(read, QList<TKoneksiProfile>{rows[2]});
    }

    void passwordCannotBeReadInTheFile()
    {
        const QString password = QStringLiteral("SangatRahasia42");
        QVERIFY(SaveProfilesFile(m_file, {profile(QStringLiteral("Pusat"), QStringLiteral("Y"), password)}));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        QVERIFY(!raw.isEmpty());
        // Neither the password nor the profile name appears as plain UTF-8 bytes.
        QVERIFY(!raw.contains(password.toUtf8()));
        QVERIFY(!raw.contains("Pusat"));
    }

    void fileIsPrivateToItsOwner()
    {
        QVERIFY(SaveProfilesFile(m_file, {profile(QStringLiteral("Pusat"), QStringLiteral("Y"))}));
        // The file is 0600 and its folder 0700.
        QCOMPARE(fileMode(m_file), 0600);
        QCOMPARE(fileMode(QFileInfo(m_file).absolutePath()), 0700);

        // A file that existed with a wider mode is replaced by a private one.
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QVERIFY(SaveProfilesFile(m_file, {profile(QStringLiteral("Pusat"), QStringLiteral("Y"))}));
        QCOMPARE(fileMode(m_file), 0600);
    }

    void theCombiningByteIsASetting()
    {
        const QList<TKoneksiProfile> rows{profile(QStringLiteral("Pusat"), QStringLiteral("Y"))};
        // The setting is given in hex form and read back as the same value.
        qputenv("KALVENDORA_KONEKSI_XOR", "0x21");
        QCOMPARE(int(ProfilesXorByte()), 0x21);
        QVERIFY(SaveProfilesFile(m_file, rows));
        QList<TKoneksiProfile> read;
        QCOMPARE(LoadProfilesFile(m_file, read), ProfilesFileStatus::Loaded);
        QCOMPARE(read, rows);

        // Read with another byte, the file is damaged: no profile, no crash.
        qunsetenv("KALVENDORA_KONEKSI_XOR");
        QCOMPARE(int(ProfilesXorByte()), int(DefaultProfilesXorByte));
        // A file written with one byte and read with another must count as unreadable and empty
        // the list.
        QCOMPARE(LoadProfilesFile(m_file, read), ProfilesFileStatus::Unreadable);
        QVERIFY(read.isEmpty());

        // A setting that is no byte (or 0, which would leave the file plain) is not used.
        for (const char *bad : {"0", "256", "abc"}) {
            qputenv("KALVENDORA_KONEKSI_XOR", bad);
            QCOMPARE(int(ProfilesXorByte()), int(DefaultProfilesXorByte));
        }
    }

    void damagedFileCountsAsNoProfile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The unmasked byte form; the test masks it itself before writing.
        const QByteArray good = SerialiseProfiles({profile(QStringLiteral("Pusat"), QStringLiteral("Y"))});
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("plain text") << QByteArray("[koneksi]\nserver=x\n");
        // Both a file three bytes short and one with three extra bytes are refused, so the loader
        // needs the exact length.
        QTest::newRow("cut short") << good.left(good.size() - 3);
        QTest::newRow("trailing bytes") << good + "xyz";
        QByteArray hugeCount = good;
        hugeCount[5] = char(0x7f);  // the row count's high byte
        QTest::newRow("impossible row count") << hugeCount;
        QByteArray hugeText = good;
        hugeText[9] = char(0x7f);  // the first text's length
        QTest::newRow("impossible text length") << hugeText;
    }
    void damagedFileCountsAsNoProfile()
    {
        QFETCH(QByteArray, bytes);
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Masked with the default byte as a saved file would be, so the loader meets damage only
        // in the content.
        for (char &b : bytes)
            b = char(static_cast<unsigned char>(b) ^ DefaultProfilesXorByte);
        file.write(bytes);
        file.close();

        // Filled with a stale row first, to show that a failed load empties the list.
        QList<TKoneksiProfile> read{profile(QStringLiteral("stale"), QStringLiteral("Y"))};
        QCOMPARE(LoadProfilesFile(m_file, read), ProfilesFileStatus::Unreadable);
        QVERIFY(read.isEmpty());
        TKoneksiProfile active = profile(QStringLiteral("stale"), QStringLiteral("Y"));
        QVERIFY(!LoadActiveProfile(active, m_file));
        // A damaged file leaves a record equal to a default-constructed one.
        QCOMPARE(active, TKoneksiProfile{});
    }

    void loadActiveProfileWithoutFileGivesAClearedRecord()
    {
        TKoneksiProfile active = profile(QStringLiteral("stale"), QStringLiteral("Y"));
        QVERIFY(!LoadActiveProfile(active, m_file));
        // The cleared record has flag "N", port 0 and empty texts.
        QCOMPARE(active.enabled, QStringLiteral("N"));
        QCOMPARE(active.port, 0);
        QVERIFY(active.profile.isEmpty() && active.server.isEmpty() && active.pwd.isEmpty());
    }

    void loadActiveProfileFindsTheFirstEnabledRow_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("expectedRow");  // -1: none
        // The flag is matched without regard to case.
        QTest::newRow("lower-case y") << QStringList{"N", "y"} << 1;
        QTest::newRow("two enabled: the first wins") << QStringList{"N", "Y", "Y"} << 1;
        QTest::newRow("none enabled") << QStringList{"N", "N"} << -1;
        QTest::newRow("no rows") << QStringList{} << -1;
        // "YES" is not enabled, so row 1 wins.
        QTest::newRow("longer flag is not Y") << QStringList{"YES", "Y"} << 1;
    }
    void loadActiveProfileFindsTheFirstEnabledRow()
    {
        QFETCH(QStringList, flags);
        QFETCH(int, expectedRow);
        QList<TKoneksiProfile> rows;
        for (int i = 0; i < flags.size(); ++i)
            rows << profile(QStringLiteral("P%1").arg(i), flags[i]);
        QVERIFY(SaveProfilesFile(m_file, rows));

        TKoneksiProfile active;
        // True only when some row is enabled; the found row's flag comes back as upper-case "Y".
        QCOMPARE(LoadActiveProfile(active, m_file), expectedRow >= 0);
        if (expectedRow >= 0) {
            QCOMPARE(active.profile, QStringLiteral("P%1").arg(expectedRow));
            QCOMPARE(active.enabled, QStringLiteral("Y"));
            QCOMPARE(active.pwd, QStringLiteral("rahasia"));
            QCOMPARE(active.port, 3306);
        } else {
            QCOMPARE(active, TKoneksiProfile{});
        }
    }

    void loadActiveProfileCutsOverlongFields()
    {
        TKoneksiProfile longRow;
        longRow.profile = QString(60, QLatin1Char('n'));
        longRow.server = QString(80, QLatin1Char('s'));
        longRow.uid = QString(31, QLatin1Char('u'));
        longRow.pwd = QString(40, QChar(0x00E9));  // é: cut by characters, not bytes
        longRow.db = QString(35, QLatin1Char('d'));
        longRow.port = 3307;
        longRow.enabled = QStringLiteral("y");
        QVERIFY(SaveProfilesFile(m_file, {longRow}));

        TKoneksiProfile active;
        QVERIFY(LoadActiveProfile(active, m_file));
        // Limits in characters: profile 50, server 75, user 30, password 30 and database 30; for
        // example 60 'n' become 50.
        QCOMPARE(active.profile, QString(50, QLatin1Char('n')));
        QCOMPARE(active.server, QString(75, QLatin1Char('s')));
        QCOMPARE(active.uid, QString(30, QLatin1Char('u')));
        // Each é counts as one character though it is two UTF-8 bytes, so 30 remain, not 15.
        QCOMPARE(active.pwd, QString(30, QChar(0x00E9)));
        QCOMPARE(active.db, QString(30, QLatin1Char('d')));
        QCOMPARE(active.port, 3307);
        QCOMPARE(active.enabled, QStringLiteral("Y"));
    }

    void koneksiFileNameIsUnderTheHomeFolder()
    {
        qputenv("KALVENDORA_HOME", QFile::encodeName(m_dir.path()));
        // The home setting's absolute path plus "/config/koneksi.vtd".
        QCOMPARE(KoneksiFileName(), QDir(m_dir.path()).absolutePath() + QStringLiteral("/config/koneksi.vtd"));
        qunsetenv("KALVENDORA_HOME");
    }

    void setActiveProfileClearsEveryFlagKeepingTheOrder()
    {
        QList<TKoneksiProfile> rows{profile(QStringLiteral("A"), QStringLiteral("Y")),
                                    profile(QStringLiteral("B"), QStringLiteral("y")),
                                    profile(QStringLiteral("C"), QStringLiteral("N"))};
        // Every flag becomes "N", whatever its case; the rows and their order stay.
        SetActiveProfile(rows);
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i].profile, QString(QChar('A' + i)));
            QCOMPARE(rows[i].enabled, QStringLiteral("N"));
        }
    }

private:
    // Lives as long as the test object, so every test uses the same folder.
    QTemporaryDir m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestKoneksiProfile)
#include "test_koneksi_profile.moc"
