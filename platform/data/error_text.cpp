#include "platform/data/error_text.h"

#include "platform/data/db_error.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcError, "kv.error")

namespace {

// The server's and the client library's error numbers that get a plain message.
enum ServerError {
    DupKey = 1022,
    DupEntry = 1062,
    DupEntryWithKeyName = 1586,
    RowIsReferenced = 1217,
    RowIsReferenced2 = 1451,
    NoReferencedRow = 1216,
    NoReferencedRow2 = 1452,
    LockWaitTimeout = 1205,
    LockDeadlock = 1213,
    AutoIncrementRead = 1467,
    RecordChangedSinceRead = 1020,
    SignalException = 1644,
    ServerShutdown = 1053,
    // A node of a cluster (Galera) that is not part of the cluster's primary part: it is
    // starting, catching up after a restart, or cut off from the other nodes ("WSREP has
    // not yet prepared node for application use"). It refuses every statement, COMMIT
    // included, until it is back in the cluster. Treated as a lost connection: the action
    // fails with the plain text (nothing of it is written), and the next action opens the
    // connection again from the profile, on a node that by then is usually back.
    NodeNotReady = 1047,
    ConnectionKilled = 1927,
    ClientInteractionTimeout = 4031,
    ServerGone = 2006,
    ServerLost = 2013,
    ServerLostExtended = 2055,
    BadNull = 1048,
    OutOfRange = 1264,
    DataTruncated = 1265,
    NoDefaultForField = 1364,
    WrongValueForField = 1366,
    TruncatedWrongValue = 1292,
    DataTooLong = 1406,
    DivisionByZero = 1365,
    ValueOutOfRange = 1690,
    ConstraintFailed = 4025,
    TableAccessDenied = 1142,
    ColumnAccessDenied = 1143,
    ProcedureAccessDenied = 1370,
    TableFull = 1114,
    DiskFull = 1021,
    ReadOnlyTable = 1036,
    ReadOnlyServer = 1290,
    ServerNoAnswer = ServerNoAnswerCode,
};

// The column the server names in its text ("... for column 'ref' at row 1", "... for
// column `db`.`t`.`tgl` at row 1", "Column 'nama' cannot be null", "Field 'kode' doesn't
// have a default value"): the last name of the quoted path; empty when it names none.
QString columnNamedIn(const QString &serverText)
{
    static const QRegularExpression column(QStringLiteral("(?:column|field) ((?:[`'][^`']+[`']\\.?)+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = column.match(serverText);
    if (!match.hasMatch())
        return {};
    QString path = match.captured(1);
    path.chop(1);  // the closing quote of the last name
    return path.mid(path.lastIndexOf(QRegularExpression(QStringLiteral("[`']"))) + 1);
}

// A duplicate of a key that names a number the user typed or was given: what is
// duplicated, by its caption, with the number ("Duplicate entry 'X' for key 'k'").
QString duplicateOfKnownKey(const QString &serverText)
{
    static const struct
    {
        const char *key;
        const char *text;
    } known[] = {
        {"uq_trans_issued_no_po", "No. Order %1 sudah dipakai oleh booking lain."},
        {"uq_trans_issued_detail_no_tiket", "No. Tiket %1 sudah diterbitkan pada tiket lain."},
    };
    const qsizetype keyAt = serverText.lastIndexOf(QStringLiteral(" for key '"));
    if (keyAt < 0)
        return {};
    const QString key = serverText.mid(keyAt + 10).section(u'\'', 0, 0).section(u'.', -1);
    const qsizetype valueAt = serverText.indexOf(QStringLiteral("entry '"));
    const QString value =
        valueAt < 0 || valueAt + 7 > keyAt ? QString() : serverText.mid(valueAt + 7, keyAt - valueAt - 8);
    for (const auto &entry : known)
        if (key == QLatin1String(entry.key))
            return QString::fromUtf8(entry.text).arg(value).simplified();
    return {};
}

// The plain message for the server's number, or a null text when the server's own text
// is to be shown.
QString plainMessageFor(int code, const QString &serverText)
{
    switch (code) {
    case DataTooLong: return ErrorTexts::textTooLong(columnNamedIn(serverText));
    case OutOfRange:
    case ValueOutOfRange: return ErrorTexts::numberOutOfRange(columnNamedIn(serverText));
    case DataTruncated:
    case WrongValueForField:
    case TruncatedWrongValue: return ErrorTexts::wrongValue(columnNamedIn(serverText));
    case BadNull:
    case NoDefaultForField: return ErrorTexts::valueRequired(columnNamedIn(serverText));
    case DivisionByZero: return ErrorTexts::divisionByZero();
    case ConstraintFailed: return ErrorTexts::ruleBroken();
    case TableAccessDenied:
    case ColumnAccessDenied:
    case ProcedureAccessDenied: return ErrorTexts::noRight();
    case TableFull:
    case DiskFull: return ErrorTexts::databaseFull();
    case ReadOnlyTable:
    case ReadOnlyServer: return ErrorTexts::readOnly();
    case DupKey:
    case DupEntry:
    case DupEntryWithKeyName: {
        const QString known = duplicateOfKnownKey(serverText);
        return known.isEmpty() ? ErrorTexts::duplicateKey() : known;
    }
    case RowIsReferenced:
    case RowIsReferenced2: return ErrorTexts::rowInUse();
    case NoReferencedRow:
    case NoReferencedRow2: return ErrorTexts::referencedRowMissing();
    case LockWaitTimeout:
    case LockDeadlock:
    case AutoIncrementRead:
    case RecordChangedSinceRead: return ErrorTexts::rowLocked();
    case ServerNoAnswer: return ErrorTexts::serverNoAnswer();
    default: return IsConnectionLostCode(code) ? ErrorTexts::connectionLost() : QString();
    }
}

}  // namespace

namespace {

// " (kolom <name>)" when the server named the column, else nothing.
QString columnPart(const QString &column)
{
    return column.isEmpty() ? QString() : QStringLiteral(" (kolom %1)").arg(column);
}

}  // namespace

namespace ErrorTexts {
QString textTooLong(const QString &column)
{
    return QStringLiteral("Isian terlalu panjang untuk disimpan%1. Perpendek isiannya, lalu simpan lagi.")
        .arg(columnPart(column));
}
QString numberOutOfRange(const QString &column)
{
    return QStringLiteral("Angka terlalu besar atau terlalu kecil untuk disimpan%1. Periksa angkanya, lalu "
                          "simpan lagi.")
        .arg(columnPart(column));
}
QString wrongValue(const QString &column)
{
    return QStringLiteral("Isian tidak sesuai dengan jenis datanya%1 (angka, tanggal atau teks yang salah). "
                          "Periksa isiannya, lalu simpan lagi.")
        .arg(columnPart(column));
}
QString valueRequired(const QString &column)
{
    return QStringLiteral("Isian wajib masih kosong%1. Lengkapi isiannya, lalu simpan lagi.").arg(columnPart(column));
}
QString divisionByZero()
{
    return QStringLiteral("Perhitungan gagal karena pembagian dengan nol. Periksa angka yang diisi.");
}
QString ruleBroken()
{
    return QStringLiteral("Isian melanggar aturan data yang disimpan. Periksa isiannya, lalu simpan lagi.");
}
QString noRight()
{
    return QStringLiteral("Akun database Anda tidak berhak menjalankan pekerjaan ini. Hubungi administrator.");
}
QString databaseFull()
{
    return QStringLiteral("Database penuh; data tidak dapat disimpan. Hubungi administrator.");
}
QString readOnly()
{
    return QStringLiteral("Database sedang hanya dapat dibaca; data tidak dapat disimpan. Hubungi administrator.");
}
QString duplicateKey()
{
    return QStringLiteral("Data yang sama sudah ada: kode atau nomornya sudah dipakai.");
}
QString rowInUse()
{
    return QStringLiteral("Data tidak dapat dihapus atau diubah karena masih dipakai oleh data lain.");
}
QString referencedRowMissing()
{
    return QStringLiteral("Data yang dirujuk tidak ditemukan; mungkin sudah dihapus oleh pengguna lain.");
}
QString connectionLost()
{
    return QStringLiteral("Koneksi ke database terputus; pekerjaan ini gagal.\r"
                          "Koneksi dibuka kembali saat Anda mengulanginya. Bila masih gagal, "
                          "periksa jaringan dan server database.");
}
QString serverNoAnswer()
{
    return QStringLiteral("Server database tidak menjawab dalam batas waktu tunggu; pekerjaan ini dihentikan "
                          "dan koneksi ditutup. Yang belum selesai disimpan tidak tersimpan.\r"
                          "Koneksi dibuka kembali saat Anda mengulanginya. Bila masih gagal, "
                          "periksa jaringan dan server database.");
}
QString rowLocked()
{
    return QStringLiteral("Data sedang dipakai oleh pengguna lain. Tunggu sebentar, lalu ulangi.");
}
QString savedByOthers()
{
    return QStringLiteral("Data yang sama sedang disimpan oleh pengguna lain, dan penyimpanan sudah "
                          "dicoba beberapa kali. Tidak ada yang tersimpan; silakan ulangi sebentar lagi.");
}
QString commitUnknown()
{
    return QStringLiteral("Koneksi ke database terputus saat data disimpan, dan belum dapat dipastikan "
                          "apakah data tersimpan. Periksa datanya setelah koneksi kembali sebelum "
                          "mengulanginya.");
}
}  // namespace ErrorTexts

QString UserErrorText(const DbError &error)
{
    if (error.code() == 0 || error.code() == SignalException)
        return error.message();
    const QString plain = plainMessageFor(error.code(), error.message());
    // The statement text holds placeholders, never the bound values.
    qCWarning(lcError).noquote() << "database error" << error.code() << error.message() << "in" << error.statement();
    return plain.isNull() ? error.message() : plain;
}

QString UserReasonText(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const DbError *>(&error);
    if (!dbError)
        return dynamic_cast<const AppError *>(&error) ? UserErrorText(error) : QString();
    if (dbError->code() == 0 || dbError->code() == SignalException)
        return dbError->message();
    const QString plain = plainMessageFor(dbError->code(), dbError->message());
    qCWarning(lcError).noquote() << "database error" << dbError->code() << dbError->message() << "in"
                                 << dbError->statement();
    return plain;
}

bool IsRefusal(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const DbError *>(&error);
    return dbError && dbError->code() == SignalException;
}

bool IsConnectionLostCode(int code)
{
    switch (code) {
    case ServerShutdown:
    case NodeNotReady:
    case ConnectionKilled:
    case ClientInteractionTimeout:
    case ServerGone:
    case ServerLost:
    case ServerLostExtended:
    case ServerNoAnswer: return true;
    default: return false;
    }
}

bool IsConnectionLost(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const DbError *>(&error);
    return dbError && IsConnectionLostCode(dbError->code());
}

bool IsConflictCode(int code)
{
    switch (code) {
    case LockWaitTimeout:
    case LockDeadlock:
    case AutoIncrementRead:
    case RecordChangedSinceRead: return true;
    default: return false;
    }
}

bool IsConflict(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const DbError *>(&error);
    return dbError && IsConflictCode(dbError->code());
}

QString UserErrorText(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const DbError *>(&error))
        return UserErrorText(*dbError);
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        return appError->message();
    return QString::fromUtf8(error.what());
}
