#pragma once
// How the cells of a DataGrid are drawn and edited beyond plain text (used by DataGrid
// only): the buttons of a column drawn at the right of its cells and their clicks and
// hints, the drop-down list of a pick-list column, which shows texts and stores codes,
// and the amount edit of a money, percent or number column, which reads what is typed
// by the program's amount rules (ParseAmount): a refused text is told through the grid's
// editFailed and never stored; Enter or Tab on it leaves the editor open.

#include "platform/grid/grid_column.h"

#include <QStyledItemDelegate>

class DataGrid;

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid &grid);

    static constexpr int TreeIndent = 16;  // pixels per level of a tree

    // The decimals a column's amount edit takes; -1 for a column that is not a number.
    static int AmountDecimals(ColumnFormat format);

    // The buttons a cell shows (the pick list's drop-down button last), right to left
    // from the cell's right edge; empty when the cell shows none.
    QList<QRect> buttonRects(const QModelIndex &index, const QRect &cell) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showsButtons(const QModelIndex &index) const;
    QString buttonText(int column, int button) const;
    int buttonCount(int column) const;

    DataGrid &m_grid;
    mutable bool m_dropDownOnOpen = false;
};
