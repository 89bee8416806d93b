#include "core/controls/u_dbgrideh_dac_helper.h"

#include "core/app_paths.h"
#include "core/number_format.h"
#include "platform/grid/ini_file.h"

#include <QKeyEvent>

#include <QMdiSubWindow>
#include <QTableView>
#include <cmath>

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
    DataGrid::showEvent(event);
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
