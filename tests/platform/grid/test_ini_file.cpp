// Our own INI file: section names with a backslash, names matched without regard to
// case, other sections and keys kept, and saving that replaces the file whole.
#include "platform/grid/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readsSectionsWithBackslashes()
    {
        IniFile file;
        // One text mixes CRLF and LF line ends, a ';' comment line, a blank line, a line without
        // '=' and keys with unusual characters.
        file.parse(QStringLiteral("; layouts\r\n[FIssuedFlat\\gerek]\r\ngerek.nama=1,150,1,0\r\n(Default)=20,1\r\n"
                                  "\r\n[NULL\\grid1]\ngrid1.a = b=c\nwithout equals sign\n"));
        QCOMPARE(file.sections(), (QStringList{"FIssuedFlat\\gerek", "NULL\\grid1"}));
        // Both the section and the key match in any letter case.
        QCOMPARE(file.value(QStringLiteral("fissuedflat\\GEREK"), QStringLiteral("GEREK.NAMA")),
                 QStringLiteral("1,150,1,0"));
        // Keys keep the spelling and the order in which they were read.
        QCOMPARE(file.keys(QStringLiteral("FIssuedFlat\\gerek")), (QStringList{"gerek.nama", "(Default)"}));
        // Only the first '=' splits the line; the space around the key is dropped while the value
        // keeps its leading space, so "grid1.a = b=c" gives " b=c".
        QCOMPARE(file.value(QStringLiteral("NULL\\grid1"), QStringLiteral("grid1.a")), QStringLiteral(" b=c"));
        // A missing key gives the default passed as the third argument.
        QCOMPARE(file.value(QStringLiteral("NULL\\grid1"), QStringLiteral("missing"), QStringLiteral("x")),
                 QStringLiteral("x"));
        // A line with no '=' is not kept as a key.
        QVERIFY(!file.contains(QStringLiteral("NULL\\grid1"), QStringLiteral("without equals sign")));
    }

    void savesAndKeepsOtherSections()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("config/settings.localstore"));  // folder made on save
        IniFile file;
        // Loading a file that does not exist fails and leaves the IniFile empty, ready to be
        // filled.
        QVERIFY(!file.load(name));
        file.setValue(QStringLiteral("FSupplier\\gerek"), QStringLiteral("gerek.nama"), QStringLiteral("0,100,1,0"));
        file.setValue(QStringLiteral("FCustomer\\gerek"), QStringLiteral("gerek.kode"), QStringLiteral("1,50,1,1"));
        QVERIFY(file.save(name));

        IniFile again;
        QVERIFY(again.load(name));
        // Written in another letter case, the value lands on the existing entry instead of
        // creating a new section or key.
        again.setValue(QStringLiteral("fsupplier\\gerek"), QStringLiteral("GEREK.NAMA"), QStringLiteral("2,80,0,2"));
        QVERIFY(again.save(name));
        QVERIFY(again.load(name));
        // The sections keep their first spelling and their order through the save and the reload.
        QCOMPARE(again.sections(), (QStringList{"FSupplier\\gerek", "FCustomer\\gerek"}));
        QCOMPARE(again.value(QStringLiteral("FSupplier\\gerek"), QStringLiteral("gerek.nama")),
                 QStringLiteral("2,80,0,2"));
        QCOMPARE(again.value(QStringLiteral("FCustomer\\gerek"), QStringLiteral("gerek.kode")),
                 QStringLiteral("1,50,1,1"));
    }

    void aFailedSaveLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("settings.localstore"));
        IniFile file;
        file.setValue(QStringLiteral("A\\b"), QStringLiteral("k"), QStringLiteral("1"));
        QVERIFY(file.save(name));
        // A folder standing where the file's folder should be: nothing can be written there.
        QFile blocker(dir.filePath(QStringLiteral("blocked")));
        // An empty file named blocked is created, so blocked/settings.localstore has no folder to
        // go into.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!file.save(dir.filePath(QStringLiteral("blocked/settings.localstore"))));
        // The folder is made read-only, so the second save of name has to fail while the first
        // save's file is still there.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        file.setValue(QStringLiteral("A\\b"), QStringLiteral("k"), QStringLiteral("2"));
        const bool saved = file.save(name);
        // Write permission is given back before any check, so QTemporaryDir can still remove the
        // folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A user who can write despite the permissions makes this save succeed, and then the test
        // has nothing to show.
        if (saved)
            QSKIP("running as a user who may write anywhere");
        IniFile old;
        QVERIFY(old.load(name));
        // The failed save left the old value 1 in the file, not the 2 that was set in memory.
        QCOMPARE(old.value(QStringLiteral("A\\b"), QStringLiteral("k")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestIniFile)
#include "test_ini_file.moc"
