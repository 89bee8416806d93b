#include "ticketing/u_customer.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/main_frame.h"
#include "platform/data/data_set.h"
#include "platform/widgets/collapsible_panel.h"
#include "ticketing/partner_dialog.h"
#include "ticketing/u_cat_customer.h"
#include "ticketing/u_edit_customer.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

TFCustomer::TFCustomer(QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
{
    setObjectName(QStringLiteral("FCustomer"));
    setWindowTitle(QStringLiteral("Data Customer"));
    resize(900, 560);
    setKeyFields({QStringLiteral("id")});

    grid()->addColumn({.field = QStringLiteral("nama"), .title = QStringLiteral("Nama Customer"), .width = 220});
    grid()->addColumn({.field = QStringLiteral("alamat"), .title = QStringLiteral("Alamat"), .width = 280});
    grid()->addColumn({.field = QStringLiteral("telepon_1"), .title = QStringLiteral("Kontak 1"), .width = 110});
    grid()->addColumn({.field = QStringLiteral("telepon_2"), .title = QStringLiteral("Kontak 2"), .width = 110});
    grid()->addColumn({.field = QStringLiteral("fax"), .title = QStringLiteral("Fax"), .width = 100});
    grid()->addColumn({.field = QStringLiteral("email"), .title = QStringLiteral("Email"), .width = 200});
    // The group level: the category, not shown as a column of its own.
    grid()->addColumn({.field = QStringLiteral("kategori"), .title = QStringLiteral("Kategori"), .visible = false});
    grid()->setGroupColumns({QStringLiteral("kategori")});
    grid()->setGrouping(true);
    grid()->setGroupPanelVisible(false);

    // The tool bar in its order; the pop-up menu takes its own order below.
    addCloseAction();
    addListAction(
        QStringLiteral("acKategori"), QStringLiteral("Kategori..."), QKeySequence(Qt::CTRL | Qt::Key_K), [this] { kategoriClicked(); }, ToolBar);
    QAction *add = addListAction(
        QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), [this] { addClicked(); }, ToolBar);
    QAction *edit = addListAction(
        QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), [this] { editClicked(); }, ToolBar);
    QAction *remove = addDeleteAction(QStringLiteral("ref_customer"), QStringLiteral("id"));
    popupMenu()->removeAction(remove);
    QAction *topup = addListAction(QStringLiteral("acTopup"), QStringLiteral("Topup Saldo"), QKeySequence(Qt::Key_F7), {}, ToolBar);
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
    connect(rows(), &DataSet::currentRowChanged, this, &TFCustomer::showAccounts);
    connect(rows(), &DataSet::reset, this, &TFCustomer::showAccounts);

    refresh();
}

void TFCustomer::buildPanel()
{
    m_panel = new CollapsiblePanel(QStringLiteral("Data Perkiraan"), 125, this);
    m_panel->setObjectName(QStringLiteral("pnlPerkiraan"));
    auto box = [this](const char *name) {
        auto *edit = new TButtonedEdit(m_panel->content());
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->SetACEnabled(false);
        return edit;
    };
    m_deposit = box("eDeposit");
    m_piutang = box("ePiutang");
    m_hutang = box("eHutang");
    auto *form = new QGridLayout;
    form->setVerticalSpacing(2);
    form->addWidget(new QLabel(QStringLiteral("Akun/Perkiraan"), m_panel->content()), 0, 0, 1, 2);
    form->addWidget(BuddyLabel(QStringLiteral("Jaminan (Garansi)"), m_deposit, m_panel->content()), 1, 0);
    form->addWidget(m_deposit, 1, 1);
    form->addWidget(BuddyLabel(QStringLiteral("Piutang"), m_piutang, m_panel->content()), 2, 0);
    form->addWidget(m_piutang, 2, 1);
    form->addWidget(BuddyLabel(QStringLiteral("Hutang"), m_hutang, m_panel->content()), 3, 0);
    form->addWidget(m_hutang, 3, 1);
    form->setColumnStretch(1, 1);
    m_panel->contentLayout()->addLayout(form);
    m_panel->contentLayout()->addStretch(1);
    layout()->addWidget(m_panel);
}

void TFCustomer::showAccounts()
{
    const bool onRow = rows()->isActive() && rows()->currentRow() >= 0;
    auto show = [this, onRow](TButtonedEdit *edit, const char *field) {
        // The fields are there only once the list has been read.
        const int index = rows()->fieldIndex(QString::fromLatin1(field));
        edit->setText(onRow && index >= 0 ? rows()->value(index).toString() : QString());
    };
    show(m_deposit, "rek_deposit");
    show(m_piutang, "rek_piutang");
    show(m_hutang, "rek_hutang");
}

SqlCondition TFCustomer::listQuery() const
{
    return {QStringLiteral("select * from vw_customer order by nama asc"), {}};
}

void TFCustomer::addClicked()
{
    const Bookmark before = rows()->isActive() ? rows()->bookmark() : Bookmark{};
    AddCustomer(this);
    refresh();
    if (!before.isNull())
        rows()->gotoBookmark(before);
}

void TFCustomer::editClicked()
{
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return;
    EditCustomer(rows()->value(QStringLiteral("id")).toInt(), this);
    refresh();
}

void TFCustomer::kategoriClicked()
{
    ShowCatCustomer(this);
}

TFCustomer *OpenCustomer()
{
    auto *window = OpenChild<TFCustomer>();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}

bool PilihCustomer(CustomerChoice &choice, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FCustomer"));
    auto *list = new TFCustomer(&dialog);
    dialog.setWindowTitle(list->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    dialog.resize(600, 450);
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - QPoint(300, 225));
    ExecModal(dialog);

    DataSet *rows = list->rows();
    if (!rows->isActive() || rows->isEmpty() || rows->currentRow() < 0)
        return false;
    choice.id = rows->value(QStringLiteral("id")).toInt();
    choice.nama = rows->value(QStringLiteral("nama")).toString();
    choice.categoryId = rows->value(QStringLiteral("category_id")).toInt();
    choice.telepon1 = rows->value(QStringLiteral("telepon_1")).toString();
    return true;
}
