#pragma once
// Backup and restore of the whole database: by hand from the menu "System", and
// automatically after every login once the work unit is chosen (start) and when the
// program ends (end), each switched on per work unit in this workstation's local options.
//
// A backup file (".dbf") is the dump of the database between two lines that switch the
// database's triggers off while the file is replayed and on again at its end, so that a
// restore does not make the journals a second time:
//     set @trigger_disabled = 1;<CR LF>
//     ...the dump...
//     <CR LF>set @trigger_disabled = 0;
// The file is written under a temporary name and takes its final name only once the dump
// is complete, so a failed backup never leaves a partial file (nor spoils an older one).
//
// A restore never leaves the books half-replaced. The file is checked whole before anything
// is touched (CheckBackupFile). Then the database as it stands is written into a safety
// backup in the backup folder ("Backup Sebelum Restore Tgl. ....dbf"), and when the replay
// of the file fails midway (a statement the server refuses), the objects the replay added
// are dropped and the safety backup is replayed, so the database is as it was, and the user
// is told so. Both are an ordinary backup and restore of the program's own database: the
// program's account needs no right beyond them, and no second database.
//
// The program may end during the replay (killed, the machine switched off) while the client
// tool replays on alone: the replay's own last statement marks the restore done in the
// database, and other workstations learn of it (or of its cut) there (core/restore_state.h);
// this workstation, started again, says how the restore ended and puts the safety backup
// back when the replay was cut short (ConcludeInterruptedRestore).
//
// Local options, by the unit code: <unit>_autobackup_start, <unit>_autobackup_end
// ("True"/"False") and <unit>_autobackup_dir (the folder, without a trailing separator).
// Automatic backups go into its sub-folders program_start and program_end.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;
struct ConnectionSettings;

QByteArray DumpTriggerHead();  // "set @trigger_disabled = 1;\r\n"
QByteArray DumpTriggerTail();  // "\r\nset @trigger_disabled = 0;"

QString AutoBackupStartOption(const QString &unitCode);
QString AutoBackupEndOption(const QString &unitCode);
QString AutoBackupDirOption(const QString &unitCode);

// A Boolean option's text: "True"/"False" in any case, or a whole number (0 is false).
// Anything else, and no text, is false.
bool BooleanOptionValue(const QString &text);

// The text reduced to letters, digits, ".", "_" and "-": what may stand in a file name.
QString SafeFileNamePart(const QString &text);

// folder/program_start/Backup-unit-<unit>-<yyyyMMdd-hhmmss>-<login>.dbf (program_end at the end).
QString AutoBackupFileName(const QString &folder, bool atStart, const QString &unitCode, const QString &login,
                           const QDateTime &time);
// "Backup Database Tgl. yyyy-MM-dd hhmmss.dbf"
QString ManualBackupFileName(const QDateTime &time);
// The safety backups of the database before a restore, kept in the sub-folder
// before_restore of the backup folder (as the automatic backups in theirs), named
// "Backup Sebelum Restore Tgl. yyyy-MM-dd hhmmss.dbf"; a second one of the same second
// gets " (2)" before ".dbf", and so on. Only the SafetyBackupsKept newest are kept: after
// each safety backup the older ones go, and nothing else in the folder is touched.
QString SafetyBackupDir(const QString &backupDir);  // backupDir/before_restore
QString SafetyBackupFileName(const QString &folder, const QDateTime &time, int sequence = 1);
// Makes the folder, and an empty file under the first name of that second that no file
// bears (created exclusively, so that two restores never pick one name); returns its name.
// Throws AppError when neither can be made.
QString ReserveSafetyBackupFile(const QString &folder, const QDateTime &time);
constexpr int SafetyBackupsKept = 5;
// Removes the safety backups of the folder beyond the newest `kept`, by the time and number
// in their names; returns the names removed. Files not named so stay.
QStringList RemoveOldSafetyBackups(const QString &folder, int kept = SafetyBackupsKept);

// The tables every backup of this system creates, whatever its version.
QStringList RequiredBackupTables();

// Throws AppError with a plain message unless the file is a complete backup of this
// system: it begins with the head line and ends with the dump's completion line and the
// tail line, and it creates the required tables.
void CheckBackupFile(const QString &fileName);

// The backup folder of the current unit: its option when that folder exists, otherwise
// the program's folder followed by "_autobackup".
QString BackupDir();
QString BackupStartDir(const QString &backupDir);  // backupDir/program_start
QString BackupEndDir(const QString &backupDir);    // backupDir/program_end

// The names (without folder) of the "*.dbf" files in the folder, in name order.
QStringList ListBackupFiles(const QString &folder);

// The progress bar at the bottom of the main window: shown busy; hidden and reset.
void ShowProgress(QWidget *mainWindow);
void HideProgress(QWidget *mainWindow);

// The connection settings for the client tools: the active connection profile, which must
// be the one the shared connection was opened with (DbError otherwise).
ConnectionSettings BackupConnectionSettings();

// Dumps the shared connection's database into the file, wrapped in the trigger lines.
void BackupDatabaseTo(const QString &fileName);

// The automatic backup of the current unit for the start (true) or the end (false) of the
// program, when its option is on. An error is shown in the "Error" box; nothing is thrown,
// so neither the login nor the end of the program is stopped by a failed backup.
void AutoBackup(QWidget *mainWindow, bool atStart);

// "Backup Data ": the save dialog, then BackupDataTo.
void BackupData(QWidget *mainWindow);
// The manual backup into the chosen file, with "Data telah dibackup." at its end.
void BackupDataTo(QWidget *mainWindow, const QString &fileName);

// "Restore Data ": the open dialog, then RestoreDataFrom.
void RestoreData(QWidget *mainWindow);
// Replays the file after it passed CheckBackupFile and the user confirmed it; a file that
// does not exist does nothing. The child windows are closed first (PrepareForRestore); the
// safety backup is made and, when the replay fails, replayed. Every failure throws AppError
// with a message of one or two lines saying whether the database was changed; the tools'
// and the server's text go to the log "kv.error". Afterwards, however it went, the summary
// is read again (RestoreFinished) and the shared connection's trigger switch is cleared.
void RestoreDataFrom(QWidget *mainWindow, const QString &fileName);

// How a restore ended whose program ended during its replay (or just before it).
enum class InterruptedRestoreEnd {
    StillRunning,   // the replay goes on alone
    Restored,       // the replay ran to its end
    PutBack,        // the replay was cut short; the safety backup was put back
    NotPutBack,     // ... and could not be put back
    NotStarted,     // the program ended before the replay began
    RestoredAgain,  // another workstation restored the database since
};
QString InterruptedRestoreText(InterruptedRestoreEnd end, const QString &backupFile, const QString &safetyFile);

// A restore of this workstation whose program ended during the replay: its note (a local
// option written before the replay, removed once the user was told how it ended) is still
// there. Once the program is connected to that database again: a replay still running is
// left to end (at the start the user is told, and the next actions look again); one cut
// short is undone as a failed replay is, the safety backup put back under the restore's
// lock; the user is told how the restore ended and the note goes. Called at the program's
// start, once connected (atStart) and before the login; and at the start of every action,
// where, when it told anything, the windows close and the action does not run
// (ActionAbandoned). Without a note it reads one local option and does nothing else.
void ConcludeInterruptedRestore(QWidget *mainWindow, bool atStart);

// The menu items "Backup Data ", "Restore Data " and "Auto Backup...".
void RegisterBackupMenu();
