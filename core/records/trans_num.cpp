#include "core/records/trans_num.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"

QString GenTransNum(const QString &unit, const QString &series, const QString &prefix, bool flag)
{
    if (unit.size() != 3)
        throw AppError(QStringLiteral("Kode unit harus 3 digit."));
    if (prefix.size() != 3)
        throw AppError(QStringLiteral("Prefix nomor harus 3 digit."));
    if (series.isEmpty() || series.size() > 40)
        throw AppError(QStringLiteral("Nama Kode Transaksi tidak valid, harus 1-40 karakter."));

    // The number is one statement of its own (the counter's row, updated by the function).
    // On a cluster two nodes that take a number of the same series at once learn it only
    // at that statement's commit: one of them gets a certification conflict (1213), and
    // nothing of the statement was written. So does a lock wait or a deadlock on one
    // server. It is taken again then, a few times with a short random pause, as a counted
    // save runs again after a collision. Inside a transaction the conflict has ended the
    // caller's whole transaction: that is for its save to run again.
    DbConnection &connection = RequireKoneksi();
    const bool ownStatement = !connection.transactions().isActive();
    DbQuery query(connection, QStringLiteral("select gen_trans_num(:series, :unit, :prefix, :flag)"));
    query.bind(QStringLiteral("series"), series);
    query.bind(QStringLiteral("unit"), unit);
    query.bind(QStringLiteral("prefix"), prefix);
    query.bind(QStringLiteral("flag"), flag ? QStringLiteral("Y") : QStringLiteral("N"));
    for (int tries = 1;; ++tries) {
        try {
            query.open();
            break;
        } catch (const DbError &error) {
            if (!ownStatement || !IsConflict(error) || tries >= CountedSave::maxTries)
                throw;
            CountedSave::pauseAfterCollision(tries);
        }
    }
    const QString number = query.value(0).toString();
    if (number.trimmed().isEmpty())
        throw AppError(QStringLiteral("Nomor transaksi tidak dapat dibuat."));
    return number;
}

QString GenNomorPOTiket(const QString &unit)
{
    try {
        return GenTransNum(unit, QStringLiteral("POTIKET"), QStringLiteral("TPO"), true);
    } catch (const AppError &) {  // a refusal or a database error: no number
        return {};
    }
}
