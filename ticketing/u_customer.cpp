/*
 * Builds the customer list on the shared partner list window. The constructor defines the columns
 * and groups the rows by a hidden category column. It then adds the category action and the
 * account panel, and reads the list. The rows come from listQuery. Adding or editing a customer
 * goes to the customer dialog through AddCustomer and EditCustomer. OpenCustomer shows the list as
 * a maximised child window. PilihCustomer puts a fresh list inside a modal dialog and reads its
 * current row once the dialog has closed.
 */
#include "ticketing/u_customer.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/main_frame.h"
#include "platform/data/data_set.h"
#include "platform/widgets/collapsible_panel.h"
#include "ticketing/partner_dialog.h"
#include "ticketing/u_cat_customer.h"
#include "ticketing/u_edit_customer.h"

#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

TFCustomer::TFCustomer(QWidget *parent)
    : PartnerListWindow(QStringLiteral("ref_customer"), parent)
{
    setObjectName(QStringLiteral("FCustomer"));
    setWindowTitle(QStringLiteral("Data Customer"));
    resize(900, 560);

    grid()->addColumn({.field = QStringLiteral("nama"), .title = QStringLiteral("Nama Customer"), .width = 220});
    grid()->addColumn({.field = QStringLiteral("alamat"), .title = QStringLiteral("Alamat"), .width = 280});
    grid()->addColumn({.field = QStringLiteral("telepon_1"), .title = QStringLiteral("Kontak 1"), .width = 110});
    grid()->addColumn({.field = QStringLiteral("telepon_2"), .title = QStringLiteral("Kontak 2"), .width = 110});
    grid()->addColumn({.field = QStringLiteral("fax"), .title = QStringLiteral("Fax"), .width = 100});
    grid()->addColumn({.field = QStringLiteral("email"), .title = QStringLiteral("Email"), .width = 200});
    // The group level: the category, not shown as a column of its own.
    grid()->addColumn({.field = QStringLiteral("kategori"), .title = QStringLiteral("Kategori"), .visible = false});
    // Grouping works on the kategori column, so that column must stay added to the grid even
    // though it is hidden.
    grid()->setGroupColumns({QStringLiteral("kategori")});
    grid()->setGrouping(true);
    grid()->setGroupPanelVisible(false);

    addListAction(
        QStringLiteral("acKategori"), QStringLiteral("Kategori..."), QKeySequence(Qt::CTRL | Qt::Key_K),
        [this] { kategoriClicked(); }, ToolBar);
    addPartnerActions({});
    // The panel is built before the first refresh, so its three account boxes exist when the rows
    // are first read.
    buildPanel();
    refresh();
}

void TFCustomer::buildPanel()
{
    m_panel = addPanel(QStringLiteral("Data Perkiraan"), 125);
    QWidget *content = m_panel->content();
    m_deposit = addPanelBox(QStringLiteral("eDeposit"), QStringLiteral("rek_deposit"), content);
    m_piutang = addPanelBox(QStringLiteral("ePiutang"), QStringLiteral("rek_piutang"), content);
    m_hutang = addPanelBox(QStringLiteral("eHutang"), QStringLiteral("rek_hutang"), content);
    auto *form = new QGridLayout;
    form->setVerticalSpacing(2);
    form->addWidget(new QLabel(QStringLiteral("Akun/Perkiraan"), content), 0, 0, 1, 2);
    form->addWidget(BuddyLabel(QStringLiteral("Jaminan (Garansi)"), m_deposit, content), 1, 0);
    form->addWidget(m_deposit, 1, 1);
    form->addWidget(BuddyLabel(QStringLiteral("Piutang"), m_piutang, content), 2, 0);
    form->addWidget(m_piutang, 2, 1);
    form->addWidget(BuddyLabel(QStringLiteral("Hutang"), m_hutang, content), 3, 0);
    form->addWidget(m_hutang, 3, 1);
    // Only the box column stretches, so extra width goes to the boxes and the labels keep their
    // size.
    form->setColumnStretch(1, 1);
    m_panel->contentLayout()->addLayout(form);
    m_panel->contentLayout()->addStretch(1);
}

SqlCondition TFCustomer::listQuery() const
{
    // There are no bound values; the view's rows come sorted by name, and the grouping then
    // gathers them by category.
    return {QStringLiteral("select * from vw_customer order by nama asc"), {}};
}

void TFCustomer::addPartner()
{
    AddCustomer(this);
}

void TFCustomer::editPartner(int id)
{
    EditCustomer(id, this);
}

void TFCustomer::kategoriClicked()
{
    ShowCatCustomer(this);
}

TFCustomer *OpenCustomer()
{
    auto *window = OpenChild<TFCustomer>();
    // qobject_cast yields null when the window's parent is not an MDI subwindow, and then nothing
    // is maximised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}

bool PilihCustomer(CustomerChoice &choice, QWidget *parent)
{
    // The dialog lives on the stack and owns the list, so both are destroyed when the function
    // returns, after the row has been read.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FCustomer"));
    auto *list = new TFCustomer(&dialog);
    dialog.setWindowTitle(list->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    dialog.resize(600, 450);
    // Half of 600 by 450 is 300 by 225, so subtracting that from the screen's centre centres the
    // dialog. Without a parent the primary screen is used, and with no screen the dialog is not
    // moved.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - QPoint(300, 225));
    // The dialog's result is not looked at: accepted or cancelled, the row current after closing
    // is handed over.
    ExecModal(dialog);

    DataSet *rows = list->rows();
    // An inactive set, no rows or no current row ends with false before choice is touched.
    if (!rows->isActive() || rows->isEmpty() || rows->currentRow() < 0)
        return false;
    // The four fields are read from the current row of the list's data set; category_id comes from
    // the view although no grid column shows it.
    choice.id = rows->value(QStringLiteral("id")).toInt();
    choice.nama = rows->value(QStringLiteral("nama")).toString();
    choice.categoryId = rows->value(QStringLiteral("category_id")).toInt();
    choice.telepon1 = rows->value(QStringLiteral("telepon_1")).toString();
    return true;
}
