#include "core/restore_state.h"

#include "core/main_frame.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "platform/data/app_error.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/data/transaction.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/modal_dialog.h"

#include <QHash>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcRestore, "kv.restore")

// The named lock of the database: the server's named locks are shared by all its
// databases, so the name carries the database's (cut to the 64 characters every
// MySQL-compatible server takes).
const QString LockName = QStringLiteral("left(concat('kalvendora.restore.', database()), 64)");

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

}  // namespace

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
    // goes on; the named lock tells whether one is going on already.
    DbQuery q(connection,
              QStringLiteral("select generation, coalesce(is_used_lock(%1) <> connection_id(), 0) "
                             "from sys_restore where id = 1 lock in share mode")
                  .arg(LockName));
    q.open();
    const qint64 generation = q.eof() ? 0 : q.value(0).toLongLong();
    const bool restoring = !q.eof() && q.value(1).toInt() != 0;
    q.close();
    if (restoring)
        throw AppError(RestoreRunningText());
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
    qCInfo(lcRestore) << "The database was restored by another workstation";
    // As the restoring program does: the windows close (none refuses), the summary is
    // read again from the restored book. A dialog open meanwhile (a customer being edited)
    // was filled before the restore: it closes unsaved, so it cannot write over the
    // restored rows; the window that opened it closes once it is gone.
    CloseShownDialogs();
    PrepareForRestore();
    RestoreFinished();
    ShowInformasi(RestoredElsewhereText());
    throw ActionAbandoned();
}

RestoreInProgress::RestoreInProgress(DbConnection &connection)
    : m_connection(connection)
{
    DbQuery lock(m_connection, QStringLiteral("select get_lock(%1, 0)").arg(LockName));
    lock.open();
    if (lock.value(0).toInt() != 1)
        throw AppError(QStringLiteral("Restore lain sedang berjalan dari workstation lain.\r"
                                      "Database tidak diubah."));
    try {
        // The row exists in every database set up by db/; one made otherwise gets it here.
        DbQuery(m_connection, QStringLiteral("insert ignore into sys_restore (id, generation) values (1, 0)"))
            .execute();
        // Waits for the transactions that began before the lock was taken (each holds the
        // row in share mode); the ones that begin from now on see the lock and stop.
        DbQuery drain(m_connection, QStringLiteral("select generation from sys_restore where id = 1 for update"));
        drain.open();
        knownGenerations().insert(m_connection.connectionName(), drain.value(0).toLongLong());
    } catch (const std::exception &error) {
        qCWarning(lcRestore).noquote() << "The restore could not wait for the running saves:" << error.what();
        releaseLock();
        throw AppError(QStringLiteral("Restore tidak dijalankan: workstation lain sedang menyimpan data.\r"
                                      "Database tidak diubah; coba lagi sebentar lagi."));
    }
}

RestoreInProgress::~RestoreInProgress()
{
    if (m_replayed) {
        try {
            DbQuery(m_connection,
                    QStringLiteral("update sys_restore set generation = generation + 1, "
                                   "dipulihkan = current_timestamp where id = 1"))
                .execute();
            knownGenerations().insert(m_connection.connectionName(), currentGeneration(m_connection));
        } catch (const std::exception &error) {
            qCWarning(lcRestore).noquote()
                << "The restore could not be counted; other workstations are not told of it:" << error.what();
        }
    }
    releaseLock();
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
