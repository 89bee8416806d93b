#pragma once
// DataSetModel: a dataset as a Qt table model, one column per field and one row per
// visible row, so a QTableView (or the grid) shows it straight from its rows: no widget
// per row, no copy. The dataset's notifications become the model's: inserted, removed
// and changed rows one by one, and one reset for a batch done with the controls
// disabled. Editable only when asked; an edited cell is posted to the dataset at once.
// A post the dataset refuses (the server said no to the row it writes back, or the
// window's before-post rule refused it) drops the edit and is announced by editFailed.

#include <QAbstractTableModel>
#include <QPointer>

class DataSet;

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    // Shows another dataset (or none): one reset of the model.
    void setDataSet(DataSet *dataSet);
    void setEditable(bool editable) { m_editable = editable; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    // What the model does on each notification of its dataset; a model that arranges
    // the rows its own way (the grid's groups) turns them into resets.
    virtual void dataSetAboutToReset() { beginResetModel(); }
    virtual void dataSetReset() { endResetModel(); }
    virtual void dataSetAboutToInsert(int first, int last) { beginInsertRows({}, first, last); }
    virtual void dataSetInserted() { endInsertRows(); }
    virtual void dataSetAboutToRemove(int first, int last) { beginRemoveRows({}, first, last); }
    virtual void dataSetRemoved() { endRemoveRows(); }
    virtual void dataSetRowChanged(int row);

signals:
    // An edited cell could not be posted (the server refused the row the dataset writes
    // back): the edit is dropped and the window tells the user.
    void editFailed(const QString &message);

private:
    QPointer<DataSet> m_dataSet;
    bool m_editable = false;
};
