/*
 * Lists suppliers on the shared partner list over ref_agen_supplier, with the grid's columns, the
 * partner actions plus a top-up, and a foldable panel of nine boxes bound to fields of the current
 * row. listQuery reads vw_supplier for the party type in m_tipe, which SetTipe sets before it
 * refreshes. Add and edit hand over to the supplier edit dialogs.
 */
#include "ticketing/u_supplier.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/main_frame.h"
#include "platform/widgets/collapsible_panel.h"
#include "ticketing/partner_dialog.h"
#include "ticketing/u_edit_supplier.h"
#include "ticketing/u_topup_saldo_maskapai.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>

namespace {

// The panel's boxes: the view's field and the label.
struct PanelField
{
    const char *field;
    const char *label;
};
// The order sets the layout: the first AccountBoxes entries go to the account group and the rest
// to the bank group, and entry 1 ("Pembelian") has its label kept.
const PanelField PanelFields[] = {
    {"rek_deposit", "Jaminan (Garansi)"}, {"rek_transaksi", "Pembelian"},    {"rek_penjualan", "Penjualan"},
    {"rek_piutang", "Piutang"},           {"rek_hutang", "Hutang"},          {"rek_bank", "Bank"},
    {"bank_nama", "Nama Bank"},           {"bank_rekening", "No. Rekening"}, {"bank_atas_nama", "Atas Nama"},
};
// The nine entries split as six account boxes and three bank boxes; the panel loop runs over
// m_boxes, whose nine slots match PanelFields.
constexpr int AccountBoxes = 6;

}  // namespace

TFSupplier::TFSupplier(QWidget *parent)
    : PartnerListWindow(QStringLiteral("ref_agen_supplier"), parent)
{
    setObjectName(QStringLiteral("FSupplier"));
    setWindowTitle(QStringLiteral("Data Supplier"));
    resize(900, 600);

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

    // The top-up is given to the shared partner actions as the extra action's handler.
    addPartnerActions([this] { topupClicked(); });
    buildPanel();
}

void TFSupplier::buildPanel()
{
    m_panel = addPanel(QStringLiteral("Data Perkiraan Dan Bank"), 250);
    auto *accounts = new QGroupBox(QStringLiteral("Akun/Perkiraan"), m_panel->content());
    auto *accountGrid = new QGridLayout(accounts);
    auto *bank = new QGroupBox(QStringLiteral("Data Bank"), m_panel->content());
    auto *bankGrid = new QGridLayout(bank);
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        QGroupBox *group = i < AccountBoxes ? accounts : bank;
        QGridLayout *layout = i < AccountBoxes ? accountGrid : bankGrid;
        // For example, i = 7 ("bank_rekening") falls in the bank group at row 7 − 6 = 1, under
        // "Nama Bank" and above "Atas Nama".
        const int row = i < AccountBoxes ? i : i - AccountBoxes;
        const QString field = QString::fromLatin1(PanelFields[i].field);
        // Each box is named "e_" plus its field, as in "e_rek_bank", and shows that field of the
        // current row.
        TButtonedEdit *box = addPanelBox(QStringLiteral("e_") + field, field, group);
        auto *label = BuddyLabel(QString::fromLatin1(PanelFields[i].label), box, group);
        // The "Pembelian" label is kept so that SetTipe can set its text again.
        if (i == 1) {
            label->setObjectName(QStringLiteral("lbPembelian"));
            m_pembelianLabel = label;
        }
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row, 1);
        m_boxes[i] = box;
    }
    accountGrid->setColumnStretch(1, 1);
    bankGrid->setColumnStretch(1, 1);
    // The bank rows are 0 to 2, so row 3 takes the spare height and keeps the three bank boxes at
    // the top.
    bankGrid->setRowStretch(3, 1);
    auto *columns = new QHBoxLayout;
    // Of the panel's width, the account group gets three fifths and the bank group two fifths.
    columns->addWidget(accounts, 3);
    columns->addWidget(bank, 2);
    m_panel->contentLayout()->addLayout(columns);
}

void TFSupplier::SetTipe(const QString &tipe)
{
    // The type must be stored before refresh, because listQuery binds :tipe from m_tipe.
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

void TFSupplier::addPartner()
{
    AddSupplier(this);
}

void TFSupplier::editPartner(int id)
{
    EditSupplier(id, this);
}

void TFSupplier::topupClicked()
{
    // An id of 0 means there is no current supplier, and nothing opens.
    if (const int id = currentId())
        ShowTopupSaldo(false, id, 0, this);
}

TFSupplier *OpenSupplier()
{
    auto *window = new TFSupplier;
    window->SetTipe(QStringLiteral("S"));
    RegisterChild(window);
    // The window is maximised only when RegisterChild has placed it in an MDI sub-window;
    // otherwise nothing is maximised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}
