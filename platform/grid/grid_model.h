#pragma once
// The item model behind a data grid: one column per declared grid column (not per
// field), one row per visible dataset row. Cells show the column's formatted text and
// take its alignment; rows take the look the window gives them and a tint when they are
// selected. Edits go to the column's field through the dataset.

#include "platform/data/data_set_model.h"

class DataGrid;

class GridModel : public DataSetModel
{
    Q_OBJECT
public:
    GridModel(const DataGrid &grid, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The grid changes its list of columns only between these calls.
    void beginAddColumn(int column) { beginInsertColumns({}, column, column); }
    void endAddColumn() { endInsertColumns(); }
    void beginColumnsReset() { beginResetModel(); }
    void endColumnsReset() { endResetModel(); }
    // Every cell's look may have changed (the selection, the rows' look).
    void lookChanged();

private:
    const DataGrid &m_grid;
};
