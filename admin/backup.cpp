#include "admin/backup.h"

#include "admin/u_backup_settings.h"
#include "core/main_frame.h"
#include "core/menu_registry.h"
#include "core/messages.h"
#include "core/records/app_paths.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/restore_state.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_dump.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/modal_dialog.h"
#include "session/koneksi_connector.h"
#include "session/koneksi_profile.h"
#include "session/session_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString ProgressBarName = QStringLiteral("BackupProgress");
const QString BackupFileFilter = QStringLiteral("Database Backup File (*.dbf)");

// Shows the progress bar for its lifetime: hidden again however the work ends.
class ProgressShown
{
public:
    explicit ProgressShown(QWidget *mainWindow)
        : m_window(mainWindow)
    {
        ShowProgress(m_window);
    }
    ~ProgressShown() { HideProgress(m_window); }
    ProgressShown(const ProgressShown &) = delete;
    ProgressShown &operator=(const ProgressShown &) = delete;

private:
    QWidget *m_window;
};

QProgressBar *progressBar(QWidget *mainWindow, bool create)
{
    auto *window = qobject_cast<QMainWindow *>(mainWindow);
    if (!window)
        return nullptr;
    auto *bar = window->statusBar()->findChild<QProgressBar *>(ProgressBarName);
    if (!bar && create) {
        bar = new QProgressBar;
        bar->setObjectName(ProgressBarName);
        bar->setAccessibleName(QStringLiteral("Proses backup dan restore"));
        bar->setMaximumWidth(200);
        bar->setTextVisible(false);
        bar->hide();
        window->statusBar()->addPermanentWidget(bar);
    }
    return bar;
}

// The pending window messages run (the closed dialog disappears) before the work starts.
void letPendingMessagesRun()
{
    QCoreApplication::processEvents();
}

QFileDialog *backupFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &caption)
{
    auto *dialog = new QFileDialog(parent, caption);
    dialog->setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("SaveDialog1")
                                                          : QStringLiteral("OpenDialog1"));
    dialog->setAcceptMode(mode);
    dialog->setNameFilter(BackupFileFilter);
    dialog->setDefaultSuffix(QStringLiteral("dbf"));
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (mode == QFileDialog::AcceptOpen)
        dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

QString chosenFile(QFileDialog &dialog)
{
    if (ExecModal(dialog) != TagAccepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The restore ran in a session of its own; the switch is cleared on the shared connection
// too, so that no later work of this session can ever run with the triggers off.
void clearTriggerSwitch()
{
    DbConnection *connection = GetKoneksi();
    if (!connection || !connection->isOpen())
        return;
    try {
        DbQuery(*connection, QStringLiteral("SET @trigger_disabled = NULL")).execute();
    } catch (const DbError &) {
        // A connection that cannot run this has lost its session, and the variable with it.
    }
}

// Whether this program is restoring now (or putting a safety backup back): its own note of
// the replay then stands for the replay it is waiting for, not for one a program of this
// workstation left behind, and an action a timer starts meanwhile leaves it alone.
bool &restoringHere()
{
    static bool restoring = false;
    return restoring;
}

class RestoringHere
{
public:
    RestoringHere() { restoringHere() = true; }
    ~RestoringHere() { restoringHere() = false; }
    RestoringHere(const RestoringHere &) = delete;
    RestoringHere &operator=(const RestoringHere &) = delete;
};

// Runs RestoreFinished and clears the trigger switch when the restore ends, however it ends.
class RestoreEnding
{
public:
    RestoreEnding() = default;
    ~RestoreEnding()
    {
        clearTriggerSwitch();
        RestoreFinished();
    }
    RestoreEnding(const RestoreEnding &) = delete;
    RestoreEnding &operator=(const RestoreEnding &) = delete;
};

QString nativeName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

void logFailure(const char *what, const std::exception &error)
{
    const auto *appError = dynamic_cast<const AppError *>(&error);
    qCWarning(lcError).noquote() << what << (appError ? appError->message() : QString::fromUtf8(error.what()));
}

// What this workstation keeps of a restore while its replay runs, in the local option
// RestoreNoteOption: written before the replay starts, removed once the user was told how
// it ended. A program that ends during the replay (its replay may go on alone) finds it
// at its next start (ConcludeInterruptedRestore).
struct RestoreNote
{
    qint64 generation = 0;  // sys_restore's generation before the replay
    QString database;       // the database's server, port and name (databaseIdentity)
    QString backupFile;     // the file being restored
    QString safetyFile;     // its safety backup
};

const QString RestoreNoteOption = QStringLiteral("restore_berjalan");

QString databaseIdentity(const QSqlDatabase &database)
{
    return QStringLiteral("%1:%2/%3").arg(database.hostName()).arg(database.port()).arg(database.databaseName());
}

// One line: the fields percent-encoded, between tabs.
void writeRestoreNote(const RestoreNote &note)
{
    QStringList fields{QString::number(note.generation), note.database, note.backupFile, note.safetyFile};
    for (QString &field : fields)
        field = QString::fromLatin1(QUrl::toPercentEncoding(field));
    SetOption(RestoreNoteOption, fields.join(u'\t'), true);
}

std::optional<RestoreNote> readRestoreNote()
{
    const QStringList fields = GetOption(RestoreNoteOption, true).split(u'\t');
    if (fields.size() != 4)
        return std::nullopt;
    QStringList decoded;
    for (const QString &field : fields)
        decoded << QUrl::fromPercentEncoding(field.toLatin1());
    bool isNumber = false;
    RestoreNote note{decoded[0].toLongLong(&isNumber), decoded[1], decoded[2], decoded[3]};
    if (!isNumber)
        return std::nullopt;
    return note;
}

void forgetRestoreNote()
{
    try {
        SetOption(RestoreNoteOption, QString(), true);
    } catch (const std::exception &error) {
        logFailure("restore: the note of the restore could not be removed:", error);
    }
}

// The tables, views and routines of the shared connection's database, as "TABLE name",
// "VIEW name", "PROCEDURE name" and "FUNCTION name".
QStringList databaseObjects()
{
    DbQuery q(RequireKoneksi(),
              QStringLiteral("select concat(if(table_type = 'VIEW', 'VIEW', 'TABLE'), ' ', table_name) "
                             "from information_schema.tables where table_schema = database() union all "
                             "select concat(routine_type, ' ', routine_name) from information_schema.routines "
                             "where routine_schema = database()"));
    QStringList objects;
    for (q.open(); !q.eof(); q.next())
        objects << q.value(0).toString();
    return objects;
}

// Drops what a failed replay created that was not there before it: the safety backup
// replaces only its own objects.
void dropObjectsNotIn(const QStringList &before)
{
    DbConnection &connection = RequireKoneksi();
    DbQuery(connection, QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")).execute();
    try {
        for (const QString &object : databaseObjects()) {
            if (before.contains(object))
                continue;
            const qsizetype space = object.indexOf(u' ');
            QString name = object.mid(space + 1);
            name.replace(u'`', QStringLiteral("``"));
            DbQuery(connection, QStringLiteral("DROP %1 IF EXISTS `%2`").arg(object.left(space), name)).execute();
        }
    } catch (...) {
        DbQuery(connection, QStringLiteral("SET FOREIGN_KEY_CHECKS = 1")).execute();
        throw;
    }
    DbQuery(connection, QStringLiteral("SET FOREIGN_KEY_CHECKS = 1")).execute();
}

// After a replay that failed: the database back as the safety backup holds it.
void undoFailedRestore(const ConnectionSettings &settings, const QString &safetyFile, const QStringList &before)
{
    try {
        dropObjectsNotIn(before);
        RestoreDatabase(settings, safetyFile, RestoreReplayBefore(), RestoreReplayAfter(RestoreStatus::PutBack));
    } catch (const std::exception &error) {
        logFailure("restore: the safety backup could not be replayed:", error);
        throw AppError(QStringLiteral("Restore gagal dan database tidak dapat dikembalikan seperti semula.\r"
                                      "Jalankan Restore Data dengan file backup pengaman %1.")
                           .arg(nativeName(safetyFile)));
    }
}

// Reads the file line by line: the names of the tables it creates.
QStringList tablesCreatedIn(QFile &file)
{
    static const QByteArray createTable = QByteArrayLiteral("CREATE TABLE `");
    QStringList tables;
    file.seek(0);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith(createTable))
            continue;
        const qsizetype end = line.indexOf('`', createTable.size());
        if (end > 0)
            tables << QString::fromUtf8(line.mid(createTable.size(), end - createTable.size()));
    }
    return tables;
}

// Replays the file after a safety backup of the database; replays the safety backup when
// the file's replay fails.
void replayWithSafetyBackup(const ConnectionSettings &settings, const QString &fileName, RestoreInProgress &restoring)
{
    const QString folder = SafetyBackupDir(BackupDir());
    QString safetyFile;
    try {
        safetyFile = ReserveSafetyBackupFile(folder, QDateTime::currentDateTime());
        BackupDatabaseTo(safetyFile);
    } catch (const std::exception &error) {
        logFailure("restore: the safety backup failed:", error);
        if (!safetyFile.isEmpty())
            QFile::remove(safetyFile);  // the empty file that held the name
        throw AppError(QStringLiteral("Backup pengaman sebelum restore gagal dibuat, restore tidak dijalankan.\r"
                                      "Database tidak diubah."));
    }
    RemoveOldSafetyBackups(folder);

    const QStringList before = databaseObjects();
    // From here the database's fate is kept where it outlives this program: the note on this
    // workstation, the row in the database, and the replay's own last statement.
    writeRestoreNote(
        {restoring.recordAtStart().generation, databaseIdentity(RequireKoneksi().database()), fileName, safetyFile});
    restoring.replayStarted(safetyFile);
    try {
        RestoreDatabase(settings, fileName, RestoreReplayBefore(), RestoreReplayAfter(RestoreStatus::Restored));
    } catch (const std::exception &error) {
        logFailure("restore: the replay failed:", error);
        const auto told = qScopeGuard(forgetRestoreNote);  // the user learns the outcome now
        undoFailedRestore(settings, safetyFile, before);
        throw AppError(QStringLiteral("Restore gagal: database menolak isi file backup.\r"
                                      "Database sudah dikembalikan seperti sebelum restore."));
    }
    forgetRestoreNote();
}

}  // namespace

QByteArray DumpTriggerHead()
{
    return QByteArrayLiteral("set @trigger_disabled = 1;\r\n");
}
QByteArray DumpTriggerTail()
{
    return QByteArrayLiteral("\r\nset @trigger_disabled = 0;");
}

QString AutoBackupStartOption(const QString &unitCode)
{
    return unitCode + QStringLiteral("_autobackup_start");
}
QString AutoBackupEndOption(const QString &unitCode)
{
    return unitCode + QStringLiteral("_autobackup_end");
}
QString AutoBackupDirOption(const QString &unitCode)
{
    return unitCode + QStringLiteral("_autobackup_dir");
}

bool BooleanOptionValue(const QString &text)
{
    const QString value = text.trimmed();
    if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    return isNumber && number != 0;
}

QString SafeFileNamePart(const QString &text)
{
    QString safe;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.' || u == u'_'
            || u == u'-')
            safe += c;
    }
    return safe;
}

QString AutoBackupFileName(const QString &folder, bool atStart, const QString &unitCode, const QString &login,
                           const QDateTime &time)
{
    return (atStart ? BackupStartDir(folder) : BackupEndDir(folder)) + QStringLiteral("/Backup-unit-")
        + SafeFileNamePart(unitCode) + u'-' + time.toString(QStringLiteral("yyyyMMdd-hhmmss")) + u'-'
        + SafeFileNamePart(login) + QStringLiteral(".dbf");
}

QString ManualBackupFileName(const QDateTime &time)
{
    return QStringLiteral("Backup Database Tgl. ") + time.toString(QStringLiteral("yyyy-MM-dd hhmmss"))
        + QStringLiteral(".dbf");
}

QString SafetyBackupDir(const QString &backupDir)
{
    return backupDir + QStringLiteral("/before_restore");
}

QString SafetyBackupFileName(const QString &folder, const QDateTime &time, int sequence)
{
    const QString number = sequence > 1 ? QStringLiteral(" (%1)").arg(sequence) : QString();
    return folder + QStringLiteral("/Backup Sebelum Restore Tgl. ") + time.toString(QStringLiteral("yyyy-MM-dd hhmmss"))
        + number + QStringLiteral(".dbf");
}

QString ReserveSafetyBackupFile(const QString &folder, const QDateTime &time)
{
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Folder %1 tidak dapat dibuat.").arg(QDir::toNativeSeparators(folder)));
    for (int sequence = 1;; ++sequence) {
        QFile file(SafetyBackupFileName(folder, time, sequence));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        if (file.error() != QFileDevice::OpenError || !file.exists() || sequence >= 1000)
            throw AppError(QStringLiteral("File %1 tidak dapat dibuat: %2")
                               .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
}

QStringList RemoveOldSafetyBackups(const QString &folder, int kept)
{
    // The time and the number of a safety backup's name: "(2)" sorts by its number, and a
    // name without one is the first of its second.
    static const QRegularExpression safetyName(
        QStringLiteral("^Backup Sebelum Restore Tgl\\. (\\d{4}-\\d{2}-\\d{2} \\d{6})(?: \\((\\d+)\\))?\\.dbf$"));
    struct Found
    {
        QString stamp;
        int sequence;
        QString name;
    };
    std::vector<Found> found;
    for (const QString &name : ListBackupFiles(folder)) {
        const QRegularExpressionMatch match = safetyName.match(name);
        if (match.hasMatch())
            found.push_back({match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt(), name});
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.sequence > b.sequence;  // newest first
    });
    QStringList removed;
    for (std::size_t index = static_cast<std::size_t>(qMax(kept, 0)); index < found.size(); ++index) {
        if (QFile::remove(QDir(folder).filePath(found[index].name)))
            removed << found[index].name;
        else
            qCWarning(lcError).noquote() << "restore: an old safety backup could not be removed:" << found[index].name;
    }
    return removed;
}

QStringList RequiredBackupTables()
{
    return {QStringLiteral("sys_unit"),   QStringLiteral("sys_user"),          QStringLiteral("sys_akun"),
            QStringLiteral("acc_jurnal"), QStringLiteral("acc_jurnal_detail"), QStringLiteral("trans_issued")};
}

void CheckBackupFile(const QString &fileName)
{
    const QString unchanged = QStringLiteral("\rDatabase tidak diubah.");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("File backup tidak dapat dibaca: %1").arg(file.errorString()) + unchanged);
    if (file.read(DumpTriggerHead().size()) != DumpTriggerHead())
        throw AppError(QStringLiteral("File ini bukan file backup Kalvendora.") + unchanged);

    // The end: the dump's completion line, then the tail line, and nothing after it.
    const QByteArray tail = DumpTriggerTail();
    const qint64 endSize = qMin<qint64>(file.size(), 512);
    file.seek(file.size() - endSize);
    const QByteArray end = file.read(endSize);
    if (file.size() < DumpTriggerHead().size() + tail.size() || !end.endsWith(tail)
        || !EndsWithCompletedDump(end.chopped(tail.size())))
        throw AppError(QStringLiteral("File backup ini tidak lengkap (terpotong).") + unchanged);

    const QStringList tables = tablesCreatedIn(file);
    for (const QString &required : RequiredBackupTables()) {
        if (!tables.contains(required))
            throw AppError(QStringLiteral("File ini bukan backup database Kalvendora: tabel %1 tidak ada di dalamnya.")
                               .arg(required)
                           + unchanged);
    }
}

QString BackupDir()
{
    const QString folder = GetOption(AutoBackupDirOption(CurrentUnit().kode), true);
    if (!folder.trimmed().isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return AppHomeDir() + QStringLiteral("/_autobackup");
}

QString BackupStartDir(const QString &backupDir)
{
    return backupDir + QStringLiteral("/program_start");
}
QString BackupEndDir(const QString &backupDir)
{
    return backupDir + QStringLiteral("/program_end");
}

QStringList ListBackupFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name);
}

void ShowProgress(QWidget *mainWindow)
{
    if (QProgressBar *bar = progressBar(mainWindow, true)) {
        bar->setRange(0, 0);  // the tools report no percentage: a busy bar
        bar->setValue(0);
        bar->show();
    }
}

void HideProgress(QWidget *mainWindow)
{
    if (QProgressBar *bar = progressBar(mainWindow, false)) {
        bar->hide();
        bar->setRange(0, 100);
        bar->setValue(0);
    }
}

ConnectionSettings BackupConnectionSettings()
{
    const DbConnection &connected = RequireKoneksi();
    TKoneksiProfile profile;
    if (!LoadActiveProfile(profile))
        throw DbError(QStringLiteral("Profil koneksi aktif tidak ditemukan."));
    const ConnectionSettings settings = ConnectionSettingsOf(profile);
    if (settings.database != connected.databaseName() || settings.user != connected.userName()
        || settings.server != connected.hostName() || settings.port != connected.port())
        throw DbError(QStringLiteral("Profil koneksi aktif sudah diubah sejak program tersambung ke database.\r"
                                     "Jalankan ulang program sebelum backup atau restore."));
    return settings;
}

void BackupDatabaseTo(const QString &fileName)
{
    DumpDatabase(BackupConnectionSettings(), fileName, DumpTriggerHead(), DumpTriggerTail(), TablesLeftOutOfBackups());
}

void AutoBackup(QWidget *mainWindow, bool atStart)
{
    try {
        const QString unit = CurrentUnit().kode;
        const bool switchedOn =
            BooleanOptionValue(GetOption(atStart ? AutoBackupStartOption(unit) : AutoBackupEndOption(unit), true));
        QString folder = GetOption(AutoBackupDirOption(unit), true);
        if (folder.trimmed().isEmpty())
            folder = BackupDir();  // never the file system's root
        const QString fileName =
            AutoBackupFileName(folder, atStart, unit, CurrentUser().userLogin, QDateTime::currentDateTime());

        letPendingMessagesRun();
        const ProgressShown progress(mainWindow);
        if (!switchedOn)
            return;
        // A backup that was switched on is made even when its sub-folder went missing.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        BackupDatabaseTo(fileName);
        ShowInformasi(atStart ? QStringLiteral("Backup Otomatis selesai.\rSelamat bekerja.")
                              : QStringLiteral("Backup Otomatis selesai.\rSampai jumpa."));
    } catch (const std::exception &error) {
        ShowErrorOf(error);
    }
}

void BackupData(QWidget *mainWindow)
{
    const std::unique_ptr<QFileDialog> dialog(
        backupFileDialog(mainWindow, QFileDialog::AcceptSave, QStringLiteral("Backup Data")));
    dialog->selectFile(ManualBackupFileName(QDateTime::currentDateTime()));
    const QString fileName = chosenFile(*dialog);
    if (!fileName.isEmpty())
        BackupDataTo(mainWindow, fileName);
}

void BackupDataTo(QWidget *mainWindow, const QString &fileName)
{
    letPendingMessagesRun();
    const ProgressShown progress(mainWindow);
    BackupDatabaseTo(fileName);
    ShowInformasi(QStringLiteral("Data telah dibackup."));
}

void RestoreData(QWidget *mainWindow)
{
    const std::unique_ptr<QFileDialog> dialog(
        backupFileDialog(mainWindow, QFileDialog::AcceptOpen, QStringLiteral("Restore Data")));
    const QString fileName = chosenFile(*dialog);
    if (!fileName.isEmpty())
        RestoreDataFrom(mainWindow, fileName);
}

void RestoreDataFrom(QWidget *mainWindow, const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return;
    CheckBackupFile(fileName);
    // The restore replaces the data of every work unit: it is never started by a slip.
    if (ShowKonfirmasi(QStringLiteral("Semua data di database akan diganti dengan isi file backup\r%1\r"
                                      "Jendela yang terbuka akan ditutup. Lanjutkan restore?")
                           .arg(QDir::toNativeSeparators(fileName)))
        != mrYa)
        return;
    const ConnectionSettings settings = BackupConnectionSettings();
    if (!PrepareForRestore())
        throw AppError(QStringLiteral("Restore dibatalkan: ada jendela yang tidak dapat ditutup.\r"
                                      "Database tidak diubah."));
    letPendingMessagesRun();
    const ProgressShown progress(mainWindow);
    {
        const RestoreEnding ending;
        const RestoringHere restoring;
        // From before the safety backup to the end of the replay no other workstation
        // saves; the others learn of the restore when it has ended (core/restore_state.h).
        RestoreInProgress hold(RequireKoneksi());
        replayWithSafetyBackup(settings, fileName, hold);
    }
    ShowInformasi(QStringLiteral("Data telah direstore."));
}

QString InterruptedRestoreText(InterruptedRestoreEnd end, const QString &backupFile, const QString &safetyFile)
{
    const QString backup = QDir::toNativeSeparators(backupFile);
    switch (end) {
    case InterruptedRestoreEnd::StillRunning:
        return QStringLiteral("Program berhenti saat restore dari file %1 berjalan; restore itu masih berjalan.\r"
                              "Data belum dapat disimpan sampai restore selesai.")
            .arg(backup);
    case InterruptedRestoreEnd::Restored:
        return QStringLiteral("Program berhenti saat restore dari file %1 berjalan, tetapi restore itu selesai.\r"
                              "Database berisi data file backup tersebut.")
            .arg(backup);
    case InterruptedRestoreEnd::PutBack:
        return QStringLiteral("Program berhenti sebelum restore dari file %1 selesai.\r"
                              "Database sudah dikembalikan seperti sebelum restore.")
            .arg(backup);
    case InterruptedRestoreEnd::NotPutBack:
        return QStringLiteral("Program berhenti sebelum restore dari file %1 selesai, dan database tidak dapat "
                              "dikembalikan seperti semula.\r"
                              "Jalankan Restore Data dengan file backup pengaman %2.")
            .arg(backup, QDir::toNativeSeparators(safetyFile));
    case InterruptedRestoreEnd::NotStarted:
        return QStringLiteral("Program berhenti sebelum restore dari file %1 dimulai.\rDatabase tidak diubah.")
            .arg(backup);
    case InterruptedRestoreEnd::RestoredAgain:
        return QStringLiteral("Program berhenti saat restore dari file %1 berjalan.\r"
                              "Sesudahnya database sudah direstore lagi dari workstation lain.")
            .arg(backup);
    }
    return {};
}

namespace {

// The cut replay undone: every object but the restore's own table dropped (the safety
// backup makes each of its objects again), and the safety backup replayed, under the
// restore's lock, its last statement marking the database put back.
InterruptedRestoreEnd putBackInterruptedRestore(QWidget *mainWindow, const RestoreNote &note)
{
    const ConnectionSettings settings = BackupConnectionSettings();
    const ProgressShown progress(mainWindow);
    const RestoringHere here;
    RestoreInProgress restoring(RequireKoneksi());
    const RestoreRecord &record = restoring.recordAtStart();
    if (record.status != RestoreStatus::Running || record.safetyFile != note.safetyFile)
        return record.status == RestoreStatus::Restored ? InterruptedRestoreEnd::Restored
                                                        : InterruptedRestoreEnd::PutBack;  // settled meanwhile
    try {
        if (!QFileInfo(note.safetyFile).isFile())
            throw AppError(QStringLiteral("File backup pengaman tidak ditemukan: ") + nativeName(note.safetyFile));
        QStringList kept;
        for (const QString &table : TablesLeftOutOfBackups())
            kept << QStringLiteral("TABLE ") + table;
        dropObjectsNotIn(kept);
        RestoreDatabase(settings, note.safetyFile, RestoreReplayBefore(), RestoreReplayAfter(RestoreStatus::PutBack));
    } catch (const std::exception &error) {
        logFailure("restore: the safety backup of an interrupted restore could not be replayed:", error);
        return InterruptedRestoreEnd::NotPutBack;
    }
    qCInfo(lcError) << "restore: an interrupted restore was undone with its safety backup";
    return InterruptedRestoreEnd::PutBack;
}

}  // namespace

void ConcludeInterruptedRestore(QWidget *mainWindow, bool atStart)
{
    if (restoringHere())
        return;  // an action a timer starts while this program's own replay runs
    const std::optional<RestoreNote> note = readRestoreNote();
    if (!note)
        return;
    DbConnection *connection = GetKoneksi();
    if (!connection || !connection->isOpen() || connection->isLost()
        || note->database != databaseIdentity(connection->database()))
        return;  // looked at again once that database is connected

    const RestoreRecord record = ReadRestoreRecord(*connection);
    const bool ours = record.workstation == RestoreWorkstationName() && record.safetyFile == note->safetyFile;
    const bool running = ours && record.status == RestoreStatus::Running;
    if (running && RestoreReplayRunning(*connection)) {
        // Its last statement tells; this workstation looks again at its next action.
        if (atStart)
            ShowInformasi(InterruptedRestoreText(InterruptedRestoreEnd::StillRunning, note->backupFile, {}));
        return;
    }
    if (!atStart) {
        // The windows were read while the replay ran, or before it. The summary is read
        // again however this ends.
        CloseShownDialogs();
        PrepareForRestore();
    }
    const auto summaryRead = qScopeGuard([atStart] {
        if (!atStart)
            RestoreFinished();
    });
    InterruptedRestoreEnd end = InterruptedRestoreEnd::NotStarted;
    if (running)
        end = putBackInterruptedRestore(mainWindow, *note);
    else if (ours)
        end =
            record.status == RestoreStatus::Restored ? InterruptedRestoreEnd::Restored : InterruptedRestoreEnd::PutBack;
    else if (record.generation != note->generation)
        end = InterruptedRestoreEnd::RestoredAgain;
    forgetRestoreNote();
    RememberRestoreGeneration(*connection);
    const QString text = InterruptedRestoreText(end, note->backupFile, note->safetyFile);
    if (end == InterruptedRestoreEnd::NotPutBack)
        ShowError(text);
    else
        ShowInformasi(text);
    if (!atStart)
        throw ActionAbandoned();
}

void RegisterBackupMenu()
{
    RegisterMenuHandler(QStringLiteral("BackupData1"), BackupData);
    RegisterMenuHandler(QStringLiteral("RestoreData1"), RestoreData);
    RegisterMenuHandler(QStringLiteral("AutoBackup1"), [](QWidget *mainWindow) { ShowBackupSettings(mainWindow); });
}
