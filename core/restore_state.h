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
// The named lock goes with the restoring session, so a program that dies in the middle of a
// restore does not keep the others from saving.
//
// When the replay has run, the restore counts one more generation in sys_restore. Each
// connection remembers the generation it last saw. At the start of every action the
// program reads it again (one primary-key read, ProgramActionStart): when it moved, the
// user is told once that the database was restored, the open dialogs and the child windows
// close (the rows they hold were replaced; opening them again reads the restored ones) and
// the action does not run. A save whose action started before the restore ended is refused by the same check
// (RestoredMeanwhileText()), so no window writes rows it read before the restore over the
// restored ones.
//
// sys_restore is left out of every backup (TablesLeftOutOfBackups), so no replay drops it
// or changes its row.

#include <QString>
#include <QStringList>

class DbConnection;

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

// The tables no backup holds: the restore's own bookkeeping.
QStringList TablesLeftOutOfBackups();

// The restore's hold on the database, for its whole length: the named lock taken (AppError
// "another restore is running" when another session holds it) and the saves already running
// waited for (AppError when one does not end within the server's lock wait). When
// replayStarted() was called, the destructor counts the new generation; it always lets
// the lock go. The connection is the restoring program's own (the replay runs in the
// client tool's session).
class RestoreInProgress
{
public:
    explicit RestoreInProgress(DbConnection &connection);
    ~RestoreInProgress();
    RestoreInProgress(const RestoreInProgress &) = delete;
    RestoreInProgress &operator=(const RestoreInProgress &) = delete;

    // The replay is about to change the database.
    void replayStarted() { m_replayed = true; }

private:
    void releaseLock();

    DbConnection &m_connection;
    bool m_replayed = false;
};
