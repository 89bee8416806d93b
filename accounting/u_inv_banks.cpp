#include "accounting/u_inv_banks.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/counted_save.h"
#include "core/dataset_utils.h"
#include "core/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString AccountsSql = QStringLiteral(
    "select `b`.`nama` AS `nama_bank`, `b`.`id` AS `bank_id`, `r`.`id` AS `ref_id`, `r`.`no_rek` AS `no_rek`, "
    "`r`.`nama` AS `nama`, `r`.`akun` AS `akun`, `r`.`opt_inv` AS `opt_inv`, "
    "(case `r`.`opt_inv` when 0 then 'N' else 'Y' end) as print_on_invoice "
    "from `ref_bank_account` `r` join `ref_bank` `b` on `b`.`id` = `r`.`bank_id`");

const QColor MarkedRowColor(217, 236, 251);

}  // namespace

TFInvBanks::TFInvBanks(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FInvBanks"));
    setWindowTitle(QStringLiteral("Pengecekan Dan Pemindahan Akun"));
    resize(620, 400);

    auto *note = new QLabel(QStringLiteral("Klik kanan dan tandai bank-bank yang akan ditampilkan di invoice:"));

    m_rows = new DataSet(this);
    m_rows->setKeyFields({QStringLiteral("ref_id")});
    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->addColumn({.field = QStringLiteral("nama_bank"), .title = QStringLiteral("Bank"), .width = 170});
    m_grid->addColumn({.field = QStringLiteral("no_rek"), .title = QStringLiteral("No. Rekening"), .width = 130});
    m_grid->addColumn({.field = QStringLiteral("nama"), .title = QStringLiteral("Nama"), .width = 170});
    m_grid->addColumn(
        {.field = QStringLiteral("print_on_invoice"), .title = QStringLiteral("Cetak Di Invoice"), .width = 115});
    m_grid->setRowLook([](const DataSet &rows, int row, DataGrid::RowLook &look) {
        if (rows.valueAt(row, rows.fieldIndex(QStringLiteral("print_on_invoice"))).toString() == QLatin1String("Y"))
            look.background = MarkedRowColor;
    });
    m_grid->setDataSet(m_rows);
    note->setBuddy(m_grid->view());

    m_cetakAction = new QAction(QStringLiteral("Cetak Di Invoice"), this);
    m_cetakAction->setObjectName(QStringLiteral("acCetak"));
    m_cetakAction->setCheckable(true);
    // The mark is stored whatever ticked the box: a click, the menu, or a screen reader's
    // Toggle action on the button (which ticks the button without triggering its action).
    // A signal that comes after a failed save put the box back is stale: it is passed over.
    connect(m_cetakAction, &QAction::toggled, this, [this](bool marked) {
        if (m_cetakAction->isChecked() == marked)
            markTicked(marked);
    });
    m_refreshAction = new QAction(QStringLiteral("Refresh"), this);
    m_refreshAction->setObjectName(QStringLiteral("acRefresh"));
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_refreshAction, &QAction::triggered, this, [this] { RunAction([this] { refresh(); }); });
    addAction(m_refreshAction);
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addAction(m_cetakAction);
    m_grid->view()->addAction(m_refreshAction);
    connect(m_rows, &DataSet::currentRowChanged, this, &TFInvBanks::followCurrentRow);

    m_cetakButton = new QToolButton(this);
    m_cetakButton->setObjectName(QStringLiteral("btnCetak"));
    m_cetakButton->setDefaultAction(m_cetakAction);
    m_cetakButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_cetakButton, &QToolButton::toggled, this, [this](bool marked) {
        if (m_cetakButton->isChecked() == marked)
            markTicked(marked);
    });
    auto *refreshButton = new QToolButton(this);
    refreshButton->setDefaultAction(m_refreshAction);
    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Batal"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnBatal"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { done(TagAccepted); });
    connect(m_cancelButton, &QPushButton::clicked, this, &TFInvBanks::cancelClicked);

    // The note keeps its height; the rows take the rest.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(note);
    bodyLayout->addWidget(m_grid, 1);
    layOut({body}, {m_cetakButton, refreshButton}, {m_saveButton, m_cancelButton});

    m_rows->setQuery(RequireKoneksi(), AccountsSql);
    m_rows->open();
    followCurrentRow();
}

void TFInvBanks::refresh()
{
    RefreshKeepPosition({m_rows});
    followCurrentRow();
}

bool TFInvBanks::currentRowMarked() const
{
    return m_rows->isActive() && m_rows->currentRow() >= 0
        && m_rows->value(QStringLiteral("print_on_invoice")).toString() == QLatin1String("Y");
}

void TFInvBanks::toggleCetakDiInvoice()
{
    storeCetakDiInvoice(!currentRowMarked());
}

void TFInvBanks::markTicked(bool marked)
{
    if (!m_settingMark)  // not the box following the rows, nor a save under way
        RunAction([this, marked] { storeCetakDiInvoice(marked); });
}

void TFInvBanks::storeCetakDiInvoice(bool marked)
{
    const QScopedValueRollback saving(m_settingMark, true);
    if (!m_rows->isActive() || m_rows->isEmpty() || m_rows->currentRow() < 0 || marked == currentRowMarked()) {
        followCurrentRow();
        return;
    }
    // The mark is set over the account as the list shows it: an account another user
    // changed, marked or deleted meanwhile is left as he left it.
    const int mark = marked ? 1 : 0;
    CountedSave save;
    const bool saved = save.runWhole([&] {
        save.run([this, mark] {
            WriteRowAsRead(RequireKoneksi(), QStringLiteral("ref_bank_account"),
                           {{QStringLiteral("id"), m_rows->value(QStringLiteral("ref_id"))}},
                           {{QStringLiteral("bank_id"), m_rows->value(QStringLiteral("bank_id"))},
                            {QStringLiteral("no_rek"), m_rows->value(QStringLiteral("no_rek"))},
                            {QStringLiteral("nama"), m_rows->value(QStringLiteral("nama"))},
                            {QStringLiteral("akun"), m_rows->value(QStringLiteral("akun"))},
                            {QStringLiteral("opt_inv"), m_rows->value(QStringLiteral("opt_inv"))}},
                           {{QStringLiteral("opt_inv"), mark}});
        });
    });
    if (!saved) {
        followCurrentRow();  // the box was ticked before the save: put it back
        save.showFailure();
        return;
    }
    refresh();
}

void TFInvBanks::followCurrentRow()
{
    const QScopedValueRollback following(m_settingMark, true);
    m_cetakAction->setChecked(currentRowMarked());
    m_cetakButton->setChecked(currentRowMarked());  // ticked alone by a screen reader
}

void ShowInvBanks(QWidget *parent)
{
    TFInvBanks dialog(parent);
    ExecModal(dialog);
}
