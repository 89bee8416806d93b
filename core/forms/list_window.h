#pragma once
// ListWindow: the base of the list windows. A tool bar of actions, a filter row (a
// keyword search, a month-and-year period, both, or two dates), and a grid (TDBGridEh: stored
// layout, sort markers, search panel, footers, row check boxes) over one dataset read
// from the list's query. A concrete list declares its columns, its query and its actions;
// the base does the rest the same way for every list:
//
// - refresh() re-reads the query (its text and values built anew from the filter) and
//   returns to the row that was current, found by the key fields; a change of the
//   keyword or a picked period refreshes by itself.
// - Every action runs inside RunAction: what it throws is shown in the "Error" box and
//   ends only that action. Actions appear on the tool bar and in the grid's pop-up menu;
//   a double click on a row runs the default action.
// - The delete action deletes the rows selected in the grid (DeleteSelectedRows: asks
//   first, all rows or none) and refreshes.
// - The grid keeps its layout between runs (section "<window name>\<grid name>").
//
//     class TFRefBank : public ListWindow
//     {
//     public:
//         TFRefBank() : ListWindow(QStringLiteral("gerek"))
//         {
//             setWindowTitle(QStringLiteral("Daftar Master Data Bank"));
//             grid()->addColumn({.field = "kode", .title = "Kode", .width = 80});
//             grid()->addColumn({.field = "nama", .title = "Bank", .width = 220});
//             setKeyFields({QStringLiteral("id")});
//             addKeywordFilter();
//             addCloseAction();
//             addListAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
//                           [this] { editClicked(); });
//             addDeleteAction(QStringLiteral("ref_bank"), QStringLiteral("id"));
//             addRefreshAction();
//             refresh();
//         }
//
//     protected:
//         SqlCondition listQuery() const override
//         {
//             SqlCondition search = keywordCondition({QStringLiteral("b.nama")});
//             search.text = "select b.* from ref_bank b where " + search.text + " order by b.nama asc";
//             return search;
//         }
//     };

#include "platform/data/sql_condition.h"

#include <QKeySequence>
#include <QStringList>
#include <QWidget>

#include <functional>

class DataSet;
class QAction;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QToolBar;
class TButtonedEdit;
class TDBGridEh;
class TPeriodeBulanTahun;

class ListWindow : public QWidget
{
    Q_OBJECT
public:
    // gridName names the grid's section in the stored layouts ("<window>\<gridName>").
    explicit ListWindow(const QString &gridName = QStringLiteral("gerek"), QWidget *parent = nullptr);
    ~ListWindow() override;

    // Re-reads the list from the query, keeping the current row where it is still
    // listed. Database errors pass on (an action's boundary shows them); the list is
    // then empty.
    void refresh();

    TDBGridEh *grid() const { return m_grid; }
    DataSet *rows() const { return m_rows; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *popupMenu() const { return m_popup; }

    // The filter row's controls, or nullptr when the list has none.
    TButtonedEdit *keywordEdit() const { return m_keywordEdit; }
    TPeriodeBulanTahun *periodPicker() const { return m_periodPicker; }
    QDateEdit *firstDateEdit() const { return m_firstDate; }
    QDateEdit *lastDateEdit() const { return m_lastDate; }

    // The trimmed text of the keyword search.
    QString keywordText() const;

    // The list's action of that object name (acClose, acRefresh, acDelete and the names a
    // list gives its own); nullptr when it has none.
    QAction *action(const QString &name) const;

signals:
    // Sent after every read of the list that succeeded.
    void listLoaded();

protected:
    // The list's statement and its bound values, built from the filter; called by every
    // refresh.
    virtual SqlCondition listQuery() const = 0;

    // The keyword search on the columns, as a condition ("1=1" while the search is blank).
    SqlCondition keywordCondition(const QStringList &columns) const;

    // The fields that find a row again after a re-read (the table's key).
    void setKeyFields(const QStringList &fields);

    // Adds the search edit (with its caption) to the filter row: typing refreshes the
    // list, Up and Down move to the grid.
    TButtonedEdit *addKeywordFilter(const QString &caption = QStringLiteral("Cari"));
    // Makes an edit the list places itself (on its tool bar, say) its keyword search,
    // with the same behaviour: keywordText() and keywordCondition() read it.
    void useKeywordEdit(TButtonedEdit *edit);
    // Adds the period picker to the filter row: picking a month or a year refreshes.
    TPeriodeBulanTahun *addPeriodFilter(const QString &caption = QStringLiteral("Periode"));
    // Adds two dates to the filter row, dp1 and dp2 behind their captions (a statement's
    // or a journal list's period): a date that changes refreshes. The list's own controls
    // follow them in the row.
    void addDateRangeFilter(const QString &firstCaption, const QString &lastCaption);
    // Sets both dates without refreshing (the list reads its rows once they are set).
    void setDateRange(const QDate &first, const QDate &last);
    QDate firstDate() const;
    QDate lastDate() const;
    // The row above the grid, for a list's own filter controls.
    QHBoxLayout *filterRow() const { return m_filterRow; }

    // An action named `name` (found by action(name)) on the tool bar and in the pop-up
    // menu; its handler runs in RunAction. An action without a handler is there and does
    // nothing. NoPlace leaves it for the list to place itself (a tool bar or menu of its
    // own order); its key works all the same.
    enum Place { NoPlace = 0x0, ToolBar = 0x1, PopupMenu = 0x2, ToolBarAndPopup = ToolBar | PopupMenu };
    QAction *addListAction(const QString &name, const QString &caption, const QKeySequence &shortcut,
                           std::function<void()> handler, int places = ToolBarAndPopup);
    void addSeparator(int places = ToolBarAndPopup);
    // The usual ones: acClose "Close" (Ctrl+F4, tool bar only; closes the sub-window or
    // dialog that holds the list), acRefresh "Refresh" (F5), acDelete "Delete" (Ctrl+Del:
    // deletes the selected rows of the table by its key column, then refreshes).
    QAction *addCloseAction(int places = ToolBar);
    QAction *addRefreshAction(int places = ToolBarAndPopup);
    QAction *addDeleteAction(const QString &table, const QString &keyColumn);
    // The action a double click on a row runs (Enter as well).
    void setDefaultAction(QAction *action) { m_defaultAction = action; }

    // Refreshes inside RunAction: for the filter's signals, which have no boundary.
    void refreshShowingErrors();

    // A list whose rows are figures of its filter (a period's balances) is emptied when a
    // read fails, so that no rows stand under a filter they do not belong to. Otherwise a
    // failed read leaves the rows as they were.
    void setEmptiedByFailedRead(bool emptied) { m_emptiedByFailedRead = emptied; }

private:
    void placeAction(QAction *action, int places);

    TDBGridEh *m_grid = nullptr;
    DataSet *m_rows = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
    QHBoxLayout *m_filterRow = nullptr;
    TButtonedEdit *m_keywordEdit = nullptr;
    TPeriodeBulanTahun *m_periodPicker = nullptr;
    QDateEdit *m_firstDate = nullptr;
    QDateEdit *m_lastDate = nullptr;
    QAction *m_defaultAction = nullptr;
    bool m_emptiedByFailedRead = false;
};
