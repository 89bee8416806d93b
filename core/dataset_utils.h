#pragma once
// Routines over the in-memory datasets of the windows: re-reading while keeping each
// one's current row, emptying a line table, and deleting the rows selected in a grid.

#include "platform/data/data_set.h"
#include "platform/data/row_selection.h"

#include <QList>
#include <QString>

// Re-reads the datasets and returns each to the row it stood on, where that row is
// still there. Without reopen: from the last to the first, each open dataset is
// bookmarked and refreshed; then, from the first to the last, each goes back to its
// bookmark. With reopen: from the last to the first, each open one is bookmarked and
// closed; then, from the first to the last, every one is opened (also those that were
// closed before) and goes back to its bookmark.
void RefreshKeepPosition(const QList<DataSet *> &dataSets, bool reopen = false);

// Cancels a pending edit or insert and deletes every row, one by one (so "after
// delete" handlers run for each), with the controls held meanwhile.
void ClearDataSet(DataSet &dataSet);

// Asks "Akan menghapus data dipilih?" and, unless the answer is "Tidak", deletes the
// grid's selected rows from the table, one statement per row in selection order:
// "delete from <table> where <keyColumn> = :key" with the row's key bound. Nothing is
// asked when the dataset has no rows or nothing is selected. The table and key column
// names come from code and must be plain identifiers (DbError otherwise). The dataset
// is not re-read and the selection is not cleared: callers re-read their list. The
// deletes run in one transaction (joining a running one): a failing delete throws and
// none of the rows is deleted; the controls are enabled again. Returns whether the rows
// were deleted (false: nothing selected, or "Tidak").
bool DeleteSelectedRows(const RowSelection &grid, const QString &table, const QString &keyColumn);
