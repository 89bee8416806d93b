/*
 * Builds the trial balance list on ListWindow around the grid gerek. The constructor adds two
 * calculated fields to rows(), builds the actions, columns and date filter, sets the dates to the
 * current unit's fiscal period, reads once, then applies the check box state to the columns.
 * listQuery hands ListWindow the gen_neraca_saldo call with the unit and the filter's two dates.
 * The Kenaikan check box only shows or hides the opening and movement columns. Detail opens the
 * ledger of the one current account for the same dates.
 */
#include "accounting/u_neraca_saldo_penyesuaian.h"

#include "accounting/u_buku_besar.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTableView>
#include <QToolBar>

TFNrcSaldo::TFNrcSaldo(QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
{
    setObjectName(QStringLiteral("FNrcSaldo"));
    setWindowTitle(QStringLiteral("Neraca Saldo"));
    resize(900, 600);

    // Rows are keyed by kode, the account code that Detail passes to the ledger.
    setKeyFields({QStringLiteral("kode")});
    // A period's balances: a refused read leaves no rows of other dates standing.
    setEmptiedByFailedRead(true);
    // The movement of the period, and the dotted code: vrek begins with the code in its
    // full 11-character form (d.d.d.dd.dd) at every level.
    rows()->addCalculatedField(QStringLiteral("naik"), FieldType::Float, 0, [](const DataRow &row) {
        // naik = saldo − saldo_lalu. For example, 500 at the start and 800 at the end gives 300.
        return row.value(QStringLiteral("saldo")).toDouble() - row.value(QStringLiteral("saldo_lalu")).toDouble();
    });
    rows()->addCalculatedField(QStringLiteral("substr11"), FieldType::Text, 15, [](const DataRow &row) {
        // left(11) keeps the dotted code, and a vrek shorter than 11 characters comes through
        // whole.
        return row.value(QStringLiteral("vrek")).toString().left(11);
    });
    buildActions();
    buildColumns();
    buildFilter();
    setFocusProxy(grid()->view());

    // The dates are set before the first read, so that read already covers the current unit's
    // fiscal period.
    const LedgerPeriod period = CurrentFiscalPeriod(CurrentUnit().kode);
    setDateRange(period.from, period.to);
    // The read comes before applyChangeColumns. The box starts unchecked, so the Saldo Awal and
    // movement columns open hidden.
    refreshShowingErrors();
    applyChangeColumns();
}

TFNrcSaldo::~TFNrcSaldo() = default;

void TFNrcSaldo::buildActions()
{
    // Every action is created with NoPlace and placed by hand below, in one order on the tool bar
    // and another on the popup menu.
    QAction *close = addCloseAction(NoPlace);
    QAction *refresh = addRefreshAction(NoPlace);
    QAction *detail = addListAction(
        QStringLiteral("acDetail"), QStringLiteral("Detail..."), QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] { showDetail(); }, NoPlace);
    // The double-click default and the menu's default are both Detail.
    setDefaultAction(detail);
    // There, and always disabled.
    QAction *add =
        addListAction(QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), {}, NoPlace);
    QAction *edit =
        addListAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), {}, NoPlace);
    QAction *remove = addListAction(QStringLiteral("acDelete"), QStringLiteral("Delete"),
                                    QKeySequence(Qt::CTRL | Qt::Key_Delete), {}, NoPlace);
    QAction *print = addListAction(QStringLiteral("acPrint"), QStringLiteral("Print"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), {}, NoPlace);
    for (QAction *disabled : {add, edit, remove, print})
        disabled->setEnabled(false);

    toolBar()->setObjectName(QStringLiteral("ToolBar1"));
    toolBar()->addActions({close, add, edit, remove, refresh, print});
    popupMenu()->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu()->addActions({detail, add, edit, print, refresh, remove});
    popupMenu()->setDefaultAction(detail);
}

void TFNrcSaldo::buildColumns()
{
    TDBGridEh *gerek = grid();
    // Rows are selected, not ticked; an empty period shows an empty grid.
    gerek->setRowCheckBoxes(false);
    gerek->setEmptyDataNoticeVisible(false);
    // Kode shows the calculated substr11, not the kode field the rows are keyed by.
    gerek->addColumn({.field = QStringLiteral("substr11"), .title = QStringLiteral("Kode"), .width = 90});
    gerek->addColumn({.field = QStringLiteral("rekening"),
                      .title = QStringLiteral("Perkiraan"),
                      .width = 320,
                      .cellText = [](const DataSet &ds, int row) {
                          // Two blanks per level, so that the chart reads as a tree.
                          const int level = ds.valueAt(row, ds.fieldIndex(QStringLiteral("level"))).toInt();
                          // The level is clamped to 0 through TAkun::LeafLevel. A level of 3 gives
                          // six blanks, and a negative level gives none.
                          return QString(2 * qBound(0, level, TAkun::LeafLevel), u' ')
                              + ds.valueAt(row, ds.fieldIndex(QStringLiteral("rekening"))).toString();
                      }});
    // applyChangeColumns finds this column and naik by field name, so their position in the grid
    // can change.
    gerek->addColumn({.field = QStringLiteral("saldo_lalu"),
                      .title = QStringLiteral("Saldo Awal"),
                      .format = ColumnFormat::Money,
                      .width = 130});
    gerek->addColumn({.field = QStringLiteral("naik"),
                      .title = QStringLiteral("Bertambah (Berkurang)"),
                      .format = ColumnFormat::Money,
                      .width = 150});
    gerek->addColumn({.field = QStringLiteral("saldo"),
                      .title = QStringLiteral("Saldo"),
                      .format = ColumnFormat::Money,
                      .width = 130});
}

void TFNrcSaldo::buildFilter()
{
    addDateRangeFilter(QStringLiteral("&Periode Tanggal"), QStringLiteral("&Dan Tanggal"));
    m_showChange = new QCheckBox(QStringLiteral("Tampilkan &Kenaikan/Penurunan Saldo"), this);
    m_showChange->setObjectName(QStringLiteral("cbKenaikan"));
    // A toggle only shows or hides columns; nothing is read again.
    connect(m_showChange, &QCheckBox::toggled, this, &TFNrcSaldo::applyChangeColumns);
    filterRow()->addWidget(m_showChange);
    filterRow()->addStretch(1);
}

SqlCondition TFNrcSaldo::listQuery() const
{
    // The unit is taken from CurrentUnit at each read rather than fixed when the window opens.
    return {QStringLiteral("call gen_neraca_saldo(:unit, :dari, :sampai, '')"),
            {{QStringLiteral("unit"), CurrentUnit().kode},
             {QStringLiteral("dari"), firstDate()},
             {QStringLiteral("sampai"), lastDate()}}};
}

void TFNrcSaldo::applyChangeColumns()
{
    const bool shown = m_showChange->isChecked();
    grid()->setColumnVisible(grid()->columnIndex(QStringLiteral("saldo_lalu")), shown);
    grid()->setColumnVisible(grid()->columnIndex(QStringLiteral("naik")), shown);
}

void TFNrcSaldo::showDetail()
{
    // Without an open data set or a current row, Detail does nothing.
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return;
    // Only one ledger can open, so a selection of several rows is refused with a message.
    if (grid()->selectedCount() > 1) {
        ShowInformasi(QStringLiteral("Silahkan pilih satu akun/rekening saja."));
        return;
    }
    // The ledger gets the current row's kode and the list's own two dates.
    OpenBukuBesar(rows()->value(QStringLiteral("kode")).toString(), firstDate(), lastDate());
}
