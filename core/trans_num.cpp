/*
 * Checks the lengths of the unit, series and prefix, then asks the server's gen_trans_num for the
 * next number. It throws AppError when a check fails or the server gives a blank number.
 * GenNomorPOTiket uses it for the POTIKET series and turns any AppError into an empty text.
 */
#include "core/trans_num.h"

#include "core/sql_utils.h"

QString GenTransNum(const QString &unit, const QString &series, const QString &prefix, bool flag)
{
    if (unit.size() != 3)
        throw AppError(QStringLiteral("Kode unit harus 3 digit."));
    if (prefix.size() != 3)
        throw AppError(QStringLiteral("Prefix nomor harus 3 digit."));
    if (series.isEmpty() || series.size() > 40)
        throw AppError(QStringLiteral("Nama Kode Transaksi tidak valid, harus 1-40 karakter."));

    DbQuery query(RequireKoneksi(), QStringLiteral("select gen_trans_num(:series, :unit, :prefix, :flag)"));
    query.bind(QStringLiteral("series"), series);
    query.bind(QStringLiteral("unit"), unit);
    query.bind(QStringLiteral("prefix"), prefix);
    // The flag reaches the server as the text "Y" or "N".
    query.bind(QStringLiteral("flag"), flag ? QStringLiteral("Y") : QStringLiteral("N"));
    query.open();
    const QString number = query.value(0).toString();
    // A NULL result reads as an empty text, so it also throws here.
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
