#pragma once
// Document numbers from the database's numbering routine gen_trans_num. Series in use
// (name / prefix): "Jurnal Umum" / "JU0", "Topup Saldo" / "KTS", "POTIKET" / "TPO",
// "PRINT_INVOICE" / "INV", "PRINT_BATCH_TIKET" / "BAT", "Jurnal Cancel Tiket" / "KCO".
// A number taken inside a transaction that is rolled back is given out again.

#include <QString>

// The next number of the series in the unit. The arguments are checked in this order:
//   unit code of 3 characters, else AppError "Kode unit harus 3 digit.";
//   prefix of 3 characters, else "Prefix nomor harus 3 digit.";
//   series name of 1-40 characters, else
//   "Nama Kode Transaksi tidak valid, harus 1-40 karakter.".
// A database error passes on as DbError; an empty answer of the routine throws AppError
// ("Nomor transaksi tidak dapat dibuat."): the result is never an empty number.
QString GenTransNum(const QString &unit, const QString &series, const QString &prefix, bool flag);

// The next purchase-order number of a booking ("POTIKET" / "TPO"), or empty text when
// none could be made for any reason. Callers treat empty text as a failure and never
// save a booking without a number.
QString GenNomorPOTiket(const QString &unit);
