/*
 * Wraps a DataSet as a flat table model: row and column counts come straight from the dataset, and
 * each dataset signal goes through a protected virtual hook into the matching begin or end call of
 * the model. setDataSet swaps the source inside one model reset and rewires those signals. setData
 * moves the dataset to the edited row, then runs edit, setValue and post, and goes back to the
 * earlier current row when the edited one was elsewhere.
 */
#include "platform/data/data_set_model.h"

#include "platform/data/data_set.h"
#include "platform/data/db_error.h"
#include "platform/data/error_text.h"

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(DataSet *dataSet)
{
    // The reset brackets both the disconnect and the reconnect, so a view never reads counts from
    // a half-switched dataset.
    beginResetModel();
    // Only this model's connections are dropped. The QPointer is null once the old dataset is
    // destroyed, and then nothing is disconnected.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        // Each signal calls a virtual hook through a lambda, so a subclass's override is the one
        // that runs.
        connect(dataSet, &DataSet::aboutToReset, this, [this] { dataSetAboutToReset(); });
        connect(dataSet, &DataSet::reset, this, [this] { dataSetReset(); });
        connect(dataSet, &DataSet::aboutToInsertRows, this,
                [this](int first, int last) { dataSetAboutToInsert(first, last); });
        connect(dataSet, &DataSet::rowsInserted, this, [this] { dataSetInserted(); });
        connect(dataSet, &DataSet::aboutToRemoveRows, this,
                [this](int first, int last) { dataSetAboutToRemove(first, last); });
        connect(dataSet, &DataSet::rowsRemoved, this, [this] { dataSetRemoved(); });
        connect(dataSet, &DataSet::rowChanged, this, [this](int row) { dataSetRowChanged(row); });
    }
    endResetModel();
}

void DataSetModel::dataSetRowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // Only top-level rows exist: a valid parent, or no dataset, gives 0, which keeps the model
    // flat.
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->rowCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // The edit role gets the same stored value as the display role, so an editor opens on what the
    // cell shows.
    if (!m_dataSet || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_dataSet->valueAt(index.row(), index.column());
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataSet)
        return {};
    // Row headers are 1-based: section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_dataSet->fieldCount())
        return {};
    return m_dataSet->field(section).name;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The row test turns down an index whose row has gone since the editor opened.
    if (!m_editable || !m_dataSet || role != Qt::EditRole || !index.isValid() || index.row() >= m_dataSet->rowCount())
        return false;
    // The cell of a row the user has already left (an editor committed as the current row
    // moves on) is posted on its own row; the current row stays where it went.
    const bool otherRow = m_dataSet->currentRow() != index.row();
    // The bookmark is taken before the move, so backToCurrent returns to the row that was current.
    const Bookmark current = m_dataSet->bookmark();
    auto backToCurrent = [&] {
        if (otherRow)
            m_dataSet->gotoBookmark(current);
    };
    m_dataSet->setCurrentRow(index.row());
    m_dataSet->edit();
    try {
        m_dataSet->setValue(index.column(), value);
    } catch (const DbError &) {  // a value that does not fit the field is not taken
        // Cancel drops the edit begun above, so the dataset is not left half-edited when the call
        // returns false.
        m_dataSet->cancel();
        backToCurrent();
        return false;
    }
    try {
        m_dataSet->post();
    } catch (const AppError &error) {  // the server, or the window's own row rules, refused it
        m_dataSet->cancel();
        backToCurrent();
        emit editFailed(UserErrorText(error));  // a duplicate code reads as the user's message
        return false;
    }
    backToCurrent();
    return true;
}
