#pragma once
// How the cells of a DataGrid are drawn and edited beyond plain text (used by DataGrid
// only): the buttons of a column drawn at the right of its cells and their clicks and
// hints, and the drop-down list of a pick-list column, which shows texts and stores codes.

#include <QStyledItemDelegate>

class DataGrid;

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid &grid);

    static constexpr int TreeIndent = 16;  // pixels per level of a tree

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

private:
    bool showsButtons(const QModelIndex &index) const;
    QString buttonText(int column, int button) const;
    int buttonCount(int column) const;

    DataGrid &m_grid;
    mutable bool m_dropDownOnOpen = false;
};
