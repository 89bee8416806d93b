/*
 * Shows the rights of one user or profile as a checkable tree built from the items of
 * CollectRightItems and ticked from the rows already stored. The constructor reads the stored
 * names once. saveClicked writes back the ticked names together with the stored names that the
 * tree does not list.
 */
#include "platform/login/rights_dialog.h"
#include "platform/login/save_cancel_row.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int NameRole = Qt::UserRole;

}  // namespace

TFRights::TFRights(DbConnection &connection, const QString &module, int id, const QString &name,
                   const QList<RightItem> &items, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_module(module)
    , m_id(id)
{
    setObjectName(QStringLiteral("FRights"));
    setWindowTitle(QStringLiteral("Hak Akses: %1").arg(name));
    setModal(true);
    // The tree must exist before fillTree adds items to it, and the stored names must be loaded
    // before the tree is filled.
    buildWidgets();
    m_stored = LoadRightNames(m_connection, m_module, m_id);
    fillTree(items, m_stored);
    connect(m_saveButton, &QPushButton::clicked, this, &TFRights::saveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFRights::cancelClicked);
}

void TFRights::buildWidgets()
{
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvRights"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(360, 420);

    QHBoxLayout *buttons = MakeSaveCancelRow(m_saveButton, m_cancelButton);

    auto *main = new QVBoxLayout(this);
    main->addWidget(m_tree, 1);
    main->addLayout(buttons);
}

void TFRights::fillTree(const QList<RightItem> &items, const QSet<QString> &granted)
{
    QList<QTreeWidgetItem *> parents;  // the last item of each depth
    for (const RightItem &right : items) {
        // A depth that jumps is clamped to one below the last parent, for example after A at depth
        // 0 and B at depth 1, an item at depth 3 goes under B.
        const int depth = qMin(right.depth, int(parents.size()));
        auto *item = depth == 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents[depth - 1]);
        item->setText(0, right.caption);
        // An item with an empty name gets no check box and no name data, so tickedNames skips it.
        if (!right.name.isEmpty()) {
            item->setData(0, NameRole, right.name);
            item->setCheckState(0, granted.contains(right.name) ? Qt::Checked : Qt::Unchecked);
            m_listed.insert(right.name);
        }
        // Truncating to depth drops the deeper parents, for example after A(0), B(1) and C(2), an
        // item at depth 1 goes under A and takes B's place.
        parents.resize(depth);
        parents.append(item);
    }
    m_tree->expandAll();
}

QTreeWidgetItem *TFRights::itemOf(const QString &name) const
{
    // Walks every item in order, and the first item with that name wins.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, NameRole).toString() == name)
            return *it;
    }
    return nullptr;
}

QSet<QString> TFRights::tickedNames() const
{
    QSet<QString> names;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const QString name = (*it)->data(0, NameRole).toString();
        if (!name.isEmpty() && (*it)->checkState(0) == Qt::Checked)
            names.insert(name);
    }
    return names;
}

void TFRights::saveClicked()
{
    // For example, stored {a, x}, listed {a, b} and ticked {b} save {x, b}.
    QSet<QString> names = m_stored - m_listed;  // rights of items not listed here stay
    names.unite(tickedNames());
    SaveRightNames(m_connection, m_module, m_id, names);
    // If SaveRightNames throws, done is never reached and the dialog stays open.
    done(1);
}

void TFRights::cancelClicked()
{
    done(2);
}
