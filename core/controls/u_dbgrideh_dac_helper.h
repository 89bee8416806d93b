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

    QString moneyText(double amount) const override;
    QString groupedDigits(double absoluteValue, int decimals) const override;

signals:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void showEvent(QShowEvent *event) override;
    void handleKeyPress(QKeyEvent *event) override;

private:
    QList<SortField> knownSortOrder() const;

    bool m_sortsDataSet = true;
    bool m_storesLayout = true;
    bool m_layoutRestored = false;
    QString m_section;  // where the restored layout came from, and goes back to
};
