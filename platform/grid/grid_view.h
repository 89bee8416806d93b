#pragma once
// The pieces a DataGrid is drawn with (used by DataGrid only): the table view, its
// title row with the sort markers, its row header with numbers and check boxes, and
// the footer row.

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

class DataGrid;

class GridView : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(DataGrid &grid);

    void tableKeyPress(QKeyEvent *event) { QTableView::keyPressEvent(event); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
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

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    DataGrid &m_grid;
    Qt::KeyboardModifiers m_pressModifiers;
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
