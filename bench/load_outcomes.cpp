#include "bench/load_outcomes.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

// How many rows hold each value of the first column (a name a save wrote).
QHash<QString, int> countsOf(DbConnection &connection, const QString &sql)
{
    DbQuery query(connection, sql);
    query.open();
    QHash<QString, int> counts;
    for (; !query.eof(); query.next())
        ++counts[query.value(0).toString()];
    return counts;
}

// The value of each row by its id: id first, value second.
QHash<qint64, QString> valuesOf(DbConnection &connection, const QString &sql)
{
    DbQuery query(connection, sql);
    query.open();
    QHash<qint64, QString> values;
    for (; !query.eof(); query.next())
        values.insert(query.value(0).toLongLong(), query.value(1).toString());
    return values;
}

// What finds a save of the operation again among the stored rows; none for an edit.
std::optional<QString> storedSql(const QString &operation)
{
    if (operation == QLatin1String("booking"))
        return QStringLiteral("select kode_booking from trans_issued where kode_booking like 'LD%'");
    if (operation == QLatin1String("ticket payment"))
        return QStringLiteral("select user_id from trans_issued_bayar");
    if (operation == QLatin1String("journal"))
        return QStringLiteral("select concat(unit, '|', bukti) from acc_jurnal where jenis = 'JU0'");
    if (operation == QLatin1String("cancellation"))
        return QStringLiteral("select keterangan from acc_jurnal where jenis = 'KCO'");
    return std::nullopt;
}

QString storedKey(const SaveRecord &record)
{
    return record.operation == QLatin1String("journal") ? record.unit + u'|' + record.key : record.key;
}

// Whether the edits of one row chain from start to stored (see load_outcomes.h). An edit
// whose commit is not known is followed only where the chain goes on from it.
bool EditsChain(const QList<SaveRecord> &edits, const QString &start, const QString &stored)
{
    QString current = start;
    QSet<int> used;
    for (;;) {
        QList<int> acknowledged;
        QList<int> unknown;
        for (int i = 0; i < edits.size(); ++i) {
            if (used.contains(i) || edits.at(i).from != current)
                continue;
            if (edits.at(i).outcome == SaveOutcome::Saved)
                acknowledged.append(i);
            else if (edits.at(i).outcome == SaveOutcome::Unknown)
                unknown.append(i);
        }
        if (acknowledged.size() > 1)
            return false;  // two acknowledged edits replaced the same value: one was lost
        int next = acknowledged.isEmpty() ? -1 : acknowledged.first();
        for (int u : unknown) {
            if (next >= 0)
                break;
            bool goesOn = edits.at(u).to == stored;
            for (int i = 0; i < edits.size() && !goesOn; ++i)
                goesOn = !used.contains(i) && edits.at(i).outcome == SaveOutcome::Saved
                    && edits.at(i).from == edits.at(u).to;
            if (goesOn)
                next = u;
        }
        if (next < 0)
            break;
        used.insert(next);
        current = edits.at(next).to;
    }
    for (int i = 0; i < edits.size(); ++i)
        if (edits.at(i).outcome == SaveOutcome::Saved && !used.contains(i))
            return false;
    return current == stored;
}

struct EditedColumn
{
    QString operation;
    QString sql;  // id and the stored value of every row the operation edits
};

const QList<EditedColumn> &editedColumns()
{
    static const QList<EditedColumn> columns = {
        {QStringLiteral("ticket edit"), QStringLiteral("select id, pass_name from trans_issued_detail")},
        {QStringLiteral("payment fix"), QStringLiteral("select id, round(paid * 100) from trans_issued_bayar")},
        {QStringLiteral("journal date"), QStringLiteral("select id, keterangan from acc_jurnal where jenis = 'JU0'")},
        {QStringLiteral("customer edit"), QStringLiteral("select id, alamat from ref_customer")},
        {QStringLiteral("supplier edit"), QStringLiteral("select id, alamat from ref_agen_supplier")},
    };
    return columns;
}

// The rows of one edited column whose edits do not chain to the stored value.
qint64 brokenChains(DbConnection &connection, const EditedColumn &column, const QList<SaveRecord> &records)
{
    QHash<qint64, QList<SaveRecord>> editsByRow;
    for (const SaveRecord &record : records)
        if (record.operation == column.operation)
            editsByRow[record.row].append(record);
    if (editsByRow.isEmpty())
        return 0;
    const QHash<qint64, QString> stored = valuesOf(connection, column.sql);
    // A payment's first amount is the one its insert wrote (found by the payment's user).
    QHash<qint64, QString> paymentStart;
    if (column.operation == QLatin1String("payment fix")) {
        QHash<QString, QString> insertedAmount;
        for (const SaveRecord &record : records)
            if (record.operation == QLatin1String("ticket payment"))
                insertedAmount.insert(record.key, record.to);
        const QHash<qint64, QString> users =
            valuesOf(connection, QStringLiteral("select id, user_id from trans_issued_bayar"));
        for (auto it = users.begin(); it != users.end(); ++it)
            paymentStart.insert(it.key(), insertedAmount.value(it.value()));
    }
    qint64 broken = 0;
    for (auto it = editsByRow.begin(); it != editsByRow.end(); ++it) {
        const QList<SaveRecord> &edits = it.value();
        QString start;
        if (column.operation == QLatin1String("payment fix")) {
            start = paymentStart.value(it.key());
        } else {
            // The row's first value: read by an edit, written by none (every edit writes a
            // tag of its own).
            QSet<QString> written;
            for (const SaveRecord &edit : edits)
                written.insert(edit.to);
            QSet<QString> firsts;
            for (const SaveRecord &edit : edits)
                if (!written.contains(edit.from))
                    firsts.insert(edit.from);
            start = firsts.size() == 1 ? *firsts.begin() : QString();
        }
        if (!stored.contains(it.key()) || !EditsChain(edits, start, stored.value(it.key())))
            ++broken;
    }
    return broken;
}

// Saved cancellations of a ticket whose NTC or paid amount was other when the window read
// it than when the cancellation landed (a payment or a fare edit in between): the journal
// cleared the receivable as it was read.
qint64 cancellationsOfStaleTickets(DbConnection &connection, const QList<SaveRecord> &records)
{
    const QHash<qint64, QString> money =
        valuesOf(connection,
                 QStringLiteral(
                     "select id, concat(round(ntc * 100), '|', round(paid * 100)) from trans_issued_detail"));
    qint64 stale = 0;
    for (const SaveRecord &record : records)
        if (record.operation == QLatin1String("cancellation") && record.outcome == SaveOutcome::Saved
            && money.value(record.row) != record.from)
            ++stale;
    return stale;
}

}  // namespace

QList<BookCheckResult> CheckSaveOutcomes(DbConnection &connection, const QList<SaveRecord> &records)
{
    qint64 savedMissing = 0;
    qint64 refusedStored = 0;
    qint64 unknown = 0;
    QHash<QString, QHash<QString, int>> storedByOperation;
    for (const SaveRecord &record : records) {
        if (record.outcome == SaveOutcome::Unknown)
            ++unknown;
        const std::optional<QString> sql = storedSql(record.operation);
        if (!sql)
            continue;
        if (!storedByOperation.contains(record.operation))
            storedByOperation.insert(record.operation, countsOf(connection, *sql));
        const int stored = storedByOperation.value(record.operation).value(storedKey(record));
        if (record.outcome == SaveOutcome::Saved && stored != 1)
            ++savedMissing;
        else if (record.outcome == SaveOutcome::Refused && stored != 0)
            ++refusedStored;
    }
    QList<BookCheckResult> results = {
        {QStringLiteral("bookings, payments, journals, cancellations told saved, not stored exactly once"),
         savedMissing},
        {QStringLiteral("bookings, payments, journals, cancellations told refused, yet stored"), refusedStored},
    };
    for (const EditedColumn &column : editedColumns())
        results.append({column.operation
                            + QStringLiteral(": rows whose acknowledged edits do not chain to the "
                                             "stored value (an acknowledged edit lost, or a refused "
                                             "one landed)"),
                        brokenChains(connection, column, records)});
    results.append({QStringLiteral("cancellations saved from a ticket whose NTC or paid changed after it was read "
                                   "(the cancellation writer does not compare them)"),
                    cancellationsOfStaleTickets(connection, records)});
    results.append({QStringLiteral("(not a violation) saves told it is not known whether they were written: ")
                        + QString::number(unknown),
                    0});
    return results;
}
