#pragma once
// The item model behind a data grid: one column per declared grid column (not per
// field), one row per visible dataset row. Cells show the column's formatted text and
// take its alignment; rows take the look the window gives them and a tint when they are
// selected. Edits go to the column's field through the dataset.
//
// With grouping or a tree the model arranges the rows itself, as a proxy that keeps only
// row numbers (the dataset's rows are never copied): grouped, the rows are ordered by the
// group columns (keeping the dataset's order within a group) with a header row before
// each group and, when asked, a footer row with the group's sums after it; as a tree, the
// rows follow their parents depth first. Any change of the rows then rebuilds the
// arrangement once, lazily, when the view next asks.

#include "platform/data/data_set_model.h"

#include <QHash>
#include <QSet>

class DataGrid;

class GridModel : public DataSetModel
{
    Q_OBJECT
public:
    enum class RowKind { Data, GroupHeader, GroupFooter };
    enum Role { RowKindRole = Qt::UserRole + 1, GroupTextRole, GroupLevelRole, GroupCountRole };

    struct Group
    {
        RowKind kind = RowKind::GroupHeader;
        int level = 0;            // 0: the outermost group column
        int column = -1;          // the grid column grouped by
        QVariant value;           // the group's value in that column
        QString path;             // the values of this group and its parents: the group's identity
        int count = 0;            // data rows in the group
        QHash<int, qint64> sums;  // column -> fixed-point sum of its rows
    };

    GridModel(const DataGrid &grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Whether the last edit given to setData was refused (not taken by the dataset).
    bool lastEditRefused() const { return m_lastEditRefused; }
    void clearLastEditRefused() { m_lastEditRefused = false; }
    // An editor refused what was typed before it came to the model (an amount that is none).
    void markEditRefused() { m_lastEditRefused = true; }

    // The grid changes its list of columns only between these calls.
    void beginAddColumn(int column) { beginInsertColumns({}, column, column); }
    void endAddColumn() { endInsertColumns(); }
    void beginColumnsReset() { beginResetModel(); }
    void endColumnsReset() { endResetModel(); }
    // Every cell's look may have changed (the selection, the rows' look).
    void lookChanged();
    // The grouping or the tree changed: the rows are arranged again.
    void rearrange();

    bool isArranged() const;
    int dataRow(int modelRow) const;  // -1 for a group's header or footer
    int modelRow(int dataRow) const;  // -1 when its group is collapsed
    RowKind rowKind(int modelRow) const;
    const Group *group(int modelRow) const;  // nullptr for a data row
    int treeDepth(int modelRow) const;       // 0 without a tree
    int dataOrdinal(int modelRow) const;     // how many data rows are shown before it

protected:
    void dataSetAboutToReset() override;
    void dataSetReset() override;
    void dataSetAboutToInsert(int first, int last) override;
    void dataSetInserted() override;
    void dataSetAboutToRemove(int first, int last) override;
    void dataSetRemoved() override;
    void dataSetRowChanged(int row) override;

private:
    void ensureArranged() const;
    void arrangeGroups() const;
    void arrangeTree() const;

    const DataGrid &m_grid;
    bool m_resetting = false;
    bool m_lastEditRefused = false;
    mutable bool m_arranged = false;  // the arrangement below is up to date
    mutable QList<int> m_rows;        // model row -> data row, or -(group index + 1)
    mutable QList<int> m_modelRowOf;  // data row -> model row, -1 when hidden
    mutable QList<Group> m_groups;
    mutable QList<int> m_depth;    // tree: model row -> depth
    mutable QList<int> m_ordinal;  // model row -> data rows shown before it
};
