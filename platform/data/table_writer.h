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
//   DbError: it is a failure, not a silent success. An update that changes nothing
//   because the stored values already match is not one.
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

private:
    struct Column
    {
        QString name;
        bool nullable = true;
        bool hasDefault = false;
        bool autoIncrement = false;
        bool numeric = false;
        bool text = false;
    };

    void loadColumns() const;
    const Column *column(const QString &name) const;
    QString whereClause(const ColumnValues &key, QList<QVariant> &bound) const;
    bool rowExists(const ColumnValues &key) const;
    static QVariant emptyValueOf(const Column &column);
    QString notFoundMessage() const;

    DbConnection &m_connection;
    QString m_table;
    mutable bool m_loaded = false;
    mutable QList<Column> m_columns;
    mutable QHash<QString, int> m_columnByName;  // lower-case name -> index
};
