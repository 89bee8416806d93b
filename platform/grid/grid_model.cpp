/*
 * Presents a DataGrid's declared columns over a DataSet's rows and, while grouping or a tree is
 * active, keeps its own arrangement. m_rows lists each model row as a data row or as a negative
 * group index, and m_modelRowOf and m_ordinal are built from it as its inverse and as a running
 * count of data rows. Every model reset marks the arrangement stale, and ensureArranged rebuilds
 * it on the next query, so rearrange and the dataset handlers only have to reset. data, flags and
 * setData turn model rows into data rows through dataRow; group rows answer from their Group
 * entry.
 */
#include "platform/grid/grid_model.h"

#include "platform/grid/data_grid.h"

#include <QDate>
#include <QFont>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Nulls first, then by value; text without regard to case, as the dataset sorts.
int compareForGroups(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal; a single null sorts before any value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Two strings compare without regard to case; any other pair goes through QVariant::compare,
    // and a pair it cannot order counts as equal.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

}  // namespace

GridModel::GridModel(const DataGrid &grid, QObject *parent)
    : DataSetModel(nullptr, parent)
    , m_grid(grid)
{
    setEditable(true);  // which cells take edits is decided by flags() below
    // Any reset, including one the base class makes when the dataset is replaced, marks the
    // arrangement stale; nothing is rebuilt until a row is next asked for.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_arranged = false; });
}

// ---------------------------------------------------------------- arrangement

bool GridModel::isArranged() const
{
    return m_grid.isGroupingActive() || m_grid.isTreeShown();
}

void GridModel::rearrange()
{
    beginResetModel();
    m_arranged = false;
    endResetModel();
}

void GridModel::ensureArranged() const
{
    if (m_arranged)
        return;
    m_rows.clear();
    m_modelRowOf.clear();
    m_groups.clear();
    m_depth.clear();
    m_ordinal.clear();
    // Marked up to date before the early return, so with no dataset or no arrangement the emptied
    // lists stand and are not rebuilt on every call.
    m_arranged = true;
    if (!dataSet() || !isArranged())
        return;
    if (m_grid.isTreeShown())
        arrangeTree();
    else
        arrangeGroups();
    // Data rows hidden under a collapsed group keep -1. Ordinals count data rows only: m_rows [-1,
    // 4, 7, -2, -3, 2] gives ordinals 0, 0, 1, 2, 2, 2.
    m_modelRowOf = QList<int>(dataSet()->rowCount(), -1);
    m_ordinal = QList<int>(m_rows.size(), 0);
    int ordinal = 0;
    for (int row = 0; row < m_rows.size(); ++row) {
        m_ordinal[row] = ordinal;
        if (m_rows.at(row) >= 0) {
            m_modelRowOf[m_rows.at(row)] = row;
            ++ordinal;
        }
    }
}

void GridModel::arrangeGroups() const
{
    const DataSet *ds = dataSet();
    struct Level
    {
        int column;
        int field;
    };
    QList<Level> levels;
    // Group columns whose field the dataset lacks are skipped, so level numbers count only the
    // usable columns.
    for (int column : m_grid.groupColumnIndexes()) {
        const int field = ds->fieldIndex(m_grid.column(column).field);
        if (field >= 0)
            levels.append({column, field});
    }
    // Only columns with a Sum footer whose field exists are summed into each group.
    QList<QPair<int, int>> summed;  // column, field
    for (int column = 0; column < columnCount(); ++column)
        if (m_grid.column(column).footer == FooterKind::Sum)
            if (const int field = ds->fieldIndex(m_grid.column(column).field); field >= 0)
                summed.append({column, field});

    // Each level's values are ranked once (a hash of the distinct values, which are few),
    // so that ordering and splitting the rows compare integers, not values.
    const int count = ds->rowCount();
    QList<QList<int>> ranks;  // level -> row -> rank of its value
    for (const Level &level : std::as_const(levels)) {
        QHash<QString, int> distinctText;
        QHash<qint64, int> distinctNumber;  // whole numbers, dates and times: no text made
        QList<QVariant> distinct;
        QList<int> rowRank(count);
        const FieldType type = ds->field(level.field).type;
        // Integer, date and boolean values are keyed by a 64-bit number (dates by their Julian
        // day); every other type is keyed by its text, case-folded for Text fields so "Abc" and
        // "abc" fall into one group, as compareForGroups orders them.
        const bool byNumber = type == FieldType::Integer || type == FieldType::Date || type == FieldType::Boolean;
        int nullRank = -1;
        for (int row = 0; row < count; ++row) {
            const QVariant value = ds->valueAt(row, level.field);
            int rank = -1;
            if (value.isNull()) {
                if (nullRank < 0) {
                    // All nulls share one distinct entry, made the first time a null is met.
                    nullRank = int(distinct.size());
                    distinct.append(value);
                }
                rank = nullRank;
            } else if (byNumber) {
                const qint64 key = type == FieldType::Date ? value.toDate().toJulianDay() : value.toLongLong();
                auto found = distinctNumber.constFind(key);
                if (found == distinctNumber.constEnd()) {
                    found = distinctNumber.insert(key, int(distinct.size()));
                    distinct.append(value);
                }
                rank = found.value();
            } else {
                const QString key = type == FieldType::Text ? value.toString().toCaseFolded() : value.toString();
                auto found = distinctText.constFind(key);
                if (found == distinctText.constEnd()) {
                    found = distinctText.insert(key, int(distinct.size()));
                    distinct.append(value);
                }
                rank = found.value();
            }
            rowRank[row] = rank;
        }
        // Sorting the distinct indexes by value and inverting that order turns first-seen indexes
        // into sorted ranks: distinct values "b", "a", "c" give byValue [1, 0, 2] and rankOf [1,
        // 0, 2], so rows holding "a" get rank 0.
        QList<int> byValue(distinct.size());
        std::iota(byValue.begin(), byValue.end(), 0);
        std::sort(byValue.begin(), byValue.end(),
                  [&](int a, int b) { return compareForGroups(distinct.at(a), distinct.at(b)) < 0; });
        QList<int> rankOf(distinct.size());
        for (int i = 0; i < byValue.size(); ++i)
            rankOf[byValue.at(i)] = i;
        for (int &rank : rowRank)
            rank = rankOf.at(rank);
        ranks.append(std::move(rowRank));
    }
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (!levels.isEmpty()) {
        // stable_sort keeps the dataset's order among rows whose ranks are equal at every level.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const QList<int> &rank : std::as_const(ranks))
                if (rank.at(a) != rank.at(b))
                    return rank.at(a) < rank.at(b);
            return false;
        });
    }

    const bool footers = m_grid.hasGroupFooters();
    QList<int> open;       // group index of the open group at each level
    QList<int> openRank;   // the rank of its value
    int hiddenBelow = -1;  // the outermost open level whose group is collapsed, -1 none
    m_rows.reserve(count + count / 8);
    // Closes the open groups from the innermost level out to the given one. Each closed group adds
    // a footer copying its header's count and sums, unless an outer collapsed group hides it; a
    // collapsed group's own footer is still shown, since hiddenBelow equal to l passes the test.
    auto closeFrom = [&](int level) {
        for (int l = int(open.size()) - 1; l >= level; --l) {
            const int header = open.at(l);
            if (footers && (hiddenBelow < 0 || hiddenBelow >= l)) {
                Group footer = m_groups.at(header);
                footer.kind = RowKind::GroupFooter;
                m_groups.append(footer);
                // The footer is a new entry in m_groups, so the row stores -(its index + 1), as
                // headers do.
                m_rows.append(-int(m_groups.size()));
            }
            open.removeLast();
            openRank.removeLast();
            if (hiddenBelow >= l)
                hiddenBelow = -1;
        }
    };
    for (int i = 0; i < count; ++i) {
        const int row = order.at(i);
        int changed = int(levels.size());
        // On the first row no group is open, so every level opens. After that, the first level
        // whose rank differs from the open group's is closed along with all levels inside it.
        if (open.size() < levels.size()) {
            changed = int(open.size());
        } else {
            for (int l = 0; l < levels.size(); ++l) {
                if (openRank.at(l) != ranks.at(l).at(row)) {
                    changed = l;
                    break;
                }
            }
        }
        closeFrom(changed);
        for (int l = changed; l < levels.size(); ++l) {
            Group group;
            group.level = l;
            group.column = levels.at(l).column;
            group.value = ds->valueAt(row, levels.at(l).field);
            // The path joins the parent's path and this value with a separator character, writing
            // a null value as a marker character of its own, so equal values under different
            // parents make different paths for isGroupCollapsed.
            group.path = (l > 0 ? m_groups.at(open.at(l - 1)).path + QChar(0x1f) : QString())
                + (group.value.isNull() ? QStringLiteral("\x1e") : group.value.toString());
            m_groups.append(group);
            open.append(int(m_groups.size()) - 1);
            openRank.append(ranks.at(l).at(row));
            // The collapsed group's own header is appended before hiddenBelow is set, so the
            // header stays visible while its contents are hidden.
            if (hiddenBelow < 0)
                m_rows.append(-int(m_groups.size()));
            if (hiddenBelow < 0 && m_grid.isGroupCollapsed(group.path))
                hiddenBelow = l;
        }
        // Every open group counts the row, hidden or not, so a collapsed group's count and sums
        // still cover all of its rows.
        for (int header : std::as_const(open)) {
            Group &group = m_groups[header];
            ++group.count;
            for (const auto &[column, field] : summed)
                group.sums[column] += FixedPointAmount(ds->valueAt(row, field));
        }
        if (hiddenBelow < 0)
            m_rows.append(row);
    }
    // After the last row, the groups still open are closed, which writes the trailing footers.
    closeFrom(0);
}

void GridModel::arrangeTree() const
{
    const DataSet *ds = dataSet();
    const int keyField = ds->fieldIndex(m_grid.treeKeyField());
    const int parentField = ds->fieldIndex(m_grid.treeParentField());
    const int count = ds->rowCount();
    // Without both fields the tree is flat: every row is at depth 0, in the dataset's order.
    if (keyField < 0 || parentField < 0) {
        for (int row = 0; row < count; ++row) {
            m_rows.append(row);
            m_depth.append(0);
        }
        return;
    }
    QHash<QString, int> rowOfKey;
    for (int row = 0; row < count; ++row) {
        const QVariant key = ds->valueAt(row, keyField);
        // Keys compare as text, and the first row holding a key is the one its children attach to;
        // a row with a null key cannot be a parent.
        if (!key.isNull() && !rowOfKey.contains(key.toString()))
            rowOfKey.insert(key.toString(), row);
    }
    QList<QList<int>> children(count);
    QList<int> roots;
    for (int row = 0; row < count; ++row) {
        const QVariant parent = ds->valueAt(row, parentField);
        const int parentRow = parent.isNull() ? -1 : rowOfKey.value(parent.toString(), -1);
        // A null or unknown parent key, or a row naming itself, makes the row a root.
        if (parentRow < 0 || parentRow == row)
            roots.append(row);
        else
            children[parentRow].append(row);
    }
    // Depth first, children in the dataset's order; a row met twice (a cycle in the
    // parent keys) is shown once, as a root.
    QList<bool> placed(count, false);
    auto walk = [&](int root) {
        QList<QPair<int, int>> stack{{root, 0}};  // row, depth
        while (!stack.isEmpty()) {
            const auto [row, depth] = stack.takeLast();
            if (placed.at(row))
                continue;
            placed[row] = true;
            m_rows.append(row);
            m_depth.append(depth);
            const QList<int> &kids = children.at(row);
            // Children are pushed in reverse so the first child is popped first, which keeps the
            // dataset's order among siblings.
            for (auto it = kids.crbegin(); it != kids.crend(); ++it)
                stack.append({*it, depth + 1});
        }
    };
    for (int root : std::as_const(roots))
        walk(root);
    // Rows that no root reaches, such as A under B and B under A, are walked from the first of
    // them, which then shows as a root at depth 0.
    for (int row = 0; row < count; ++row)
        if (!placed.at(row))
            walk(row);
}

int GridModel::dataRow(int modelRow) const
{
    if (!isArranged())
        return modelRow;
    ensureArranged();
    // std::max turns every negative group entry into -1, and a row out of range also gives -1.
    return modelRow >= 0 && modelRow < m_rows.size() ? std::max(-1, m_rows.at(modelRow)) : -1;
}

int GridModel::modelRow(int dataRow) const
{
    if (!isArranged())
        return dataRow;
    ensureArranged();
    return dataRow >= 0 && dataRow < m_modelRowOf.size() ? m_modelRowOf.at(dataRow) : -1;
}

GridModel::RowKind GridModel::rowKind(int modelRow) const
{
    const Group *g = group(modelRow);
    return g ? g->kind : RowKind::Data;
}

const GridModel::Group *GridModel::group(int modelRow) const
{
    if (!isArranged())
        return nullptr;
    ensureArranged();
    if (modelRow < 0 || modelRow >= m_rows.size() || m_rows.at(modelRow) >= 0)
        return nullptr;
    // Decodes -(index + 1): an entry of -3 is m_groups[2].
    return &m_groups.at(-m_rows.at(modelRow) - 1);
}

int GridModel::dataOrdinal(int modelRow) const
{
    if (!isArranged())
        return modelRow;
    ensureArranged();
    return modelRow >= 0 && modelRow < m_ordinal.size() ? m_ordinal.at(modelRow) : 0;
}

int GridModel::treeDepth(int modelRow) const
{
    // Tests the tree itself rather than isArranged, so grouped rows always have depth 0.
    if (!m_grid.isTreeShown())
        return 0;
    ensureArranged();
    return modelRow >= 0 && modelRow < m_depth.size() ? m_depth.at(modelRow) : 0;
}

// While the rows are arranged, every change of the dataset's rows is a reset.
void GridModel::dataSetAboutToReset()
{
    DataSetModel::dataSetAboutToReset();
}

void GridModel::dataSetReset()
{
    DataSetModel::dataSetReset();
}

void GridModel::dataSetAboutToInsert(int first, int last)
{
    // m_resetting records which path the "about to" call took, so the matching end call is made
    // even if isArranged changes between the two notifications.
    m_resetting = isArranged();
    if (m_resetting)
        beginResetModel();
    else
        DataSetModel::dataSetAboutToInsert(first, last);
}

void GridModel::dataSetInserted()
{
    if (std::exchange(m_resetting, false))
        endResetModel();
    else
        DataSetModel::dataSetInserted();
}

void GridModel::dataSetAboutToRemove(int first, int last)
{
    m_resetting = isArranged();
    if (m_resetting)
        beginResetModel();
    else
        DataSetModel::dataSetAboutToRemove(first, last);
}

void GridModel::dataSetRemoved()
{
    if (std::exchange(m_resetting, false))
        endResetModel();
    else
        DataSetModel::dataSetRemoved();
}

void GridModel::dataSetRowChanged(int row)
{
    if (m_grid.isGroupingActive() || m_grid.isTreeShown()) {
        // A single changed row rebuilds everything, because it may move and change its groups'
        // counts and sums.
        rearrange();  // the row may belong to another group or parent now
        return;
    }
    DataSetModel::dataSetRowChanged(row);
}

// ---------------------------------------------------------------- cells

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !dataSet())
        return 0;
    // Unarranged, model rows and data rows are the same numbers.
    if (!isArranged())
        return dataSet()->rowCount();
    ensureArranged();
    return int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const DataSet *ds = dataSet();
    if (!ds || !index.isValid() || index.column() >= columnCount())
        return {};
    const GridColumn &column = m_grid.column(index.column());
    // Group rows are bold on the AlternateBase colour. Only footers have per-column display text;
    // a header's text comes through GroupTextRole.
    if (const Group *g = group(index.row())) {
        switch (role) {
        case RowKindRole: return int(g->kind);
        case GroupLevelRole: return g->level;
        case GroupTextRole: return m_grid.groupText(*g);
        case GroupCountRole: return g->count;
        case Qt::DisplayRole:
            return g->kind == RowKind::GroupFooter ? m_grid.groupFooterText(*g, index.column()) : QVariant();
        case Qt::TextAlignmentRole: return QVariant::fromValue(DefaultAlignment(column.format));
        case Qt::FontRole: {
            QFont font = m_grid.font();
            font.setBold(true);
            return font;
        }
        case Qt::BackgroundRole: return m_grid.palette().color(QPalette::AlternateBase);
        default: return {};
        }
    }
    const int row = dataRow(index.row());
    if (row < 0 || row >= ds->rowCount())
        return {};
    switch (role) {
    case RowKindRole: return int(RowKind::Data);
    case Qt::DisplayRole: return m_grid.cellText(row, index.column());
    case Qt::EditRole: {
        const int field = ds->fieldIndex(column.field);
        return field >= 0 ? ds->valueAt(row, field) : QVariant();
    }
    case Qt::TextAlignmentRole:
        // A column's own alignment callback, when set, overrides the default for its format.
        return QVariant::fromValue(column.cellAlignment ? column.cellAlignment(*ds, row)
                                                        : DefaultAlignment(column.format));
    case Qt::BackgroundRole: {
        // A valid colour from the column's callback takes precedence over the row's look; when
        // neither is valid, no value is returned and the view's default applies.
        if (column.cellBackground) {
            const QColor cell = column.cellBackground(*ds, row);
            if (cell.isValid())
                return cell;
        }
        const DataGrid::RowLook look = m_grid.rowLook(row);
        return look.background.isValid() ? QVariant(look.background) : QVariant();
    }
    case Qt::ForegroundRole: {
        const DataGrid::RowLook look = m_grid.rowLook(row);
        return look.text.isValid() ? QVariant(look.text) : QVariant();
    }
    case Qt::FontRole: {
        if (!m_grid.rowLook(row).bold)
            return {};
        QFont font = m_grid.font();
        font.setBold(true);
        return font;
    }
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The vertical header numbers model rows from 1, so group rows are numbered too.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < columnCount() ? QVariant(m_grid.column(section).title) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // A cell takes edits only on a data row of an editable grid, in a column that is not
    // read-only, has no cellText callback and names a field the dataset has.
    if (index.isValid() && m_grid.isEditable() && dataSet() && rowKind(index.row()) == RowKind::Data) {
        const GridColumn &column = m_grid.column(index.column());
        if (!column.readOnly && !column.cellText && dataSet()->fieldIndex(column.field) >= 0)
            result |= Qt::ItemIsEditable;
    }
    return result;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = dataSet()->fieldIndex(m_grid.column(index.column()).field);
    // The model row becomes a data row and the grid column becomes the field's column before the
    // base class stores the value; flags() has already ruled out group rows.
    const bool taken = DataSetModel::setData(createIndex(dataRow(index.row()), field), value, role);
    // Each call overwrites the flag, so a taken edit clears an earlier refusal.
    m_lastEditRefused = !taken;
    return taken;
}

void GridModel::lookChanged()
{
    // The guard keeps index(rowCount() - 1, columnCount() - 1) valid; a single dataChanged covers
    // every cell, for the look roles only.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}
