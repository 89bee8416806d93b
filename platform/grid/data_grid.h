#pragma once
// DataGrid: the data grid every list and entry window shows its dataset in. A table view
// over the dataset's visible rows (drawn row by row as they scroll into view, no widget
// per row), with the columns the window declares (GridColumn) and around it:
//
// - sort markers in the column titles: a click marks a column ascending, a second click
//   descending, a third removes the marker; Ctrl+click marks further columns and keeps
//   the others. The grid only shows the markers and announces them
//   (sortMarkersChanged); the program's grid class turns them into the dataset's order.
// - a footer row under the rows: per column a sum of the visible rows (kept in fixed
//   point with four decimals), a text, or nothing. Sums follow every change of the rows,
//   a filter and the search panel.
// - a search panel above the rows that filters them while the user types (any shown
//   column whose text contains the typed text, case ignored). Ctrl+F in the grid, a
//   letter or digit typed in a read-only grid, or openSearchPanel() open it; Esc in it
//   closes it and shows all rows again; Enter or Down goes back to the rows.
// - row numbers and row check boxes in the row header, and the selection of rows: the
//   ticked rows, or with multiSelect rows added by Ctrl+click, a range by Shift+click,
//   all by Ctrl+A. The selection is separate from the current row and is what the
//   routines that act on "the selected rows" read (RowSelection). It is kept in the
//   order the rows were selected, through sorting; rows that a filter hides or a
//   re-read drops leave it.
// - row numbers on every row or on every n-th row (setRowNumberInterval).
// - grouping by one or more columns (setGroupColumns, setGrouping): a bold header row
//   before each group, expanded at first (its sign or a double click folds it), footer
//   rows with the group's sums and counts when asked (setGroupFooters), and a group panel
//   above the rows onto which column titles are dragged.
//       grid->setGroupColumns({"kategori"});   // a hidden column may be the group level
//       grid->setGrouping(true);                // acGroup: grouping and its panel on
// - a tree by key and parent key, the rows under their parents, indented in one column:
//       grid->setTree("kode", "induk", "rekening");
// - a filter row under the titles: an edit per column; the rows shown are those whose
//   shown text contains what is typed in each (setFilterRowVisible, acFilter).
// - a navigator at the left of the horizontal scroll bar (setNavigator): first, previous,
//   next and last row of the dataset, and the window's refresh.
// - a hidden title row (setTitleRowVisible(false)) and a pop-up menu from the title cell
//   of the row indicator (setIndicatorMenu).
// - the window's pop-up menu on the rows (setPopupMenu): a right click or the menu key
//   opens it where the pointer stands.
// - cell buttons and pick lists declared with the columns (see GridColumn).
// - the empty-data notice, shown over an empty grid when it is switched on.
// - the column layout (order, widths, visibility, markers, row height) as a value that
//   the program stores between runs.
// - Tab and Shift+Tab walk the cells of an editable grid, along the row and on to the next,
//   and leave it past the last cell (before the first); a read-only grid is one stop, its
//   rows moved by the arrow keys. Ctrl+Tab and Ctrl+Shift+Tab always leave the grid, from a
//   cell being edited too. No grid keeps the focus.
// - what the screen shows is what the rows hold: the current row of the dataset follows
//   the highlight on every click and key (a cell, a row's number or tick box, the
//   keyboard), and before any action reads the rows the cell being edited is committed
//   (finishEdits; the action boundary does it for every grid). A row added in place
//   (DataSet::appendHeldRow) is written when the user leaves it or starts an action, and
//   dropped when the add is abandoned: Esc on it, or left without anything typed.

#include "platform/data/row_selection.h"
#include "platform/grid/grid_column.h"
#include "platform/grid/grid_layout.h"
#include "platform/grid/grid_model.h"

#include <QColor>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QWidget>

#include <functional>

class GridFooter;
class GridGroupPanel;
class GridNavigator;
class GridTitleHeader;
class GridView;

class QHeaderView;
class QAbstractButton;
class QAction;
class QKeyEvent;
class QLineEdit;
class QScrollBar;
class QTableView;

class DataGrid : public QWidget, public RowSelection
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // ---------------------------------------------------------------- data and columns
    void setDataSet(DataSet *dataSet);  // the column layout is kept
    DataSet *dataSet() const override;

    int addColumn(const GridColumn &column);  // returns the column's index
    void clearColumns();
    int columnCount() const { return int(m_columns.size()); }
    const GridColumn &column(int index) const { return m_columns.at(index); }
    int columnIndex(const QString &key) const;  // by key (field or name), case ignored; -1

    void setColumnTitle(int column, const QString &title);
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    int displayPosition(int column) const;  // the column's place among all columns, from 0
    void moveColumn(int column, int displayPosition);

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    void setRowHeight(int height);
    int rowHeight() const;

    // What a cell shows: the column's own text function, its fixed text, or the field's
    // value in the column's format.
    QString cellText(int row, int column) const;
    // A value as the column shows it: the pick list's text, or the value in the column's format.
    QString valueText(int column, const QVariant &value) const;
    // Money as the grid writes it; the program's grid writes its own money format.
    virtual QString moneyText(double amount) const;
    // |value| with `decimals` places and thousands groups, for the Number and Percent
    // formats; the program's grid rounds as its reports do.
    virtual QString groupedDigits(double absoluteValue, int decimals) const;

    // Cell buttons and pick lists. A click on a cell button (or this call) makes the row
    // current and triggers the button's action, or announces cellButtonClicked.
    void clickCellButton(int row, int column, int button);
    // Steps a pick-list cell to the next text of its list (after the last: the first), as
    // a double click does in an editable grid. False when the cell takes no edits.
    bool stepPickList(int row, int column);

    struct RowLook
    {
        QColor background;
        QColor text;
        bool bold = false;
    };
    using RowLookFunction = std::function<void(const DataSet &dataSet, int row, RowLook &look)>;
    void setRowLook(RowLookFunction look);
    RowLook rowLook(int row) const;  // the window's look, tinted when the row is selected

    // ---------------------------------------------------------------- sort markers
    SortMarker sortMarker(int column) const;
    void setSortMarker(int column, SortMarker marker);  // other markers stay
    void clearSortMarkers();
    // The marked columns in display order, as a dataset order.
    QList<SortField> markedSortOrder() const;
    void setSortMarkersEnabled(bool enabled) { m_sortMarkersEnabled = enabled; }  // title clicks

    // ---------------------------------------------------------------- footer
    // The footer row is shown while a column has a footer.
    bool isFooterVisible() const;
    QString footerText(int column) const;     // as shown
    qint64 footerSumFixed(int column) const;  // the sum times 10000
    double footerSum(int column) const;
    void setFooterText(int column, const QString &text);  // makes it a text footer

    // ---------------------------------------------------------------- grouping
    // Grouping on or off, its panel shown with it. It groups by the group columns, by key,
    // outermost first; grouping on without columns shows the panel only.
    void setGrouping(bool on);
    bool isGrouping() const { return m_grouping; }
    bool isGroupingActive() const;  // on, with a column to group by
    void setGroupPanelVisible(bool visible);
    bool isGroupPanelVisible() const;
    void setGroupColumns(const QStringList &keys);
    QStringList groupColumns() const { return m_groupKeys; }
    void addGroupColumn(const QString &key);  // as the innermost level; nothing when grouped by it already
    void removeGroupColumn(const QString &key);
    QList<int> groupColumnIndexes() const;
    void setGroupFooters(bool shown);
    bool hasGroupFooters() const { return m_groupFooters; }
    void expandAllGroups();
    // The rows as the grid shows them, group rows included, and their kinds.
    int shownRowCount() const;
    int dataRowOf(int shownRow) const;  // the dataset's row, -1 for a group's header or footer
    int shownRowOf(int dataRow) const;  // -1 when it lies in a folded group
    bool isGroupHeaderRow(int shownRow) const;
    bool isGroupFooterRow(int shownRow) const;
    int groupLevelOf(int shownRow) const;
    bool isGroupRowCollapsed(int shownRow) const;
    void toggleGroupRow(int shownRow);  // folds or unfolds the group of a header row
    bool isGroupCollapsed(const QString &path) const { return m_collapsed.contains(path); }
    QString groupText(const GridModel::Group &group) const;                    // "Kategori: Umum"
    QString groupFooterText(const GridModel::Group &group, int column) const;  // as the footer row's

    // ---------------------------------------------------------------- tree
    void setTree(const QString &keyField, const QString &parentField, const QString &columnKey);
    void clearTree();
    bool isTreeShown() const { return !m_treeKey.isEmpty(); }
    QString treeKeyField() const { return m_treeKey; }
    QString treeParentField() const { return m_treeParent; }
    int treeColumn() const { return columnIndex(m_treeColumn); }
    int treeDepthOf(int shownRow) const;

    // ---------------------------------------------------------------- filter row, titles
    void setFilterRowVisible(bool visible);  // hiding it shows all rows again
    bool isFilterRowVisible() const;
    void setFilterText(int column, const QString &text);
    QString filterText(int column) const;
    void setTitleRowVisible(bool visible);
    bool isTitleRowVisible() const;
    // The menu a click on the row indicator's title cell opens (shown with row numbers or
    // check boxes); null: none.
    void setIndicatorMenu(QMenu *menu);
    QMenu *indicatorMenu() const { return m_indicatorMenu; }
    // The menu a right click (or the menu key) on the rows opens, at the pointer; null:
    // none. A menu without actions is not shown. The window keeps the menu: its actions
    // are the window's own, which the grid only offers.
    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const { return m_popupMenu; }

    // ---------------------------------------------------------------- navigator
    // The navigator's buttons at the left of the horizontal scroll bar (shown with them,
    // whether the rows are wider than the grid or not). They move the dataset's current
    // row; the refresh button, shown when an action is given, triggers it (the window's
    // refresh, which keeps the current row).
    enum class NavigatorButton { First, Prior, Next, Last, Refresh };
    void setNavigator(bool shown, QAction *refresh = nullptr);
    bool hasNavigator() const;
    QAbstractButton *navigatorButton(NavigatorButton which) const;

    // ---------------------------------------------------------------- search panel
    void setSearchPanelEnabled(bool enabled);
    bool isSearchPanelEnabled() const { return m_searchPanelEnabled; }
    void setSearchOnTyping(bool on) { m_searchOnTyping = on; }
    // Shows the panel and puts the focus in it. A text replaces what it holds (caret
    // after it); without one the text it holds is kept and selected.
    void openSearchPanel(const QString &text = {});
    void closeSearchPanel();  // and shows all rows again
    bool isSearchPanelOpen() const;
    QString searchText() const;
    QLineEdit *searchEdit() const { return m_searchEdit; }

    // ---------------------------------------------------------------- rows and selection
    void setRowNumbersVisible(bool visible);
    // Numbers only on rows 1, n, 2n, ... (1: on every row).
    void setRowNumberInterval(int interval);
    int rowNumberInterval() const { return m_rowNumberInterval; }
    QString rowNumberText(int row) const;  // as the row header shows it; empty: no number
    void setRowCheckBoxes(bool shown);
    bool hasRowCheckBoxes() const { return m_rowCheckBoxes; }
    void setMultiSelect(bool on) { m_multiSelect = on; }

    QList<Bookmark> selectedBookmarks() const override { return m_selected; }
    int selectedCount() const { return int(m_selected.size()); }
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    void selectAll();
    void clearSelection();
    // Deletes the selected rows from the dataset (its rows in memory, with its controls
    // held meanwhile) and clears the selection. Nothing is asked.
    void deleteSelectedRows();

    // ---------------------------------------------------------------- empty-data notice
    static void setDefaultEmptyDataText(const QString &text);
    static QString defaultEmptyDataText();
    void setEmptyDataNoticeVisible(bool visible);
    bool isEmptyDataNoticeVisible() const { return m_emptyNotice; }
    void setEmptyDataText(const QString &text);  // empty: the default text
    QString emptyDataText() const;

    // ---------------------------------------------------------------- layout
    GridLayoutState layoutState() const;
    // Applies what the state holds for the grid's columns (by key); columns it does not
    // name keep their settings and follow the named ones. Markers that change are
    // announced once.
    void applyLayoutState(const GridLayoutState &state);

    QTableView *view() const;

    // ---------------------------------------------------------------- finishing edits
    // Commits the cell editor that is open, and writes the row held back for an add (or
    // drops it when nothing was typed into it). False when the cell or the row was
    // refused: the editor stays open with what was typed, the row stays, the refusal was
    // announced (editFailed), and whatever was about to read the rows must not go on.
    bool finishEdits();
    // finishEdits() of every grid that has something open; false at the first refusal.
    static bool finishAllEdits();
    // Makes the row current in the view and in the dataset, as a click on it does.
    void makeRowCurrent(int row);

signals:
    void sortMarkersChanged();
    void selectionChanged();
    // A cell button without an action was clicked (the row is the dataset's current row).
    void cellButtonClicked(int column, int button);
    // An edit made in a cell was refused when it was posted (see DataSetModel::editFailed).
    void editFailed(const QString &message);

protected:
    // The grid's key handling: the search panel keys, Ctrl+A, then the table's own.
    virtual void handleKeyPress(QKeyEvent *event);
    void tableKeyPress(QKeyEvent *event);  // the table's own handling of a key

    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class GridView;
    friend class GridRowHeader;
    friend class GridDelegate;
    friend class GridTitleHeader;

    void titleClicked(int column, Qt::KeyboardModifiers modifiers);
    void groupingChanged();
    GridTitleHeader *titleHeader() const;
    QAbstractButton *indicatorTitleCell() const;
    void applySearchFilter();
    DataSet::Filter searchPredicate(const QString &text) const;
    void rowsChanged();
    void pruneSelection();
    bool markRow(int row, bool selected);  // no notification; true when it changed
    void selectionShown();                 // repaints and announces a changed selection
    void toggleRowSelected(int row);
    void selectRange(int from, int to);
    void showCurrentRow(int row);
    void highlightRow(int row);
    void viewCurrentChanged(int row);
    void heldRowMayBeLeft();
    bool finishHeldRow();
    void dropUntouchedHeldRow();
    void updateFooter();
    void computeSums() const;
    quint64 rowIdAt(int row) const;

    QList<GridColumn> m_columns;
    QHash<int, SortMarker> m_markers;  // column -> marker
    QList<Bookmark> m_selected;
    QSet<quint64> m_selectedIds;
    RowLookFunction m_rowLook;
    QString m_emptyText;

    bool m_editable = false;
    bool m_sortMarkersEnabled = true;
    bool m_searchPanelEnabled = true;
    bool m_searchOnTyping = true;
    bool m_rowNumbers = false;
    bool m_rowCheckBoxes = false;
    bool m_multiSelect = false;
    bool m_emptyNotice = false;
    bool m_syncingCurrent = false;
    bool m_heldRowCheckQueued = false;
    int m_anchorRow = -1;
    int m_rowNumberInterval = 1;

    mutable bool m_sumsValid = false;
    mutable QHash<int, qint64> m_sums;  // column -> fixed-point sum
    mutable int m_countedRows = 0;

    bool m_grouping = false;
    bool m_groupFooters = false;
    QStringList m_groupKeys;
    QSet<QString> m_collapsed;  // paths of folded groups
    QString m_treeKey;
    QString m_treeParent;
    QString m_treeColumn;
    QPointer<QMenu> m_indicatorMenu;
    QPointer<QMenu> m_popupMenu;

    GridModel *m_model = nullptr;
    GridGroupPanel *m_groupPanel = nullptr;
    GridView *m_view = nullptr;
    GridFooter *m_footer = nullptr;
    QWidget *m_scrollRow = nullptr;           // the grid's own scroll bar and the navigator
    QScrollBar *m_footerScrollBar = nullptr;  // shown instead of the table's, under the footer
    GridNavigator *m_navigator = nullptr;
    QWidget *m_searchPanel = nullptr;
    QLineEdit *m_searchEdit = nullptr;
};
