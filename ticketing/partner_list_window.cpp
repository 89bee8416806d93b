/*
 * Base window for the partner lists. The constructor keys rows by id, adds Close, and refreshes
 * the panel boxes whenever the current row moves or the rows are reset. addPartnerActions creates
 * the shared actions in tool-bar order, then rebuilds the pop-up menu in its own order. Add and
 * Edit open the subclass's dialog and then read the list again. Boxes registered by addPanelBox
 * are refilled by showPanelBoxes from the current row.
 */
#include "ticketing/partner_list_window.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "platform/data/data_set.h"
#include "platform/widgets/collapsible_panel.h"

#include <QAction>
#include <QLayout>
#include <QMenu>

PartnerListWindow::PartnerListWindow(const QString &table, QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
    , m_table(table)
{
    setKeyFields({QStringLiteral("id")});
    addCloseAction();
    connect(rows(), &DataSet::currentRowChanged, this, &PartnerListWindow::showPanelBoxes);
    // Reset is connected too, so the boxes follow a fresh read and not only row moves.
    connect(rows(), &DataSet::reset, this, &PartnerListWindow::showPanelBoxes);
}

void PartnerListWindow::addPartnerActions(std::function<void()> topupHandler)
{
    // The tool bar in its order; the pop-up menu takes its own order below.
    QAction *add = addListAction(
        QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), [this] { addClicked(); },
        ToolBar);
    QAction *edit = addListAction(
        QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), [this] { editClicked(); }, ToolBar);
    QAction *remove = addDeleteAction(m_table, QStringLiteral("id"));
    // Taken out of the pop-up menu here and put back at its end below, so the menu keeps its own
    // order instead of creation order.
    popupMenu()->removeAction(remove);
    QAction *topup = addListAction(QStringLiteral("acTopup"), QStringLiteral("Topup Saldo"), QKeySequence(Qt::Key_F7),
                                   std::move(topupHandler), ToolBar);
    QAction *refreshAction = addRefreshAction();
    popupMenu()->removeAction(refreshAction);
    // The empty handler leaves Print with nothing to do.
    QAction *print = addListAction(QStringLiteral("acPrint"), QStringLiteral("Print"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), {}, ToolBar);
    // Ctrl+F opens the grid's search panel; the menu's "Find" does the same.
    QAction *find = addListAction(
        QStringLiteral("acFind"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { grid()->openSearchPanel(); }, 0);
    // Find sits only in this menu, since its flag is 0 rather than ToolBar.
    popupMenu()->addActions({add, edit, topup});
    popupMenu()->addSeparator();
    popupMenu()->addActions({find, print, refreshAction, remove});
    // Edit is the default action, which the double click runs.
    setDefaultAction(edit);
}

int PartnerListWindow::currentId() const
{
    // 0 when the rows are not open, are empty, or have no current row.
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return 0;
    return rows()->value(QStringLiteral("id")).toInt();
}

void PartnerListWindow::addClicked()
{
    // The bookmark is taken before the dialog opens, because refresh reads the rows again. An
    // inactive list gives a null bookmark, and then the position is left as refresh sets it.
    const Bookmark before = rows()->isActive() ? rows()->bookmark() : Bookmark{};
    addPartner();
    refresh();
    if (!before.isNull())
        rows()->gotoBookmark(before);
}

void PartnerListWindow::editClicked()
{
    const int id = currentId();
    // With no current partner, Edit does nothing, not even a refresh.
    if (id == 0)
        return;
    editPartner(id);
    refresh();
}

CollapsiblePanel *PartnerListWindow::addPanel(const QString &caption, int height)
{
    auto *panel = new CollapsiblePanel(caption, height, this);
    // Every panel gets this same object name.
    panel->setObjectName(QStringLiteral("pnlPerkiraan"));
    layout()->addWidget(panel);
    return panel;
}

TButtonedEdit *PartnerListWindow::addPanelBox(const QString &objectName, const QString &field, QWidget *parent)
{
    auto *box = new TButtonedEdit(parent);
    box->setObjectName(objectName);
    box->setReadOnly(true);
    box->SetACEnabled(false);
    // Registered here so that showPanelBoxes refills the box from the named field.
    m_panelBoxes.append({box, field});
    return box;
}

void PartnerListWindow::showPanelBoxes()
{
    const bool onRow = rows()->isActive() && rows()->currentRow() >= 0;
    for (const auto &[box, field] : m_panelBoxes) {
        // The fields are there only once the list has been read.
        const int index = rows()->fieldIndex(field);
        // Before the first read, fieldIndex is negative, and off a row every box is cleared.
        box->setText(onRow && index >= 0 ? rows()->value(index).toString() : QString());
    }
}
