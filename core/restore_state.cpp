#include "core/restore_state.h"

#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/sql_utils.h"
#include "platform/data/app_error.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/data/transaction.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/modal_dialog.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSysInfo>

namespace {

Q_LOGGING_CATEGORY(lcRestore, "kv.restore")

// The named lock of the database: the server's named locks are shared by all its
// databases, so the name carries the database's (cut to the 64 characters every
// MySQL-compatible server takes).
const QString LockName = QStringLiteral("left(concat('kalvendora.restore.', database()), 64)");
// The named lock of a replay's own session (the client tool's), held while it runs.
const QString ReplayLockName = QStringLiteral("left(concat('kalvendora.replay.', database()), 64)");

// The generation each connection saw last, by connection name (unique per connection).
QHash<QString, qint64> &knownGenerations()
{
    static QHash<QString, qint64> known;
    return known;
}

qint64 currentGeneration(DbConnection &connection)
{
    DbQuery q(connection, QStringLiteral("select generation from sys_restore where id = 1"));
    q.open();
    return q.eof() ? 0 : q.value(0).toLongLong();
}

const QString RecordColumns = QStringLiteral("generation, status, workstation, file_pengaman");

RestoreRecord recordOf(const DbQuery &q)
{
    RestoreRecord record;
    if (q.eof())
        return record;
    record.generation = q.value(0).toLongLong();
    record.status = q.value(1).toString();
    record.workstation = q.value(2).toString();
    record.safetyFile = q.value(3).toString();
    return record;
}

}  // namespace

RestoreRecord ReadRestoreRecord(DbConnection &connection)
{
    DbQuery q(connection, QStringLiteral("select %1 from sys_restore where id = 1").arg(RecordColumns));
    q.open();
    return recordOf(q);
}

bool RestoreReplayRunning(DbConnection &connection)
{
    DbQuery q(connection, QStringLiteral("select is_used_lock(%1) is not null").arg(ReplayLockName));
    q.open();
    return q.value(0).toInt() != 0;
}

void RememberRestoreGeneration(DbConnection &connection)
{
    knownGenerations().insert(connection.connectionName(), currentGeneration(connection));
}

QString RestoreWorkstationName()
{
    return QSysInfo::machineHostName().left(64);
}

QByteArray RestoreReplayBefore()
{
    return QStringLiteral("do get_lock(%1, 0);\n").arg(ReplayLockName).toUtf8();
}

QByteArray RestoreReplayAfter(const QString &outcome)
{
    // The outcome is one of the program's own words, never a user's text.
    Q_ASSERT(outcome == RestoreStatus::Restored || outcome == RestoreStatus::PutBack);
    return QStringLiteral("update sys_restore set generation = generation + 1, status = '%1', "
                          "dipulihkan = current_timestamp where id = 1;\n")
        .arg(outcome)
        .toUtf8();
}

QString RestoreRunningText()
{
    return QStringLiteral("Database sedang direstore dari workstation lain: data tidak disimpan.\r"
                          "Simpan lagi setelah restore selesai.");
}

QString RestoredMeanwhileText()
{
    return QStringLiteral("Database telah direstore sejak data ini dibaca: data tidak disimpan.\r"
                          "Buka lagi jendelanya untuk membaca data hasil restore.");
}

QString RestoredElsewhereText()
{
    return QStringLiteral("Database telah direstore dari workstation lain.\r"
                          "Jendela yang terbuka sudah ditutup; buka lagi untuk membaca data hasil restore.");
}

QString PutBackElsewhereText()
{
    return QStringLiteral("Restore database dari workstation lain tidak selesai; database sudah dikembalikan "
                          "seperti sebelum restore.\r"
                          "Jendela yang terbuka sudah ditutup; buka lagi untuk membaca datanya.");
}

QString RestoreCutText(const QString &workstation)
{
    return QStringLiteral("Restore database dari workstation %1 terhenti sebelum selesai: data tidak disimpan.\r"
                          "Jalankan lagi program di workstation %1 agar database dikembalikan seperti sebelum restore.")
        .arg(workstation);
}

QStringList TablesLeftOutOfBackups()
{
    return {QStringLiteral("sys_restore")};
}

void InstallRestoreCheck()
{
    TransactionManager::setStartCheck(CheckNoRestoreRunning);
}

void CheckNoRestoreRunning(DbConnection &connection)
{
    // One primary-key read. The shared lock on the row is what a starting restore waits
    // for (it locks the row for update), so this transaction ends before the restore
    // goes on; the named locks and the row's status tell whether one is going on already
    // (the restoring program's own connection aside), or was cut short.
    DbQuery q(connection,
              QStringLiteral("select generation, status, workstation, "
                             "coalesce(is_used_lock(%1) = connection_id(), 0), "
                             "coalesce(is_used_lock(%1) <> connection_id(), 0), is_used_lock(%2) is not null "
                             "from sys_restore where id = 1 lock in share mode")
                  .arg(LockName, ReplayLockName));
    q.open();
    const bool found = !q.eof();
    const qint64 generation = found ? q.value(0).toLongLong() : 0;
    const bool ownRestore = found && q.value(3).toInt() != 0;
    const bool restoringElsewhere = found && q.value(4).toInt() != 0;
    const bool replaying = found && q.value(5).toInt() != 0;
    const bool marked = found && q.value(1).toString() == RestoreStatus::Running;
    const QString workstation = found ? q.value(2).toString() : QString();
    q.close();
    if (!ownRestore && (restoringElsewhere || (marked && replaying)))
        throw AppError(RestoreRunningText());
    if (!ownRestore && marked)
        throw AppError(RestoreCutText(workstation));
    auto known = knownGenerations().find(connection.connectionName());
    if (known == knownGenerations().end())
        knownGenerations().insert(connection.connectionName(), generation);
    else if (*known != generation)
        throw AppError(RestoredMeanwhileText());  // the action start tells and closes the windows
}

bool RestoredSinceLastLook(DbConnection &connection)
{
    qint64 generation = 0;
    try {
        generation = currentGeneration(connection);
    } catch (const DbError &error) {
        // A server that let the look wait its whole timeout ends the action here, with the
        // timeout's own message: the action's statements would only find the connection
        // given up.
        if (error.code() == ServerNoAnswerCode)
            throw;
        qCWarning(lcRestore).noquote() << "The generation of restores could not be read:" << error.what();
        return false;
    } catch (const std::exception &error) {
        qCWarning(lcRestore).noquote() << "The generation of restores could not be read:" << error.what();
        return false;
    }
    auto known = knownGenerations().find(connection.connectionName());
    if (known == knownGenerations().end()) {
        knownGenerations().insert(connection.connectionName(), generation);
        return false;
    }
    if (*known == generation)
        return false;
    *known = generation;
    return true;
}

void ProgramActionStart()
{
    ReopenLostKoneksi();
    DbConnection *connection = GetKoneksi();
    if (!connection || !connection->isOpen() || connection->isLost())
        return;
    if (!RestoredSinceLastLook(*connection))
        return;
    const bool putBack = ReadRestoreRecord(*connection).status == RestoreStatus::PutBack;
    qCInfo(lcRestore) << (putBack ? "A restore of another workstation was undone"
                                  : "The database was restored by another workstation");
    // As the restoring program does: the windows close (none refuses), the summary is
    // read again from the restored book. A dialog open meanwhile (a customer being edited)
    // was filled before the restore: it closes unsaved, so it cannot write over the
    // restored rows; the window that opened it closes once it is gone.
    CloseShownDialogs();
    PrepareForRestore();
    RestoreFinished();
    ShowInformasi(putBack ? PutBackElsewhereText() : RestoredElsewhereText());
    throw ActionAbandoned();
}

RestoreInProgress::RestoreInProgress(DbConnection &connection)
    : m_connection(connection)
{
    // A replay whose program ended meanwhile may still run on its own: it holds only its
    // own lock.
    DbQuery lock(m_connection,
                 QStringLiteral("select get_lock(%1, 0), is_used_lock(%2) is not null").arg(LockName, ReplayLockName));
    lock.open();
    const bool locked = lock.value(0).toInt() == 1;
    const bool replaying = lock.value(1).toInt() != 0;
    lock.close();
    if (locked && replaying)
        releaseLock();
    if (!locked || replaying)
        throw AppError(QStringLiteral("Restore lain sedang berjalan dari workstation lain.\r"
                                      "Database tidak diubah."));
    try {
        // The row exists in every database set up by db/; one made otherwise gets it here.
        DbQuery(m_connection, QStringLiteral("insert ignore into sys_restore (id, generation) values (1, 0)"))
            .execute();
        // Waits for the transactions that began before the lock was taken (each holds the
        // row in share mode); the ones that begin from now on see the lock and stop.
        DbQuery drain(m_connection,
                      QStringLiteral("select %1 from sys_restore where id = 1 for update").arg(RecordColumns));
        drain.open();
        m_record = recordOf(drain);
        knownGenerations().insert(m_connection.connectionName(), m_record.generation);
    } catch (const std::exception &error) {
        qCWarning(lcRestore).noquote() << "The restore could not wait for the running saves:" << error.what();
        releaseLock();
        throw AppError(QStringLiteral("Restore tidak dijalankan: workstation lain sedang menyimpan data.\r"
                                      "Database tidak diubah; coba lagi sebentar lagi."));
    }
}

RestoreInProgress::~RestoreInProgress()
{
    // The replays counted their own generation; this program does not tell itself of it.
    try {
        RememberRestoreGeneration(m_connection);
    } catch (const std::exception &error) {
        qCWarning(lcRestore).noquote() << "The generation of restores could not be read:" << error.what();
    }
    releaseLock();
}

void RestoreInProgress::replayStarted(const QString &safetyFile)
{
    DbQuery mark(m_connection,
                 QStringLiteral("update sys_restore set status = :status, workstation = :workstation, "
                                "file_pengaman = :file where id = 1"));
    mark.bind(QStringLiteral("status"), RestoreStatus::Running);
    mark.bind(QStringLiteral("workstation"), RestoreWorkstationName());
    mark.bind(QStringLiteral("file"), safetyFile);
    mark.execute();
}

void RestoreInProgress::releaseLock()
{
    try {
        DbQuery(m_connection, QStringLiteral("do release_lock(%1)").arg(LockName)).execute();
    } catch (const std::exception &error) {
        // A lost session let the lock go with it.
        qCWarning(lcRestore).noquote() << "The restore's lock could not be let go:" << error.what();
    }
}
