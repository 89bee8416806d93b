/*
 * A table widget that shows the rows of a DataSet through a GridModel in a GridView, with an
 * optional footer of sums or counts, a navigator beside its own horizontal scroll bar, a search
 * panel, a group panel, a filter row and multi-row selection. Data goes from the dataset through
 * the model to the view. The model's reset, insert, remove and data-change signals make the footer
 * sums stale and recheck the selection. The current row is kept in step both ways between dataset
 * and view, with m_syncingCurrent stopping the echo. The search panel and the filter row together
 * become one predicate that the dataset runs and that calls back into this grid, so it is removed
 * whenever the grid lets go of its dataset.
 */
#include "platform/grid/data_grid.h"

#include "platform/data/error_text.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_navigator.h"
#include "platform/grid/grid_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One text shared by every grid without its own, changed through setDefaultEmptyDataText; a
// function-local static, so it exists before any grid asks for it.
QString &defaultEmptyText()
{
    static QString text = QStringLiteral("Tidak ada data.");
    return text;
}

// True only for a single character that is an ASCII letter or digit: "a" and "7" pass, "ab", "é",
// a space or an empty text do not. Only such keys open the search panel by typing.
bool isAsciiLetterOrDigit(const QString &text)
{
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Every grid there is, for the actions that finish the edits of all of them first.
QList<DataGrid *> &liveGrids()
{
    // Each grid appends itself in its constructor and removes itself in its destructor, so the
    // list holds only grids that still exist.
    static QList<DataGrid *> grids;
    return grids;
}

// One click on a title steps None, Up, Down and back to None. The return after the switch covers a
// value outside the three cases.
SortMarker nextMarker(SortMarker marker)
{
    switch (marker) {
    case SortMarker::None: return SortMarker::Up;
    case SortMarker::Up: return SortMarker::Down;
    case SortMarker::Down: return SortMarker::None;
    }
    return SortMarker::None;
}

}  // namespace

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
{
    // The model and the view both take the grid itself, so column declarations, texts and looks
    // are read from it rather than stored in them.
    m_model = new GridModel(*this, this);
    m_view = new GridView(*this);
    m_view->setModel(m_model);
    auto *delegate = new GridDelegate(*this);
    m_view->setItemDelegate(delegate);
    // Esc in the editor of a row just added, with nothing typed: the add is abandoned.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // RevertModelCache is the hint the delegate gives when its editor is left with
                // Esc; the drop itself is queued (dropUntouchedHeldRow).
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    dropUntouchedHeldRow();
            });
    liveGrids().append(this);
    m_view->verticalHeader()->hide();
    // For example, a font whose line height is 16 pixels gives rows of 22 pixels.
    setRowHeight(fontMetrics().height() + 6);  // one line of text, as the grids always had
    // Shown only while some column has a footer kind other than None; updateFooter decides.
    m_footer = new GridFooter(*this, *m_view);
    m_footer->hide();
    // The grid's own horizontal scroll bar, under the footer, with the navigator at its left.
    m_scrollRow = new QWidget(this);
    // Mirrors the view's own horizontal bar through the connections made further down.
    m_footerScrollBar = new QScrollBar(Qt::Horizontal, m_scrollRow);
    m_navigator = new GridNavigator(*this, m_scrollRow);
    m_navigator->hide();
    auto *scrollLayout = new QHBoxLayout(m_scrollRow);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    scrollLayout->setSpacing(0);
    scrollLayout->addWidget(m_navigator);
    // Stretch factor 1: the bar takes all the width the navigator leaves.
    scrollLayout->addWidget(m_footerScrollBar, 1);
    m_scrollRow->hide();

    m_searchPanel = new QWidget(this);
    auto *searchLayout = new QHBoxLayout(m_searchPanel);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    auto *searchLabel = new QLabel(QStringLiteral("Cari:"), m_searchPanel);
    searchLayout->addWidget(searchLabel);
    m_searchEdit = new QLineEdit(m_searchPanel);
    searchLabel->setBuddy(m_searchEdit);
    m_searchEdit->setClearButtonEnabled(true);
    // Lets eventFilter take Esc, Return, Enter and Down before the line edit handles them.
    m_searchEdit->installEventFilter(this);
    searchLayout->addWidget(m_searchEdit, 1);
    auto *closeButton = new QToolButton(m_searchPanel);
    closeButton->setText(QStringLiteral("\u2715"));
    // The button shows only a cross: its name says what it does.
    closeButton->setAccessibleName(QStringLiteral("Tutup Pencarian"));
    closeButton->setToolTip(QStringLiteral("Tutup Pencarian"));
    closeButton->setAutoRaise(true);
    // A click on the cross does not move focus onto the button, so closeSearchPanel still sees
    // where focus was.
    closeButton->setFocusPolicy(Qt::NoFocus);
    searchLayout->addWidget(closeButton);
    m_searchPanel->hide();
    m_groupPanel = new GridGroupPanel(*this);
    m_groupPanel->hide();

    // Top to bottom: search panel, group panel, the rows (which take all spare height), footer,
    // and the scroll row.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchPanel);
    layout->addWidget(m_groupPanel);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_scrollRow);
    // Focus given to the grid goes to the table, so key handling and the current cell work right
    // away.
    setFocusProxy(m_view);

    // A reset loses the view's current index, so the selection is rechecked against the new rows,
    // the sums are made stale and the highlight is put back on the dataset's current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        pruneSelection();
        rowsChanged();
        if (dataSet())
            showCurrentRow(dataSet()->currentRow());
    });
    // Removed rows may have been selected: their bookmarks are dropped before the footer is
    // refreshed.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        pruneSelection();
        rowsChanged();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataGrid::rowsChanged);
    connect(m_model, &DataSetModel::editFailed, this, &DataGrid::editFailed);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // An empty role list means every role changed, so it counts as a change of values.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
                    rowsChanged();  // not for a change of look only
            });

    // The view installs a GridTitleHeader as its horizontal header; the cast relies on that.
    auto *titles = static_cast<GridTitleHeader *>(m_view->horizontalHeader());
    connect(titles, &QHeaderView::sectionClicked, this,
            [this, titles](int column) { titleClicked(column, titles->pressModifiers()); });
    connect(titles, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // A size of 0 is what the header reports when a section is hidden; skipping it keeps the
        // stored width for when the column is shown again.
        if (size > 0 && column < columnCount())
            m_columns[column].width = size;  // a hidden column keeps the width it had
        updateFooter();
    });
    connect(titles, &QHeaderView::sectionMoved, this, &DataGrid::updateFooter);
    connect(titles, &QHeaderView::sectionResized, titles, &GridTitleHeader::placeFilterEdits);
    connect(titles, &QHeaderView::sectionMoved, titles, &GridTitleHeader::placeFilterEdits);
    connect(titles, &QHeaderView::geometriesChanged, titles, &GridTitleHeader::placeFilterEdits);
    connect(titles, &GridTitleHeader::filterTextChanged, this, &DataGrid::applySearchFilter);

    // With a footer the table's own scroll bar would sit between the rows and the
    // footer; the grid shows one of its own under the footer instead (and so with the
    // navigator, which sits at its left).
    QScrollBar *tableBar = m_view->horizontalScrollBar();
    // rangeChanged does not carry the page step, so it is copied from the table's bar.
    // updateFooter follows because the scroll row shows a footer's bar only while its maximum is
    // above 0.
    connect(tableBar, &QScrollBar::rangeChanged, this, [this, tableBar](int min, int max) {
        m_footerScrollBar->setRange(min, max);
        m_footerScrollBar->setPageStep(tableBar->pageStep());
        updateFooter();
    });
    // Two-way link between the bars. It does not loop: setValue with the value a bar already has
    // emits no valueChanged.
    connect(tableBar, &QScrollBar::valueChanged, m_footerScrollBar, &QScrollBar::setValue);
    connect(m_footerScrollBar, &QScrollBar::valueChanged, tableBar, &QScrollBar::setValue);

    // Every change of the text, each key typed included, rebuilds the dataset's filter.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &DataGrid::applySearchFilter);
    connect(closeButton, &QToolButton::clicked, this, [this] {
        closeSearchPanel();
        m_view->setFocus();
    });
}

DataGrid::~DataGrid()
{
    // Removed first, so finishAllEdits never reaches a grid being destroyed.
    liveGrids().removeOne(this);
    // The search predicate calls back into this grid: a dataset that outlives it must not keep it.
    if (DataSet *ds = dataSet(); ds && ds->hasSearchFilter())
        ds->setSearchFilter({});
    // A grid shown as a window of its own is hidden only after its members are gone:
    // its view must not ask the model for columns by then.
    m_view->setModel(nullptr);
}

QTableView *DataGrid::view() const
{
    return m_view;
}

// ---------------------------------------------------------------- data and columns

DataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

// All connections from the old dataset to this grid go, and its search filter is removed because
// that filter calls into this grid. The selection is cleared because its bookmarks belong to the
// old rows. Search text still typed is applied to the new dataset at once.
void DataGrid::setDataSet(DataSet *dataSet)
{
    if (DataSet *old = this->dataSet()) {
        disconnect(old, nullptr, this, nullptr);
        if (old->hasSearchFilter())
            old->setSearchFilter({});
    }
    m_selected.clear();
    m_selectedIds.clear();
    m_model->setDataSet(dataSet);
    if (dataSet) {
        connect(dataSet, &DataSet::currentRowChanged, this, &DataGrid::showCurrentRow);
        connect(dataSet, &DataSet::currentRowChanged, this, &DataGrid::heldRowMayBeLeft);
        connect(dataSet, &DataSet::currentRowChanged, m_navigator, &GridNavigator::updateButtons);
        if (!searchText().isEmpty())
            applySearchFilter();
    }
}

// The new column always goes last, so its logical index is the old count. beginAddColumn and
// endAddColumn around the append tell the view; width and visibility can be set on the header only
// after that.
int DataGrid::addColumn(const GridColumn &column)
{
    const int index = columnCount();
    m_model->beginAddColumn(index);
    m_columns.append(column);
    m_model->endAddColumn();
    QHeaderView *titles = m_view->horizontalHeader();
    titles->resizeSection(index, column.width);
    titles->setSectionHidden(index, !column.visible);
    // A cell button shows its action's state: greyed while the action is disabled.
    for (const CellButton &button : column.buttons)
        if (button.action)
            connect(button.action, &QAction::changed, m_view->viewport(), qOverload<>(&QWidget::update));
    m_sumsValid = false;
    updateFooter();
    return index;
}

// Sort markers are keyed by column index, so they go with the columns.
void DataGrid::clearColumns()
{
    m_model->beginColumnsReset();
    m_columns.clear();
    m_markers.clear();
    m_model->endColumnsReset();
    m_sumsValid = false;
    updateFooter();
    m_navigator->updateButtons();
}

// Case-insensitive; the first match wins; -1 when no column has that key.
int DataGrid::columnIndex(const QString &key) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (m_columns.at(i).key().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::setColumnTitle(int column, const QString &title)
{
    // `column` must be a valid index; nothing here checks it.
    m_columns[column].title = title;
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    // Both the declared flag and the header section change; isColumnVisible reads the header.
    m_columns[column].visible = visible;
    m_view->horizontalHeader()->setSectionHidden(column, !visible);
    updateFooter();
}

bool DataGrid::isColumnVisible(int column) const
{
    // The header is asked rather than the declared flag, so a section hidden on the header
    // directly counts as hidden.
    return !m_view->horizontalHeader()->isSectionHidden(column);
}

void DataGrid::setColumnWidth(int column, int width)
{
    m_columns[column].width = width;
    m_view->horizontalHeader()->resizeSection(column, width);
}

int DataGrid::columnWidth(int column) const
{
    return m_columns.at(column).width;
}

int DataGrid::displayPosition(int column) const
{
    // The place the user sees after columns were moved, which may differ from the logical index.
    return m_view->horizontalHeader()->visualIndex(column);
}

void DataGrid::moveColumn(int column, int displayPosition)
{
    QHeaderView *titles = m_view->horizontalHeader();
    // moveSection works on display positions, so the column's current display position is looked
    // up first.
    titles->moveSection(titles->visualIndex(column), displayPosition);
}

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
}

// The header's minimum section size is lowered when needed, so a height below it is not held up by
// that minimum.
void DataGrid::setRowHeight(int height)
{
    QHeaderView *rows = m_view->verticalHeader();
    if (height < rows->minimumSectionSize())
        rows->setMinimumSectionSize(height);
    rows->setDefaultSectionSize(height);
}

int DataGrid::rowHeight() const
{
    return m_view->verticalHeader()->defaultSectionSize();
}

// Precedence: a column's cellText callback, then fixedText when the column has no field, then the
// field's value formatted. Empty without a dataset or when the field is not found.
QString DataGrid::cellText(int row, int column) const
{
    const DataSet *ds = dataSet();
    if (!ds)
        return {};
    const GridColumn &declared = m_columns.at(column);
    if (declared.cellText)
        return declared.cellText(*ds, row);
    if (declared.field.isEmpty())
        return declared.fixedText;
    const int field = ds->fieldIndex(declared.field);
    if (field < 0)
        return {};
    return valueText(column, ds->valueAt(row, field));
}

QString DataGrid::valueText(int column, const QVariant &value) const
{
    const GridColumn &declared = m_columns.at(column);
    // A pick list turns a stored code into its text before any format applies.
    if (!declared.pickList.isEmpty())
        return PickListText(declared.pickList, value);
    return FormatCell(
        declared.format, value, [this](double amount) { return moneyText(amount); },
        [this](double absoluteValue, int decimals) { return groupedDigits(absoluteValue, decimals); });
}

QString DataGrid::moneyText(double amount) const
{
    // Two fixed decimals without grouping: 1234.5 becomes "1234.50".
    return QString::number(amount, 'f', 2);
}

QString DataGrid::groupedDigits(double absoluteValue, int decimals) const
{
    return DefaultGroupedDigits(absoluteValue, decimals);
}

// Out-of-range row, column or button does nothing. The view's highlight and the dataset's current
// row both move to the clicked row first, so the action runs on it. A disabled action is not
// triggered; a button without an action sends cellButtonClicked.
void DataGrid::clickCellButton(int row, int column, int button)
{
    DataSet *ds = dataSet();
    if (!ds || row < 0 || row >= ds->rowCount() || column < 0 || column >= columnCount())
        return;
    const QList<CellButton> &buttons = m_columns.at(column).buttons;
    if (button < 0 || button >= buttons.size())
        return;
    if (const int shown = m_model->modelRow(row); shown >= 0)
        m_view->setCurrentIndex(m_model->index(shown, column));
    ds->setCurrentRow(row);
    if (QAction *action = buttons.at(button).action) {
        if (action->isEnabled())
            action->trigger();
        return;
    }
    emit cellButtonClicked(column, button);
}

// Sets the next code of the column's pick list, if the cell is editable. Codes are compared as
// text: with codes A, B, C a value B gives index 1 and next 2 (C); C gives (2+1)%3 = 0 (A). A null
// value, or a value matching no code, starts at the first code.
bool DataGrid::stepPickList(int row, int column)
{
    if (column < 0 || column >= columnCount() || m_columns.at(column).pickList.isEmpty())
        return false;
    const QModelIndex index = m_model->index(m_model->modelRow(row), column);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    const QList<PickItem> &list = m_columns.at(column).pickList;
    const QString current = index.data(Qt::EditRole).toString();
    int next = 0;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).code.toString() == current && !index.data(Qt::EditRole).isNull())
            next = (i + 1) % int(list.size());
    return m_model->setData(index, list.at(next).code, Qt::EditRole);
}

void DataGrid::setRowLook(RowLookFunction look)
{
    m_rowLook = std::move(look);
    m_model->lookChanged();
}

// The row look callback fills `look` first, and selection is layered on it. A selected row gets
// one third highlight and two thirds background: highlight (0,120,215) on white (255,255,255)
// gives (170,210,241).
DataGrid::RowLook DataGrid::rowLook(int row) const
{
    RowLook look;
    if (m_rowLook && dataSet())
        m_rowLook(*dataSet(), row, look);
    if (isRowSelected(row)) {
        // The highlight, lightened so that the current row still stands out.
        const QColor highlight = palette().color(QPalette::Highlight);
        const QColor base = look.background.isValid() ? look.background : palette().color(QPalette::Base);
        look.background = QColor((highlight.red() + 2 * base.red()) / 3, (highlight.green() + 2 * base.green()) / 3,
                                 (highlight.blue() + 2 * base.blue()) / 3);
    }
    return look;
}

// ---------------------------------------------------------------- sort markers

SortMarker DataGrid::sortMarker(int column) const
{
    // A column without an entry has no marker.
    return m_markers.value(column, SortMarker::None);
}

void DataGrid::setSortMarker(int column, SortMarker marker)
{
    // Setting the marker a column already has emits nothing.
    if (sortMarker(column) == marker)
        return;
    // m_markers holds only real markers, so comparing two marker maps (applyLayoutState) is
    // meaningful.
    if (marker == SortMarker::None)
        m_markers.remove(column);
    else
        m_markers.insert(column, marker);
    m_view->horizontalHeader()->viewport()->update();
    emit sortMarkersChanged();
}

void DataGrid::clearSortMarkers()
{
    if (m_markers.isEmpty())
        return;
    m_markers.clear();
    m_view->horizontalHeader()->viewport()->update();
    emit sortMarkersChanged();
}

// Columns go in display order, left to right, each with its field and marker, hidden ones
// included; SortOrderFromMarkers turns them into the sort order.
QList<SortField> DataGrid::markedSortOrder() const
{
    QList<MarkedColumn> columns;
    const QHeaderView *titles = m_view->horizontalHeader();
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int column = titles->logicalIndex(visual);
        columns.append({m_columns.at(column).field, sortMarker(column)});
    }
    return SortOrderFromMarkers(columns);
}

void DataGrid::titleClicked(int column, Qt::KeyboardModifiers modifiers)
{
    if (titleHeader()->takeSuppressedClick())
        return;  // the title was dragged to the group panel
    // Ignored when markers are off, for an invalid column, or for a column without a field.
    if (!m_sortMarkersEnabled || column < 0 || column >= columnCount() || m_columns.at(column).field.isEmpty())
        return;
    const SortMarker marker = nextMarker(sortMarker(column));
    if (!(modifiers & Qt::ControlModifier)) {
        // A plain click leaves only this column marked; one announcement for the whole change.
        m_markers.clear();
        if (marker != SortMarker::None)
            m_markers.insert(column, marker);
        m_view->horizontalHeader()->viewport()->update();
        emit sortMarkersChanged();
        return;
    }
    // Ctrl+click changes only this column's marker and keeps the others, so several columns can be
    // marked.
    setSortMarker(column, marker);
}

// ---------------------------------------------------------------- footer

bool DataGrid::isFooterVisible() const
{
    // The footer shows as soon as any column has a footer kind other than None.
    return std::any_of(m_columns.cbegin(), m_columns.cend(),
                       [](const GridColumn &c) { return c.footer != FooterKind::None; });
}

// Cached until m_sumsValid is cleared (rowsChanged, addColumn, clearColumns). Every Sum column
// gets an entry, 0 when its field is not found. Amounts are added as fixed-point integers of
// ten-thousandths, as footerSum's division by 10000 reads them: a stored 37500 is 3.75. The row
// count for Count footers is taken in the same pass.
void DataGrid::computeSums() const
{
    if (m_sumsValid)
        return;
    m_sums.clear();
    const DataSet *ds = dataSet();
    QList<QPair<int, int>> summed;  // column, field
    for (int column = 0; column < columnCount(); ++column) {
        if (m_columns.at(column).footer != FooterKind::Sum)
            continue;
        m_sums.insert(column, 0);
        const int field = ds ? ds->fieldIndex(m_columns.at(column).field) : -1;
        if (field >= 0)
            summed.append({column, field});
    }
    m_countedRows = ds ? ds->rowCount() : 0;
    if (ds && !summed.isEmpty()) {
        // One pass over the rows, adding to each summed column per row.
        for (int row = 0; row < ds->rowCount(); ++row)
            for (const auto &[column, field] : summed)
                m_sums[column] += FixedPointAmount(ds->valueAt(row, field));
    }
    m_sumsValid = true;
}

qint64 DataGrid::footerSumFixed(int column) const
{
    computeSums();
    return m_sums.value(column, 0);
}

double DataGrid::footerSum(int column) const
{
    return double(footerSumFixed(column)) / 10000.0;
}

QString DataGrid::footerText(int column) const
{
    const GridColumn &declared = m_columns.at(column);
    switch (declared.footer) {
    case FooterKind::None: return {};
    case FooterKind::Text: return declared.footerText;
    case FooterKind::Sum:
        switch (declared.format) {
        // Integer division truncates toward zero: 37500 becomes "3", -37500 becomes "-3".
        case ColumnFormat::Integer: return QString::number(footerSumFixed(column) / 10000);
        case ColumnFormat::Number:
        case ColumnFormat::Percent: return valueText(column, footerSum(column));
        default: return moneyText(footerSum(column));
        }
    // The row count is the dataset's full row count, as cached by computeSums.
    case FooterKind::Count: {
        computeSums();
        const QString count = declared.format == ColumnFormat::Number
            ? valueText(column, double(m_countedRows)).trimmed()
            : groupedDigits(m_countedRows, 0);
        return count + declared.footerSuffix;
    }
    }
    return {};
}

void DataGrid::setFooterText(int column, const QString &text)
{
    // Setting a text turns the column's footer into a Text footer, whatever kind it had.
    m_columns[column].footer = FooterKind::Text;
    m_columns[column].footerText = text;
    updateFooter();
}

void DataGrid::rowsChanged()
{
    m_sumsValid = false;
    updateFooter();
}

void DataGrid::updateFooter()
{
    const bool footer = isFooterVisible();
    const bool navigator = hasNavigator();
    m_footer->setVisible(footer);
    // The table's own bar is turned off whenever a footer or the navigator is shown; the grid's
    // bar in the scroll row takes its place.
    const Qt::ScrollBarPolicy tableBar = footer || navigator ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    // Only set on a change, so a call that changes nothing does not touch the view's bar policy.
    if (m_view->horizontalScrollBarPolicy() != tableBar)
        m_view->setHorizontalScrollBarPolicy(tableBar);
    // The navigator's bar is always there; a footer's only when there is room to scroll.
    m_scrollRow->setVisible(navigator || (footer && m_footerScrollBar->maximum() > 0));
    m_footer->update();
}

// ---------------------------------------------------------------- navigator

void DataGrid::setNavigator(bool shown, QAction *refresh)
{
    m_navigator->setVisible(shown);
    // A hidden navigator keeps no refresh action.
    m_navigator->setRefreshAction(shown ? refresh : nullptr);
    m_navigator->updateButtons();
    updateFooter();
}

bool DataGrid::hasNavigator() const
{
    return !m_navigator->isHidden();
}

QAbstractButton *DataGrid::navigatorButton(NavigatorButton which) const
{
    // Converted by number: the two button enums must list their buttons in the same order.
    return m_navigator->button(GridNavigator::Button(int(which)));
}

// ---------------------------------------------------------------- search panel

void DataGrid::setSearchPanelEnabled(bool enabled)
{
    m_searchPanelEnabled = enabled;
    // Turning the panel off also closes it, which clears its text and so its filter.
    if (!enabled)
        closeSearchPanel();
}

void DataGrid::openSearchPanel(const QString &text)
{
    // Closing clears the text, so an empty `text` normally opens an empty edit. selectAll covers
    // text still standing there, so the next key replaces it.
    if (!m_searchPanelEnabled)
        return;
    m_searchPanel->show();
    m_searchEdit->setFocus(Qt::OtherFocusReason);
    if (text.isEmpty()) {
        m_searchEdit->selectAll();
        return;
    }
    // setText triggers textChanged and so the filter. The cursor goes to the end so that further
    // typing continues after the first letter.
    m_searchEdit->setText(text);
    m_searchEdit->deselect();
    m_searchEdit->setCursorPosition(int(text.size()));
}

void DataGrid::closeSearchPanel()
{
    const bool hadFocus = m_searchEdit->hasFocus();
    // Clearing triggers textChanged, which removes the panel's part of the filter.
    m_searchEdit->clear();
    m_searchPanel->hide();
    // Focus returns to the rows only if the edit had it, so closing from code does not steal
    // focus.
    if (hadFocus)
        m_view->setFocus();
}

bool DataGrid::isSearchPanelOpen() const
{
    return !m_searchPanel->isHidden();
}

QString DataGrid::searchText() const
{
    return m_searchEdit->text();
}

// Needs a dataset. Only visible columns whose field the dataset has are searched, fixed when the
// predicate is made. The row matches when any of them contains `text` as displayed, ignoring case,
// so a pick-list column matches its text, not its code. The predicate holds `this`.
DataSet::Filter DataGrid::searchPredicate(const QString &text) const
{
    struct Target
    {
        int field;
        int column;
    };
    QList<Target> targets;
    for (int column = 0; column < columnCount(); ++column) {
        const int field = isColumnVisible(column) ? dataSet()->fieldIndex(m_columns.at(column).field) : -1;
        if (field >= 0)
            targets.append({field, column});
    }
    return [this, targets, text](const DataRow &row) {
        for (const Target &target : targets)
            if (valueText(target.column, row.value(target.field)).contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    };
}

// Nothing happens without an active dataset. Filter-row texts count only while that row is visible
// and only for columns with a field.
void DataGrid::applySearchFilter()
{
    DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    const QString text = searchText();
    QList<QPair<int, QString>> filters;  // column, text typed in the filter row
    if (isFilterRowVisible())
        for (int column = 0; column < columnCount(); ++column)
            if (const QString typed = filterText(column);
                !typed.isEmpty() && ds->fieldIndex(m_columns.at(column).field) >= 0)
                filters.append({column, typed});
    // With neither panel text nor filter texts the dataset gets no filter at all.
    if (text.isEmpty() && filters.isEmpty()) {
        ds->setSearchFilter({});
        return;
    }
    const DataSet::Filter panel = text.isEmpty() ? DataSet::Filter() : searchPredicate(text);
    QList<QPair<int, QString>> fieldFilters;  // field, text
    QList<int> filterColumns;
    // Field indexes are looked up once here, not for each row.
    for (const auto &[column, typed] : std::as_const(filters)) {
        fieldFilters.append({ds->fieldIndex(m_columns.at(column).field), typed});
        filterColumns.append(column);
    }
    // Every filter-row text must match its own column, and the panel text must match some visible
    // column. With "kas" under one column and "110" in the panel, a row stays only when that
    // column shows "kas" and some visible column shows "110".
    ds->setSearchFilter([this, panel, fieldFilters, filterColumns](const DataRow &row) {
        for (int i = 0; i < fieldFilters.size(); ++i)
            if (!valueText(filterColumns.at(i), row.value(fieldFilters.at(i).first))
                     .contains(fieldFilters.at(i).second, Qt::CaseInsensitive))
                return false;
        return !panel || panel(row);
    });
}

// ---------------------------------------------------------------- grouping

void DataGrid::groupingChanged()
{
    // The model rebuilds its shown rows, so shown positions move; the highlight is then put back
    // on the dataset's current row.
    m_groupPanel->showGroups();
    m_model->rearrange();
    if (dataSet())
        showCurrentRow(dataSet()->currentRow());
    m_view->verticalHeader()->viewport()->update();
}

void DataGrid::setGrouping(bool on)
{
    m_grouping = on;
    m_groupPanel->setVisible(on);
    groupingChanged();
}

bool DataGrid::isGroupingActive() const
{
    // Needs the switch on, some keys, and at least one key naming an existing column.
    return m_grouping && !m_groupKeys.isEmpty() && !groupColumnIndexes().isEmpty();
}

void DataGrid::setGroupPanelVisible(bool visible)
{
    m_groupPanel->setVisible(visible);
}

bool DataGrid::isGroupPanelVisible() const
{
    return !m_groupPanel->isHidden();
}

void DataGrid::setGroupColumns(const QStringList &keys)
{
    m_groupKeys = keys;
    // Collapsed groups are remembered by path, and the paths change with the group columns, so
    // they are forgotten.
    m_collapsed.clear();
    groupingChanged();
}

void DataGrid::addGroupColumn(const QString &key)
{
    // A key already grouped, in any letter case, is not added twice.
    for (const QString &known : std::as_const(m_groupKeys))
        if (known.compare(key, Qt::CaseInsensitive) == 0)
            return;
    m_groupKeys.append(key);
    groupingChanged();
}

void DataGrid::removeGroupColumn(const QString &key)
{
    // Every key equal to `key` ignoring case goes.
    m_groupKeys.removeIf([&key](const QString &known) { return known.compare(key, Qt::CaseInsensitive) == 0; });
    m_collapsed.clear();
    groupingChanged();
}

QList<int> DataGrid::groupColumnIndexes() const
{
    QList<int> columns;
    // Keys that name no column are skipped; the order of the rest is the grouping order.
    for (const QString &key : m_groupKeys)
        if (const int column = columnIndex(key); column >= 0)
            columns.append(column);
    return columns;
}

void DataGrid::setGroupFooters(bool shown)
{
    m_groupFooters = shown;
    if (isGroupingActive())
        m_model->rearrange();
}

void DataGrid::expandAllGroups()
{
    m_collapsed.clear();
    if (isGroupingActive())
        groupingChanged();
}

int DataGrid::shownRowCount() const
{
    return m_model->rowCount();
}

// Shown rows include group headers and footers and leave out collapsed rows, so shown and data row
// numbers differ; the model maps between them.
int DataGrid::dataRowOf(int shownRow) const
{
    return m_model->dataRow(shownRow);
}

int DataGrid::shownRowOf(int dataRow) const
{
    return m_model->modelRow(dataRow);
}

bool DataGrid::isGroupHeaderRow(int shownRow) const
{
    return m_model->rowKind(shownRow) == GridModel::RowKind::GroupHeader;
}

bool DataGrid::isGroupFooterRow(int shownRow) const
{
    return m_model->rowKind(shownRow) == GridModel::RowKind::GroupFooter;
}

int DataGrid::groupLevelOf(int shownRow) const
{
    const GridModel::Group *group = m_model->group(shownRow);
    return group ? group->level : 0;
}

bool DataGrid::isGroupRowCollapsed(int shownRow) const
{
    const GridModel::Group *group = m_model->group(shownRow);
    // Collapsed state is kept by group path, so it outlives each rebuild of the model.
    return group && m_collapsed.contains(group->path);
}

void DataGrid::toggleGroupRow(int shownRow)
{
    const GridModel::Group *group = m_model->group(shownRow);
    if (!group || group->kind != GridModel::RowKind::GroupHeader)
        return;
    const QString path = group->path;
    // QSet::remove returns false when the path was not there; then it is inserted, which toggles
    // it.
    if (!m_collapsed.remove(path))
        m_collapsed.insert(path);
    m_model->rearrange();
    if (dataSet())
        showCurrentRow(dataSet()->currentRow());
}

QString DataGrid::groupText(const GridModel::Group &group) const
{
    if (group.column < 0 || group.column >= columnCount())
        return {};
    const QString value = valueText(group.column, group.value).trimmed();
    // "Title: value", with "-" for an empty value: "Rekening: -".
    return m_columns.at(group.column).title + QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("-") : value);
}

// The same formats as the grid's footer (footerText), but from the group's own sums and row count;
// a Text footer shows nothing on a group's footer row.
QString DataGrid::groupFooterText(const GridModel::Group &group, int column) const
{
    const GridColumn &declared = m_columns.at(column);
    switch (declared.footer) {
    case FooterKind::Sum: {
        const qint64 sum = group.sums.value(column, 0);
        switch (declared.format) {
        case ColumnFormat::Integer: return QString::number(sum / 10000);
        case ColumnFormat::Number:
        case ColumnFormat::Percent: return valueText(column, double(sum) / 10000.0);
        default: return moneyText(double(sum) / 10000.0);
        }
    }
    case FooterKind::Count: {
        const QString count = declared.format == ColumnFormat::Number ? valueText(column, double(group.count)).trimmed()
                                                                      : groupedDigits(group.count, 0);
        return count + declared.footerSuffix;
    }
    case FooterKind::None:
    case FooterKind::Text: break;
    }
    return {};
}

// ---------------------------------------------------------------- tree

void DataGrid::setTree(const QString &keyField, const QString &parentField, const QString &columnKey)
{
    m_treeKey = keyField;
    m_treeParent = parentField;
    m_treeColumn = columnKey;
    // Rearranged at once, with the highlight put back on the current row; empty names (clearTree)
    // switch the tree off.
    m_model->rearrange();
    if (dataSet())
        showCurrentRow(dataSet()->currentRow());
}

void DataGrid::clearTree()
{
    setTree({}, {}, {});
}

int DataGrid::treeDepthOf(int shownRow) const
{
    return m_model->treeDepth(shownRow);
}

// ---------------------------------------------------------------- filter row, titles

GridTitleHeader *DataGrid::titleHeader() const
{
    return static_cast<GridTitleHeader *>(m_view->horizontalHeader());
}

void DataGrid::setFilterRowVisible(bool visible)
{
    titleHeader()->setFilterRowVisible(visible);
    // Filter texts count only while the filter row is visible, so the filter is rebuilt on each
    // change.
    applySearchFilter();
}

bool DataGrid::isFilterRowVisible() const
{
    return titleHeader()->isFilterRowVisible();
}

void DataGrid::setFilterText(int column, const QString &text)
{
    titleHeader()->filterEdit(column)->setText(text);
}

QString DataGrid::filterText(int column) const
{
    return titleHeader()->filterEditText(column);
}

void DataGrid::setTitleRowVisible(bool visible)
{
    m_view->horizontalHeader()->setVisible(visible);
}

bool DataGrid::isTitleRowVisible() const
{
    return !m_view->horizontalHeader()->isHidden();
}

QAbstractButton *DataGrid::indicatorTitleCell() const
{
    // The corner button is found as the view's direct child button with any name; the first such
    // child is taken.
    return m_view->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void DataGrid::setIndicatorMenu(QMenu *menu)
{
    m_indicatorMenu = menu;
    QAbstractButton *cell = indicatorTitleCell();
    if (!cell)
        return;
    // The title cell selects all rows in a plain table; here it opens the window's menu.
    disconnect(cell, &QAbstractButton::clicked, nullptr, nullptr);
    m_view->setCornerButtonEnabled(true);
    connect(cell, &QAbstractButton::clicked, this, [this, cell] {
        // A menu set to null later leaves the click doing nothing; the menu opens under the cell's
        // left edge.
        if (m_indicatorMenu)
            m_indicatorMenu->popup(cell->mapToGlobal(QPoint(0, cell->height())));
    });
}

void DataGrid::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
    // Connected once, for the first menu; a later one replaces it in m_popupMenu.
    if (m_view->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // An empty menu is not shown.
        if (m_popupMenu && !m_popupMenu->isEmpty())
            m_popupMenu->popup(m_view->viewport()->mapToGlobal(at));
    });
}

// ---------------------------------------------------------------- keys

void DataGrid::handleKeyPress(QKeyEvent *event)
{
    // The keypad flag is removed, so keypad digits and Enter compare like the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_searchPanelEnabled && event->key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        openSearchPanel();
        return;
    }
    const bool plainKey = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only in a read-only grid: in an editable one a typed letter still starts editing the cell.
    if (m_searchPanelEnabled && m_searchOnTyping && !m_editable && plainKey && isAsciiLetterOrDigit(event->text())) {
        openSearchPanel(event->text());
        return;
    }
    // Only when the row added is also the current row.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && dataSet() && dataSet()->heldRow() >= 0
        && dataSet()->heldRow() == dataSet()->currentRow()) {
        dataSet()->dropHeldRow();  // Esc on a row just added abandons the add
        return;
    }
    if (m_multiSelect && event->key() == Qt::Key_A && modifiers == Qt::ControlModifier) {
        selectAll();
        return;
    }
    // Every other key goes to the table's own handling.
    tableKeyPress(event);
}

void DataGrid::tableKeyPress(QKeyEvent *event)
{
    m_view->tableKeyPress(event);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            closeSearchPanel();
            return true;
        }
        // These keys leave the search text standing and move to the rows.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            m_view->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- current row

void DataGrid::highlightRow(int row)
{
    // Nothing happens when the row is not shown. The current column is kept; without one, the
    // first visible column in display order is used.
    const int shown = m_model->modelRow(row);
    if (row < 0 || shown < 0 || shown >= m_model->rowCount())
        return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    if (column < 0) {
        const QHeaderView *titles = m_view->horizontalHeader();
        for (int visual = 0; visual < titles->count() && column < 0; ++visual)
            if (!titles->isSectionHidden(titles->logicalIndex(visual)))
                column = titles->logicalIndex(visual);
    }
    if (column >= 0)
        m_view->setCurrentIndex(m_model->index(shown, column));
}

void DataGrid::showCurrentRow(int row)
{
    if (m_syncingCurrent)
        return;
    // The guard is reset on return, even on an exception; while it is set, the view's change of
    // current cell does not move the dataset again (viewCurrentChanged).
    const QScopedValueRollback guard(m_syncingCurrent, true);
    highlightRow(row);
}

void DataGrid::makeRowCurrent(int row)
{
    DataSet *ds = dataSet();
    if (!ds || row < 0 || row >= ds->rowCount())
        return;
    highlightRow(row);  // the view's current cell moves the dataset (viewCurrentChanged)
    // Moving the highlight usually moves the dataset already, through viewCurrentChanged.
    if (ds->currentRow() == row)
        return;
    // The highlight stood there already while the dataset was on another row.
    const QScopedValueRollback guard(m_syncingCurrent, true);
    try {
        // Leaving the current row may post it; a refusal is reported through editFailed instead of
        // passing up.
        ds->setCurrentRow(row);
    } catch (const std::exception &error) {  // the row being left could not be posted
        emit editFailed(UserErrorText(error));
    }
}

void DataGrid::viewCurrentChanged(int row)
{
    DataSet *ds = dataSet();
    // Ignored while the grid itself moves the highlight, and when the row is current already.
    if (m_syncingCurrent || !ds || row < 0 || row == ds->currentRow())
        return;
    const QScopedValueRollback guard(m_syncingCurrent, true);
    ds->setCurrentRow(row);
}

// ---------------------------------------------------------------- finishing edits

bool DataGrid::finishEdits()
{
    // The open editor's value goes into the row first, so the held row is written with it; false
    // when the editor refused its text.
    if (!m_view->commitOpenEditor())
        return false;
    return finishHeldRow();
}

bool DataGrid::finishAllEdits()
{
    const QList<DataGrid *> grids = liveGrids();  // a commit may close a window and its grids
    for (DataGrid *grid : grids)
        if (liveGrids().contains(grid) && !grid->finishEdits())
            return false;
    return true;
}

bool DataGrid::finishHeldRow()
{
    DataSet *ds = dataSet();
    // Nothing held counts as finished.
    if (!ds || ds->heldRow() < 0)
        return true;
    if (!ds->heldRowChanged()) {
        ds->dropHeldRow();  // added and left without anything typed
        return true;
    }
    try {
        ds->writeHeldRow();
        return true;
    } catch (const std::exception &error) {
        emit editFailed(UserErrorText(error));
        return false;
    }
}

void DataGrid::heldRowMayBeLeft()
{
    DataSet *ds = dataSet();
    // Returns at once while a check is queued already or while the held row is current.
    if (m_heldRowCheckQueued || !ds || ds->heldRow() < 0 || ds->currentRow() == ds->heldRow())
        return;
    // Once the view has finished moving its current cell: a row must not go from under it.
    m_heldRowCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The conditions are checked again when the check runs, since the current row may have
            // moved back meanwhile; nothing is written while an editor is open.
            m_heldRowCheckQueued = false;
            DataSet *rows = dataSet();
            if (rows && rows->heldRow() >= 0 && rows->currentRow() != rows->heldRow() && !m_view->isEditing())
                finishHeldRow();
        },
        Qt::QueuedConnection);
}

void DataGrid::dropUntouchedHeldRow()
{
    // Queued, so the delegate finishes closing its editor first; the held row is dropped only if
    // still untouched and no editor is open then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            DataSet *rows = dataSet();
            if (rows && rows->heldRow() >= 0 && !rows->heldRowChanged() && !m_view->isEditing())
                rows->dropHeldRow();
        },
        Qt::QueuedConnection);
}

void DataGrid::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window goes (closed by its frame): the row added is written or dropped as on any
    // other way out of it. A refused amount is not told while the window goes; its editor
    // stays open with the text should the grid be shown again.
    auto *delegate = qobject_cast<GridDelegate *>(m_view->itemDelegate());
    // Quiet only around this call; afterwards the delegate reports refusals again.
    if (delegate)
        delegate->setQuiet(true);
    finishEdits();
    if (delegate)
        delegate->setQuiet(false);
}

// ---------------------------------------------------------------- selection

void DataGrid::setRowNumbersVisible(bool visible)
{
    m_rowNumbers = visible;
    // The row header shows when it has something to show: numbers or check boxes.
    m_view->verticalHeader()->setVisible(m_rowNumbers || m_rowCheckBoxes);
}

void DataGrid::setRowNumberInterval(int interval)
{
    // At least 1, so the modulo in rowNumberText never divides by zero.
    m_rowNumberInterval = std::max(1, interval);
    m_view->verticalHeader()->viewport()->update();
}

QString DataGrid::rowNumberText(int row) const
{
    // Numbers are 1-based; 1 is always shown, then each multiple of the interval: with 5 the
    // header shows 1, 5, 10, 15.
    const int number = row + 1;
    if (!m_rowNumbers || row < 0 || (number != 1 && number % m_rowNumberInterval != 0))
        return {};
    return QString::number(number);
}

void DataGrid::setRowCheckBoxes(bool shown)
{
    m_rowCheckBoxes = shown;
    // Check boxes turn multi-select on; turning them off leaves it on.
    m_multiSelect = m_multiSelect || shown;
    m_view->verticalHeader()->setVisible(m_rowNumbers || m_rowCheckBoxes);
}

quint64 DataGrid::rowIdAt(int row) const
{
    return dataSet() ? dataSet()->bookmarkAt(row).rowId : 0;
}

bool DataGrid::isRowSelected(int row) const
{
    // Selection is by row id, so it follows a row when the shown order changes.
    return !m_selectedIds.isEmpty() && m_selectedIds.contains(rowIdAt(row));
}

// Returns whether the row changed state and announces nothing, so selectRange can announce once.
// m_selected and m_selectedIds are kept in step.
bool DataGrid::markRow(int row, bool selected)
{
    if (!dataSet() || row < 0 || row >= dataSet()->rowCount() || isRowSelected(row) == selected)
        return false;
    if (selected) {
        const Bookmark bookmark = dataSet()->bookmarkAt(row);
        m_selected.append(bookmark);
        m_selectedIds.insert(bookmark.rowId);
    } else {
        const quint64 id = rowIdAt(row);
        m_selectedIds.remove(id);
        m_selected.removeIf([id](const Bookmark &b) { return b.rowId == id; });
    }
    return true;
}

void DataGrid::selectionShown()
{
    m_model->lookChanged();
    m_view->verticalHeader()->viewport()->update();
    emit selectionChanged();
}

void DataGrid::setRowSelected(int row, bool selected)
{
    if (markRow(row, selected))
        selectionShown();
}

void DataGrid::toggleRowSelected(int row)
{
    setRowSelected(row, !isRowSelected(row));
}

void DataGrid::selectRange(int from, int to)
{
    bool changed = false;
    // markRow comes first in the condition so that it runs for every row even after a change was
    // found. Either order of `from` and `to` works, both ends included.
    for (int row = qMin(from, to); row <= qMax(from, to); ++row)
        changed = markRow(row, true) || changed;
    if (changed)
        selectionShown();
}

void DataGrid::selectAll()
{
    // An empty dataset gives selectRange(0, -1): both rows are out of range and nothing changes.
    if (dataSet())
        selectRange(0, dataSet()->rowCount() - 1);
}

void DataGrid::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    m_selectedIds.clear();
    selectionShown();
}

void DataGrid::deleteSelectedRows()
{
    DataSet *rows = dataSet();
    if (!rows)
        return;
    // Copied, because deleting rows prunes m_selected through the model's rowsRemoved.
    const QList<Bookmark> selected = m_selected;
    {
        ControlsDisabled held(*rows);
        for (const Bookmark &row : selected)
            if (rows->gotoBookmark(row))
                rows->deleteRow();
    }
    clearSelection();
}

// Keeps the bookmarks whose row still exists, with each row's current id, and drops duplicates.
// selectionChanged is sent only when the set of ids differs.
void DataGrid::pruneSelection()
{
    if (m_selected.isEmpty())
        return;
    const DataSet *ds = dataSet();
    QList<Bookmark> kept;
    QSet<quint64> ids;
    for (const Bookmark &bookmark : std::as_const(m_selected)) {
        const int row = ds ? ds->rowOf(bookmark) : -1;
        if (row < 0)
            continue;
        const Bookmark fresh = ds->bookmarkAt(row);  // a re-read row found by its key gets its new id
        if (!ids.contains(fresh.rowId)) {
            kept.append(fresh);
            ids.insert(fresh.rowId);
        }
    }
    const bool changed = ids != m_selectedIds;
    m_selected = kept;
    m_selectedIds = ids;
    if (changed)
        emit selectionChanged();
}

// ---------------------------------------------------------------- empty-data notice

void DataGrid::setDefaultEmptyDataText(const QString &text)
{
    defaultEmptyText() = text;
}

QString DataGrid::defaultEmptyDataText()
{
    return defaultEmptyText();
}

void DataGrid::setEmptyDataNoticeVisible(bool visible)
{
    m_emptyNotice = visible;
    m_view->viewport()->update();
}

void DataGrid::setEmptyDataText(const QString &text)
{
    m_emptyText = text;
    m_view->viewport()->update();
}

QString DataGrid::emptyDataText() const
{
    // A grid's own text wins; when empty, the shared default.
    return m_emptyText.isEmpty() ? defaultEmptyText() : m_emptyText;
}

// ---------------------------------------------------------------- layout

GridLayoutState DataGrid::layoutState() const
{
    // Holds each column by its key, with display position, width, visibility and marker, plus the
    // row height.
    GridLayoutState state;
    for (int column = 0; column < columnCount(); ++column)
        state.columns.append({m_columns.at(column).key(), displayPosition(column), columnWidth(column),
                              isColumnVisible(column), sortMarker(column)});
    state.rowHeight = rowHeight();
    return state;
}

// Stored columns are matched by key, ignoring case. A column absent from the state keeps its
// visibility, width and marker and goes after the stored ones in its current order. With columns
// A, B, C, stored C at 0 and A at 1, and B at place 1 now: order (0,C), (1,A), (3+1=4,B) gives C,
// A, B.
void DataGrid::applyLayoutState(const GridLayoutState &state)
{
    QHash<QString, ColumnLayout> stored;
    for (const ColumnLayout &column : state.columns)
        stored.insert(column.key.toLower(), column);

    QHash<int, SortMarker> markers;
    QList<QPair<int, int>> order;  // place, column
    for (int column = 0; column < columnCount(); ++column) {
        const auto found = stored.constFind(m_columns.at(column).key().toLower());
        if (found == stored.constEnd()) {
            order.append({columnCount() + displayPosition(column), column});  // after the stored ones
            if (sortMarker(column) != SortMarker::None)
                markers.insert(column, sortMarker(column));
            continue;
        }
        setColumnVisible(column, found->visible);
        // A stored width of 0 or less keeps the current width.
        if (found->width > 0)
            setColumnWidth(column, found->width);
        if (found->marker != SortMarker::None)
            markers.insert(column, found->marker);
        order.append({found->position, column});
    }
    // stable_sort keeps columns with equal places in logical order.
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Columns are moved in ascending place, so each move lands left of every column still to be
    // placed.
    for (int place = 0; place < order.size(); ++place)
        moveColumn(order.at(place).second, place);
    // A row height of 0 leaves the current one.
    if (state.rowHeight > 0)
        setRowHeight(state.rowHeight);
    // The markers are replaced all at once and announced once, only when they differ.
    if (markers != m_markers) {
        m_markers = markers;
        m_view->horizontalHeader()->viewport()->update();
        emit sortMarkersChanged();
    }
}
