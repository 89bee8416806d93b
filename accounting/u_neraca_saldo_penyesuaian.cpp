#include "accounting/u_neraca_saldo_penyesuaian.h"

#include "accounting/u_buku_besar.h"
#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/forms/window_actions.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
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

TFNrcSaldo::TFNrcSaldo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FNrcSaldo"));
    setWindowTitle(QStringLiteral("Neraca Saldo"));
    resize(900, 600);

    m_rows = new DataSet(this);
    m_rows->setKeyFields({QStringLiteral("kode")});
    // The movement of the period, and the dotted code: vrek begins with the code in its
    // full 11-character form (d.d.d.dd.dd) at every level.
    m_rows->addCalculatedField(QStringLiteral("naik"), FieldType::Float, 0, [](const DataRow &row) {
        return row.value(QStringLiteral("saldo")).toDouble() - row.value(QStringLiteral("saldo_lalu")).toDouble();
    });
    m_rows->addCalculatedField(QStringLiteral("substr11"), FieldType::Text, 15, [](const DataRow &row) {
        return row.value(QStringLiteral("vrek")).toString().left(11);
    });
    buildActions();
    buildView();

    const LedgerPeriod period = CurrentFiscalPeriod(CurrentUnit().kode);
    {
        const QSignalBlocker block1(m_dp1);
        const QSignalBlocker block2(m_dp2);
        m_dp1->setDate(period.from);
        m_dp2->setDate(period.to);
    }
    RunAction([this] { refresh(); });
    applyChangeColumns();
}

TFNrcSaldo::~TFNrcSaldo() = default;

QAction *TFNrcSaldo::addFormAction(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    return AddWindowAction(this, name, caption, shortcut);
}

QAction *TFNrcSaldo::action(const QString &name) const
{
    return WindowAction(this, name);
}

void TFNrcSaldo::buildActions()
{
    AddCloseAction(this);
    AddRefreshAction(this, [this] { refresh(); });
    connect(addFormAction(QStringLiteral("acDetail"), QStringLiteral("Detail..."), QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, [this] { RunAction([this] { showDetail(); }); });
    // There, and always disabled.
    addFormAction(QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert))->setEnabled(false);
    addFormAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2))->setEnabled(false);
    addFormAction(QStringLiteral("acDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete))
        ->setEnabled(false);
    addFormAction(QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P))
        ->setEnabled(false);
}

void TFNrcSaldo::buildView()
{
    m_dp1 = NewPeriodDateEdit(QStringLiteral("dp1"), this);
    m_dp2 = NewPeriodDateEdit(QStringLiteral("dp2"), this);
    auto *label1 = new QLabel(QStringLiteral("&Periode Tanggal"), this);
    label1->setBuddy(m_dp1);
    auto *label2 = new QLabel(QStringLiteral("&Dan Tanggal"), this);
    label2->setBuddy(m_dp2);
    connect(m_dp1, &QDateEdit::dateChanged, this, [this] { RunAction([this] { refresh(); }); });
    connect(m_dp2, &QDateEdit::dateChanged, this, [this] { RunAction([this] { refresh(); }); });
    m_showChange = new QCheckBox(QStringLiteral("Tampilkan &Kenaikan/Penurunan Saldo"), this);
    m_showChange->setObjectName(QStringLiteral("cbKenaikan"));
    connect(m_showChange, &QCheckBox::toggled, this, &TFNrcSaldo::applyChangeColumns);

    m_toolBar = new WindowToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"acClose", "acAdd", "acEdit", "acDelete", "acRefresh", "acPrint"})
        m_toolBar->addAction(action(QString::fromLatin1(name)));

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("gerek"));
    m_grid->setRowNumbersVisible(true);
    m_grid->setMultiSelect(true);
    m_grid->addColumn({.field = QStringLiteral("substr11"), .title = QStringLiteral("Kode"), .width = 90});
    m_grid->addColumn({.field = QStringLiteral("rekening"),
                       .title = QStringLiteral("Perkiraan"),
                       .width = 320,
                       .cellText = [](const DataSet &ds, int row) {
                           // Two blanks per level, so that the chart reads as a tree.
                           const int level = ds.valueAt(row, ds.fieldIndex(QStringLiteral("level"))).toInt();
                           return QString(2 * qBound(0, level, 5), u' ')
                               + ds.valueAt(row, ds.fieldIndex(QStringLiteral("rekening"))).toString();
                       }});
    m_grid->addColumn({.field = QStringLiteral("saldo_lalu"),
                       .title = QStringLiteral("Saldo Awal"),
                       .format = ColumnFormat::Money,
                       .width = 130});
    m_grid->addColumn({.field = QStringLiteral("naik"),
                       .title = QStringLiteral("Bertambah (Berkurang)"),
                       .format = ColumnFormat::Money,
                       .width = 150});
    m_grid->addColumn({.field = QStringLiteral("saldo"),
                       .title = QStringLiteral("Saldo"),
                       .format = ColumnFormat::Money,
                       .width = 130});
    m_grid->setDataSet(m_rows);
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            RunAction([this] { showDetail(); });
    });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char *name : {"acDetail", "acAdd", "acEdit", "acPrint", "acRefresh", "acDelete"})
        m_popup->addAction(action(QString::fromLatin1(name)));
    m_popup->setDefaultAction(action(QStringLiteral("acDetail")));
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->view()->viewport()->mapToGlobal(pos)); });

    auto *periodRow = NewFieldRow(4, 4, 4, 4);
    periodRow->addWidget(label1);
    periodRow->addWidget(m_dp1);
    periodRow->addSpacing(12);
    periodRow->addWidget(label2);
    periodRow->addWidget(m_dp2);
    periodRow->addSpacing(12);
    periodRow->addWidget(m_showChange);
    periodRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(periodRow);
    layout->addWidget(m_grid, 1);
    setFocusProxy(m_grid->view());
}

void TFNrcSaldo::refresh()
{
    const BusyCursor busy;
    m_rows->close();  // a refused call leaves the grid empty
    m_rows->setQuery(RequireKoneksi(), QStringLiteral("call gen_neraca_saldo(:unit, :dari, :sampai, '')"));
    m_rows->bind(QStringLiteral("unit"), CurrentUnit().kode);
    m_rows->bind(QStringLiteral("dari"), m_dp1->date());
    m_rows->bind(QStringLiteral("sampai"), m_dp2->date());
    m_rows->open();
}

void TFNrcSaldo::applyChangeColumns()
{
    const bool shown = m_showChange->isChecked();
    m_grid->setColumnVisible(m_grid->columnIndex(QStringLiteral("saldo_lalu")), shown);
    m_grid->setColumnVisible(m_grid->columnIndex(QStringLiteral("naik")), shown);
}

void TFNrcSaldo::showDetail()
{
    if (!m_rows->isActive() || m_rows->isEmpty() || m_rows->currentRow() < 0)
        return;
    if (m_grid->selectedCount() > 1) {
        ShowInformasi(QStringLiteral("Silahkan pilih satu akun/rekening saja."));
        return;
    }
    OpenBukuBesar(m_rows->value(QStringLiteral("kode")).toString(), m_dp1->date(), m_dp2->date());
}
