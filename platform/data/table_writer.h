#pragma once
// Writes rows of one table by their key, with bound values: what a dataset uses to post
// its own edits (see DataSet::setUpdateTable).
//
//     TableWriter writer(connection, "acc_jurnal_detail");
//     const qint64 id = writer.insert({{"kode_jurnal", 12}, {"rekening", "1110001"}});
//     writer.update({{"uraian", "Kas"}}, {{"id", id}});
//     writer.remove({{"id", id}});
//
// - The table's columns are read once from the server (information_schema). Names that
//   are not columns of the table (a joined or computed field of the query) are left out.
// - A null value is never written into a NOT NULL column: an insert leaves the column
//   out, so the server gives it its default; an update writes DEFAULT. A NOT NULL column
//   without a default gets the empty value of its type ('' or 0).
// - An update or delete that matches no row (someone else deleted it meanwhile) throws
//   RowChangedMeanwhile (row_as_read.h): it is a failure, not a silent success. An update
//   that changes nothing because the stored values already match is not one.
// - With the row as it was read (the ...AsRead members), the row is first locked and
//   compared with those values, and only what differs from them is written: a row that
//   another user changed or deleted meanwhile is refused (row_as_read.h says how).
// - The table and column names are checked to be plain identifiers and written between
//   backquotes; every value is bound.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class DbConnection;

using ColumnValues = QList<QPair<QString, QVariant>>;

class TableWriter
{
public:
    TableWriter(DbConnection &connection, const QString &table);

    QString table() const { return m_table; }
    bool hasColumn(const QString &name) const;
    QString autoIncrementColumn() const;  // empty when the table has none

    // Returns the id the server gave an auto-increment column (0 when none).
    qint64 insert(const ColumnValues &values);
    void update(const ColumnValues &changed, const ColumnValues &key);
    void remove(const ColumnValues &key);

    // The row of `key` locked (select ... for update) and compared with `asRead`; throws
    // RowChangedMeanwhile when it is gone or differs. Names that are not columns, and the
    // key's own columns, are left out of the comparison.
    void checkAsRead(const ColumnValues &key, const ColumnValues &asRead) const;
    // checkAsRead, then an update of the columns of `values` whose value differs from
    // `asRead` (or that it does not hold), in one transaction (the running one or its
    // own). Returns whether anything was written.
    bool updateAsRead(const ColumnValues &values, const ColumnValues &key, const ColumnValues &asRead);
    // checkAsRead, then the delete, in one transaction.
    void removeAsRead(const ColumnValues &key, const ColumnValues &asRead);
    // The entries of `values` that differ from what `asRead` holds for the same column.
    ColumnValues changedFrom(const ColumnValues &values, const ColumnValues &asRead) const;

private:
    struct Column
    {
        QString name;
        bool nullable = true;
        bool hasDefault = false;
        bool autoIncrement = false;
        bool numeric = false;
        bool text = false;
        bool floating = false;  // float, double, decimal: amounts, compared to the cent
    };

    void loadColumns() const;
    const Column *column(const QString &name) const;
    QString whereClause(const ColumnValues &key, QList<QVariant> &bound) const;
    bool rowExists(const ColumnValues &key) const;
    static QVariant emptyValueOf(const Column &column);
    static bool sameValue(const Column &column, const QVariant &a, const QVariant &b);
    QString asReadCondition(const ColumnValues &key, const ColumnValues &asRead, QList<QVariant> &bound) const;

    DbConnection &m_connection;
    QString m_table;
    mutable bool m_loaded = false;
    mutable QList<Column> m_columns;
    mutable QHash<QString, int> m_columnByName;  // lower-case name -> index
};
