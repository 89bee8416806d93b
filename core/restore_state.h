#pragma once
// A restore of the whole database as the other workstations meet it.
//
// While a restore runs, the restoring program holds the server's named lock of the
// database (RestoreInProgress): from before its safety backup until the replay has ended.
// Every transaction of the program begins by reading the one row of sys_restore with a
// shared lock (CheckNoRestoreRunning, run as the transactions' start check once
// InstallRestoreCheck was called): a transaction that begins while another session holds
// the named lock is refused at once with RestoreRunningText(), and nothing of it is
// written. Before it takes anything else, the restore locks that row for update, which
// waits for the transactions that read it before the named lock was taken: no save of
// another workstation lands between the safety backup and the replay, or during the replay.
//
// The replay itself runs in the client tool's session, which carries on alone when the
// restoring program ends in the middle of it (killed, or the machine switched off). So the
// row, not the program, tells how a replay stands: before the replay starts the program
// marks it running there (status RestoreStatus::Running, with its workstation and its
// safety backup); the replay's session holds a named lock of its own for its whole length
// (RestoreReplayBefore), and its last statement (RestoreReplayAfter), which runs only when
// every statement of the file ran, counts the new generation and marks the outcome. A row
// marked running whose replay's lock is free is a replay that was cut short: the database
// may be half replaced, and every save stays refused (RestoreCutText) until the restoring
// workstation puts its safety backup back (admin/backup.h, ConcludeInterruptedRestore) or a
// new restore replaces the whole database.
//
// When a replay has run (the backup restored, or the safety backup put back after a replay
// that failed), sys_restore counts one more generation. Each connection remembers the
// generation it last saw. At the start of every action the program reads it again (one
// primary-key read, ProgramActionStart): when it moved, the user is told once that the
// database was restored (or put back as it was), the open dialogs and the child windows
// close (the rows they hold were replaced; opening them again reads the restored ones) and
// the action does not run. A save whose action started before the restore ended is
// refused by the same check (RestoredMeanwhileText()), so no window writes rows it read
// before the restore over the restored ones.
//
// sys_restore is left out of every backup (TablesLeftOutOfBackups), so no replay drops it
// or changes its row.

#include <QString>
#include <QStringList>

class DbConnection;

// The states of the last restore in sys_restore.status.
namespace RestoreStatus {
inline const QString Running = QStringLiteral("berjalan");      // its replay started and has not ended
inline const QString Restored = QStringLiteral("direstore");    // the replay ran to its end
inline const QString PutBack = QStringLiteral("dikembalikan");  // the safety backup was replayed instead
}  // namespace RestoreStatus

// The row of sys_restore.
struct RestoreRecord
{
    qint64 generation = 0;
    QString status;       // RestoreStatus; empty before the first restore
    QString workstation;  // of the last replay
    QString safetyFile;   // the last replay's safety backup, on that workstation
};

// The row as it stands (a row missing reads as no restore yet).
RestoreRecord ReadRestoreRecord(DbConnection &connection);
// Whether a replay's session is running now (its named lock is held).
bool RestoreReplayRunning(DbConnection &connection);
// The connection takes the generation as it stands as the one it knows: the restore it was
// told of, or made itself, is not reported to it as made elsewhere.
void RememberRestoreGeneration(DbConnection &connection);
// This workstation's name as the row keeps it.
QString RestoreWorkstationName();

// What a replay's session runs before its file (it takes the replay's named lock) and,
// once every statement of the file has run, after it (the generation counted, the outcome
// marked: RestoreStatus::Restored or RestoreStatus::PutBack).
QByteArray RestoreReplayBefore();
QByteArray RestoreReplayAfter(const QString &outcome);

// Makes CheckNoRestoreRunning the start check of every transaction of the program.
void InstallRestoreCheck();

// Inside a transaction that has just begun: throws AppError with RestoreRunningText() when
// another session is restoring the database, and with RestoredMeanwhileText() when a
// restore ended since this connection last looked. Reads sys_restore's row with a shared
// lock, which the transaction keeps until it ends.
void CheckNoRestoreRunning(DbConnection &connection);

// Whether a restore ended since the connection last looked; the connection then knows
// it. The first look only remembers. Database errors go to the log and give false (the
// action's own statements report a lost connection), except a server that did not answer
// within the connection's timeout: that DbError (ServerNoAnswerCode) is thrown on.
bool RestoredSinceLastLook(DbConnection &connection);

// The program's action start: the lost connection opened again, then the look for a
// restore made elsewhere. After one, the child windows close, the summary is read again,
// the user is told (RestoredElsewhereText) and the action ends (ActionAbandoned).
void ProgramActionStart();

QString RestoreRunningText();
QString RestoredMeanwhileText();
QString RestoredElsewhereText();
QString PutBackElsewhereText();
// A save refused because the restore of the named workstation was cut short.
QString RestoreCutText(const QString &workstation);

// The tables no backup holds: the restore's own bookkeeping.
QStringList TablesLeftOutOfBackups();

// The restore's hold on the database, for its whole length: the named lock taken (AppError
// "another restore is running" when another session holds it, or a replay whose program
// ended still runs) and the saves already running waited for (AppError when one does not
// end within the server's lock wait). The destructor lets the lock go, and the connection
// takes the generation the replays left as the one it knows. The connection is the
// restoring program's own (the replay runs in the client tool's session).
class RestoreInProgress
{
public:
    explicit RestoreInProgress(DbConnection &connection);
    ~RestoreInProgress();
    RestoreInProgress(const RestoreInProgress &) = delete;
    RestoreInProgress &operator=(const RestoreInProgress &) = delete;

    // The row as it stood when the restore took the database.
    const RestoreRecord &recordAtStart() const { return m_record; }
    // The replay is about to change the database: the row marks it running, from this
    // workstation, with its safety backup.
    void replayStarted(const QString &safetyFile);

private:
    void releaseLock();

    DbConnection &m_connection;
    RestoreRecord m_record;
};
