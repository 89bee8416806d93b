#pragma once
// The pieces a DataGrid is drawn with (used by DataGrid only): the table view, its
// title row with the sort markers, its row header with numbers and check boxes, and
// the footer row.

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include <utility>

class DataGrid;
class QLineEdit;
class QMimeData;

// What a column title dragged onto the group panel carries: the column's index.
inline constexpr const char *GridColumnMimeType = "application/x-kalvendora-grid-column";

class GridView : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(DataGrid &grid);
    ~GridView() override;

    DataGrid &grid() const { return m_grid; }

    void tableKeyPress(QKeyEvent *event) { QTableView::keyPressEvent(event); }
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Commits the open cell editor and closes it; false when the cell refused the value
    // (the editor then stays open with it). True when no editor is open.
    bool commitOpenEditor();
    // Gives the focus to the next (or previous) control of the window, out of the grid,
    // once the open cell editor took its value (a refused value keeps the focus there).
    bool leaveGrid(bool forward);
    // Ctrl+Tab or Ctrl+Shift+Tab pressed in a cell's editor: leaves the grid; true when
    // the event was that key.
    bool leavesWithCtrlTab(QEvent *event);

protected:
    // Tab and Shift+Tab. In an editable grid they walk its cells, along the row and on to
    // the next row, and past the last cell (before the first) they leave the grid; a
    // read-only grid is one stop, its rows moved by the arrow keys. Ctrl+Tab and
    // Ctrl+Shift+Tab always leave it. Nothing wraps round, so no grid keeps the focus.
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The cell after (before) `from` in the order Tab walks them: the shown columns left to
    // right, then the next row; invalid past the last cell (before the first).
    QModelIndex neighbourCell(const QModelIndex &from, bool forward) const;
    void followClickedRow(int row);
    QRect groupSignRect(int modelRow) const;
    void paintGroupHeaders();

    DataGrid &m_grid;
};

// The title row: draws each column's sort marker (several may be marked) and tells the
// grid which keyboard modifiers a title click was made with.
class GridTitleHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridTitleHeader(DataGrid &grid);

    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }
    // True once after a title was dragged to the group panel: that press was no click.
    bool takeSuppressedClick() { return std::exchange(m_suppressClick, false); }

    // The filter row: an edit per column under the titles.
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterRowVisible; }
    QLineEdit *filterEdit(int column);  // made when first asked for
    QString filterEditText(int column) const;
    void placeFilterEdits();
    QSize sizeHint() const override;

signals:
    void filterTextChanged(int column, const QString &text);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int filterRowHeight() const;

    DataGrid &m_grid;
    Qt::KeyboardModifiers m_pressModifiers;
    int m_pressSection = -1;
    bool m_suppressClick = false;
    bool m_filterRowVisible = false;
    QList<QLineEdit *> m_filterEdits;
};

// The row header: the row's number and its check box. A click makes the row current
// and, with check boxes, ticks or unticks it.
class GridRowHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridRowHeader(DataGrid &grid);

    QSize sizeHint() const override;
    QRect checkBoxRect(const QRect &section) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    DataGrid &m_grid;
};

// The group panel above the rows: the columns grouped by, outermost first, each with a
// button that ungroups it; column titles dropped on it group by them.
class GridGroupPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GridGroupPanel(DataGrid &grid);

    void showGroups();  // after the grouping changed
    // What a drop on the panel does: groups by the column the data names.
    bool takeColumn(const QMimeData *mime);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    DataGrid &m_grid;
};

// The footer row under the rows, its cells lined up with the shown columns.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    GridFooter(DataGrid &grid, GridView &view);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid &m_grid;
    GridView &m_view;
};
