// Backup and restore against the real server, on the program's path: the shared
// connection, the active connection profile in the profiles file, the unit's local options.
// A database with bookings, payments and the journals the database wrote for them goes
// into a backup file and comes back whole after it was changed; the automatic backups
// follow the unit's options; a failed backup is reported and leaves no file behind.
#include "admin/backup.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/counted_save.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/restore_state.h"
#include "platform/data/db_dump.h"
#include "platform/data/db_query.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "session/koneksi_profile.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/backup_files.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

struct Told
{
    BoxKind kind;
    QString text;
    bool progressShown;  // the progress bar, when the box came
};

QStringList filesUnder(const QString &folder)
{
    QStringList found;
    QDir dir(folder);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString &name : filesUnder(dir.filePath(sub)))
            found << sub + u'/' + name;
    found << dir.entryList(QDir::Files, QDir::Name);
    return found;
}

}  // namespace

// The main window of the other workstation, as far as a restore asks of it: it counts
// the closing of its windows and the reading of the summary after a restore.
class FrameOfTheOtherWorkstation : public MainFrame
{
public:
    void registerChild(QWidget *) override {}
    void showBalloon(int, int, int, const QString &, const QString &) override {}
    ReportFrame &reportFrame() override { std::abort(); }
    bool prepareForRestore() override
    {
        ++windowsClosed;
        return true;
    }
    void restoreFinished() override { ++summaryRead; }
    int windowsClosed = 0;
    int summaryRead = 0;
};

class TestBackupLive : public WindowTest
{
    Q_OBJECT
    QMainWindow m_window;
    QList<Told> m_told;
    int m_supplier = 0;
    int m_customer = 0;

    QProgressBar *progressBar() const { return m_window.statusBar()->findChild<QProgressBar *>(); }

    // The enabled profile of the test database, with another password or account when given.
    void writeProfile(const QString &password, const QString &user = {})
    {
        const ConnectionSettings s = SharedConnection::settingsFor(m_db);
        TKoneksiProfile profile;
        profile.profile = QStringLiteral("Uji");
        profile.server = s.server;
        profile.port = s.port;
        profile.uid = user.isEmpty() ? s.user : user;
        profile.pwd = password;
        profile.db = s.database;
        profile.enabled = QStringLiteral("Y");
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {profile}));
    }

    void setOptions(const QString &start, const QString &end, const QString &dir)
    {
        SetOption(QStringLiteral("001_autobackup_start"), start, true);
        SetOption(QStringLiteral("001_autobackup_end"), end, true);
        SetOption(QStringLiteral("001_autobackup_dir"), dir, true);
    }

    QStringList databaseImage() { return DbRows(m_db.connection()).databaseImage(TablesLeftOutOfBackups()); }

    int count(const QString &table)
    {
        return DbRows(m_db.connection()).value(QStringLiteral("select count(*) from ") + table).toInt();
    }

    BookingIds addBooking(const QString &ticketNo)
    {
        DbRows rows(m_db.connection());
        const BookingRow b = uniqueBooking(QStringLiteral("Kredit"), m_supplier, m_customer,
                                           {{QStringLiteral("Ani"), ticketNo, 1000000, 1100000, 0}});
        BookingIds ids;
        if (!rows.insertBooking(b, &ids))
            qWarning() << rows.error();
        return ids;
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        writeProfile(SharedConnection::settingsFor(m_db).password);

        logIn({.name = QStringLiteral("Budi Santoso"), .login = QStringLiteral("budi")});
        CurrentUnit().kode = QStringLiteral("001");

        DbRows rows(m_db.connection());
        m_supplier = rows.insertSupplier(QStringLiteral("Agen Uji"));
        QVERIFY2(m_supplier > 0, qPrintable(rows.error()));
        m_customer = rows.insertCustomer(QStringLiteral("Pelanggan Uji"), QStringLiteral("1130201"));
        QVERIFY2(m_customer > 0, qPrintable(rows.error()));
        const int ticket = addBooking(QStringLiteral("T-BK-1")).tickets.value(0);
        QVERIFY(ticket > 0);
        QVERIFY2(rows.insertPayment(ticket, 500000, QStringLiteral("1120101")) > 0, qPrintable(rows.error()));
        QVERIFY(count(QStringLiteral("acc_jurnal")) >= 2);
    }
    void init()
    {
        m_told.clear();
        SetMessageBoxAnswerer([this](BoxKind kind, const QString &, const QString &text) {
            m_told << Told{kind, text, progressBar() && !progressBar()->isHidden()};
            return mrYa;
        });
        writeProfile(SharedConnection::settingsFor(m_db).password);
    }
    void cleanup() { SetMessageBoxAnswerer({}); }

    void backupAndRestoreBringBackTheBook()
    {
        const QStringList before = databaseImage();
        const int journals = count(QStringLiteral("acc_jurnal"));
        const int journalLines = count(QStringLiteral("acc_jurnal_detail"));
        const QString file = m_home.filePath(QStringLiteral("manual.dbf"));

        BackupDataTo(&m_window, file);
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(m_told.last().kind, BoxKind::Informasi);
        QCOMPARE(m_told.last().text, QStringLiteral("Data telah dibackup."));
        QVERIFY(progressBar()->isHidden());
        const QByteArray text = ReadWholeFile(file);
        QVERIFY(text.startsWith("set @trigger_disabled = 1;\r\n"));
        QVERIFY(text.endsWith("\r\nset @trigger_disabled = 0;"));
        QVERIFY((QFile(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) == 0);

        // Changes after the backup: a new booking with its journal, a payment gone, a
        // customer renamed.
        QVERIFY(addBooking(QStringLiteral("T-BK-2")).booking > 0);
        DbRows rows(m_db.connection());
        QVERIFY2(rows.exec(QStringLiteral("delete from trans_issued_bayar")), qPrintable(rows.error()));
        QVERIFY2(rows.exec(QStringLiteral("update ref_customer set nama = 'Diubah'")), qPrintable(rows.error()));
        QVERIFY(databaseImage() != before);

        m_told.clear();
        RestoreDataFrom(&m_window, file);
        QCOMPARE(m_told.size(), 2);
        QCOMPARE(m_told.at(0).kind, BoxKind::Konfirmasi);
        QCOMPARE(m_told.at(1).kind, BoxKind::Informasi);
        QCOMPARE(m_told.at(1).text, QStringLiteral("Data telah direstore."));
        QVERIFY(m_told.at(1).progressShown);
        QVERIFY(progressBar()->isHidden());

        // The same rows, routines, triggers and views; no journal made a second time.
        QCOMPARE(databaseImage(), before);
        QCOMPARE(count(QStringLiteral("acc_jurnal")), journals);
        QCOMPARE(count(QStringLiteral("acc_jurnal_detail")), journalLines);

        // The program's own session does not run with the triggers off, and the database
        // makes journals again.
        DbQuery q(m_shared.connection(), QStringLiteral("select @trigger_disabled is null"));
        q.open();
        QVERIFY(q.value(0).toBool());
        const int booking = addBooking(QStringLiteral("T-BK-3")).booking;
        QVERIFY(booking > 0);
        QVERIFY(!rows.journalsOf(QStringLiteral("trans_issued"), booking).isEmpty());
        QVERIFY(count(QStringLiteral("acc_jurnal")) > journals);
    }

    void restoreAsksFirstAndIgnoresMissingFiles()
    {
        const QString file = m_home.filePath(QStringLiteral("declined.dbf"));
        BackupDataTo(&m_window, file);
        DbRows rows(m_db.connection());
        QVERIFY(rows.exec(QStringLiteral("update ref_customer set nama = 'Sesudah backup'")));

        m_told.clear();
        SetMessageBoxAnswerer([this](BoxKind kind, const QString &, const QString &text) {
            m_told << Told{kind, text, false};
            return mrTidak;
        });
        RestoreDataFrom(&m_window, file);
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(m_told.first().kind, BoxKind::Konfirmasi);
        QCOMPARE(rows.value(QStringLiteral("select min(nama) from ref_customer")).toString(),
                 QStringLiteral("Sesudah backup"));

        m_told.clear();
        RestoreDataFrom(&m_window, m_home.filePath(QStringLiteral("tidak-ada.dbf")));
        QCOMPARE(m_told.size(), 0);
    }

    // Two workstations on one database: this program restores, the other (a connection of
    // its own, with the check every transaction of the program runs) saves meanwhile.
    // Its save is refused with the plain message and writes nothing; afterwards a save
    // that began before the other workstation looked is refused too, and its next action
    // tells it once that the database was restored, closes its windows and reads the
    // summary again, without running the action.
    void anotherWorkstationIsRefusedDuringARestoreAndToldAfterIt()
    {
        InstallRestoreCheck();
        const auto uninstall = qScopeGuard([] { TransactionManager::setStartCheck({}); });
        const QString file = m_home.filePath(QStringLiteral("elsewhere.dbf"));
        BackupDataTo(&m_window, file);

        DbConnection other;
        other.open(SharedConnection::settingsFor(m_db));
        QVERIFY(!RestoredSinceLastLook(other));  // its first look only remembers
        const auto saveOnTheOther = [&other](const QString &name, QStringList *reasons) {
            CountedSave save(other);
            const bool saved = save.runWhole([&] {
                save.run([&] {
                    DbQuery insert(other,
                                   QStringLiteral("insert into sys_variables (tipe, nama) values ('UJI', :nama)"));
                    insert.bind(QStringLiteral("nama"), name);
                    insert.execute();
                });
            });
            if (reasons)
                *reasons = save.reasons();
            return saved;
        };
        QVERIFY(saveOnTheOther(QStringLiteral("sebelum restore"), nullptr));  // saves go through before

        // While the restore runs (its program holds the lock, the replay's tool is waited
        // for with the event loop turning), the other workstation saves once.
        bool triedDuringRestore = false;
        bool looking = false;  // a tick while the other connection waits for the server does nothing
        bool savedDuringRestore = true;
        QStringList reasonsDuringRestore;
        QTimer saver;
        saver.setInterval(20);
        connect(&saver, &QTimer::timeout, this, [&] {
            if (looking || triedDuringRestore)
                return;
            looking = true;
            const auto done = qScopeGuard([&] { looking = false; });
            DbQuery held(other,
                         QStringLiteral("select is_used_lock(left(concat('kalvendora.restore.', database()), 64)) "
                                        "is not null"));
            held.open();
            if (held.value(0).toInt() == 0)
                return;
            triedDuringRestore = true;
            savedDuringRestore = saveOnTheOther(QStringLiteral("selama restore"), &reasonsDuringRestore);
        });
        saver.start();
        m_told.clear();
        RestoreDataFrom(&m_window, file);
        saver.stop();
        QCOMPARE(m_told.last().text, QStringLiteral("Data telah direstore."));
        QVERIFY(triedDuringRestore);
        QVERIFY(!savedDuringRestore);
        QCOMPARE(reasonsDuringRestore, QStringList{RestoreRunningText()});
        QCOMPARE(count(QStringLiteral("sys_variables where tipe = 'UJI'")), 0);  // as in the backup

        // A save of the other workstation before it looked: its rows were read before the
        // restore, so it is refused.
        QStringList reasons;
        QVERIFY(!saveOnTheOther(QStringLiteral("sesudah restore"), &reasons));
        QCOMPARE(reasons, QStringList{RestoredMeanwhileText()});
        QCOMPARE(count(QStringLiteral("sys_variables where tipe = 'UJI'")), 0);

        // Its next action: told once, windows closed, summary read, the action not run.
        FrameOfTheOtherWorkstation frame;
        SetMainFrame(&frame);
        SetKoneksi(&other);
        SetActionStart(ProgramActionStart);
        const auto restoreProgram = qScopeGuard([this] {
            SetActionStart({});
            SetKoneksi(&m_shared.connection());
            SetMainFrame(nullptr);
        });
        m_told.clear();
        bool ran = false;
        QVERIFY(!RunAction([&] { ran = true; }));
        QVERIFY(!ran);
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(m_told.first().kind, BoxKind::Informasi);
        QCOMPARE(m_told.first().text, RestoredElsewhereText());
        QCOMPARE(frame.windowsClosed, 1);
        QCOMPARE(frame.summaryRead, 1);
        // Told once: the next actions run, and its saves go through again.
        QVERIFY(RunAction([&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(RunAction([&] { QVERIFY(saveOnTheOther(QStringLiteral("sesudah dibaca ulang"), nullptr)); }));
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(frame.windowsClosed, 1);
        QCOMPARE(count(QStringLiteral("sys_variables where tipe = 'UJI'")), 1);

        // The restoring program itself is not told of its own restore.
        SetKoneksi(&m_shared.connection());
        QVERIFY(!RestoredSinceLastLook(m_shared.connection()));
    }

    // A save that began before the restore was started is waited for: the restore takes
    // nothing (no safety backup) until it has ended, and it is in the safety backup.
    void aRestoreWaitsForASaveAlreadyRunning()
    {
        InstallRestoreCheck();
        const auto uninstall = qScopeGuard([] { TransactionManager::setStartCheck({}); });
        DbConnection other;
        other.open(SharedConnection::settingsFor(m_db));
        TransactionGuard running(other.transactions());
        DbQuery(other, QStringLiteral("insert into sys_variables (tipe, nama) values ('UJI2', 'berjalan')")).execute();

        // The other save commits a moment after the restore began to wait.
        QTimer::singleShot(300, this, [&] { QVERIFY(running.commit()); });
        QElapsedTimer clock;
        clock.start();
        {
            RestoreInProgress restoring(m_shared.connection());
            QVERIFY(clock.elapsed() >= 250);
            QCOMPARE(count(QStringLiteral("sys_variables where tipe = 'UJI2'")), 1);
        }
        DbQuery(m_shared.connection(), QStringLiteral("delete from sys_variables where tipe = 'UJI2'")).execute();
    }

    // Safety backups go into their own sub-folder, never under one name twice (restores in
    // the same second), and only the newest SafetyBackupsKept stay; other files stay.
    void safetyBackupsAreKeptWithinTheRule()
    {
        const QString folder = SafetyBackupDir(m_home.filePath(QStringLiteral("aman")));
        const QDateTime second(QDate(2024, 5, 6), QTime(7, 8, 9));
        QStringList made;
        for (int i = 0; i < 3; ++i)
            made << QFileInfo(ReserveSafetyBackupFile(folder, second)).fileName();
        QCOMPARE(made,
                 (QStringList{QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-06 070809.dbf"),
                              QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-06 070809 (2).dbf"),
                              QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-06 070809 (3).dbf")}));
        for (int day = 1; day <= 5; ++day)
            ReserveSafetyBackupFile(folder, QDateTime(QDate(2024, 5, day), QTime(12, 0)));
        QVERIFY(WriteWholeFile(QDir(folder).filePath(QStringLiteral("milik pengguna.dbf")), "x"));

        const QStringList removed = RemoveOldSafetyBackups(folder);
        QCOMPARE(removed.size(), 8 - SafetyBackupsKept);
        QCOMPARE(ListBackupFiles(folder),
                 (QStringList{QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-04 120000.dbf"),
                              QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-05 120000.dbf"),
                              QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-06 070809 (2).dbf"),
                              QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-06 070809 (3).dbf"),
                              QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-06 070809.dbf"),
                              QStringLiteral("milik pengguna.dbf")}));

        // A restore makes its safety backup there and keeps the rule.
        const QString file = m_home.filePath(QStringLiteral("aturan.dbf"));
        BackupDataTo(&m_window, file);
        SetOption(QStringLiteral("001_autobackup_dir"), m_home.filePath(QStringLiteral("aman")), true);
        RestoreDataFrom(&m_window, file);
        SetOption(QStringLiteral("001_autobackup_dir"), QString(), true);
        const QStringList now = ListBackupFiles(folder);
        QCOMPARE(now.size(), SafetyBackupsKept + 1);
        QVERIFY(now.contains(QStringLiteral("milik pengguna.dbf")));
        QVERIFY(!now.contains(QStringLiteral("Backup Sebelum Restore Tgl. 2024-05-04 120000.dbf")));
        QVERIFY(
            QDir(m_home.filePath(QStringLiteral("aman"))).entryList({QStringLiteral("*.dbf")}, QDir::Files).isEmpty());
    }

    void autoBackupFollowsTheUnitsOptions_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QString>("subFolder");  // where the file goes; empty: no backup
        QTest::addColumn<QString>("message");
        const QString hello = QStringLiteral("Backup Otomatis selesai.\rSelamat bekerja.");
        const QString bye = QStringLiteral("Backup Otomatis selesai.\rSampai jumpa.");
        QTest::newRow("start on, at start") << "True"
                                            << "False" << true << "program_start" << hello;
        QTest::newRow("start on, at end") << "True"
                                          << "False" << false << ""
                                          << "";
        QTest::newRow("end on, at end") << "False"
                                        << "True" << false << "program_end" << bye;
        QTest::newRow("end on, at start") << "False"
                                          << "True" << true << ""
                                          << "";
        QTest::newRow("numeric flag") << "1"
                                      << "" << true << "program_start" << hello;
        QTest::newRow("unreadable flag") << "ya"
                                         << "ya" << true << ""
                                         << "";
        QTest::newRow("no options") << ""
                                    << "" << false << ""
                                    << "";
    }
    void autoBackupFollowsTheUnitsOptions()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, atStart);
        QFETCH(QString, subFolder);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        setOptions(start, end, folder.path());
        ShowProgress(&m_window);  // shown by an earlier step: hidden again at the end

        AutoBackup(&m_window, atStart);
        QVERIFY(progressBar()->isHidden());
        const QStringList files = filesUnder(folder.path());
        if (subFolder.isEmpty()) {
            QCOMPARE(files, QStringList());
            QCOMPARE(m_told.size(), 0);
            return;
        }
        QCOMPARE(files.size(), 1);
        const QString name = files.first();
        QVERIFY2(name.startsWith(subFolder + QStringLiteral("/Backup-unit-001-")), qPrintable(name));
        QVERIFY2(name.endsWith(QStringLiteral("-budi.dbf")), qPrintable(name));  // the login, not the name
        QVERIFY(ReadWholeFile(folder.filePath(name)).startsWith("set @trigger_disabled = 1;\r\n"));
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(m_told.first().kind, BoxKind::Informasi);
        QCOMPARE(m_told.first().text, message);
        QVERIFY(m_told.first().progressShown);
    }

    void failedAutoBackupIsReportedAndLeavesNoFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        setOptions(QStringLiteral("True"), QStringLiteral("True"), folder.path());
        writeProfile(QStringLiteral("bukan-password"));

        AutoBackup(&m_window, false);
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(m_told.first().kind, BoxKind::Error);
        QVERIFY2(m_told.first().text.contains(QStringLiteral("Access denied")), qPrintable(m_told.first().text));
        QVERIFY(progressBar()->isHidden());
        QCOMPARE(filesUnder(folder.path()), QStringList());

        // A manual backup fails the same way, with no success message and no file.
        m_told.clear();
        const QString file = m_home.filePath(QStringLiteral("gagal.dbf"));
        QVERIFY_THROWS_EXCEPTION(std::exception, BackupDataTo(&m_window, file));
        QCOMPARE(m_told.size(), 0);
        QVERIFY(!QFile::exists(file));
        QVERIFY(progressBar()->isHidden());
    }

    // A dump that ends early (the connection lost midway, the disk full) never leaves a
    // file under a backup's name: the text is written under a temporary name and renamed
    // only when it is complete. A stand-in for the dump tool ends early on purpose.
    void anAutoBackupCutShortLeavesNoFile_data()
    {
        QTest::addColumn<QByteArray>("tool");
        const QByteArray start = "#!/bin/sh\nprintf '%s\\n' '-- MariaDB dump' 'CREATE TABLE `sys_akun` ('\n";
        QTest::newRow("ends without the completion line") << start + "exit 0\n";
        QTest::newRow("fails midway") << start + "echo 'mariadb-dump: Error 2013: Lost connection' >&2\nexit 2\n";
    }
    void anAutoBackupCutShortLeavesNoFile()
    {
        QFETCH(QByteArray, tool);
        QTemporaryDir folder;
        QTemporaryDir tools;
        QVERIFY(folder.isValid() && tools.isValid());
        QFile dump(tools.filePath(QStringLiteral("mariadb-dump")));
        QVERIFY(dump.open(QIODevice::WriteOnly) && dump.write(tool) == tool.size());
        dump.close();
        QVERIFY(dump.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        setOptions(QStringLiteral("True"), QStringLiteral("True"), folder.path());
        // An older backup of the folder stays as it was.
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("program_start"))));
        const QString older = folder.filePath(QStringLiteral("program_start/Backup-unit-001-20240101-080000-budi.dbf"));
        BackupDataTo(&m_window, older);
        const QByteArray olderText = ReadWholeFile(older);
        m_told.clear();

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
        AutoBackup(&m_window, true);
        qputenv("PATH", path);

        QCOMPARE(m_told.size(), 1);
        QCOMPARE(m_told.first().kind, BoxKind::Error);
        QCOMPARE(filesUnder(folder.path()),
                 QStringList{QStringLiteral("program_start/") + QFileInfo(older).fileName()});
        QCOMPARE(ReadWholeFile(older), olderText);
        QVERIFY(progressBar()->isHidden());
    }

    // The tools use the profile the program connected with, never another database's.
    void aProfileChangedSinceTheConnectionIsRefused()
    {
        const ConnectionSettings s = SharedConnection::settingsFor(m_db);
        TKoneksiProfile other;
        other.server = s.server;
        other.port = s.port;
        other.uid = s.user;
        other.pwd = s.password;
        other.db = QStringLiteral("database_lain");
        other.enabled = QStringLiteral("Y");
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {other}));
        const QString file = m_home.filePath(QStringLiteral("lain.dbf"));
        QVERIFY_THROWS_EXCEPTION(std::exception, BackupDataTo(&m_window, file));
        QVERIFY(!QFile::exists(file));
    }

    // The program's own account holds only the rights scripts/run gives it, on its database
    // alone, and is the definer of the database's routines, views and triggers (the scripts
    // are loaded with it). The safety backup, the undoing of a replay the server refuses
    // and a complete restore all run under it. Last: the objects keep this definer.
    void theProgramsOwnAccountRestoresAndUndoes()
    {
        const QString user = QStringLiteral("kv_app_%1").arg(QCoreApplication::applicationPid());
        const QString password = QStringLiteral("Uji-%1").arg(QRandomGenerator::global()->generate());
        // The account is made by the server's administrator: the tests' own account has no
        // right over accounts.
        const QString adminConnection = QStringLiteral("administrator");
        QString why;
        if (!TestServer::openAdministrator(adminConnection, &why))
            QSKIP(qPrintable(why));
        const auto closeAdmin = qScopeGuard([&] { QSqlDatabase::removeDatabase(adminConnection); });
        DbRows admin(QSqlDatabase::database(adminConnection, false));
        QVERIFY2(admin.exec(
                     QStringLiteral("CREATE OR REPLACE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2'").arg(user, password)),
                 qPrintable(admin.error()));
        QVERIFY2(admin.exec(
                     QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, REFERENCES, "
                                    "CREATE TEMPORARY TABLES, LOCK TABLES, EXECUTE, CREATE VIEW, SHOW VIEW, "
                                    "CREATE ROUTINE, ALTER ROUTINE, TRIGGER, EVENT ON `%1`.* TO '%2'@'127.0.0.1'")
                         .arg(m_db.name(), user)),
                 qPrintable(admin.error()));

        // The database's objects made anew by the account, as the scripts would be loaded.
        ConnectionSettings own = SharedConnection::settingsFor(m_db);
        own.user = user;
        own.password = password;
        const QString adminDump = m_home.filePath(QStringLiteral("admin.sql"));
        DumpDatabase(SharedConnection::settingsFor(m_db), adminDump);
        const QString owned = m_home.filePath(QStringLiteral("owned.sql"));
        QVERIFY(WriteWholeFile(owned,
                               QString::fromUtf8(ReadWholeFile(adminDump))
                                   .remove(QRegularExpression(QStringLiteral("DEFINER=`[^`]*`@`[^`]*`")))
                                   .toUtf8()));
        RestoreDatabase(own, owned);

        DbConnection connection;
        connection.open(own);
        SetKoneksi(&connection);
        const auto sharedAgain = qScopeGuard([this] { SetKoneksi(&m_shared.connection()); });
        writeProfile(password, user);
        QCOMPARE(DbRows(m_db.connection())
                     .value(QStringLiteral("select count(*) from information_schema.triggers "
                                           "where trigger_schema = database() and definer <> ?"),
                            {user + QStringLiteral("@127.0.0.1")})
                     .toInt(),
                 0);

        const QStringList atBackup = databaseImage();
        const QString file = m_home.filePath(QStringLiteral("akun-aplikasi.dbf"));
        BackupDataTo(&m_window, file);
        const QString refused = m_home.filePath(QStringLiteral("akun-aplikasi-ditolak.dbf"));
        QVERIFY(WriteWholeFile(refused, WithRefusedStatement(ReadWholeFile(file))));
        QVERIFY(addBooking(QStringLiteral("T-BK-APP")).booking > 0);
        const QStringList changed = databaseImage();
        QVERIFY(changed != atBackup);

        m_told.clear();
        QVERIFY_THROWS_EXCEPTION(AppError, RestoreDataFrom(&m_window, refused));
        QCOMPARE(databaseImage(), changed);
        RestoreDataFrom(&m_window, file);
        QCOMPARE(databaseImage(), atBackup);
        QCOMPARE(m_told.last().text, QStringLiteral("Data telah direstore."));
        QVERIFY2(admin.exec(QStringLiteral("DROP USER '%1'@'127.0.0.1'").arg(user)), qPrintable(admin.error()));
    }
};

QTEST_MAIN(TestBackupLive)
#include "test_backup_live.moc"
