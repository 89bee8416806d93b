#pragma once
// TDBGridEh, the program's data grid: the grid of platform/grid with three additions.
//
// - Layout between runs. Every grid keeps its column order, widths, visibility and sort
//   markers and its row height in the grid layout file config/settings.localstore (an
//   INI file shared by all grids), in the section "<window name>\<grid name>" ("NULL"
//   for the window of a grid without one), for example "FIssuedFlat\gerek". The layout
//   is restored when the grid is first shown (its window has declared its columns by
//   then) or when RestoreLayout is called, and saved into the same section when the
//   grid is destroyed; a grid without a stored section keeps its design. The window is
//   the form the grid sits on: the top of its parents, or the widget an MDI sub-window
//   holds. A second window of a class is named with "_1" appended (SetUniqueWindowName)
//   and so has its own section. A layout that cannot be written is passed over quietly:
//   the folder is made when it is missing, and nothing is thrown from a destructor.
// - ApplySortMarkers, whenever the sort markers change: the marked columns, in display
//   order, become the dataset's order (ascending for the up marker); no marker restores
//   the dataset's own order. A grid over a table that must keep its order (a line table
//   filled by code) is told so with setSortsDataSet(false), and then only shows markers.
// - keyPressed(key, modifiers): emitted for every key pressed in the grid before the grid
//   handles the same key as usual, so that a window can act on a key (Enter on a column,
//   Up on the first row) and still leave it to the grid.
//
// - Columns fitted to their text (setColumnsFitText): each named column widens from its
//   declared width to show its title and the text of its rows whole (bold rows in bold),
//   again whenever the rows are read (a width restored from the layout file is not its
//   least width; one the user drags is). Within the room the grid leaves free, the
//   columns grow only into the width the other columns leave empty (a vertical scroll
//   bar's width kept), so that they stay in sight, and follow the grid's width.
//
// Money columns and footers are written in the program's money format, and the Number
// and Percent columns with the program's rounding (FormatFixed), as the reports write them.

#include "platform/grid/data_grid.h"

class TDBGridEh : public DataGrid
{
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget *parent = nullptr);
    ~TDBGridEh() override;

    void setSortsDataSet(bool sorts) { m_sortsDataSet = sorts; }
    // A plain grid keeps its design: no layout is restored or saved.
    void setStoresLayout(bool stores) { m_storesLayout = stores; }
    void ApplySortMarkers();

    static QString LayoutFileName();  // <home>/config/settings.localstore
    QString LayoutSection() const;    // "<window name>\<grid name>"
    void RestoreLayout();
    void SaveLayout() const noexcept;

    // The columns (by key) that widen to show their text whole; withinRoom: only into the
    // width the grid's columns leave free.
    void setColumnsFitText(const QStringList &keys, bool withinRoom = false);
    void fitColumnsToText();  // now; the grid does it when its rows are read and it is resized
    // The width a cell of the grid needs to show the text whole, in the grid's font or bold.
    int cellWidth(const QString &text, bool bold = false) const;
    // The width that shows every shown column without scrolling sideways: the row header,
    // the columns, the frame and a vertical scroll bar.
    int widthForColumns() const;

    QString moneyText(double amount) const override;
    QString groupedDigits(double absoluteValue, int decimals) const override;

signals:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void handleKeyPress(QKeyEvent *event) override;

private:
    QList<SortField> knownSortOrder() const;

    bool m_sortsDataSet = true;
    bool m_storesLayout = true;
    bool m_layoutRestored = false;
    QString m_section;                  // where the restored layout came from, and goes back to
    int textWidthOf(int column) const;  // the widest of the column's title and cells
    void queueFit();                    // fitColumnsToText() once the events queued ran
    QStringList m_fitKeys;
    bool m_fitWithinRoom = false;
    QHash<int, int> m_fitBase;  // the least width of each fitted column
    bool m_fitting = false;
    bool m_fitQueued = false;
};

// Widens the window (a dialog, before it is placed on the screen) so that each grid shows
// its columns without scrolling sideways, within the screen's width.
void WidenToShowColumns(QWidget *window, const QList<TDBGridEh *> &grids);
