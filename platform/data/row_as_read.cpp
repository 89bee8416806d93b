/*
 * Builds the refusal error for a row that another user changed or deleted after it was read, and
 * copies a query's current row into a RowAsRead. The check and the save each make a TableWriter
 * for the table on every call.
 */
#include "platform/data/row_as_read.h"

#include "platform/data/db_query.h"

// A deleted row's message adds that nothing was saved, while a changed row's message is
// changedText() as it stands.
RowChangedMeanwhile::RowChangedMeanwhile(bool deleted, const QString &table)
    : DbError(deleted ? deletedText() + QStringLiteral(" Tidak ada yang disimpan.") : changedText())
    , m_deleted(deleted)
    , m_table(table)
{
}

// m_deleted keeps its default false here, so deleted() is false for any form-written message.
RowChangedMeanwhile::RowChangedMeanwhile(const QString &message, const QString &table)
    : DbError(message)
    , m_table(table)
{
}

QString RowChangedMeanwhile::changedText()
{
    return QStringLiteral("Data ini telah diubah oleh pengguna lain sejak Anda membacanya, "
                          "sehingga perubahan Anda tidak disimpan.\r"
                          "Baca ulang datanya (Refresh), lalu ulangi perubahan Anda.");
}

QString RowChangedMeanwhile::deletedText()
{
    return QStringLiteral("Data ini telah dihapus oleh pengguna lain.");
}

RowAsRead RowValuesOf(const DbQuery &query)
{
    RowAsRead values;
    for (int i = 0; i < query.fieldCount(); ++i)
        values.append({query.fieldName(i), query.value(i)});
    return values;
}

void CheckRowAsRead(DbConnection &connection, const QString &table, const ColumnValues &key, const RowAsRead &asRead)
{
    TableWriter(connection, table).checkAsRead(key, asRead);
}

bool WriteRowAsRead(DbConnection &connection, const QString &table, const ColumnValues &key, const RowAsRead &asRead,
                    const ColumnValues &values)
{
    // The result is TableWriter's own, false when the user changed nothing.
    return TableWriter(connection, table).updateAsRead(values, key, asRead);
}
