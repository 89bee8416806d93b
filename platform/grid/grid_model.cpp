#include "platform/grid/grid_model.h"

#include "platform/grid/data_grid.h"

#include <QFont>

GridModel::GridModel(const DataGrid &grid, QObject *parent)
    : DataSetModel(nullptr, parent)
    , m_grid(grid)
{
    setEditable(true);  // which cells take edits is decided by flags() below
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const DataSet *ds = dataSet();
    if (!ds || !index.isValid() || index.row() >= ds->rowCount() || index.column() >= columnCount())
        return {};
    const GridColumn &column = m_grid.column(index.column());
    switch (role) {
    case Qt::DisplayRole: return m_grid.cellText(index.row(), index.column());
    case Qt::EditRole: {
        const int field = ds->fieldIndex(column.field);
        return field >= 0 ? ds->valueAt(index.row(), field) : QVariant();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(DefaultAlignment(column.format));
    case Qt::BackgroundRole: {
        const DataGrid::RowLook look = m_grid.rowLook(index.row());
        return look.background.isValid() ? QVariant(look.background) : QVariant();
    }
    case Qt::ForegroundRole: {
        const DataGrid::RowLook look = m_grid.rowLook(index.row());
        return look.text.isValid() ? QVariant(look.text) : QVariant();
    }
    case Qt::FontRole: {
        if (!m_grid.rowLook(index.row()).bold)
            return {};
        QFont font = m_grid.font();
        font.setBold(true);
        return font;
    }
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < columnCount() ? QVariant(m_grid.column(section).title) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && m_grid.isEditable() && dataSet()) {
        const GridColumn &column = m_grid.column(index.column());
        if (!column.readOnly && !column.cellText && dataSet()->fieldIndex(column.field) >= 0)
            result |= Qt::ItemIsEditable;
    }
    return result;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = dataSet()->fieldIndex(m_grid.column(index.column()).field);
    return DataSetModel::setData(createIndex(index.row(), field), value, role);
}

void GridModel::lookChanged()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}
