// "Backup Settings": what it stores on "Save", what it refuses, what it shows when it is
// opened again, and the deletion of a listed backup file.
#include "admin/backup.h"
#include "admin/u_backup_settings.h"
#include "core/records/options.h"
#include "session/session_state.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_home.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Builds the key by putting the suffix after the unit code "001", the same code init gives the
// current unit, so it reads what the dialog stored for this unit.
QString option(const char *suffix)
{
    return GetOption(QStringLiteral("001") + QLatin1String(suffix), true);
}

// Opening with WriteOnly creates the file, or empties it if it exists, and it is closed again when
// the QFile goes out of scope. A failed QVERIFY here returns only from this helper, not from the
// calling test.
void touch(const QString &fileName)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

// Every test runs in a fresh TestHome that init creates and cleanup destroys, so folders and files
// made by one test never reach the next.
class TestBackupSettings : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
        // The unit code must be set before the dialog opens, because the keys read by option()
        // begin with the same "001".
        CurrentUnit().kode = QStringLiteral("001");
    }
    void cleanup() { m_home.reset(); }

    void saveStoresTheOptionsAndTheyShowAgain()
    {
        const QString folder = m_home->filePath(QStringLiteral("backup/baru"));
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        // The queued handler runs when ShowBackupSettings opens the dialog. On a first opening the
        // folder defaults to "_autobackup" under the home, in native separators, and both boxes
        // are unchecked.
        dialogs.queue<TFBackupSettings>([&](TFBackupSettings &d) {
            QCOMPARE(d.folder(), QDir::toNativeSeparators(m_home->path() + QStringLiteral("/_autobackup")));
            QVERIFY(!NamedChild<QCheckBox>(d, "cbStart")->isChecked());
            QVERIFY(!NamedChild<QCheckBox>(d, "cbEnd")->isChecked());
            NamedChild<QLineEdit>(d, "edFolder")->setText(folder + QStringLiteral("/"));
            QTest::mouseClick(NamedChild<QCheckBox>(d, "cbStart"), Qt::LeftButton);
            d.saveClicked();
        });
        ShowBackupSettings();
        QCOMPARE(dialogs.last().caption, QStringLiteral("Backup Settings"));
        // The recorded tag tells how the dialog ended: 1 after Save here, 2 after Cancel below,
        // and 0 in the refused case, where the dialog was never closed by either button.
        QCOMPARE(dialogs.last().tag, 1);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(option("_autobackup_start"), QStringLiteral("True"));
        QCOMPARE(option("_autobackup_end"), QStringLiteral("False"));
        QCOMPARE(option("_autobackup_dir"), folder);  // without the trailing separator
        // Saving also creates the two sub-folders the automatic backups write into.
        QVERIFY(QFileInfo(folder + QStringLiteral("/program_start")).isDir());
        QVERIFY(QFileInfo(folder + QStringLiteral("/program_end")).isDir());

        // Opened again it shows what was saved; cancelled it changes nothing.
        dialogs.queue<TFBackupSettings>([&](TFBackupSettings &d) {
            QCOMPARE(d.folder(), QDir::toNativeSeparators(folder));
            QVERIFY(NamedChild<QCheckBox>(d, "cbStart")->isChecked());
            QVERIFY(!NamedChild<QCheckBox>(d, "cbEnd")->isChecked());
            QTest::mouseClick(NamedChild<QCheckBox>(d, "cbEnd"), Qt::LeftButton);
            d.cancelClicked();
        });
        ShowBackupSettings();
        QCOMPARE(dialogs.last().tag, 2);
        QCOMPARE(option("_autobackup_end"), QStringLiteral("False"));
    }

    // Three folders that cannot be used: an empty text, only blanks, and a path whose parent is a
    // plain file, where no folder can be made.
    void aFolderThatCannotBeUsedIsRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("under a file") << "FILE/sub";
    }
    void aFolderThatCannotBeUsedIsRefused()
    {
        QFETCH(QString, folder);
        touch(m_home->filePath(QStringLiteral("FILE")));
        // Only the third row contains "FILE", so only it gets the real path of the file made by
        // touch.
        folder.replace(QStringLiteral("FILE"), m_home->filePath(QStringLiteral("FILE")));
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFBackupSettings>([&](TFBackupSettings &d) {
            NamedChild<QLineEdit>(d, "edFolder")->setText(folder);
            d.saveClicked();
            QVERIFY(d.isVisible());  // stays open
            // After the warning, the dialog puts the focus back on the folder field so the user
            // can correct it.
            QCOMPARE(QApplication::focusWidget(), NamedChild<QLineEdit>(d, "edFolder"));
        });
        ShowBackupSettings();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QCOMPARE(boxes.last().text, QStringLiteral("Folder backup tidak valid."));
        QCOMPARE(dialogs.last().tag, 0);
        // A refused Save stores no folder at all, so the option stays empty.
        QCOMPARE(option("_autobackup_dir"), QString());
    }

    void deleteRemovesTheSelectedFileOfTheShownList()
    {
        const QString folder = m_home->filePath(QStringLiteral("bk"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/program_start")));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/program_end")));
        touch(folder + QStringLiteral("/program_start/a.dbf"));
        touch(folder + QStringLiteral("/program_start/b.dbf"));
        touch(folder + QStringLiteral("/program_end/a.dbf"));

        TFBackupSettings d;
        d.load(folder, false, false);
        QCOMPARE(NamedChild<QListWidget>(d, "lbStart")->count(), 2);
        QCOMPARE(NamedChild<QListWidget>(d, "lbEnd")->count(), 1);
        // Nothing is deleted without a current row; the list keeps its two entries.
        d.deleteClicked();  // nothing selected: nothing happens
        QCOMPARE(NamedChild<QListWidget>(d, "lbStart")->count(), 2);

        // Page 1 of pcMain holds the lists. pcRestore is still on its first page, so the delete
        // acts on lbStart, and only the selected "a.dbf" of "program_start" goes, not the same
        // name in "program_end".
        NamedChild<QTabWidget>(d, "pcMain")->setCurrentIndex(1);
        NamedChild<QListWidget>(d, "lbStart")->setCurrentRow(0);
        d.deleteClicked();
        QVERIFY(!QFile::exists(folder + QStringLiteral("/program_start/a.dbf")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/program_start/b.dbf")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/program_end/a.dbf")));
        QCOMPARE(NamedChild<QListWidget>(d, "lbStart")->count(), 1);
        QCOMPARE(NamedChild<QListWidget>(d, "lbStart")->item(0)->text(), QStringLiteral("b.dbf"));

        // A file that cannot be deleted stays listed, without a message.
        ScriptedAnswerer boxes;
        NamedChild<QTabWidget>(d, "pcRestore")->setCurrentIndex(1);
        // The file is removed first, so the dialog's own delete fails. The entry stays in the
        // list, and the count of 0 boxes shows that no message is given.
        QVERIFY(QFile::remove(folder + QStringLiteral("/program_end/a.dbf")));
        NamedChild<QListWidget>(d, "lbEnd")->setCurrentRow(0);
        d.deleteClicked();
        QCOMPARE(NamedChild<QListWidget>(d, "lbEnd")->count(), 1);
        QCOMPARE(boxes.count(), 0);
    }

    void listsStayEmptyWithoutTheirFolders()
    {
        TFBackupSettings d;
        // A folder that does not exist leaves both lists empty without any error, and the flags
        // are still applied.
        d.load(m_home->filePath(QStringLiteral("tidak-ada")), true, true);
        QCOMPARE(NamedChild<QListWidget>(d, "lbStart")->count(), 0);
        QCOMPARE(NamedChild<QListWidget>(d, "lbEnd")->count(), 0);
        QVERIFY(NamedChild<QCheckBox>(d, "cbStart")->isChecked());
        QVERIFY(NamedChild<QCheckBox>(d, "cbEnd")->isChecked());
    }

    void pilihanOnlyOnTheRestorePage()
    {
        TFBackupSettings d;
        d.load(m_home->path(), false, false);
        d.show();
        QCOMPARE(NamedChild<QTabWidget>(d, "pcMain")->currentIndex(), 0);
        // btnPilihan is hidden on the first page and shown on page 1. Its menu has three actions,
        // the first is "Hapus", and the third is disabled with no file selected.
        QVERIFY(NamedChild<QToolButton>(d, "btnPilihan")->isHidden());
        NamedChild<QTabWidget>(d, "pcMain")->setCurrentIndex(1);
        QVERIFY(!NamedChild<QToolButton>(d, "btnPilihan")->isHidden());
        const QList<QAction *> items = NamedChild<QToolButton>(d, "btnPilihan")->menu()->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0)->text(), QStringLiteral("Hapus"));
        QVERIFY(!items.at(2)->isEnabled());  // "Clear"
        NamedChild<QTabWidget>(d, "pcMain")->setCurrentIndex(0);
        QVERIFY(NamedChild<QToolButton>(d, "btnPilihan")->isHidden());

        // Pictures of both pages for a look by eye (KV_SCREENSHOT_DIR).
        const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        // Pictures are taken only when KV_SCREENSHOT_DIR is set; one listed file is added first so
        // the restore page has content.
        if (!shots.isEmpty()) {
            QDir().mkpath(m_home->filePath(QStringLiteral("program_start")));
            touch(m_home->filePath(QStringLiteral("program_start/Backup-unit-001-20240105-070809-budi.dbf")));
            d.load(m_home->path(), true, false);
            d.grab().save(shots + QStringLiteral("/backup_settings_auto.png"));
            NamedChild<QTabWidget>(d, "pcMain")->setCurrentIndex(1);
            d.grab().save(shots + QStringLiteral("/backup_settings_restore.png"));
        }
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBackupSettings)
#include "test_backup_settings.moc"
