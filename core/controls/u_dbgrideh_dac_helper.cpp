#include "core/controls/u_dbgrideh_dac_helper.h"

#include "core/records/app_paths.h"
#include "core/records/number_format.h"
#include "platform/grid/ini_file.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <cmath>
#include <limits>

namespace {

// The form a widget sits on: its top-level window, or the widget an MDI sub-window holds.
const QWidget *ownerWindowOf(const QWidget *widget)
{
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->isWindow() || qobject_cast<const QMdiSubWindow *>(parent->parentWidget()))
            return parent;
    }
    return nullptr;
}

bool sameOrder(const QList<SortField> &a, const QList<SortField> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const SortField &x, const SortField &y) {
        return x.name.compare(y.name, Qt::CaseInsensitive) == 0 && x.descending == y.descending;
    });
}

}  // namespace

TDBGridEh::TDBGridEh(QWidget *parent)
    : DataGrid(parent)
{
    connect(this, &DataGrid::sortMarkersChanged, this, &TDBGridEh::ApplySortMarkers);
    // A query's fields are known only once it is open: markers restored before that are
    // applied when its rows arrive.
    connect(view()->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (!markedSortOrder().isEmpty())
            ApplySortMarkers();
    });
}

TDBGridEh::~TDBGridEh()
{
    if (m_layoutRestored && m_storesLayout)
        SaveLayout();
}

QString TDBGridEh::moneyText(double amount) const
{
    return FormatMoney(amount);
}

QString TDBGridEh::groupedDigits(double absoluteValue, int decimals) const
{
    return FormatFixed(std::abs(absoluteValue), decimals, true);
}

// ---------------------------------------------------------------- sort markers

QList<SortField> TDBGridEh::knownSortOrder() const
{
    QList<SortField> order = markedSortOrder();
    order.removeIf([this](const SortField &field) { return dataSet()->fieldIndex(field.name) < 0; });
    return order;
}

void TDBGridEh::ApplySortMarkers()
{
    if (!m_sortsDataSet || !dataSet())
        return;
    const QList<SortField> order = knownSortOrder();
    if (!sameOrder(order, dataSet()->sortOrder()))
        dataSet()->setSortOrder(order);
}

// ---------------------------------------------------------------- keys

void TDBGridEh::handleKeyPress(QKeyEvent *event)
{
    emit keyPressed(event->key(), event->modifiers());
    DataGrid::handleKeyPress(event);
}

// ---------------------------------------------------------------- layout

QString TDBGridEh::LayoutFileName()
{
    return ConfigDir() + QStringLiteral("/settings.localstore");
}

QString TDBGridEh::LayoutSection() const
{
    const QWidget *owner = ownerWindowOf(this);
    return (owner ? owner->objectName() : QStringLiteral("NULL")) + QLatin1Char('\\') + objectName();
}

void TDBGridEh::showEvent(QShowEvent *event)
{
    if (!m_layoutRestored && m_storesLayout)
        RestoreLayout();
    if (!m_fitKeys.isEmpty())
        fitColumnsToText();  // over the widths restored
    DataGrid::showEvent(event);
}

// ---------------------------------------------------------------- columns fitted to their text

void TDBGridEh::setColumnsFitText(const QStringList &keys, bool withinRoom)
{
    const bool first = m_fitKeys.isEmpty();
    m_fitKeys = keys;
    m_fitWithinRoom = withinRoom;
    // The least widths: as declared (a width restored from a wider grid would push the
    // others out of sight), until the user drags one.
    m_fitBase.clear();
    for (const QString &key : keys)
        if (const int column = columnIndex(key); column >= 0)
            m_fitBase.insert(column, this->column(column).width);
    if (first) {
        // Again when the rows are read (once the view has taken them), and when the grid
        // changes its width.
        connect(view()->model(), &QAbstractItemModel::modelReset, this, &TDBGridEh::queueFit);
        view()->viewport()->installEventFilter(this);
        // A width the user drags is the column's least width from then on.
        connect(view()->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
            if (!m_fitting && m_fitBase.contains(column) && QGuiApplication::mouseButtons() != Qt::NoButton)
                m_fitBase.insert(column, width);
        });
    }
    fitColumnsToText();
}

bool TDBGridEh::eventFilter(QObject *watched, QEvent *event)
{
    // At once, so that no column stands beyond the grid's edge, and again once the grid
    // has settled at its new width (its scroll bars come and go meanwhile).
    if (watched == view()->viewport() && event->type() == QEvent::Resize && m_fitWithinRoom) {
        fitColumnsToText();
        queueFit();
    }
    return DataGrid::eventFilter(watched, event);
}

void TDBGridEh::queueFit()
{
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitQueued = false;
            fitColumnsToText();
        },
        Qt::QueuedConnection);
}

int TDBGridEh::cellWidth(const QString &text, bool bold) const
{
    QStyleOptionViewItem option;
    option.initFrom(view()->viewport());
    // A line as long as any text: the style wraps the text at the width it is given.
    option.rect = QRect(0, 0, 100000, rowHeight());
    option.font = view()->font();
    option.font.setBold(bold);
    option.fontMetrics = QFontMetrics(option.font);
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    // The grid line takes the last pixel of the cell.
    return view()->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view()).width()
        + (view()->showGrid() ? 1 : 0);
}

int TDBGridEh::textWidthOf(int column) const
{
    QHeaderView *header = view()->horizontalHeader();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString title = view()->model()->headerData(column, Qt::Horizontal).toString();
    int widest = header->fontMetrics().horizontalAdvance(title) + 2 * headerMargin;
    // The rows read (a long list: its first ones, which the window opens on).
    const int rows = qMin(view()->model()->rowCount(), 500);
    for (int row = 0; row < rows; ++row) {
        const int dataRow = dataRowOf(row);
        if (dataRow < 0)
            continue;
        widest = qMax(widest, cellWidth(cellText(dataRow, column), rowLook(dataRow).bold));
    }
    return widest;
}

void TDBGridEh::fitColumnsToText()
{
    if (m_fitKeys.isEmpty() || m_fitting)
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    QList<int> columns;
    for (const QString &key : m_fitKeys) {
        const int column = columnIndex(key);
        if (column < 0 || !isColumnVisible(column))
            continue;
        columns.append(column);
        setColumnWidth(column, m_fitBase.value(column, columnWidth(column)));
    }
    int room = std::numeric_limits<int>::max();
    if (m_fitWithinRoom) {
        int taken = 0;
        for (int column = 0; column < columnCount(); ++column)
            taken += isColumnVisible(column) ? columnWidth(column) : 0;
        room = view()->viewport()->width() - taken;
        // A vertical scroll bar that comes with more rows (or with a horizontal one) would
        // push the last columns out of sight: its width is kept free.
        if (!view()->verticalScrollBar()->isVisible())
            room -= view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view()->verticalScrollBar());
    }
    for (int column : columns) {
        if (room <= 0)
            break;
        const int grow = qMin(textWidthOf(column) - columnWidth(column), room);
        if (grow <= 0)
            continue;
        setColumnWidth(column, columnWidth(column) + grow);
        room -= grow;
    }
}

int TDBGridEh::widthForColumns() const
{
    int width = 0;
    for (int column = 0; column < columnCount(); ++column)
        width += isColumnVisible(column) ? columnWidth(column) : 0;
    if (view()->verticalHeader()->isVisible())
        width += view()->verticalHeader()->width();
    width += 2 * view()->frameWidth() + view()->verticalScrollBar()->sizeHint().width();
    return width;
}

void TDBGridEh::RestoreLayout()
{
    m_layoutRestored = true;
    m_section = LayoutSection();
    IniFile file;
    GridLayoutState state;
    if (file.load(LayoutFileName()) && ReadGridLayout(file, m_section, objectName(), state))
        applyLayoutState(state);
}

void TDBGridEh::SaveLayout() const noexcept
{
    try {
        IniFile file;
        file.load(LayoutFileName());
        WriteGridLayout(file, m_section.isEmpty() ? LayoutSection() : m_section, objectName(), layoutState());
        file.save(LayoutFileName());  // a file that cannot be written keeps the old layout
    } catch (...) {
        // Saving is done while the window goes away: nothing may escape from here.
    }
}

void WidenToShowColumns(QWidget *window, const QList<TDBGridEh *> &grids)
{
    int extra = 0;
    for (const TDBGridEh *grid : grids)
        extra = qMax(extra, grid->widthForColumns() - grid->width());
    if (extra <= 0)
        return;
    int width = window->width() + extra;
    if (const QScreen *screen = window->screen()) {
        const int frame = window->frameGeometry().width() - window->geometry().width();
        width = qMin(width, screen->availableGeometry().width() - frame);
    }
    window->resize(qMax(width, window->width()), window->height());
}
