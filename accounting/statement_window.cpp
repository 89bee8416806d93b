/*
 * Holds the row rules of the statements as free functions, and the window base that uses them. The
 * constructor builds the actions first and then the view, which looks them up by name. A derived
 * window calls start(), which sets the default dates without signals, connects the dates and the
 * checkbox to refresh and runs the first refresh. Each refresh empties the rows, hands them to the
 * derived readRows and ends in applyView. The current row's level decides whether Lihat Transaksi
 * is enabled and, through the grid's row look, how each row is drawn.
 */
#include "accounting/statement_window.h"

#include "accounting/u_buku_besar.h"
#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/forms/window_actions.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/report/report_frame.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"
#include "session/session_state.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// LightBlue backs the hidden, section total and closing rows; PaleBlue backs the inner rows.
const QColor LightBlue(166, 231, 255);
const QColor PaleBlue(225, 247, 255);

}  // namespace

double StatementChangePercent(double saldo, double saldoLalu)
{
    if (Cents(saldo) == Cents(saldoLalu))
        return 0;
    // A nonzero balance after an earlier balance of zero has no ratio, so only its sign is kept: 0
    // then -20 gives -100.
    if (Cents(saldoLalu) == 0)
        return saldo < 0 ? -100 : 100;
    // 150 after 100 gives 50; -50 after -200 gives (150 / 200) x 100 = 75.
    return (saldo - saldoLalu) / std::fabs(saldoLalu) * 100.0;
}

QString StatementRowName(int level, const QString &rekening)
{
    int blanks = 0;
    // Level 1 gives 0 blanks, level 2 gives 5 and level 3 gives 10, the same as an inner row; the
    // section total and closing rows, and any other level, keep 0.
    if (StatementRowHasLedger(level))
        blanks = 5 * (level - StatementLevel::FirstAccount);
    else if (level == StatementLevel::HiddenRow)
        blanks = 5;
    else if (level == StatementLevel::InnerRow)
        blanks = 10;
    return QString(blanks, u' ') + rekening;
}

void StatementRowLook(int level, DataGrid::RowLook &look)
{
    // Level 3 and any level not listed fall to default and leave the look as the grid passed it
    // in.
    switch (level) {
    case StatementLevel::FirstAccount:
    case StatementLevel::FirstAccount + 1: look.bold = true; break;  // the headings
    case StatementLevel::HiddenRow:
    case StatementLevel::SectionTotal:
    case StatementLevel::ClosingRow:
        look.bold = true;
        look.background = LightBlue;
        break;
    case StatementLevel::InnerRow:
        look.bold = true;
        look.background = PaleBlue;
        break;
    default: break;
    }
}

bool StatementShowsDetailAmount(int level)
{
    return level == StatementLevel::LastAccount || level == StatementLevel::HiddenRow
        || level == StatementLevel::InnerRow;
}

bool StatementShowsTotalAmount(int level)
{
    return level == StatementLevel::SectionTotal || level == StatementLevel::ClosingRow;
}

bool StatementRowHasLedger(int level)
{
    return level >= StatementLevel::FirstAccount && level <= StatementLevel::LastAccount;
}

// With showEmpty false this gives "where (round(saldo, 2) <> 0) and (level <> 100) order by
// fake_kode asc"; with it true, only "where (level <> 100)" stays.
QString StatementSelectSql(bool showEmpty)
{
    // The routine rounds its amounts to cents; the round() keeps a balance of float dust
    // from counting as not empty all the same.
    return QStringLiteral("select * from tmp_statement_result where %1(level <> %2) order by fake_kode asc")
        .arg(showEmpty ? QString() : QStringLiteral("(round(saldo, 2) <> 0) and "))
        .arg(StatementLevel::HiddenRow);
}

void ReadStatementRows(DataSet &rows, DbQuery &call, bool showEmpty)
{
    // The routine leaves tmp_statement_result in the session, so it has to run before the select
    // that reads it.
    call.execute();
    {
        DbQuery read(RequireKoneksi(), StatementSelectSql(showEmpty));
        read.open();
        rows.loadFrom(read);
    }
    // A read that failed leaves the table to the next call, which makes it anew.
    DbQuery(RequireKoneksi(), QStringLiteral("drop temporary table if exists tmp_statement_result")).execute();
}

QDate StatementDefaultStart(const QString &unit, const QDate &today)
{
    QDate start = FiscalYearStart(unit, today.year());
    // A fiscal year that begins in July, opened in March, starts at the July of the previous year.
    if (today < start)
        start = start.addYears(-1);
    return start;
}

// ------------------------------------------------------------------ StatementWindow

StatementWindow::StatementWindow(const QString &dp1Caption, const QString &dp2Caption, const QKeySequence &ledgerKey,
                                 QWidget *parent)
    : QWidget(parent)
{
    m_rows = new DataSet(this);
    m_rows->setKeyFields({QStringLiteral("id")});
    buildActions(ledgerKey);
    buildView(dp1Caption, dp2Caption);
}

StatementWindow::~StatementWindow() = default;

QAction *StatementWindow::action(const QString &name) const
{
    return WindowAction(this, name);
}

void StatementWindow::buildActions(const QKeySequence &ledgerKey)
{
    auto add = [this](const char *name, const char *caption, const QKeySequence &key) {
        return AddWindowAction(this, QString::fromLatin1(name), QString::fromUtf8(caption), key);
    };
    AddCloseAction(this);
    AddRefreshAction(this, [this] { refresh(); });
    QAction *ledger = add("acLihatGL", "Lihat Transaksi", ledgerKey);
    ledger->setEnabled(false);  // until a row of an account is current
    connect(ledger, &QAction::triggered, this, [this] { RunAction([this] { showLedger(); }); });
    connect(add("acPrint", "Print", QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered, this,
            [this] { RunAction([this] { print(); }); });
}

void StatementWindow::buildView(const QString &dp1Caption, const QString &dp2Caption)
{
    m_toolBar = new WindowToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"acClose", "acLihatGL", "acPrint", "acRefresh"})
        m_toolBar->addAction(action(QString::fromLatin1(name)));

    m_dp1 = NewPeriodDateEdit(QStringLiteral("dp1"), this);
    m_dp2 = NewPeriodDateEdit(QStringLiteral("dp2"), this);
    auto *label1 = new QLabel(dp1Caption, this);
    label1->setBuddy(m_dp1);
    auto *label2 = new QLabel(dp2Caption, this);
    label2->setBuddy(m_dp2);
    m_ckKosong = new QCheckBox(QStringLiteral("Tampilkan Rekening Kosong"), this);
    m_ckKosong->setObjectName(QStringLiteral("ckKosong"));

    m_optionsRow = NewFieldRow(6, 4, 6, 4);
    m_optionsRow->addWidget(label1);
    m_optionsRow->addWidget(m_dp1);
    m_optionsRow->addSpacing(12);
    m_optionsRow->addWidget(label2);
    m_optionsRow->addWidget(m_dp2);
    m_optionsRow->addSpacing(12);
    m_optionsRow->addWidget(m_ckKosong);

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("gCOA"));
    m_grid->setRowNumbersVisible(true);
    m_grid->setMultiSelect(true);
    // The statement keeps the routine's order and reads as a whole: no sorting by titles,
    // no search panel hiding rows from its totals.
    m_grid->setSortMarkersEnabled(false);
    m_grid->setSortsDataSet(false);
    m_grid->setSearchPanelEnabled(false);
    // The look is chosen per row from its level field, so rows of the same level always look
    // alike.
    m_grid->setRowLook([](const DataSet &dataSet, int row, DataGrid::RowLook &look) {
        StatementRowLook(dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("level"))).toInt(), look);
    });
    m_grid->setDataSet(m_rows);
    connect(m_rows, &DataSet::currentRowChanged, this, &StatementWindow::updateLedgerAction);
    // Listening to reset as well turns Lihat Transaksi off when a refresh empties and reloads the
    // rows, not only when the current row moves.
    connect(m_rows, &DataSet::reset, this, &StatementWindow::updateLedgerAction);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char *name : {"acLihatGL", "acPrint", "acRefresh"})
        m_popup->addAction(action(QString::fromLatin1(name)));
    m_grid->setPopupMenu(m_popup);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(m_optionsRow);
    layout->addWidget(m_grid, 1);
}

void StatementWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus goes to the grid only when nothing in the window holds it yet, so a field the user
    // already focused keeps it.
    if (!focusWidget())
        m_grid->view()->setFocus(Qt::OtherFocusReason);
}

void StatementWindow::start()
{
    const QDate today = QDate::currentDate();
    {
        // The signals are blocked so that setting the default dates fires no refresh before the
        // connections and the explicit first refresh below.
        const QSignalBlocker block1(m_dp1);
        const QSignalBlocker block2(m_dp2);
        m_dp1->setDate(StatementDefaultStart(unitCode(), today));
        m_dp2->setDate(today);
    }
    auto refreshAction = [this] { RunAction([this] { refresh(); }); };
    // Every change of a date or of the checkbox runs a whole refresh through RunAction.
    connect(m_dp1, &QDateEdit::dateChanged, this, refreshAction);
    connect(m_dp2, &QDateEdit::dateChanged, this, refreshAction);
    connect(m_ckKosong, &QCheckBox::toggled, this, refreshAction);
    m_started = true;
    refreshAction();
}

QString StatementWindow::unitCode() const
{
    return CurrentUnit().kode;
}

void StatementWindow::refresh()
{
    // The restorer's destructor runs applyView when refresh leaves, also when emptyTable or
    // readRows throws.
    struct ViewRestorer
    {
        StatementWindow *window;
        ~ViewRestorer() { window->applyView(); }
    };
    const BusyCursor busy;
    // Declared after the busy cursor, it is destroyed first, so applyView runs while the busy
    // cursor is still shown.
    const ViewRestorer restoreView{this};
    // readRows expects an empty table; emptying it first also means a failed read shows no rows
    // from the previous period.
    m_rows->emptyTable();
    readRows(m_ckKosong->isChecked());
}

int StatementWindow::currentLevel() const
{
    // The 0 returned here lies below FirstAccount, so StatementRowHasLedger treats "no current
    // row" as a row without a ledger.
    if (!m_rows->isActive() || m_rows->isEmpty() || m_rows->currentRow() < 0)
        return 0;
    return m_rows->value(QStringLiteral("level")).toInt();
}

void StatementWindow::updateLedgerAction()
{
    // The summary rows are the routine's own totals, not accounts.
    action(QStringLiteral("acLihatGL"))->setEnabled(StatementRowHasLedger(currentLevel()));
}

void StatementWindow::showLedger()
{
    // A row of the routine's own making opens nothing.
    if (!StatementRowHasLedger(currentLevel()))
        return;
    // The grid allows several rows to be selected, but a ledger opens for one account only.
    if (m_grid->selectedCount() > 1) {
        ShowInformasi(QStringLiteral("Silahkan pilih satu akun/rekening saja."));
        return;
    }
    // The ledger is opened for the current row's kode over the dates the window shows now, not the
    // dates of the last refresh.
    OpenBukuBesar(m_rows->value(QStringLiteral("kode")).toString(), m_dp1->date(), m_dp2->date());
}

void StatementWindow::print()
{
    if (!m_rows->isActive() || m_rows->isEmpty()) {
        ShowInformasi(QStringLiteral("Data kosong."));
        return;
    }
    prepareReport().showPreview(this);
}

ReportFrame &StatementWindow::reportFrame()
{
    // Without a main window, one frame kept in a static is shared by every statement window and
    // lives until the program ends.
    if (MainFrame *frame = GetMainFrame())
        return frame->reportFrame();
    static ReportFrame own;
    return own;
}
