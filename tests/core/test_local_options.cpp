// The local options file config/_options.cfg under a temporary home folder: reading a
// missing file, appending, overwriting without regard to case, removing, the file's
// bytes (UTF-8, CR LF) and values that hold "=". No database.
#include "core/records/options.h"
#include "platform/data/db_error.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

class TestLocalOptions : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;

    QByteArray fileBytes() const
    {
        QFile file(LocalOptionsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QByteArray &bytes) const
    {
        QVERIFY(QDir().mkpath(QFileInfo(LocalOptionsFile()).absolutePath()));
        QFile file(LocalOptionsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    void fileLivesInConfig()
    {
        QCOMPARE(LocalOptionsFile(), QDir(m_home->path()).absolutePath() + QStringLiteral("/config/_options.cfg"));
    }

    void missingFileReadsEmpty()
    {
        QCOMPARE(GetOption(QStringLiteral("001_autobackup_dir"), true), QString());
        QVERIFY(!QFile::exists(LocalOptionsFile()));
    }

    void setAppendsOverwritesAndRemoves()
    {
        // The config folder does not exist yet: the first write makes it.
        QCOMPARE(SetOption(QStringLiteral("001_autobackup_start"), QStringLiteral("Y"), true), QStringLiteral("N"));
        QCOMPARE(SetOption(QStringLiteral("001_autobackup_dir"), QStringLiteral("/srv/backup"), true),
                 QStringLiteral("N"));
        QCOMPARE(fileBytes(), QByteArray("001_autobackup_start=Y\r\n001_autobackup_dir=/srv/backup\r\n"));

        // Names match without regard to case: the line keeps its place and its name.
        SetOption(QStringLiteral("001_AUTOBACKUP_START"), QStringLiteral("N"), true);
        QCOMPARE(fileBytes(), QByteArray("001_autobackup_start=N\r\n001_autobackup_dir=/srv/backup\r\n"));
        QCOMPARE(GetOption(QStringLiteral("001_AutoBackup_Start"), true), QStringLiteral("N"));

        // An empty value removes the line; removing a name that is not there changes nothing.
        SetOption(QStringLiteral("001_autobackup_start"), QString(), true);
        QCOMPARE(fileBytes(), QByteArray("001_autobackup_dir=/srv/backup\r\n"));
        SetOption(QStringLiteral("never_set"), QString(), true);
        QCOMPARE(fileBytes(), QByteArray("001_autobackup_dir=/srv/backup\r\n"));
        QCOMPARE(GetOption(QStringLiteral("001_autobackup_start"), true), QString());
    }

    void perUnitKeysStayApart()
    {
        SetOption(QStringLiteral("001_autobackup_dir"), QStringLiteral("/a"), true);
        SetOption(QStringLiteral("002_autobackup_dir"), QStringLiteral("/b"), true);
        QCOMPARE(GetOption(QStringLiteral("001_autobackup_dir"), true), QStringLiteral("/a"));
        QCOMPARE(GetOption(QStringLiteral("002_autobackup_dir"), true), QStringLiteral("/b"));
        QCOMPARE(GetOption(QStringLiteral("003_autobackup_dir"), true), QString());
    }

    void valuesHoldEqualsAndAnyText()
    {
        const QString value = QStringLiteral("1110101 = Kas Besar; Zoë 😀");
        SetOption(QStringLiteral("TFBayar_text@eAkun"), value, true);
        QCOMPARE(GetOption(QStringLiteral("TFBayar_text@eAkun"), true), value);
        QCOMPARE(fileBytes(), QStringLiteral("TFBayar_text@eAkun=%1\r\n").arg(value).toUtf8());
    }

    void lineBreakInValueStaysOnOneLine()
    {
        SetOption(QStringLiteral("a"), QStringLiteral("one\r\ntwo\nthree"), true);
        SetOption(QStringLiteral("b"), QStringLiteral("x"), true);
        QCOMPARE(GetOption(QStringLiteral("a"), true), QStringLiteral("one two three"));
        QCOMPARE(GetOption(QStringLiteral("b"), true), QStringLiteral("x"));
    }

    void badNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("equals") << "a=b";
        QTest::newRow("line feed") << "a\nb";
        QTest::newRow("carriage return") << "a\rb";
    }
    void badNamesAreRefused()
    {
        QFETCH(QString, name);
        SetOption(QStringLiteral("kept"), QStringLiteral("1"), true);
        QVERIFY_THROWS_EXCEPTION(AppError, SetOption(name, QStringLiteral("x"), true));
        QCOMPARE(fileBytes(), QByteArray("kept=1\r\n"));
    }

    void readsFilesOfOtherHands()
    {
        // A byte-order mark, LF-only line ends, a line without "=" and no final line end.
        writeFile("\xEF\xBB\xBF"
                  "first=1\nplain line\nsecond==2\r\nlast=3");
        QCOMPARE(GetOption(QStringLiteral("first"), true), QStringLiteral("1"));
        QCOMPARE(GetOption(QStringLiteral("second"), true), QStringLiteral("=2"));
        QCOMPARE(GetOption(QStringLiteral("last"), true), QStringLiteral("3"));
        QCOMPARE(GetOption(QStringLiteral("plain line"), true), QString());
        // Writing keeps the other lines as they were, with CR LF ends.
        SetOption(QStringLiteral("second"), QStringLiteral("two"), true);
        QCOMPARE(fileBytes(), QByteArray("first=1\r\nplain line\r\nsecond=two\r\nlast=3\r\n"));
    }

    void unwritableFileIsReported()
    {
        // config is a plain file here, so the options file cannot be made.
        QFile blocker(m_home->filePath(QStringLiteral("config")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(AppError, SetOption(QStringLiteral("a"), QStringLiteral("1"), true));
    }
};

QTEST_GUILESS_MAIN(TestLocalOptions)
#include "test_local_options.moc"
