#include "ticketing/u_supplier.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/main_frame.h"
#include "platform/data/data_set.h"
#include "platform/widgets/collapsible_panel.h"
#include "ticketing/partner_dialog.h"
#include "ticketing/u_edit_supplier.h"
#include "ticketing/u_topup_saldo_maskapai.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// The panel's boxes: the view's field and the label.
struct PanelField
{
    const char *field;
    const char *label;
};
const PanelField PanelFields[] = {
    {"rek_deposit", "Jaminan (Garansi)"}, {"rek_transaksi", "Pembelian"},    {"rek_penjualan", "Penjualan"},
    {"rek_piutang", "Piutang"},           {"rek_hutang", "Hutang"},          {"rek_bank", "Bank"},
    {"bank_nama", "Nama Bank"},           {"bank_rekening", "No. Rekening"}, {"bank_atas_nama", "Atas Nama"},
};
constexpr int AccountBoxes = 6;

}  // namespace

TFSupplier::TFSupplier(QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
{
    setObjectName(QStringLiteral("FSupplier"));
    setWindowTitle(QStringLiteral("Data Supplier"));
    resize(900, 600);
    setKeyFields({QStringLiteral("id")});

    // The grid has a footer row; nothing is summed in it.
    grid()->addColumn({.field = QStringLiteral("nama"),
                       .title = QStringLiteral("Supplier"),
                       .width = 200,
                       .footer = FooterKind::Text});
    grid()->addColumn({.field = QStringLiteral("nama_maskapai"), .title = QStringLiteral("Maskapai"), .width = 160});
    grid()->addColumn({.field = QStringLiteral("iata"), .title = QStringLiteral("IATA"), .width = 50});
    grid()->addColumn({.field = QStringLiteral("alamat"), .title = QStringLiteral("Alamat"), .width = 240});
    grid()->addColumn({.field = QStringLiteral("telepon_1"), .title = QStringLiteral("Telepon 1"), .width = 100});
    grid()->addColumn({.field = QStringLiteral("telepon_2"), .title = QStringLiteral("Telepon 2"), .width = 100});
    grid()->addColumn({.field = QStringLiteral("fax"), .title = QStringLiteral("Fax."), .width = 100});
    grid()->addColumn({.field = QStringLiteral("email"), .title = QStringLiteral("EMail"), .width = 160});

    // The tool bar in its order; the pop-up menu takes its own order below.
    addCloseAction();
    QAction *add = addListAction(
        QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), [this] { addClicked(); }, ToolBar);
    QAction *edit = addListAction(
        QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), [this] { editClicked(); }, ToolBar);
    QAction *remove = addDeleteAction(QStringLiteral("ref_agen_supplier"), QStringLiteral("id"));
    popupMenu()->removeAction(remove);
    QAction *topup = addListAction(
        QStringLiteral("acTopup"), QStringLiteral("Topup Saldo"), QKeySequence(Qt::Key_F7), [this] { topupClicked(); }, ToolBar);
    QAction *refreshAction = addRefreshAction();
    popupMenu()->removeAction(refreshAction);
    QAction *print = addListAction(QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), {}, ToolBar);
    // Ctrl+F opens the grid's search panel; the menu's "Find" does the same.
    QAction *find = addListAction(
        QStringLiteral("acFind"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { grid()->openSearchPanel(); }, 0);
    popupMenu()->addActions({add, edit, topup});
    popupMenu()->addSeparator();
    popupMenu()->addActions({find, print, refreshAction, remove});
    setDefaultAction(edit);

    buildPanel();
    connect(rows(), &DataSet::currentRowChanged, this, &TFSupplier::showDetails);
    connect(rows(), &DataSet::reset, this, &TFSupplier::showDetails);
}

void TFSupplier::buildPanel()
{
    m_panel = new CollapsiblePanel(QStringLiteral("Data Perkiraan Dan Bank"), 250, this);
    m_panel->setObjectName(QStringLiteral("pnlPerkiraan"));
    auto *accounts = new QGroupBox(QStringLiteral("Akun/Perkiraan"), m_panel->content());
    auto *accountGrid = new QGridLayout(accounts);
    auto *bank = new QGroupBox(QStringLiteral("Data Bank"), m_panel->content());
    auto *bankGrid = new QGridLayout(bank);
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        QGroupBox *group = i < AccountBoxes ? accounts : bank;
        QGridLayout *layout = i < AccountBoxes ? accountGrid : bankGrid;
        const int row = i < AccountBoxes ? i : i - AccountBoxes;
        auto *box = new TButtonedEdit(group);
        box->setObjectName(QStringLiteral("e_") + QString::fromLatin1(PanelFields[i].field));
        box->setReadOnly(true);
        box->SetACEnabled(false);
        auto *label = BuddyLabel(QString::fromLatin1(PanelFields[i].label), box, group);
        if (i == 1)
            m_pembelianLabel = label;
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row, 1);
        m_boxes[i] = box;
    }
    accountGrid->setColumnStretch(1, 1);
    bankGrid->setColumnStretch(1, 1);
    bankGrid->setRowStretch(3, 1);
    auto *columns = new QHBoxLayout;
    columns->addWidget(accounts, 3);
    columns->addWidget(bank, 2);
    m_panel->contentLayout()->addLayout(columns);
    layout()->addWidget(m_panel);
}

void TFSupplier::showDetails()
{
    const bool onRow = rows()->isActive() && rows()->currentRow() >= 0;
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        // The fields are there only once the list has been read.
        const int index = rows()->fieldIndex(QString::fromLatin1(PanelFields[i].field));
        m_boxes[i]->setText(onRow && index >= 0 ? rows()->value(index).toString() : QString());
    }
}

void TFSupplier::SetTipe(const QString &tipe)
{
    m_tipe = tipe;
    refresh();
    setWindowTitle(QStringLiteral("Data Supplier"));
    m_pembelianLabel->setText(QStringLiteral("Pembelian"));
    grid()->setColumnTitle(0, QStringLiteral("Supplier"));
}

SqlCondition TFSupplier::listQuery() const
{
    return {QStringLiteral("select * from vw_supplier where tipe = :tipe order by nama asc"),
            {{QStringLiteral("tipe"), m_tipe}}};
}

void TFSupplier::addClicked()
{
    const Bookmark before = rows()->isActive() ? rows()->bookmark() : Bookmark{};
    AddSupplier(this);
    refresh();
    if (!before.isNull())
        rows()->gotoBookmark(before);
}

void TFSupplier::topupClicked()
{
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return;
    ShowTopupSaldo(false, rows()->value(QStringLiteral("id")).toLongLong(), 0, this);
}

void TFSupplier::editClicked()
{
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return;
    EditSupplier(rows()->value(QStringLiteral("id")).toInt(), this);
    refresh();
}

TFSupplier *OpenSupplier()
{
    auto *window = new TFSupplier;
    window->SetTipe(QStringLiteral("S"));
    RegisterChild(window);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}
