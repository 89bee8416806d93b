// "Restore Data " as the user drives it: the main window after a real login on the private
// server, the item of the System menu, the file picked in the open dialog, the boxes
// answered. A file that is not a complete backup of this system (cut short inside the chart
// of accounts, empty, only its first line, a backup of another database) is refused before
// anything is touched; a file whose replay the server refuses midway is undone from the
// safety backup. After each one every table's checksum is the one before, and the user was
// told in a line or two while the server's text went to the log. A complete file restores:
// every table is the backup's, the child windows are closed and the summary "Ringkasan"
// shows the restored book.
#include "admin/backup.h"
#include "app/main_menu.h"
#include "app/program_login.h"
#include "app/summary_panel.h"
#include "app/umain.h"
#include "core/main_frame.h"
#include "core/records/jurnal.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/restore_state.h"
#include "platform/data/db_dump.h"
#include "platform/login/login_dialog.h"
#include "platform/login/password_hash.h"
#include "session/koneksi_profile.h"
#include "session/session_state.h"
#include "session/u_pilih_cabang.h"
#include "tests/db/db_rows.h"
#include "tests/support/backup_files.h"
#include "tests/support/live_program.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"
#include "tests/support/test_profile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

namespace {

QStringList g_errorLog;  // what went to "kv.error" while a test ran
QtMessageHandler g_previousHandler = nullptr;

void recordErrorLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "kv.error") {
        g_errorLog << message;
        return;
    }
    g_previousHandler(type, context, message);
}

// One balanced journal of unit 001 today: cash against income.
void bookCash(double amount)
{
    TJurnal jurnal;
    jurnal.tgl_buku = QDateTime(QDate::currentDate(), QTime(0, 0));
    jurnal.tgl_bukti = jurnal.tgl_buku;
    jurnal.unit = QStringLiteral("001");
    jurnal.jenis = QStringLiteral("JU0");
    const qint64 id = SaveJurnal(jurnal);
    TJurnalDetail cash;
    cash.kode_jurnal = id;
    cash.rekening = QStringLiteral("1110101");
    cash.debet = amount;
    SaveJurnalDetail(cash);
    TJurnalDetail income;
    income.kode_jurnal = id;
    income.rekening = QStringLiteral("4110101");
    income.kredit = amount;
    SaveJurnalDetail(income);
}

}  // namespace

class TestRestoreLive : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    TestDatabase m_otherDb;  // not a book of this system
    TestHome m_home;
    QString m_backup;  // a complete backup, made before the book changed
    QString m_kasAtBackup;
    QStringList m_imageAtBackup;

    QString homeFile(const QString &name) const { return m_home.filePath(name); }
    QStringList databaseImage() { return DbRows(m_db.connection()).databaseImage(TablesLeftOutOfBackups()); }

    void logIn(ScriptedDialogs &driver)
    {
        driver.expect<TFLogin>([](TFLogin *dialog) {
            dialog->loginEdit()->setText(QStringLiteral("Admin"));
            dialog->passwordEdit()->setText(QStringLiteral("Admin#123"));
            dialog->okClicked();
        });
        driver.expect<TFPilihCabang>(
            [](TFPilihCabang *picker) { QVERIFY(LiveProgram::ChooseUnit(*picker, QStringLiteral("001"))); });
    }

    // "Restore Data " from the menu, the file picked and opened in the dialog.
    // True when the dialog was shown and took the file.
    static bool restoreThroughTheMenu(TFMain &window, ScriptedDialogs &driver, const QString &fileName)
    {
        driver.queue<QFileDialog>([fileName](QFileDialog &dialog) {
            // The name typed into the dialog's file name field, then Enter.
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(fileName);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QAction *restore = MenuAction(&window, QStringLiteral("RestoreData1"));
        if (!restore || !restore->isEnabled())
            return false;
        restore->trigger();
        return driver.allDone() && driver.last().name == QStringLiteral("OpenDialog1")
            && driver.last().tag == TagAccepted;
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_CREATE_TEST_DATABASE(m_otherDb, TestDatabase::Schema::Empty);
        QVERIFY(m_home.isValid());
        qunsetenv("KALVENDORA_ADMIN_PASSWORD");
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {TestProfile(m_db)}));
        DbRows rows(m_db.connection());
        QVERIFY2(rows.exec(QStringLiteral("update sys_user set pwd = ? where uid = 'Admin'"),
                           {PasswordHash(QStringLiteral("Admin#123"))}),
                 qPrintable(rows.error()));
        QVERIFY(DbRows(m_otherDb.connection())
                    .exec(QStringLiteral("create table pelanggan (id int primary key, nama varchar(40))")));
        QVERIFY(DbRows(m_otherDb.connection()).exec(QStringLiteral("insert into pelanggan values (1, 'Ani')")));
        QVERIFY(DumpTriggerHead().size() > 0);

        // The complete backup and the other database's, made by the program; then the book
        // changes, so that any part of the backup replayed would show.
        {
            SharedConnection shared;
            KV_OPEN_SHARED_CONNECTION(shared, m_db);
            CurrentUnit().kode = QStringLiteral("001");
            bookCash(125000);
            m_backup = homeFile(QStringLiteral("lengkap.dbf"));
            BackupDatabaseTo(m_backup);
            m_imageAtBackup = databaseImage();
            DumpDatabase(SharedConnection::settingsFor(m_otherDb), homeFile(QStringLiteral("database-lain.dbf")),
                         DumpTriggerHead(), DumpTriggerTail());
            bookCash(40000);
        }
        QVERIFY(databaseImage() != m_imageAtBackup);

        const QByteArray complete = ReadWholeFile(m_backup);
        const QByteArray accounts = ChartOfAccountsRows(complete);
        QVERIFY(accounts.size() > 1000);
        const qsizetype accountsAt = complete.indexOf(accounts);
        QVERIFY(
            WriteWholeFile(homeFile(QStringLiteral("terpotong.dbf")), complete.left(accountsAt + accounts.size() / 2)));
        QVERIFY(WriteWholeFile(homeFile(QStringLiteral("kosong.dbf")), QByteArray()));
        QVERIFY(WriteWholeFile(homeFile(QStringLiteral("kepala-saja.dbf")), DumpTriggerHead()));
        // Complete in form, but the server refuses a statement after the chart of accounts
        // was emptied and the journals replaced; a table of its own came before it.
        const QByteArray refused = WithRefusedStatement(complete, "CREATE TABLE `sisa_restore` (id int);\n");
        QVERIFY(!refused.isEmpty());
        QVERIFY(WriteWholeFile(homeFile(QStringLiteral("ditolak.dbf")), refused));
    }

    void init()
    {
        g_errorLog.clear();
        g_previousHandler = qInstallMessageHandler(recordErrorLog);
    }
    void cleanup() { qInstallMessageHandler(g_previousHandler); }

    void aFileThatIsNotACompleteBackupLeavesTheDatabaseAsItWas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("asked");  // the file passed the check, the user confirmed
        QTest::addColumn<QString>("told");
        QTest::newRow("cut short in the chart of accounts")
            << "terpotong.dbf" << false << "File backup ini tidak lengkap (terpotong).\rDatabase tidak diubah.";
        QTest::newRow("empty") << "kosong.dbf" << false
                               << "File ini bukan file backup Kalvendora.\rDatabase tidak diubah.";
        QTest::newRow("only the first line")
            << "kepala-saja.dbf" << false << "File backup ini tidak lengkap (terpotong).\rDatabase tidak diubah.";
        QTest::newRow("a backup of another database")
            << "database-lain.dbf" << false
            << "File ini bukan backup database Kalvendora: tabel sys_unit tidak ada di dalamnya.\r"
               "Database tidak diubah.";
        QTest::newRow("a statement the server refuses") << "ditolak.dbf" << true
                                                        << "Restore gagal: database menolak isi file backup.\r"
                                                           "Database sudah dikembalikan seperti sebelum restore.";
    }
    void aFileThatIsNotACompleteBackupLeavesTheDatabaseAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(bool, asked);
        QFETCH(QString, told);
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        logIn(driver);
        QVERIFY(window.startUp() && driver.allDone());
        const QStringList before = databaseImage();
        const QStringList safetyBackups = QDir(SafetyBackupDir(BackupDir())).entryList({QStringLiteral("*.dbf")});

        if (asked)
            answers.queueYa();
        QVERIFY(restoreThroughTheMenu(window, driver, homeFile(file)));

        QCOMPARE(databaseImage(), before);
        QCOMPARE(answers.count(), asked ? 2 : 1);
        QCOMPARE(answers.boxes().first().kind, asked ? BoxKind::Konfirmasi : BoxKind::Error);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, told);
        if (asked) {
            // The server's text is in the log, not in the box; the safety backup stays.
            QVERIFY2(g_errorLog.join(u'\n').contains(QStringLiteral("Duplicate entry")),
                     qPrintable(g_errorLog.join(u'\n')));
            const QStringList now = QDir(SafetyBackupDir(BackupDir())).entryList({QStringLiteral("*.dbf")});
            QCOMPARE(now.size(), safetyBackups.size() + 1);
            QVERIFY(now.last().startsWith(QStringLiteral("Backup Sebelum Restore Tgl. ")));
            // The safety backup's replay marked the database put back (the other
            // workstations are told so), and the restore's note on this workstation is gone.
            QCOMPARE(ReadRestoreRecord(window.koneksi()).status, RestoreStatus::PutBack);
            QCOMPARE(GetOption(QStringLiteral("restore_berjalan"), true), QString());
        } else {
            QCOMPARE(QDir(SafetyBackupDir(BackupDir())).entryList({QStringLiteral("*.dbf")}), safetyBackups);
        }
        // The triggers work again in the program's session: a journal is still written.
        QVERIFY(window.koneksi().isOpen());
        QCOMPARE(SharedValue(QStringLiteral("select @trigger_disabled is null")).toInt(), 1);
    }

    void aCompleteBackupRestoresEveryTable()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        logIn(driver);
        QVERIFY(window.startUp() && driver.allDone());
        SummaryPanel *summary = window.summaryPanel();
        summary->refreshSaldo();
        const QString kasNow = NamedChild<QLineEdit>(*summary, "eKas")->text();
        MenuAction(&window, QStringLiteral("DaftarRekening1"))->trigger();
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->subWindowList().size(), 1);

        answers.queueYa();
        QVERIFY(restoreThroughTheMenu(window, driver, m_backup));

        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Data telah direstore."));
        QCOMPARE(databaseImage(), m_imageAtBackup);
        QCOMPARE(ReadRestoreRecord(window.koneksi()).status, RestoreStatus::Restored);
        QCOMPARE(GetOption(QStringLiteral("restore_berjalan"), true), QString());
        QTRY_VERIFY(NamedChild<QMdiArea>(window, "workArea")->subWindowList().isEmpty());
        // The summary was read again: the cash of the journal booked after the backup is gone.
        QVERIFY(NamedChild<QLineEdit>(*summary, "eKas")->text() != kasNow);
        QCOMPARE(NamedChild<QLineEdit>(*summary, "eKas")->text(), QStringLiteral("125.000,00 "));
        QVERIFY(summary->refreshTimer().isActive());
    }
};

QTEST_MAIN(TestRestoreLive)
#include "test_restore_live.moc"
