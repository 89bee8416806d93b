/*
 * Lists every bank account joined to its bank and stores, for the current row, whether invoices
 * print it. The checkable action and the tool button showing it both lead to markTicked, which
 * stores through storeCetakDiInvoice unless settingMark is up. followCurrentRow sets both boxes
 * from the current row: on a row change, after each refresh, and after a store that was refused or
 * failed. settingMark is raised by followCurrentRow and for a whole store, so the box changes
 * these make are never taken for user ticks. A stored mark is followed by a re-read that keeps the
 * position.
 */
#include "accounting/u_inv_banks.h"

#include "accounting/records/bank_account_writer.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dataset_utils.h"
#include "core/records/counted_save.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// print_on_invoice is derived here: opt_inv 0 gives 'N', any other value gives 'Y' (2 gives 'Y'
// too), so the dialog tests the mark by this text and not by the number.
const QString AccountsSql = QStringLiteral(
    "select `b`.`nama` AS `nama_bank`, `b`.`id` AS `bank_id`, `r`.`id` AS `ref_id`, `r`.`no_rek` AS `no_rek`, "
    "`r`.`nama` AS `nama`, `r`.`akun` AS `akun`, `r`.`opt_inv` AS `opt_inv`, "
    "(case `r`.`opt_inv` when 0 then 'N' else 'Y' end) as print_on_invoice "
    "from `ref_bank_account` `r` join `ref_bank` `b` on `b`.`id` = `r`.`bank_id`");

const QColor MarkedRowColor(217, 236, 251);

}  // namespace

// The dialog reaches these through d; the data set and widgets are created with the dialog as
// parent, and the struct only points at them.
struct TFInvBanks::Private
{
    DataSet *rows = nullptr;
    TDBGridEh *grid = nullptr;
    QAction *cetakAction = nullptr;
    QToolButton *cetakButton = nullptr;
    bool settingMark = false;  // the box set by the program, not by the user
    QAction *refreshAction = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;
};

TFInvBanks::TFInvBanks(QWidget *parent)
    : TagDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FInvBanks"));
    setWindowTitle(QStringLiteral("Pengecekan Dan Pemindahan Akun"));
    resize(620, 400);

    auto *note = new QLabel(QStringLiteral("Klik kanan dan tandai bank-bank yang akan ditampilkan di invoice:"));

    d->rows = new DataSet(this);
    // ref_id is the account's own id, one per row, while bank_id repeats for every account of the
    // same bank.
    d->rows->setKeyFields({QStringLiteral("ref_id")});
    d->grid = new TDBGridEh(this);
    d->grid->setObjectName(QStringLiteral("DBGridEh1"));
    d->grid->addColumn({.field = QStringLiteral("nama_bank"), .title = QStringLiteral("Bank"), .width = 170});
    d->grid->addColumn({.field = QStringLiteral("no_rek"), .title = QStringLiteral("No. Rekening"), .width = 130});
    d->grid->addColumn({.field = QStringLiteral("nama"), .title = QStringLiteral("Nama"), .width = 170});
    d->grid->addColumn(
        {.field = QStringLiteral("print_on_invoice"), .title = QStringLiteral("Cetak Di Invoice"), .width = 115});
    // Called per row; the field index is looked up on each call, and any row not marked 'Y' keeps
    // the default look.
    d->grid->setRowLook([](const DataSet &rows, int row, DataGrid::RowLook &look) {
        if (rows.valueAt(row, rows.fieldIndex(QStringLiteral("print_on_invoice"))).toString() == QLatin1String("Y"))
            look.background = MarkedRowColor;
    });
    d->grid->setDataSet(d->rows);
    note->setBuddy(d->grid->view());

    d->cetakAction = new QAction(QStringLiteral("Cetak Di Invoice"), this);
    d->cetakAction->setObjectName(QStringLiteral("acCetak"));
    d->cetakAction->setCheckable(true);
    // The mark is stored whatever ticked the box: a click, the menu, or a screen reader's
    // Toggle action on the button (which ticks the button without triggering its action).
    // A signal that comes after a failed save put the box back is stale: it is passed over.
    connect(d->cetakAction, &QAction::toggled, this, [this](bool marked) {
        if (d->cetakAction->isChecked() == marked)
            markTicked(marked);
    });
    d->refreshAction = new QAction(QStringLiteral("Refresh"), this);
    d->refreshAction->setObjectName(QStringLiteral("acRefresh"));
    d->refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(d->refreshAction, &QAction::triggered, this, [this] { RunAction([this] { refresh(); }); });
    addAction(d->refreshAction);
    // A right click on the grid shows its actions, the mark and Refresh, as the menu.
    d->grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    d->grid->view()->addAction(d->cetakAction);
    d->grid->view()->addAction(d->refreshAction);
    // Keeps the box showing the mark of whichever row becomes current.
    connect(d->rows, &DataSet::currentRowChanged, this, &TFInvBanks::followCurrentRow);

    d->cetakButton = new QToolButton(this);
    d->cetakButton->setObjectName(QStringLiteral("btnCetak"));
    d->cetakButton->setDefaultAction(d->cetakAction);
    d->cetakButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A change that reaches both the action and the button stores nothing twice: the second call
    // finds settingMark up, the box set back, or the row already as asked.
    connect(d->cetakButton, &QToolButton::toggled, this, [this](bool marked) {
        if (d->cetakButton->isChecked() == marked)
            markTicked(marked);
    });
    auto *refreshButton = new QToolButton(this);
    refreshButton->setDefaultAction(d->refreshAction);
    d->saveButton = new QPushButton(QStringLiteral("Save"), this);
    d->saveButton->setObjectName(QStringLiteral("btnSave"));
    d->saveButton->setDefault(true);
    d->cancelButton = new QPushButton(QStringLiteral("Batal"), this);
    d->cancelButton->setObjectName(QStringLiteral("btnBatal"));
    // Only closes with TagAccepted; nothing is written here.
    connect(d->saveButton, &QPushButton::clicked, this, [this] { done(TagAccepted); });
    connect(d->cancelButton, &QPushButton::clicked, this, &TFInvBanks::cancelClicked);

    // The note keeps its height; the rows take the rest.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(note);
    bodyLayout->addWidget(d->grid, 1);
    layOut({body}, {d->cetakButton, refreshButton}, {d->saveButton, d->cancelButton});

    d->rows->setQuery(RequireKoneksi(), AccountsSql);
    d->rows->open();
    // Run once the rows are open, so the box starts as the first row's mark, or unticked on an
    // empty list.
    followCurrentRow();
}

TFInvBanks::~TFInvBanks() = default;

DataSet *TFInvBanks::rows() const
{
    return d->rows;
}

void TFInvBanks::refresh()
{
    RefreshKeepPosition({d->rows});
    // The re-read can change the current row's mark without changing the row, so the box is set
    // again.
    followCurrentRow();
}

bool TFInvBanks::currentRowMarked() const
{
    // False with the set closed or no current row, so an empty list shows the box unticked.
    return d->rows->isActive() && d->rows->currentRow() >= 0
        && d->rows->value(QStringLiteral("print_on_invoice")).toString() == QLatin1String("Y");
}

void TFInvBanks::toggleCetakDiInvoice()
{
    // On an empty list this asks for a mark, which storeCetakDiInvoice refuses before writing.
    storeCetakDiInvoice(!currentRowMarked());
}

void TFInvBanks::markTicked(bool marked)
{
    if (!d->settingMark)  // not the box following the rows, nor a save under way
        RunAction([this, marked] { storeCetakDiInvoice(marked); });
}

void TFInvBanks::storeCetakDiInvoice(bool marked)
{
    // Up for the whole store and put back on every return; while up, markTicked stores nothing.
    const QScopedValueRollback saving(d->settingMark, true);
    // Nothing to write: no row, or the row is already as asked. The box is still set from the row,
    // so a tick on an empty list is taken back.
    if (!d->rows->isActive() || d->rows->isEmpty() || d->rows->currentRow() < 0 || marked == currentRowMarked()) {
        followCurrentRow();
        return;
    }
    // The mark is set over the account as the list shows it: an account another user
    // changed, marked or deleted meanwhile is left as he left it.
    const InvoiceMarkRecord mark{d->rows->value(QStringLiteral("ref_id")).toLongLong(),
                                 {{QStringLiteral("bank_id"), d->rows->value(QStringLiteral("bank_id"))},
                                  {QStringLiteral("no_rek"), d->rows->value(QStringLiteral("no_rek"))},
                                  {QStringLiteral("nama"), d->rows->value(QStringLiteral("nama"))},
                                  {QStringLiteral("akun"), d->rows->value(QStringLiteral("akun"))},
                                  {QStringLiteral("opt_inv"), d->rows->value(QStringLiteral("opt_inv"))}},
                                 marked};
    // runWhole runs the write with this save and reports whether it went through as a whole.
    CountedSave save;
    const bool saved = save.runWhole([&] { WriteInvoiceMark(save, mark); });
    if (!saved) {
        followCurrentRow();  // the box was ticked before the save: put it back
        save.showFailure();
        return;
    }
    // The re-read shows the stored mark and its colour, and ends in followCurrentRow.
    refresh();
}

void TFInvBanks::followCurrentRow()
{
    // setChecked emits toggled when the state changes; settingMark keeps those signals from being
    // stored.
    const QScopedValueRollback following(d->settingMark, true);
    d->cetakAction->setChecked(currentRowMarked());
    d->cetakButton->setChecked(currentRowMarked());  // ticked alone by a screen reader
}

void ShowInvBanks(QWidget *parent)
{
    // The dialog lives on the stack until ExecModal returns; its result is not used.
    TFInvBanks dialog(parent);
    ExecModal(dialog);
}
