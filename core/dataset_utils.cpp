/*
 * Helpers over DataSet objects used by the windows. RefreshKeepPosition bookmarks each active
 * dataset going from last to first, then restores the bookmarks going from first to last.
 * ClearDataSet and DeleteSelectedRows hold the controls with a ControlsDisabled guard while they
 * move through rows. DeleteSelectedRows collects key values from the grid's selected bookmarks
 * first, then runs one parameterised delete per key inside a single transaction.
 */
#include "core/dataset_utils.h"

#include "core/messages.h"
#include "core/records/sql_utils.h"
#include "platform/data/sql_text.h"
#include "platform/data/transaction.h"

void RefreshKeepPosition(const QList<DataSet *> &dataSets, bool reopen)
{
    // Sized to match dataSets so index i pairs each dataset with its bookmark; an inactive dataset
    // keeps a default Bookmark, which bookmarkValid must accept before it is used.
    QList<Bookmark> bookmarks(dataSets.size());
    for (qsizetype i = dataSets.size() - 1; i >= 0; --i) {
        DataSet *dataSet = dataSets.at(i);
        if (!dataSet->isActive())
            continue;
        bookmarks[i] = dataSet->bookmark();
        if (reopen)
            dataSet->close();
        else
            dataSet->refresh();
    }
    for (qsizetype i = 0; i < dataSets.size(); ++i) {
        DataSet *dataSet = dataSets.at(i);
        if (reopen)
            dataSet->open();
        // With reopen, a dataset that was closed before is opened too, but it only moves if its
        // default bookmark passes bookmarkValid.
        if (dataSet->isActive() && dataSet->bookmarkValid(bookmarks.at(i)))
            dataSet->gotoBookmark(bookmarks.at(i));
    }
}

void ClearDataSet(DataSet &dataSet)
{
    dataSet.cancel();
    if (dataSet.isEmpty())
        return;
    ControlsDisabled hold(dataSet);
    dataSet.first();
    // Deleting from the first row until the set is empty ends only because each deleteRow removes
    // a row; on an empty set the loop never runs.
    while (!dataSet.isEmpty())
        dataSet.deleteRow();
}

bool DeleteSelectedRows(const RowSelection &grid, const QString &table, const QString &keyColumn)
{
    // The names are pasted into the SQL text rather than bound, so only identifiers pass; the
    // check runs first and throws even when nothing is selected.
    if (!IsSqlIdentifier(table) || !IsSqlIdentifier(keyColumn))
        throw DbError(QStringLiteral("Not a table or column name: %1, %2").arg(table, keyColumn));
    DataSet *dataSet = grid.dataSet();
    const QList<Bookmark> selected = grid.selectedBookmarks();
    if (!dataSet || dataSet->isEmpty() || selected.isEmpty())
        return false;
    if (ShowKonfirmasi(QStringLiteral("Akan menghapus data dipilih?")) == mrTidak)
        return false;

    ControlsDisabled hold(*dataSet);
    const int keyField = dataSet->requireField(keyColumn);
    QList<QVariant> keys;
    for (const Bookmark &bookmark : selected)
        if (dataSet->gotoBookmark(bookmark))  // a row no longer listed has nothing to delete
            keys.append(dataSet->value(keyField));

    const QString sql =
        QStringLiteral("delete from ") + table + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = :key");
    // All rows or none: a failing delete (a row still in use, say) undoes the others.
    DbConnection &connection = RequireKoneksi();
    TransactionGuard transaction(connection.transactions());
    DbQuery query(connection, sql);
    for (const QVariant &key : keys) {
        query.setSql(sql);
        query.bind(QStringLiteral("key"), key);
        query.execute();
    }
    QString failure;
    // The delete errors surface from execute before this point; only a failing commit is reported
    // here, tagged "COMMIT".
    if (!transaction.commit(&failure))
        throw DbError(failure, 0, QStringLiteral("COMMIT"));
    return true;
}
