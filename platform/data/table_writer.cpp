/*
 * Writes rows of one table by their key, using column facts read once from information_schema and
 * kept afterwards. insert, update and remove build statements with backquoted names and named
 * placeholders: v for inserted values, s for set values, k for the key and r for values as read.
 * Names that are not columns of the table are skipped. updateAsRead and removeAsRead work inside a
 * transaction: they lock the row with "select ... for update" while comparing it to what the
 * caller first read, and throw RowChangedMeanwhile when the row is gone or differs. After that
 * check they write only the columns whose values changed.
 */
#include "platform/data/table_writer.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "platform/data/sql_text.h"
#include "platform/data/transaction.h"

#include <algorithm>
#include <cmath>

namespace {

// Quotes each part of the name apart, so "db.t" becomes "`db`.`t`".
QString quoted(const QString &identifier)
{
    QStringList parts = identifier.split(u'.');
    for (QString &part : parts)
        part = u'`' + part + u'`';
    return parts.join(u'.');
}

}  // namespace

TableWriter::TableWriter(DbConnection &connection, const QString &table)
    : m_connection(connection)
    , m_table(table)
{
    // The name is checked here because every statement writes it into its text.
    if (!IsSqlIdentifier(table))
        throw DbError(QStringLiteral("'%1' is not a plain table name.").arg(table));
}

void TableWriter::loadColumns() const
{
    // m_loaded is set only after a successful read, so a load that threw (table not found) is
    // tried again on the next call.
    if (m_loaded)
        return;
    const qsizetype dot = m_table.indexOf(u'.');
    // An unqualified name is looked up in the current database. "shop.bank" instead binds skema =
    // "shop" and tabel = "bank".
    DbQuery q(m_connection,
              QStringLiteral("select column_name, is_nullable, column_default, extra, data_type "
                             "from information_schema.columns "
                             "where table_schema = %1 and table_name = :tabel order by ordinal_position")
                  .arg(dot < 0 ? QStringLiteral("database()") : QStringLiteral(":skema")));
    q.bind(QStringLiteral("tabel"), dot < 0 ? m_table : m_table.mid(dot + 1));
    if (dot >= 0)
        q.bind(QStringLiteral("skema"), m_table.left(dot));
    QList<Column> columns;
    for (q.open(); !q.eof(); q.next()) {
        // A generated column (a key's form of another column) is computed by the server:
        // never written, never compared.
        if (q.value(3).toString().contains(QStringLiteral("GENERATED"), Qt::CaseInsensitive))
            continue;
        Column c;
        c.name = q.value(0).toString();
        c.nullable = q.value(1).toString().compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
        // A nullable column without a default reports 'NULL'; a NOT NULL one without a
        // default reports nothing at all.
        c.hasDefault = !q.value(2).isNull();
        c.autoIncrement = q.value(3).toString().contains(QStringLiteral("auto_increment"), Qt::CaseInsensitive);
        const QString type = q.value(4).toString().toLower();
        // Matched against information_schema's data_type, which holds the bare type name without
        // its length or "unsigned".
        c.numeric = QStringList{"tinyint", "smallint", "mediumint", "int", "bigint",
                                "decimal", "float",    "double",    "bit", "year"}
                        .contains(type);
        // The test for "char" covers char and varchar, and the test for "text" covers all text
        // kinds; enum and set are compared as texts as well.
        c.text = type.contains(QStringLiteral("char")) || type.contains(QStringLiteral("text"))
            || type == QStringLiteral("enum") || type == QStringLiteral("set");
        // Decimal is counted with the floating types so that amounts are compared to the cent.
        c.floating =
            type == QStringLiteral("float") || type == QStringLiteral("double") || type == QStringLiteral("decimal");
        columns.append(c);
    }
    q.close();
    // A table whose columns are all generated would also end up here, since generated columns were
    // skipped.
    if (columns.isEmpty())
        throw DbError(QStringLiteral("Table '%1' not found.").arg(m_table));
    m_columns = columns;
    m_columnByName.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        m_columnByName.insert(m_columns.at(i).name.toLower(), i);
    m_loaded = true;
}

const TableWriter::Column *TableWriter::column(const QString &name) const
{
    loadColumns();
    const auto found = m_columnByName.constFind(name.toLower());
    // The pointer stays valid as long as m_columns is not replaced, and it is replaced only before
    // m_loaded is set.
    return found == m_columnByName.constEnd() ? nullptr : &m_columns.at(found.value());
}

bool TableWriter::hasColumn(const QString &name) const
{
    return column(name) != nullptr;
}

QString TableWriter::autoIncrementColumn() const
{
    loadColumns();
    // Gives the first auto-increment column in ordinal order, or an empty text when there is none.
    for (const Column &c : m_columns)
        if (c.autoIncrement)
            return c.name;
    return {};
}

QVariant TableWriter::emptyValueOf(const Column &column)
{
    // Gives "" for text and 0 for a number. Other types, such as dates and blobs, get a null
    // QVariant, which callers read as having no empty value.
    if (column.text)
        return QString(QLatin1String(""));
    if (column.numeric)
        return 0;
    return {};
}

QString TableWriter::whereClause(const ColumnValues &key, QList<QVariant> &bound) const
{
    // Refusing an empty key means an update or delete never runs without a condition, so it can
    // never touch every row.
    if (key.isEmpty())
        throw DbError(QStringLiteral("Rows of '%1' are written by their key, and none is given.").arg(m_table));
    QStringList conditions;
    for (const auto &[name, value] : key) {
        const Column *c = column(name);
        if (!c)
            throw DbError(QStringLiteral("The key field '%1' is not a column of '%2'.").arg(name, m_table));
        // A null key is refused because "= NULL" would match no row at all.
        if (value.isNull())
            throw DbError(QStringLiteral("The row of '%1' has no key value.").arg(m_table));
        // Placeholders are numbered by their place in bound. The key {id: 5, kode: "A"} gives
        // "`id` = :k0 and `kode` = :k1".
        conditions << QStringLiteral("%1 = :k%2").arg(quoted(c->name)).arg(bound.size());
        bound << value;
    }
    return conditions.join(QStringLiteral(" and "));
}

bool TableWriter::rowExists(const ColumnValues &key) const
{
    QList<QVariant> bound;
    const QString where = whereClause(key, bound);
    DbQuery q(m_connection, QStringLiteral("select count(*) from %1 where %2").arg(quoted(m_table), where));
    for (int i = 0; i < bound.size(); ++i)
        q.bind(QStringLiteral("k%1").arg(i), bound.at(i));
    q.open();
    // The row exists when at least one row matches the key.
    const bool exists = q.value(0).toLongLong() > 0;
    q.close();
    return exists;
}

qint64 TableWriter::insert(const ColumnValues &values)
{
    loadColumns();
    QStringList names;
    QList<QVariant> bound;
    for (const auto &[name, value] : values) {
        const Column *c = column(name);
        // Unknown names are skipped without error, and that includes generated columns.
        if (!c)
            continue;
        QVariant written = value;
        if (written.isNull()) {
            // A null value is left out when the server can fill it. Otherwise the empty value is
            // written: a null for a NOT NULL varchar without a default becomes "".
            if (c->nullable || c->hasDefault || c->autoIncrement)
                continue;  // the column's own default
            written = emptyValueOf(*c);
            if (written.isNull())
                continue;  // no empty value for this type: the server's strict mode decides
        }
        names << quoted(c->name);
        bound << written;
    }
    QStringList placeholders;
    for (int i = 0; i < bound.size(); ++i)
        placeholders << QStringLiteral(":v%1").arg(i);
    DbQuery q(m_connection,
              QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(quoted(m_table), names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    for (int i = 0; i < bound.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), bound.at(i));
    q.execute();
    // The id of the new row is returned only when the table has an auto-increment column;
    // otherwise 0 is returned.
    return autoIncrementColumn().isEmpty() ? 0 : q.lastInsertId();
}

void TableWriter::update(const ColumnValues &changed, const ColumnValues &key)
{
    QStringList assignments;
    QList<QVariant> bound;
    for (const auto &[name, value] : changed) {
        const Column *c = column(name);
        if (!c)
            continue;
        // A null for a NOT NULL column becomes DEFAULT when the column has one, else the empty
        // value for its type. When neither exists, the null is bound as it is and the server
        // decides.
        if (value.isNull() && !c->nullable) {
            if (c->hasDefault) {
                assignments << QStringLiteral("%1 = DEFAULT").arg(quoted(c->name));
                continue;
            }
            const QVariant empty = emptyValueOf(*c);
            if (!empty.isNull()) {
                assignments << QStringLiteral("%1 = :s%2").arg(quoted(c->name)).arg(bound.size());
                bound << empty;
                continue;
            }
        }
        assignments << QStringLiteral("%1 = :s%2").arg(quoted(c->name)).arg(bound.size());
        bound << value;
    }
    // When nothing is assigned, the method returns at once, before the key is checked or any
    // statement is sent.
    if (assignments.isEmpty())
        return;
    QList<QVariant> keyBound;
    const QString where = whereClause(key, keyBound);
    DbQuery q(m_connection,
              QStringLiteral("update %1 set %2 where %3")
                  .arg(quoted(m_table), assignments.join(QStringLiteral(", ")), where));
    // The s and k prefixes keep the set values and the key values apart in the same statement.
    for (int i = 0; i < bound.size(); ++i)
        q.bind(QStringLiteral("s%1").arg(i), bound.at(i));
    for (int i = 0; i < keyBound.size(); ++i)
        q.bind(QStringLiteral("k%1").arg(i), keyBound.at(i));
    // Writing a row with the values it already holds affects 0 rows. rowExists then finds the row,
    // and nothing is thrown.
    q.execute();
    // The server counts changed rows, not matched ones: none changed is a failure only
    // when the row is gone.
    if (q.rowsAffected() == 0 && !rowExists(key))
        throw RowChangedMeanwhile(true, m_table);
}

void TableWriter::remove(const ColumnValues &key)
{
    QList<QVariant> bound;
    const QString where = whereClause(key, bound);
    DbQuery q(m_connection, QStringLiteral("delete from %1 where %2").arg(quoted(m_table), where));
    for (int i = 0; i < bound.size(); ++i)
        q.bind(QStringLiteral("k%1").arg(i), bound.at(i));
    // Deleting a row that is already gone affects 0 rows and is reported as a row changed
    // meanwhile.
    q.execute();
    if (q.rowsAffected() == 0)
        throw RowChangedMeanwhile(true, m_table);
}

// ---------------------------------------------------------------- the row as it was read

bool TableWriter::sameValue(const Column &column, const QVariant &a, const QVariant &b)
{
    // As the check compares: an empty text is none, a number 0 is none, amounts to the cent.
    if (column.text)
        return a.toString() == b.toString();
    // Values are compared to the cent: 1.004 and 1.0 both round to 100 and count as the same
    // value.
    if (column.floating)
        return std::llround(a.toDouble() * 100.0) == std::llround(b.toDouble() * 100.0);
    if (column.numeric)
        return a.toLongLong() == b.toLongLong();
    // For the remaining types a null equals only another null.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // As a last resort the values are compared as text, for example a date read as a string
    // against a date value.
    return a == b || a.toString() == b.toString();
}

ColumnValues TableWriter::changedFrom(const ColumnValues &values, const ColumnValues &asRead) const
{
    ColumnValues changed;
    for (const auto &[name, value] : values) {
        const Column *c = column(name);
        if (!c)
            continue;
        // The column is looked up in asRead ignoring case. A column missing from asRead counts as
        // changed.
        const auto read = std::find_if(asRead.cbegin(), asRead.cend(), [&name](const auto &entry) {
            return entry.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (read == asRead.cend() || !sameValue(*c, read->second, value))
            changed.append({name, value});
    }
    return changed;
}

QString TableWriter::asReadCondition(const ColumnValues &key, const ColumnValues &asRead, QList<QVariant> &bound) const
{
    QStringList conditions;
    for (const auto &[name, value] : asRead) {
        const Column *c = column(name);
        if (!c)
            continue;  // joined or computed: not in the table
        // Key columns are left out of the comparison because the where clause already matches
        // them.
        const bool isKey = std::any_of(key.cbegin(), key.cend(), [&name](const auto &entry) {
            return entry.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (isKey)
            continue;
        const QString column = quoted(c->name);
        const QString placeholder = QStringLiteral(":r%1").arg(bound.size());
        // A text read empty and NULL are the same (an insert may leave either), so are a
        // number read as 0 and NULL; texts compare exactly, where the collation would
        // ignore case and trailing blanks; amounts to the cent.
        if (c->text) {
            // Never a null text: the driver would send NULL, and NULL equals nothing.
            bound << QVariant(value.toString().isNull() ? QString(QLatin1String("")) : value.toString());
            // Casting to binary makes "abc" and "ABC " differ, where the collation would count
            // them as equal.
            conditions
                << QStringLiteral("cast(coalesce(%1, '') as binary) = cast(%2 as binary)").arg(column, placeholder);
        } else if (c->numeric) {
            // A number read as null is compared as 0, and the column is coalesced to 0 to match.
            bound << (value.isNull() ? QVariant(0) : value);
            // Floating and decimal columns are compared after rounding both sides to 2 places,
            // which matches the cent rule in sameValue.
            conditions << (c->floating ? QStringLiteral("round(coalesce(%1, 0), 2) = round(%2, 2)")
                                       : QStringLiteral("coalesce(%1, 0) = %2"))
                              .arg(column, placeholder);
        } else if (!value.isNull()) {
            bound << value;
            // "<=>" is null-safe equality, used for the other types when a value was read.
            conditions << QStringLiteral("%1 <=> %2").arg(column, placeholder);
        } else {
            // A value read as null must still be null.
            conditions << QStringLiteral("%1 is null").arg(column);
        }
    }
    // With no column left to compare, the condition is "1", so the check tests only that the row
    // exists.
    return conditions.isEmpty() ? QStringLiteral("1") : conditions.join(QStringLiteral(" and "));
}

void TableWriter::checkAsRead(const ColumnValues &key, const ColumnValues &asRead) const
{
    QList<QVariant> keyBound;
    const QString where = whereClause(key, keyBound);
    QList<QVariant> readBound;
    const QString same = asReadCondition(key, asRead, readBound);
    // "for update" locks the row until the transaction ends, so no other session can change it
    // between this check and the write that follows.
    DbQuery q(m_connection,
              QStringLiteral("select (%1) as unchanged from %2 where %3 for update").arg(same, quoted(m_table), where));
    for (int i = 0; i < keyBound.size(); ++i)
        q.bind(QStringLiteral("k%1").arg(i), keyBound.at(i));
    for (int i = 0; i < readBound.size(); ++i)
        q.bind(QStringLiteral("r%1").arg(i), readBound.at(i));
    q.open();
    // When no row matches the key, found is false and the error reports the row as gone.
    const bool found = !q.eof();
    // The selected expression is 1 only when every compared column still holds its read value.
    const bool unchanged = found && q.value(0).toInt() == 1;
    q.close();
    if (!unchanged)
        throw RowChangedMeanwhile(!found, m_table);
}

bool TableWriter::updateAsRead(const ColumnValues &values, const ColumnValues &key, const ColumnValues &asRead)
{
    // The check and the write run inside one transaction, so the row lock taken by the check holds
    // until the commit.
    TransactionGuard guard(m_connection.transactions());
    checkAsRead(key, asRead);
    const ColumnValues changed = changedFrom(values, asRead);
    // Only the changed columns are written. When none changed, no update is sent and false is
    // returned.
    if (!changed.isEmpty())
        update(changed, key);
    QString failure;
    // A failed commit is thrown as a DbError carrying the failure text.
    if (!guard.commit(&failure))
        throw DbError(failure, 0, QStringLiteral("COMMIT"));
    // The result tells the caller whether any column was written.
    return !changed.isEmpty();
}

void TableWriter::removeAsRead(const ColumnValues &key, const ColumnValues &asRead)
{
    TransactionGuard guard(m_connection.transactions());
    checkAsRead(key, asRead);
    // The row was locked by the check above, so the delete removes exactly the row the caller
    // read.
    remove(key);
    QString failure;
    if (!guard.commit(&failure))
        throw DbError(failure, 0, QStringLiteral("COMMIT"));
}
