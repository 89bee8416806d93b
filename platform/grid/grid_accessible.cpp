/*
 * Exposes a GridView to Qt accessibility as a table whose children are a corner, one title per
 * shown column, one header per model row and one item per cell. GridAccessibleViewBorn installs a
 * factory once and adds the view to a shared set of live views. The factory then makes a
 * GridAccessibleTable for that view, and GridAccessibleViewGone takes the view out again so the
 * table and its items report invalid while the view is destroyed. The table makes each
 * GridAccessibleItem on first request, registers it with QAccessible and keeps its id by model row
 * and column until rows or columns change. Children are numbered row by row, a header slot first
 * in each row, over the shown columns only, and items read the model each time they are asked.
 */
#include "platform/grid/grid_accessible.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/grid_view.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSet>

namespace {

// The views whose tables may answer: a view leaves the set when its destruction starts.
QSet<const QObject *> &liveViews()
{
    // A function-local static, so the set exists on first use and is shared by every table, item
    // and the factory.
    static QSet<const QObject *> views;
    return views;
}

// The model columns shown, in the order the title row shows them.
QList<int> shownColumns(const GridView &view)
{
    QList<int> columns;
    const QHeaderView *titles = view.horizontalHeader();
    // Walks visual positions and maps each to its model column, so a moved column appears where it
    // is drawn: if the title row shows model column 2 first, the list starts with 2. Negative
    // results and hidden sections are skipped.
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int column = titles->logicalIndex(visual);
        if (column >= 0 && !titles->isSectionHidden(column))
            columns.append(column);
    }
    return columns;
}

// Maps a rectangle in the widget's own coordinates to screen coordinates and keeps its size; a
// null rectangle stays an empty QRect.
QRect globalRect(const QWidget *widget, const QRect &local)
{
    return local.isNull() ? QRect() : QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// A child of the grid's table: the corner, a column title, a row header or a cell, by
// model row and model column (-1 for the title row and the row header).
class GridAccessibleItem : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface
{
public:
    // The item holds only the view and a model row and column, so every answer is read from the
    // model and view at call time.
    GridAccessibleItem(GridView *view, int row, int column)
        : m_view(view)
        , m_row(row)
        , m_column(column)
    {
    }

    int modelRow() const { return m_row; }
    int modelColumn() const { return m_column; }

    bool isValid() const override
    {
        // m_view is a QPointer and is null once the view is deleted; the live set never holds
        // null, because GridAccessibleViewBorn inserts the address of a reference, so this check
        // fails before the view is touched.
        if (!liveViews().contains(m_view) || !m_view->model())
            return false;
        const QAbstractItemModel *model = m_view->model();
        // Negative rows and columns pass these upper bounds, so the corner, the titles and the row
        // headers stay valid while the model exists.
        return m_row < model->rowCount() && m_column < model->columnCount();
    }
    // No QObject backs an item, so it is removed through the table's forgetItems and not by any
    // object's destruction.
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override
    {
        // The role follows the -1 markers: both negative is the corner, a negative row is a column
        // title and a negative column is a row header.
        if (m_row < 0 && m_column < 0)
            return QAccessible::Pane;
        if (m_row < 0)
            return QAccessible::ColumnHeader;
        if (m_column < 0)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description))
            return {};
        const QAbstractItemModel *model = m_view->model();
        // Name asks for the model's accessible text and Description for its accessible
        // description; every other kind was turned away above.
        const int accessibleRole = kind == QAccessible::Name ? Qt::AccessibleTextRole : Qt::AccessibleDescriptionRole;
        QVariant value;
        if (m_row < 0 && m_column < 0)
            return {};
        // Headers read header data, horizontal for titles keyed by column and vertical for row
        // headers keyed by row. An empty Name falls back to the shown header text, while a
        // Description has no fallback.
        if (m_row < 0 || m_column < 0) {
            const Qt::Orientation orientation = m_row < 0 ? Qt::Horizontal : Qt::Vertical;
            const int section = m_row < 0 ? m_column : m_row;
            value = model->headerData(section, orientation, accessibleRole);
            if (kind == QAccessible::Name && value.toString().isEmpty())
                value = model->headerData(section, orientation, Qt::DisplayRole);
        } else {
            const QModelIndex index = model->index(m_row, m_column);
            // A group's row shows its caption drawn across the row from its left edge:
            // the first shown cell offers it, with the group's count of rows.
            if (index.data(GridModel::RowKindRole).toInt() == int(GridModel::RowKind::GroupHeader)) {
                // value(0, -1) gives -1 when no column is shown, so then no cell of a group row
                // carries the caption.
                if (m_column != shownColumns(*m_view).value(0, -1))
                    return {};
                return kind == QAccessible::Name
                    ? index.data(GridModel::GroupTextRole).toString()
                    : QStringLiteral("%1 baris").arg(index.data(GridModel::GroupCountRole).toInt());
            }
            // Cells follow the same rule as headers: an empty accessible Name falls back to the
            // display text.
            value = index.data(accessibleRole);
            if (kind == QAccessible::Name && value.toString().isEmpty())
                value = index.data(Qt::DisplayRole);
        }
        return value.toString();
    }
    void setText(QAccessible::Text, const QString &text) override
    {
        // Only cells accept text, and only when the model flags the index editable; setData uses
        // its default role, and its result is not checked.
        if (role() != QAccessible::Cell || !isValid())
            return;
        const QModelIndex index = m_view->model()->index(m_row, m_column);
        if (index.flags() & Qt::ItemIsEditable)
            m_view->model()->setData(index, text);
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QHeaderView *titles = m_view->horizontalHeader();
        const QHeaderView *rows = m_view->verticalHeader();
        // Each kind is placed in the widget that draws it: titles in the horizontal header, row
        // headers in the vertical header and cells in the viewport, all converted through
        // globalRect.
        switch (role()) {
        case QAccessible::Pane:
            // The corner is the square where the two headers meet, just inside the view's frame;
            // it has no rectangle when either header is hidden.
            return rows->isVisible() && titles->isVisible()
                ? QRect(m_view->mapToGlobal(QPoint(m_view->frameWidth(), m_view->frameWidth())),
                        QSize(rows->width(), titles->height()))
                : QRect();
        case QAccessible::ColumnHeader:
            return globalRect(titles,
                              QRect(titles->sectionViewportPosition(m_column), 0, titles->sectionSize(m_column),
                                    titles->height()));
        case QAccessible::RowHeader:
            return globalRect(rows,
                              QRect(0, rows->sectionViewportPosition(m_row), rows->width(), rows->sectionSize(m_row)));
        default: return globalRect(m_view->viewport(), m_view->visualRect(m_view->model()->index(m_row, m_column)));
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        switch (role()) {
        case QAccessible::Pane:
            state.invisible = !m_view->verticalHeader()->isVisible() || !m_view->horizontalHeader()->isVisible();
            break;
        case QAccessible::ColumnHeader: state.invisible = !m_view->horizontalHeader()->isVisible(); break;
        case QAccessible::RowHeader: {
            state.invisible = !m_view->verticalHeader()->isVisible();
            const DataGrid &grid = m_view->grid();
            if (grid.hasRowCheckBoxes()) {
                // A negative data row leaves the header neither checkable nor checked, so only
                // rows the grid maps to data can be ticked from their header.
                const int dataRow = grid.dataRowOf(m_row);
                state.checkable = dataRow >= 0;
                state.checked = dataRow >= 0 && grid.isRowSelected(dataRow);
            }
            break;
        }
        default: {
            const QModelIndex index = m_view->model()->index(m_row, m_column);
            // A cell counts as invisible when the view is hidden or when its screen rectangle
            // misses the view's own, as happens for a cell scrolled out of sight.
            const QRect view(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
            state.invisible = !m_view->isVisible() || !view.intersects(rect());
            const QItemSelectionModel *selection = m_view->selectionModel();
            state.selected = selection && selection->isSelected(index);
            state.focused = selection && selection->currentIndex() == index;
            state.checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            state.editable = index.flags().testFlag(Qt::ItemIsEditable);
            // Selection states are set only for selectable indexes, and the multi- and
            // extended-selection flags mirror the view's mode.
            if (index.flags() & Qt::ItemIsSelectable) {
                state.selectable = true;
                state.focusable = true;
                state.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
                state.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
            }
            break;
        }
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only cells expose the table-cell and action interfaces; the corner and the headers
        // answer nullptr for every type.
        if (role() != QAccessible::Cell)
            return nullptr;
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // ---------------------------------------------------------------- as a table cell
    bool isSelected() const override
    {
        return isValid() && m_view->selectionModel()
            && m_view->selectionModel()->isSelected(m_view->model()->index(m_row, m_column));
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    // This is the position among the shown columns, not the model column, so it matches cellAt; a
    // hidden column gives -1.
    int columnIndex() const override { return int(shownColumns(*m_view).indexOf(m_column)); }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return QAccessible::queryAccessibleInterface(m_view); }

    // ---------------------------------------------------------------- its one action
    // Toggling a cell selects its row or takes the selection from it, as a click does.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &name) override
    {
        if (name != toggleAction() || !isValid())
            return;
        // Goes through the table's own selectRow and unselectRow, so their checks apply. In single
        // selection unselectRow refuses, and toggling a selected row does nothing; with no
        // selection mode selectRow refuses.
        QAccessibleTableInterface *rows = table() ? table()->tableInterface() : nullptr;
        if (!rows)
            return;
        if (isSelected())
            rows->unselectRow(m_row);
        else
            rows->selectRow(m_row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Becomes null when the view is deleted, which isValid relies on.
    QPointer<GridView> m_view;
    int m_row;
    int m_column;
};

class GridAccessibleTable : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit GridAccessibleTable(GridView *view)
        : QAccessibleObject(view)
    {
    }

    ~GridAccessibleTable() override { forgetItems(); }

    // The accessible object is the view passed to the constructor, so the cast is back to that
    // GridView.
    GridView *view() const { return static_cast<GridView *>(object()); }

    // The item of a model row and column (-1: title row, row header), made once.
    QAccessibleInterface *item(int row, int column) const
    {
        // A cached id is used only while QAccessible still resolves it; otherwise a fresh item is
        // made and its id replaces the stale one under the same key.
        const auto key = qMakePair(row, column);
        if (const auto found = m_items.constFind(key); found != m_items.constEnd())
            if (QAccessibleInterface *known = QAccessible::accessibleInterface(found.value()))
                return known;
        auto *made = new GridAccessibleItem(view(), row, column);
        // Registration hands the item to QAccessible's cache; the table keeps only its id, and
        // forgetItems deletes it.
        m_items.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int childIndex(int row, int column) const
    {
        const int shown = int(shownColumns(*view()).size());
        const int place = column < 0 ? -1 : int(shownColumns(*view()).indexOf(column));
        if (column >= 0 && place < 0)
            return -1;
        // Children run row by row, each row being one header slot plus the shown columns, with the
        // title row first. With three shown columns the width is 4: the corner is 0, the titles
        // are 1 to 3, row 0's header is 4 and its first shown cell is 5. A hidden column gives -1.
        return (row + 1) * (shown + 1) + place + 1;
    }

    // ---------------------------------------------------------------- the interface
    bool isValid() const override { return QAccessibleObject::isValid() && liveViews().contains(object()); }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = !view()->isVisible();
        state.focusable = view()->focusPolicy() != Qt::NoFocus;
        state.focused = view()->hasFocus();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        return kind == QAccessible::Description ? view()->accessibleDescription() : view()->accessibleName();
    }
    QRect rect() const override
    {
        if (!isValid() || !view()->isVisible())
            return {};
        return QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size());
    }
    QAccessibleInterface *parent() const override
    {
        return isValid() ? QAccessible::queryAccessibleInterface(view()->parent()) : nullptr;
    }

    int childCount() const override
    {
        if (!isValid() || !view()->model())
            return 0;
        // One extra row holds the titles and one extra column the row headers: 10 model rows and 3
        // shown columns give 11 × 4 = 44 children.
        return (view()->model()->rowCount() + 1) * (columnCount() + 1);
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const QList<int> columns = shownColumns(*view());
        const int width = int(columns.size()) + 1;
        // This is the inverse of childIndex: index 5 with width 4 gives row 5/4-1 = 0 and place
        // 5%4-1 = 0, the first shown column, while a place of -1 is the row header.
        const int row = index / width - 1;
        const int place = index % width - 1;
        return item(row, place < 0 ? -1 : columns.at(place));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *item = dynamic_cast<const GridAccessibleItem *>(child);
        // Only items whose parent resolves to this table are numbered, so an item of another grid
        // gets -1.
        if (!isValid() || !item || item->parent() != this)
            return -1;
        return childIndex(item->modelRow(), item->modelColumn());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isValid())
            return nullptr;
        // The point is taken into viewport coordinates, so only cells are found; a point over a
        // header or the corner gives nullptr.
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(at);
        return index.isValid() ? item(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // There is a focused child only while the view has keyboard focus and a current index.
        if (!isValid() || !view()->hasFocus() || !view()->currentIndex().isValid())
            return nullptr;
        return item(view()->currentIndex().row(), view()->currentIndex().column());
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    }

    // ---------------------------------------------------------------- as a table
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    int columnCount() const override { return isValid() ? int(shownColumns(*view()).size()) : 0; }
    int rowCount() const override { return isValid() && view()->model() ? view()->model()->rowCount() : 0; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // The column argument is a position among the shown columns and is mapped to its model
        // column before the item is looked up.
        const QList<int> columns = isValid() ? shownColumns(*view()) : QList<int>();
        if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size())
            return nullptr;
        return item(row, columns.at(column));
    }
    QString columnDescription(int column) const override
    {
        const QList<int> columns = isValid() ? shownColumns(*view()) : QList<int>();
        if (column < 0 || column >= columns.size() || !view()->model())
            return {};
        // The description is the display-role header text of the model column shown at that
        // position.
        return view()->model()->headerData(columns.at(column), Qt::Horizontal).toString();
    }
    QString rowDescription(int row) const override
    {
        return isValid() && view()->model() ? view()->model()->headerData(row, Qt::Vertical).toString() : QString();
    }

    // The selection is the view's (the highlighted row), of the shown columns.
    QModelIndexList selectedIndexes() const
    {
        QModelIndexList shown;
        if (!isValid() || !view()->selectionModel())
            return shown;
        const QList<int> columns = shownColumns(*view());
        // Indexes in hidden columns are left out, so the count matches the cells that cellAt can
        // reach.
        for (const QModelIndex &index : view()->selectionModel()->selectedIndexes())
            if (columns.contains(index.column()))
                shown.append(index);
        return shown;
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : selectedIndexes())
            cells.append(item(index.row(), index.column()));
        return cells;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (isValid() && view()->selectionModel())
            for (const QModelIndex &index : view()->selectionModel()->selectedRows())
                rows.append(index.row());
        return rows;
    }
    QList<int> selectedColumns() const override { return {}; }  // the grid selects rows
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int selectedColumnCount() const override { return 0; }
    bool isRowSelected(int row) const override
    {
        return isValid() && view()->selectionModel() && view()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    bool isColumnSelected(int) const override { return false; }
    bool selectRow(int row) override
    {
        // With no selection mode nothing is selected. In single selection the old selection is
        // cleared first, and the whole row is then selected through its first column with the Rows
        // flag.
        if (!isValid() || row < 0 || row >= rowCount() || view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        if (view()->selectionMode() == QAbstractItemView::SingleSelection)
            view()->clearSelection();
        view()->selectionModel()->select(view()->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectRow(int row) override
    {
        // Refused in single selection, so there a row cannot be deselected through this call;
        // otherwise the whole row is deselected.
        if (!isValid() || row < 0 || row >= rowCount() || view()->selectionMode() == QAbstractItemView::SingleSelection)
            return false;
        view()->selectionModel()->select(view()->model()->index(row, 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Rows came or went: the items made so far are dropped and made again when asked for.
    // A change of values keeps them, as they read the model when asked.
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // Cached items are keyed by model row and column, so after rows or columns are inserted,
        // removed or moved a key would name another place; only a change of values keeps them.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetItems();
    }

private:
    void forgetItems() const
    {
        // The ids are copied and the map cleared before anything is deleted, and any id
        // QAccessible no longer resolves is skipped.
        const QList<QAccessible::Id> ids = m_items.values();
        m_items.clear();
        for (QAccessible::Id id : ids)
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
    }

    // Mutable because item() fills the cache from const methods.
    mutable QHash<QPair<int, int>, QAccessible::Id> m_items;
};

QList<QAccessibleInterface *> GridAccessibleItem::columnHeaderCells() const
{
    // The cast succeeds only when the view's accessible interface is a GridAccessibleTable;
    // otherwise the list is empty.
    auto *grid = dynamic_cast<GridAccessibleTable *>(table());
    // The title is keyed by model column, so it is the same item that child() gives for that
    // column's title.
    return grid && isValid() ? QList<QAccessibleInterface *>{grid->item(-1, m_column)}
                             : QList<QAccessibleInterface *>();
}

QList<QAccessibleInterface *> GridAccessibleItem::rowHeaderCells() const
{
    auto *grid = dynamic_cast<GridAccessibleTable *>(table());
    return grid && isValid() ? QList<QAccessibleInterface *>{grid->item(m_row, -1)} : QList<QAccessibleInterface *>();
}

QAccessibleInterface *gridTableFactory(const QString &className, QObject *object)
{
    // Only views already in the live set get a table; any other object, or a view after
    // GridAccessibleViewGone, gets nullptr here.
    if (className == QLatin1String("GridView") && liveViews().contains(object))
        return new GridAccessibleTable(static_cast<GridView *>(object));
    return nullptr;
}

}  // namespace

void GridAccessibleViewBorn(const GridView &view)
{
    // The static's initializer runs once, so the factory is installed by the first view only and
    // later calls just add their view.
    static const bool installed = [] {
        QAccessible::installFactory(gridTableFactory);
        return true;
    }();
    Q_UNUSED(installed);
    liveViews().insert(&view);
}

void GridAccessibleViewGone(const GridView &view)
{
    // After removal the view's table and items report invalid and answer empty while QAccessible
    // may still hold them.
    liveViews().remove(&view);
}

int GridAccessibleChildIndex(const GridView &view, const QModelIndex &index)
{
    // Uses the same numbering as the table's childIndex, for a model index. An invalid index or
    // one in a hidden column gives -1, and with three shown columns index (0, first shown column)
    // gives 5.
    const int shown = int(shownColumns(view).size());
    const int place = int(shownColumns(view).indexOf(index.column()));
    if (!index.isValid() || place < 0)
        return -1;
    return (index.row() + 1) * (shown + 1) + place + 1;
}
