#pragma once
// What the balance sheet (TFNeraca) and the profit and loss statement (TFLabaRugi) share:
// two dates, "Tampilkan Rekening Kosong", a read-only grid of statement rows, and the
// actions Close, Refresh, Lihat Transaksi and Print.
//
// The rows come from a routine of the database that leaves them in a temporary table of
// the session (tmp_statement_result). A refresh calls the routine, reads the table whole
// into the window and drops it at once. A refresh writes nothing to the database: it runs
// unchanged on a read-only replica and makes no schema change a cluster would have to
// order across its nodes, and a session that ends takes its temporary table along.
//
// Row levels (StatementLevel): 1, 2 and 3 are accounts of the chart; the hidden, inner,
// section total and closing rows are of the routine's own making. Hidden rows are never
// shown. Amounts of level 3 and the hidden and inner rows stand in the first amount
// column, those of the totals and the closing row in the second.

#include "platform/grid/data_grid.h"

#include <QDate>
#include <QString>
#include <QWidget>

class DataSet;
class QAction;
class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QToolBar;
class Report;
class ReportFrame;
class TDBGridEh;

// ------------------------------------------------------------------ rules of the rows
// The levels of the rows the statement routines write (db/060_accounting_routines.sql
// writes the same numbers).
namespace StatementLevel {
inline constexpr int FirstAccount = 1;    // accounts of the chart: 1, 2 and 3
inline constexpr int LastAccount = 3;     // the deepest account rows a statement shows
inline constexpr int HiddenRow = 100;     // reserved for rows never shown
inline constexpr int InnerRow = 200;      // inside a section: the profit rows, the gross profit
inline constexpr int SectionTotal = 300;  // the total of a section
inline constexpr int ClosingRow = 400;    // liabilities plus equity, or the net profit
}  // namespace StatementLevel

// The change between two balances in percent of the earlier one: 0 when they are equal
// to the cent; 100 (or -100 when the later one is negative) when the earlier one is 0;
// else the change over |earlier| x 100, so a loss that shrinks shows a rise.
double StatementChangePercent(double saldo, double saldoLalu);
// The name as the grid shows it: account levels indented by five blanks per level below
// the first, hidden rows by 5 and inner rows by 10 blanks, the total rows not at all.
QString StatementRowName(int level, const QString &rekening);
// Bold headings and totals, the routine's rows on light blue.
void StatementRowLook(int level, DataGrid::RowLook &look);
bool StatementShowsDetailAmount(int level);  // level 3, hidden and inner rows
bool StatementShowsTotalAmount(int level);   // section totals, the closing row
// Only the account rows (levels 1-3) have a ledger to open.
bool StatementRowHasLedger(int level);

// The read of the routine's rows: every row but the hidden ones in fake_kode order, without the
// rows whose balance is 0 to the cent unless empty accounts are asked for.
QString StatementSelectSql(bool showEmpty);
// Runs the routine's CALL (its values bound), reads its rows into `rows` and drops the
// session's table.
void ReadStatementRows(DataSet &rows, DbQuery &call, bool showEmpty);

// The first date of a statement opened today: the start of the unit's fiscal year of
// this year, or of the year before when that start lies after today.
QDate StatementDefaultStart(const QString &unit, const QDate &today);

// ------------------------------------------------------------------ the window base
class StatementWindow : public QWidget
{
    Q_OBJECT
public:
    ~StatementWindow() override;

    // Recomputes the statement (F5, a change of either date, "Tampilkan Rekening Kosong").
    void refresh();
    // The shared report loaded with the statement's template and filled with the rows
    // shown, ready for the preview ("Print" shows it, or "Data kosong." without rows).
    virtual Report &prepareReport() = 0;

    DataSet *rows() const { return m_rows; }
    TDBGridEh *grid() const { return m_grid; }
    QDateEdit *dp1() const { return m_dp1; }
    QDateEdit *dp2() const { return m_dp2; }
    // acClose, acRefresh, acLihatGL, acPrint.
    QAction *action(const QString &name) const;

    // The level of the current row; 0 when there is none.
    int currentLevel() const;

protected:
    // The window opens on its rows. (Not by a focus proxy of the window: in a child window
    // that takes the window's fields out of the Tab order.)
    void showEvent(QShowEvent *event) override;
    // dp1Caption, dp2Caption: the captions of the two dates; ledgerKey: the shortcut of
    // "Lihat Transaksi".
    StatementWindow(const QString &dp1Caption, const QString &dp2Caption, const QKeySequence &ledgerKey,
                    QWidget *parent);

    // Fills the rows from the database (m_rows is empty when it is called).
    virtual void readRows(bool showEmpty) = 0;
    // Puts the grid in the state the rows and the options ask for; run after every
    // refresh, also a failed one.
    virtual void applyView() {}

    // Reads dates, sets the default dates and runs the first refresh; called by the end of
    // the derived constructor.
    void start();
    QHBoxLayout *optionsRow() const { return m_optionsRow; }
    QString unitCode() const;
    // The main window's report frame (a frame of its own without a main window).
    static ReportFrame &reportFrame();

private:
    void buildActions(const QKeySequence &ledgerKey);
    void buildView(const QString &dp1Caption, const QString &dp2Caption);
    void updateLedgerAction();
    // Opens the general ledger of the current row's account over the window's period.
    void showLedger();
    void print();

    DataSet *m_rows = nullptr;
    TDBGridEh *m_grid = nullptr;
    QDateEdit *m_dp1 = nullptr;
    QDateEdit *m_dp2 = nullptr;
    QCheckBox *m_ckKosong = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
    QHBoxLayout *m_optionsRow = nullptr;
    bool m_started = false;
};
