#include "admin/backup.h"

#include "admin/u_backup_settings.h"
#include "core/app_paths.h"
#include "core/menu_registry.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/sql_utils.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_dump.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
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
#include <QStatusBar>

#include <memory>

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
    const QSqlDatabase connected = RequireKoneksi().database();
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
    DumpDatabase(BackupConnectionSettings(), fileName, DumpTriggerHead(), DumpTriggerTail());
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
    // The restore replaces the data of every work unit: it is never started by a slip.
    if (ShowKonfirmasi(
            QStringLiteral("Semua data di database akan diganti dengan isi file backup\r%1\rLanjutkan restore?")
                .arg(QDir::toNativeSeparators(fileName)))
        != mrYa)
        return;
    letPendingMessagesRun();
    const ProgressShown progress(mainWindow);
    try {
        RestoreDatabase(BackupConnectionSettings(), fileName);
    } catch (...) {
        clearTriggerSwitch();
        throw;
    }
    clearTriggerSwitch();
    ShowInformasi(QStringLiteral("Data telah direstore."));
}

void RegisterBackupMenu()
{
    RegisterMenuHandler(QStringLiteral("BackupData1"), BackupData);
    RegisterMenuHandler(QStringLiteral("RestoreData1"), RestoreData);
    RegisterMenuHandler(QStringLiteral("AutoBackup1"), [](QWidget *mainWindow) { ShowBackupSettings(mainWindow); });
}
