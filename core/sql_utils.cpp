/*
 * Keeps the program's one connection in a function-local static pointer, and every helper reaches
 * it through that pointer. RequireKoneksi turns a missing connection into DbError. OpenSQL
 * classifies a statement by its first five characters before creating and running the query, and
 * QueryValue reads one cell through OpenSQL. The transaction calls forward to the connection's
 * transaction manager, while the quoting and formatting helpers only build text and touch no
 * connection.
 */
#include "core/sql_utils.h"

#include "core/wait_notice.h"
#include "platform/data/script_runner.h"

#include <cmath>

namespace {

DbConnection *&sharedConnection()
{
    // Initialised on first call; SetKoneksi writes through the returned reference.
    static DbConnection *connection = nullptr;
    return connection;
}

// Trims blanks and control characters at both ends, as the statement check needs.
QString trimmedForCheck(const QString &sql)
{
    qsizetype begin = 0;
    qsizetype end = sql.size();
    // Any character at or below the space code, tabs and line breaks included, counts as blank; an
    // all-blank text trims to empty.
    while (begin < end && sql.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && sql.at(end - 1).unicode() <= 0x20)
        --end;
    return sql.mid(begin, end - begin);
}

enum class StatementKind { Execute, Open, Unknown };

StatementKind kindOf(const QString &upperTrimmed)
{
    static const QStringList executed = {QStringLiteral("UPDAT"), QStringLiteral("INSER"), QStringLiteral("DELET"),
                                         QStringLiteral("ALTER"), QStringLiteral("CREAT"), QStringLiteral("CALL "),
                                         QStringLiteral("DROP ")};
    static const QStringList opened = {QStringLiteral("SELEC"), QStringLiteral("OPEN "), QStringLiteral("SHOW "),
                                       QStringLiteral("WITH "), QStringLiteral("DESCR")};
    // A text shorter than five characters gives a shorter head that matches no entry, so "DROP"
    // alone is Unknown.
    const QString head = upperTrimmed.left(5);
    if (executed.contains(head))
        return StatementKind::Execute;
    if (opened.contains(head))
        return StatementKind::Open;
    return StatementKind::Unknown;
}

}  // namespace

void SetKoneksi(DbConnection *connection)
{
    sharedConnection() = connection;
}

DbConnection *GetKoneksi()
{
    return sharedConnection();
}

DbConnection &RequireKoneksi()
{
    DbConnection *connection = sharedConnection();
    if (!connection)
        throw DbError(QStringLiteral("No database connection."));
    return *connection;
}

bool ReopenLostKoneksi()
{
    DbConnection *connection = sharedConnection();
    // With no connection, or with one that is not lost, there is nothing to reopen, and that
    // counts as success.
    if (!connection || !connection->isLost())
        return true;
    // Held until the return, so the busy cursor covers the whole reopen.
    const WaitNotice wait;
    return connection->reopenIfLost();
}

std::unique_ptr<DbQuery> OpenSQL(const QString &sql)
{
    // Only this copy is trimmed and upper-cased. For example, "\n  select 1" checks as "SELECT 1",
    // has the head "SELEC" and is opened, while the query below still receives the text with its
    // leading newline.
    const QString check = trimmedForCheck(sql).toUpper();
    if (check.isEmpty())
        throw DbError(QStringLiteral("SQL is empty."));
    const StatementKind kind = kindOf(check);
    if (kind == StatementKind::Unknown)
        throw DbError(QStringLiteral("SQL not run: statement kind not handled."), 0, sql);
    auto query = std::make_unique<DbQuery>(RequireKoneksi(), sql);
    if (kind == StatementKind::Execute)
        query->execute();
    else
        query->open();
    return query;
}

bool RunScript(const QStringList &lines)
{
    try {
        RunSqlScript(RequireKoneksi(), lines.join(u'\n'));
        return true;
    } catch (...) {
        return false;
    }
}

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QVariant QueryValue(const QString &sql, int fieldType)
{
    const std::unique_ptr<DbQuery> query = OpenSQL(sql);
    // With no field or no row, value stays invalid; isNull treats that as null, and each branch
    // below maps it to its empty value.
    const bool hasValue = query->fieldCount() > 0 && !query->eof();
    const QVariant value = hasValue ? query->value(0) : QVariant();
    query->close();
    switch (fieldType) {
    case QueryValueText: return value.isNull() ? QString() : value.toString();
    case QueryValueInteger: return value.isNull() ? 0 : value.toInt();
    case QueryValueFloat: return value.isNull() ? 0.0 : value.toDouble();
    case QueryValueDate: {
        QDateTime dt = value.toDateTime();
        // A value holding a plain QDate that does not convert to a date-time becomes midnight of
        // that day.
        if (!dt.isValid() && value.metaType() == QMetaType::fromType<QDate>())
            dt = QDateTime(value.toDate(), QTime(0, 0));
        return dt.isValid() ? dt : ZeroDateTime();
    }
    default: return {};
    }
}

QString QStr(const QString &text)
{
    QString doubled = text;
    // Example: O'Brien becomes 'O''Brien'.
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString DateToSql(const QDateTime &value)
{
    return DateToSql(value.date());
}

QString DateToSql(const QDate &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

QString FloatToSqlStr(double value)
{
    if (!std::isfinite(value))
        throw DbError(QStringLiteral("%1 cannot be written into SQL.").arg(value));
    return QString::number(value, 'g', 15);
}

void BeginTrans()
{
    RequireKoneksi().transactions().begin();
}

void CommitTrans()
{
    QString failure;
    // The manager writes its reason into failure, and the reason is thrown only when commit
    // reports false.
    if (!RequireKoneksi().transactions().commit(&failure))
        throw DbError(QStringLiteral("Terjadi error saat menyimpan transaksi:\r") + failure);
}

void RollbackTrans()
{
    RequireKoneksi().transactions().rollback();
}
