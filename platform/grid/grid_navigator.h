#pragma once
// The navigator of a grid: small buttons at the left of the grid's horizontal scroll bar
// that move the dataset's current row to the first, the previous, the next or the last row,
// and re-read the list through the window's own refresh action (which keeps the current
// row). Each button is named for screen readers, with the same tool tip. Used by DataGrid
// only (DataGrid::setNavigator).

#include <QPointer>
#include <QWidget>

class DataGrid;
class QAction;
class QToolButton;

class GridNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Refresh };

    GridNavigator(DataGrid &grid, QWidget *parent);

    // The action the refresh button triggers; without one the button is not shown.
    void setRefreshAction(QAction *refresh);
    QToolButton *button(Button which) const { return m_buttons[which]; }
    // The buttons that would not move the row are disabled (on the first row: first and
    // previous; on the last: next and last; all four on an empty list).
    void updateButtons();

private:
    void move(Button which);

    DataGrid &m_grid;
    QToolButton *m_buttons[Refresh + 1] = {};
    QPointer<QAction> m_refresh;
};
