#pragma once
// How the cells of a DataGrid are drawn and edited beyond plain text (used by DataGrid
// only): the buttons of a column drawn at the right of its cells and their clicks and
// hints, the drop-down list of a pick-list column, which shows texts and stores codes,
// and the amount edit of a money, percent or number column, which reads what is typed
// by the program's amount rules (ParseAmount): a refused text is told through the grid's
// editFailed and never stored; Enter or Tab on it leaves the editor open, and so does the
// focus going elsewhere. A refusal is told once however many ways lead to it while its box
// is open (the box itself takes the focus from the editor), and nothing is touched after
// the box that went while it was open (the editor, the grid, the window).

#include "platform/grid/grid_column.h"

#include <QStyledItemDelegate>

class DataGrid;
class NumberEdit;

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

    // When the open editor holds a refused amount: tells it (once) and returns true; the
    // editor stays open with the text. False for any other editor.
    bool refusesOpenEditor(QWidget *editor) const;
    // While set, a refusal is not told (the grid is being hidden); the editor still stays.
    void setQuiet(bool quiet) { m_quiet = quiet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showsButtons(const QModelIndex &index) const;
    QString buttonText(int column, int button) const;
    int buttonCount(int column) const;
    void tellRefused(NumberEdit *edit) const;

    DataGrid &m_grid;
    mutable bool m_dropDownOnOpen = false;
    mutable bool m_telling = false;  // a refusal's box is open
    bool m_quiet = false;
};
