#include "accounting/u_inv_banks.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dataset_utils.h"
#include "core/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString AccountsSql = QStringLiteral(
    "select `b`.`nama` AS `nama_bank`, `b`.`id` AS `bank_id`, `r`.`id` AS `ref_id`, `r`.`no_rek` AS `no_rek`, "
    "`r`.`nama` AS `nama`, `r`.`akun` AS `akun`, "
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
    m_cetakAction->setCheckable(true);
    connect(m_cetakAction, &QAction::triggered, this, [this] { RunAction([this] { toggleCetakDiInvoice(); }); });
    m_refreshAction = new QAction(QStringLiteral("Refresh"), this);
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_refreshAction, &QAction::triggered, this, [this] { RunAction([this] { refresh(); }); });
    addAction(m_refreshAction);
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addAction(m_cetakAction);
    m_grid->view()->addAction(m_refreshAction);
    connect(m_rows, &DataSet::currentRowChanged, this, &TFInvBanks::followCurrentRow);

    auto *cetakButton = new QToolButton(this);
    cetakButton->setDefaultAction(m_cetakAction);
    cetakButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *refreshButton = new QToolButton(this);
    refreshButton->setDefaultAction(m_refreshAction);
    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Batal"), this);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { done(TagAccepted); });
    connect(m_cancelButton, &QPushButton::clicked, this, &TFInvBanks::cancelClicked);

    // The note keeps its height; the rows take the rest.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(note);
    bodyLayout->addWidget(m_grid, 1);
    layOut({body}, {cetakButton, refreshButton}, {m_saveButton, m_cancelButton});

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
    if (!m_rows->isActive() || m_rows->isEmpty() || m_rows->currentRow() < 0) {
        followCurrentRow();
        return;
    }
    DbQuery update(RequireKoneksi(), QStringLiteral("update ref_bank_account set opt_inv = :opt where id = :id"));
    update.bind(QStringLiteral("opt"), currentRowMarked() ? 0 : 1);
    update.bind(QStringLiteral("id"), m_rows->value(QStringLiteral("ref_id")));
    try {
        update.execute();
    } catch (...) {
        followCurrentRow();  // the action toggled its mark by itself: put it back
        throw;
    }
    refresh();
}

void TFInvBanks::followCurrentRow()
{
    m_cetakAction->setChecked(currentRowMarked());
}

void ShowInvBanks(QWidget *parent)
{
    TFInvBanks dialog(parent);
    ExecModal(dialog);
}
