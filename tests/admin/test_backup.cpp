// What needs no database: the names of the backup files, the reading of the Boolean
// options, the backup folder and its file lists, the progress bar, and the menu items.
#include "admin/admin_menu.h"
#include "admin/backup.h"
#include "core/menu_registry.h"
#include "core/records/options.h"
#include "session/session_state.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

// m_home gives the tests a home folder of their own, in which options and backup folders are made.
class TestBackup : public QObject
{
    Q_OBJECT
    TestHome m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The unit code prefixes the option names, as "001_autobackup_dir" below.
        CurrentUnit().kode = QStringLiteral("001");
    }

    void autoBackupFileName_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("expected");
        // Start and end backups go to program_start and program_end, named
        // Backup-unit-<unit>-<yyyyMMdd-HHmmss>-<login>.dbf.
        QTest::newRow("start") << true << "001"
                               << "budi"
                               << "/bk/program_start/Backup-unit-001-20240105-070809-budi.dbf";
        QTest::newRow("end") << false << "001"
                             << "budi"
                             << "/bk/program_end/Backup-unit-001-20240105-070809-budi.dbf";
        // A login or unit code cannot lead the file out of its folder.
        QTest::newRow("path in the login") << true << "001"
                                           << "../../etc/x y"
                                           << "/bk/program_start/Backup-unit-001-20240105-070809-....etcxy.dbf";
        // Separators are removed from the unit, "0/1\2" giving "012", while dots, "_" and "-" in
        // the login stay.
        QTest::newRow("separators in the unit") << false << "0/1\\2"
                                                << "a.b_c-d"
                                                << "/bk/program_end/Backup-unit-012-20240105-070809-a.b_c-d.dbf";
    }
    void autoBackupFileName()
    {
        QFETCH(bool, atStart);
        QFETCH(QString, unit);
        QFETCH(QString, login);
        QFETCH(QString, expected);
        const QDateTime time(QDate(2024, 1, 5), QTime(7, 8, 9));
        QCOMPARE(AutoBackupFileName(QStringLiteral("/bk"), atStart, unit, login, time), expected);
    }

    void manualBackupFileName()
    {
        QCOMPARE(ManualBackupFileName(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))),
                 QStringLiteral("Backup Database Tgl. 2024-12-31 230509.dbf"));
    }

    void booleanOptionValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("TRUE with blanks") << " TRUE " << true;
        // Case and surrounding blanks are ignored, "1" and "-1" read as true, and any other text,
        // empty included, reads as false.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unreadable") << "ya" << false;
    }
    void booleanOptionValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(BooleanOptionValue(text), expected);
    }

    void triggerLines()
    {
        // Both lines use CRLF; the tail re-enables triggers by setting the variable to 0.
        QCOMPARE(DumpTriggerHead(), QByteArray("set @trigger_disabled = 1;\r\n"));
        QCOMPARE(DumpTriggerTail(), QByteArray("\r\nset @trigger_disabled = 0;"));
    }

    void backupDirFallsBackToTheProgramsFolder()
    {
        const QString fallback = m_home.path() + QStringLiteral("/_autobackup");
        SetOption(QStringLiteral("001_autobackup_dir"), QString(), true);
        // Both an empty setting and a folder that does not exist fall back to _autobackup in the
        // home folder.
        QCOMPARE(BackupDir(), fallback);
        SetOption(QStringLiteral("001_autobackup_dir"), m_home.filePath(QStringLiteral("tidak-ada")), true);
        QCOMPARE(BackupDir(), fallback);
        const QString existing = m_home.filePath(QStringLiteral("ada"));
        QVERIFY(QDir().mkpath(existing));
        SetOption(QStringLiteral("001_autobackup_dir"), existing, true);
        QCOMPARE(BackupDir(), existing);
        // Another unit has options of its own.
        CurrentUnit().kode = QStringLiteral("002");
        // Unit 002 has no folder of its own and gets the fallback; the unit is set back to 001
        // afterwards.
        QCOMPARE(BackupDir(), fallback);
        CurrentUnit().kode = QStringLiteral("001");
    }

    void listBackupFilesGivesTheDumpsByName()
    {
        const QString folder = m_home.filePath(QStringLiteral("list"));
        // A folder named sub.dbf, a .txt file and a .dbf-tmp file are all left out, and the rest
        // is sorted by name.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub.dbf")));
        for (const char *name : {"b.dbf", "a.dbf", "c.txt", "d.dbf-tmp"}) {
            QFile f(folder + u'/' + QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(ListBackupFiles(folder), (QStringList{"a.dbf", "b.dbf"}));
        // A folder that does not exist gives an empty list.
        QCOMPARE(ListBackupFiles(m_home.filePath(QStringLiteral("tidak-ada"))), QStringList());
    }

    void progressBarShownAndReset()
    {
        QMainWindow window;
        ShowProgress(&window);
        // The bar is placed in the window's status bar.
        auto *bar = window.statusBar()->findChild<QProgressBar *>();
        QVERIFY(bar);
        QVERIFY(!bar->isHidden());
        HideProgress(&window);
        QVERIFY(bar->isHidden());
        // Hiding the bar also resets it to 0.
        QCOMPARE(bar->value(), 0);
        ShowProgress(&window);  // the same bar again, not a second one
        QCOMPARE(window.statusBar()->findChildren<QProgressBar *>().size(), 1);
        // Must do nothing and not crash when there is no window.
        HideProgress(nullptr);  // no main window: nothing to do
    }

    void menuItemsAreRegistered()
    {
        RegisterAdminMenu();
        for (const char *name : {"BackupData1", "RestoreData1", "AutoBackup1"})
            QVERIFY2(HasMenuHandler(QString::fromLatin1(name)), name);
    }
};

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
