#include "platform/grid/grid_view.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/grid_accessible.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/grid_model.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QToolButton>

// ---------------------------------------------------------------- the table

GridView::GridView(DataGrid &grid)
    : QTableView(&grid)
    , m_grid(grid)
{
    setHorizontalHeader(new GridTitleHeader(grid));
    setVerticalHeader(new GridRowHeader(grid));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);  // the current row; the grid keeps its own selection
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    GridAccessibleViewBorn(*this);
    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid, from a cell being edited too. They are
    // shortcuts of the view: the work area of the child windows takes the keys themselves
    // (to switch windows) before they could reach the grid.
    const auto leaveBy = [this](QKeySequence keys, bool forward) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, forward] { leaveGrid(forward); });
    };
    leaveBy(QKeySequence(Qt::CTRL | Qt::Key_Tab), true);
    leaveBy(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false);
    // A column hidden, shown again or moved changes the columns a screen reader is offered:
    // it reads the table again.
    const auto columnsChanged = [this] {
        if (!QAccessible::isActive())
            return;
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    };
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, columnsChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [columnsChanged](int, int before, int size) {
        if (before == 0 || size == 0)
            columnsChanged();
    });
}

GridView::~GridView()
{
    GridAccessibleViewGone(*this);
}

bool GridView::commitOpenEditor()
{
    if (!isEditing())
        return true;
    const QModelIndex cell = currentIndex();
    QWidget *editor = cell.isValid() ? indexWidget(cell) : nullptr;
    if (!editor)
        return true;
    auto *rows = static_cast<GridModel *>(model());
    rows->clearLastEditRefused();
    commitData(editor);
    if (rows->lastEditRefused()) {
        editor->setFocus();  // the cell keeps what was typed, for the user to correct
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    m_grid.handleKeyPress(event);
}

// ---------------------------------------------------------------- Tab

namespace {

bool isCtrlTab(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier);
}

bool isForwardTab(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
}

}  // namespace

QModelIndex GridView::neighbourCell(const QModelIndex &from, bool forward) const
{
    const QHeaderView *titles = horizontalHeader();
    const int rows = model()->rowCount();
    const int columns = titles->count();
    if (!from.isValid() || rows == 0 || columns == 0)
        return {};
    int row = from.row();
    int visual = titles->visualIndex(from.column());
    const int step = forward ? 1 : -1;
    for (;;) {
        visual += step;
        if (visual < 0 || visual >= columns) {
            row += step;
            if (row < 0 || row >= rows)
                return {};
            visual = forward ? 0 : columns - 1;
        }
        const int column = titles->logicalIndex(visual);
        if (titles->isSectionHidden(column) || isRowHidden(row) || m_grid.dataRowOf(row) < 0)
            continue;  // a hidden column, a folded row, a group's header or footer
        return model()->index(row, column);
    }
}

bool GridView::leaveGrid(bool forward)
{
    if (!commitOpenEditor())
        return true;  // the cell refused what was typed: it stays for the user to correct
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // The window's focus chain from the grid on (QWidget's own Tab handling).
    return QWidget::focusNextPrevChild(forward);
}

bool GridView::focusNextPrevChild(bool next)
{
    if (m_grid.isEditable()) {
        const QModelIndex cell = neighbourCell(currentIndex(), next);
        if (cell.isValid()) {
            setCurrentIndex(cell);
            return true;
        }
    }
    return leaveGrid(next);
}

bool GridView::event(QEvent *event)
{
    // Ctrl+Tab that no shortcut took (the table itself would move to the next cell).
    return leavesWithCtrlTab(event) || QTableView::event(event);
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The table's own next and previous cell wrap round from the last cell to the first.
    // Without a current cell the table's own choice stands: the first cell (as when the
    // grid takes the focus).
    if ((cursorAction == MoveNext || cursorAction == MovePrevious) && currentIndex().isValid()) {
        const QModelIndex cell = neighbourCell(currentIndex(), cursorAction == MoveNext);
        return cell.isValid() ? cell : currentIndex();
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the last cell's editor (Shift+Tab in the first's) ends the edit and leaves.
    const bool walks = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if (walks && !neighbourCell(currentIndex(), forward).isValid()) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        leaveGrid(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool GridView::leavesWithCtrlTab(QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isCtrlTab(static_cast<QKeyEvent *>(event)))
        return false;
    leaveGrid(isForwardTab(static_cast<QKeyEvent *>(event)));
    return true;
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    const int modelRow = indexAt(event->position().toPoint()).row();
    if (modelRow >= 0 && event->button() == Qt::LeftButton && m_grid.isGroupHeaderRow(modelRow)
        && event->position().x() < groupSignRect(modelRow).right() + 4) {
        m_grid.toggleGroupRow(modelRow);  // the sign before the group's text
        return;
    }
    const int row = m_grid.dataRowOf(modelRow);
    if (row < 0 || !m_grid.m_multiSelect || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        followClickedRow(row);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        m_grid.toggleRowSelected(row);
        m_grid.m_anchorRow = row;
    } else if ((modifiers & Qt::ShiftModifier) && m_grid.m_anchorRow >= 0) {
        m_grid.selectRange(m_grid.m_anchorRow, row);
    } else {
        if (!m_grid.m_rowCheckBoxes)  // ticks are the user's own: a plain click keeps them
            m_grid.clearSelection();
        m_grid.m_anchorRow = row;
    }
    // The table itself only moves the current row: the modifiers are the grid's.
    QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), Qt::NoModifier, event->pointingDevice());
    QTableView::mousePressEvent(&plain);
    followClickedRow(row);
}

void GridView::followClickedRow(int row)
{
    // A click on the cell that is current already moves nothing in the view: the record
    // is made current here in case it was elsewhere.
    if (row >= 0 && m_grid.dataSet() && m_grid.dataSet()->currentRow() != row
        && m_grid.dataRowOf(currentIndex().row()) == row)
        m_grid.makeRowCurrent(row);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click steps a pick-list cell to its next text instead of opening its list.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && m_grid.isGroupHeaderRow(index.row())) {
        m_grid.toggleGroupRow(index.row());
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && index.isValid() && !m_grid.column(index.column()).pickList.isEmpty()
        && m_grid.stepPickList(m_grid.dataRowOf(index.row()), index.column())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

QRect GridView::groupSignRect(int modelRow) const
{
    const int level = m_grid.groupLevelOf(modelRow);
    const int size = qMin(rowHeight(modelRow) - 6, 11);
    return {4 + level * 16, rowViewportPosition(modelRow) + (rowHeight(modelRow) - size) / 2, size, size};
}

void GridView::paintGroupHeaders()
{
    // A group's header is drawn across the whole row: its sign, the column and the value.
    const int first = rowAt(0);
    if (first < 0)
        return;
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = model()->rowCount() - 1;
    QPainter painter(viewport());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QColor fill = palette().color(QPalette::AlternateBase).darker(104);
    for (int row = first; row <= last; ++row) {
        if (!m_grid.isGroupHeaderRow(row))
            continue;
        const QRect line(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        painter.fillRect(line.adjusted(0, 0, 0, -1), fill);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(line.bottomLeft(), line.bottomRight());
        const QRect sign = groupSignRect(row);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawRect(sign.adjusted(0, 0, -1, -1));
        const int middle = sign.top() + sign.height() / 2;
        painter.drawLine(sign.left() + 2, middle, sign.right() - 2, middle);
        if (m_grid.isGroupRowCollapsed(row))
            painter.drawLine(sign.left() + sign.width() / 2, sign.top() + 2, sign.left() + sign.width() / 2,
                             sign.bottom() - 2);
        painter.drawText(QRect(sign.right() + 6, line.top(), line.width(), line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         model()->index(row, 0).data(GridModel::GroupTextRole).toString());
    }
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_grid.isGroupingActive())
        paintGroupHeaders();
    if (!m_grid.isEmptyDataNoticeVisible() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, 0), Qt::AlignHCenter | Qt::AlignTop, m_grid.emptyDataText());
}

// The table's own announcements number the cells over every column, the hidden ones too;
// the grid's accessible table numbers the shown ones (grid_accessible.h), so the view
// announces the new current cell and selection itself, by that numbering.
void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Leaving a cell whose editor holds a refused amount (a click on another cell or row,
    // an arrow key): the refusal is told once and the cell stays current with its editor
    // and the text, as Enter on it does. Nothing is committed or closed.
    if (previous.isValid() && current != previous && isEditing()) {
        QWidget *editor = indexWidget(previous);
        auto *delegate = qobject_cast<GridDelegate *>(itemDelegateForIndex(previous));
        const QPointer<GridView> self(this);
        if (editor && delegate && delegate->refusesOpenEditor(editor)) {
            if (!self)
                return;  // the window went while the refusal was shown
            const QPersistentModelIndex back(previous);
            QMetaObject::invokeMethod(
                this,
                [this, back] {
                    if (!back.isValid())
                        return;
                    selectionModel()->setCurrentIndex(back,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    if (QWidget *open = indexWidget(back))
                        open->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    if (QAccessible::isActive() && current.isValid()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(GridAccessibleChildIndex(*this, current));
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        m_grid.viewCurrentChanged(m_grid.dataRowOf(current.row()));
}

void GridView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (QAccessible::isActive()) {
        // The first cell of the change that is shown.
        const auto announce = [this](const QItemSelection &cells, QAccessible::Event kind) {
            for (const QModelIndex &index : cells.indexes()) {
                const int child = GridAccessibleChildIndex(*this, index);
                if (child < 0)
                    continue;
                QAccessibleEvent event(this, kind);
                event.setChild(child);
                QAccessible::updateAccessibility(&event);
                return;
            }
        };
        announce(selected, QAccessible::SelectionAdd);
        announce(deselected, QAccessible::SelectionRemove);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        m_grid.updateFooter();
}

// ---------------------------------------------------------------- the title row

GridTitleHeader::GridTitleHeader(DataGrid &grid)
    : QHeaderView(Qt::Horizontal)
    , m_grid(grid)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize GridTitleHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (m_filterRowVisible)
        size.setHeight(size.height() + filterRowHeight());
    return size;
}

int GridTitleHeader::filterRowHeight() const
{
    return fontMetrics().height() + 8;
}

void GridTitleHeader::setFilterRowVisible(bool visible)
{
    m_filterRowVisible = visible;
    placeFilterEdits();
    updateGeometry();
    if (auto *table = qobject_cast<QTableView *>(parentWidget()))
        QMetaObject::invokeMethod(table, "updateGeometries");
}

QLineEdit *GridTitleHeader::filterEdit(int column)
{
    while (m_filterEdits.size() <= column) {
        auto *edit = new QLineEdit(viewport());
        const int editColumn = int(m_filterEdits.size());
        edit->setFrame(false);
        edit->setClearButtonEnabled(false);
        edit->setAccessibleName(QStringLiteral("Filter %1").arg(m_grid.column(editColumn).title));
        edit->hide();
        connect(edit, &QLineEdit::textChanged, this,
                [this, editColumn](const QString &text) { emit filterTextChanged(editColumn, text); });
        m_filterEdits.append(edit);
    }
    return m_filterEdits.at(column);
}

QString GridTitleHeader::filterEditText(int column) const
{
    return column >= 0 && column < m_filterEdits.size() ? m_filterEdits.at(column)->text() : QString();
}

void GridTitleHeader::placeFilterEdits()
{
    if (!m_filterRowVisible) {  // and no edit is made while the row is not shown
        for (QLineEdit *edit : std::as_const(m_filterEdits))
            edit->hide();
        return;
    }
    const int height = filterRowHeight();
    for (int column = 0; column < count() || column < m_filterEdits.size(); ++column) {
        if (column >= count()) {
            m_filterEdits.at(column)->hide();
            continue;
        }
        QLineEdit *edit = filterEdit(column);
        const bool shown = m_filterRowVisible && !isSectionHidden(column);
        if (shown)
            edit->setGeometry(sectionViewportPosition(column) + 1, viewport()->height() - height + 1,
                              sectionSize(column) - 2, height - 2);
        edit->setVisible(shown);
    }
}

void GridTitleHeader::resizeEvent(QResizeEvent *event)
{
    QHeaderView::resizeEvent(event);
    placeFilterEdits();
}

bool GridTitleHeader::viewportEvent(QEvent *event)
{
    const bool handled = QHeaderView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        placeFilterEdits();
    return handled;
}

void GridTitleHeader::scrollContentsBy(int dx, int dy)
{
    QHeaderView::scrollContentsBy(dx, dy);
    placeFilterEdits();
}

void GridTitleHeader::paintSection(QPainter *painter, const QRect &fullRect, int logicalIndex) const
{
    // With the filter row the title keeps the upper part; the filter edits lie below it.
    const QRect rect = m_filterRowVisible ? fullRect.adjusted(0, 0, 0, -filterRowHeight()) : fullRect;
    if (m_filterRowVisible)
        painter->fillRect(fullRect.adjusted(0, rect.height(), 0, 0), palette().base());
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const SortMarker marker = m_grid.sortMarker(logicalIndex);
    if (marker == SortMarker::None)
        return;
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(rect.right() - 13, rect.center().y() - 4, 9, 9);
    style()->drawPrimitive(marker == SortMarker::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &arrow, painter, this);
}

void GridTitleHeader::mousePressEvent(QMouseEvent *event)
{
    m_pressModifiers = event->modifiers();
    m_pressSection = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    m_suppressClick = false;
    QHeaderView::mousePressEvent(event);
}

void GridTitleHeader::mouseMoveEvent(QMouseEvent *event)
{
    // A title dragged up out of the title row, onto the group panel above it, groups by it.
    if (m_pressSection >= 0 && (event->buttons() & Qt::LeftButton) && m_grid.isGroupPanelVisible()
        && event->position().y() < -QApplication::startDragDistance()) {
        const int column = std::exchange(m_pressSection, -1);
        m_suppressClick = true;
        QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                            event->globalPosition(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&release);  // the title row stops moving the section
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(GridColumnMimeType), QByteArray::number(column));
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridTitleHeader::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressSection = -1;
    QHeaderView::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- the row header

GridRowHeader::GridRowHeader(DataGrid &grid)
    : QHeaderView(Qt::Vertical)
    , m_grid(grid)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
}

QSize GridRowHeader::sizeHint() const
{
    // Measured from the widest number, not from every row: the grid may hold many.
    int width = 4;
    if (m_grid.m_rowNumbers)
        width += fontMetrics().horizontalAdvance(QString(QString::number(qMax(1, count())).size(), u'9')) + 8;
    if (m_grid.m_rowCheckBoxes)
        width += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
    return {width, defaultSectionSize()};
}

QRect GridRowHeader::checkBoxRect(const QRect &section) const
{
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return {section.left() + 4, section.top() + (section.height() - h) / 2, w, h};
}

void GridRowHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    QStyleOptionHeader section;
    initStyleOption(&section);
    section.rect = rect;
    section.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
    int textLeft = rect.left() + 4;
    const int row = m_grid.dataRowOf(logicalIndex);
    if (row < 0) {  // a group's header or footer: no number, no box
        painter->restore();
        return;
    }
    const int ordinal = m_grid.m_model->dataOrdinal(logicalIndex);  // rows are numbered as shown
    if (m_grid.m_rowCheckBoxes) {
        QStyleOptionButton box;
        box.initFrom(this);
        box.rect = checkBoxRect(rect);
        box.state = QStyle::State_Enabled | (m_grid.isRowSelected(row) ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
        textLeft = box.rect.right() + 2;
    }
    if (const QString number = m_grid.rowNumberText(ordinal); !number.isEmpty()) {
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(QRect(textLeft, rect.top(), rect.right() - 4 - textLeft, rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, number);
    }
    painter->restore();
}

void GridRowHeader::mousePressEvent(QMouseEvent *event)
{
    const int row = m_grid.dataRowOf(logicalIndexAt(event->position().toPoint()));
    if (row < 0 || event->button() != Qt::LeftButton)
        return;
    // The row header is part of the grid: a click there takes the focus to the rows (an
    // open cell editor commits as it loses it), as a click on a cell does.
    m_grid.m_view->setFocus(Qt::MouseFocusReason);
    if (m_grid.m_rowCheckBoxes)
        m_grid.toggleRowSelected(row);
    m_grid.makeRowCurrent(row);  // the record follows the highlight, as a click on a cell
    event->accept();
}

void GridRowHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);  // the second click of a double click ticks again
}

// ---------------------------------------------------------------- the footer row

GridFooter::GridFooter(DataGrid &grid, GridView &view)
    : QWidget(&grid)
    , m_grid(grid)
    , m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridFooter::sizeHint() const
{
    return {0, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const QColor line = palette().color(QPalette::Mid);
    painter.setPen(line);
    painter.drawLine(0, 0, width(), 0);

    // Cells are lined up with the columns as the table shows them, scrolled with it.
    const QPoint origin = m_view.viewport()->mapTo(&m_grid, QPoint(0, 0)) - pos();
    painter.setClipRect(QRect(origin.x(), 0, m_view.viewport()->width(), height()));
    const QHeaderView *header = m_view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const QRect cell(origin.x() + header->sectionViewportPosition(column), 1, header->sectionSize(column),
                         height() - 1);
        if (cell.right() < origin.x() || cell.left() > origin.x() + m_view.viewport()->width())
            continue;
        painter.setPen(line);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const GridColumn &declared = m_grid.column(column);
        const Qt::Alignment alignment =
            !declared.footerAlignment ? DefaultAlignment(declared.format) : declared.footerAlignment;
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(cell.adjusted(3, 0, -3, 0), int(alignment | Qt::AlignVCenter), m_grid.footerText(column));
    }
}

// ---------------------------------------------------------------- the group panel

GridGroupPanel::GridGroupPanel(DataGrid &grid)
    : QWidget(&grid)
    , m_grid(grid)
{
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(4);
    showGroups();
}

void GridGroupPanel::showGroups()
{
    QLayout *row = layout();
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<int> columns = m_grid.groupColumnIndexes();
    if (columns.isEmpty()) {
        auto *hint = new QLabel(QStringLiteral("Seret judul kolom ke sini untuk mengelompokkan data."), this);
        hint->setForegroundRole(QPalette::BrightText);
        row->addWidget(hint);
        hint->show();
    }
    for (int level = 0; level < columns.size(); ++level) {
        const int column = columns.at(level);
        auto *chip = new QToolButton(this);
        chip->setText(m_grid.column(column).title + QStringLiteral("  \u2715"));
        chip->setToolTip(QStringLiteral("Klik untuk melepas pengelompokan"));
        chip->setAccessibleName(m_grid.column(column).title);
        const QString key = m_grid.column(column).key();
        connect(chip, &QToolButton::clicked, &m_grid, [this, key] { m_grid.removeGroupColumn(key); });
        row->addWidget(chip);
        chip->show();
    }
    static_cast<QHBoxLayout *>(row)->addStretch(1);
    row->activate();
}

void GridGroupPanel::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(GridColumnMimeType)))
        event->acceptProposedAction();
}

void GridGroupPanel::dropEvent(QDropEvent *event)
{
    if (takeColumn(event->mimeData()))
        event->acceptProposedAction();
}

bool GridGroupPanel::takeColumn(const QMimeData *mime)
{
    bool ok = false;
    const int column = mime->data(QString::fromLatin1(GridColumnMimeType)).toInt(&ok);
    if (!ok || column < 0 || column >= m_grid.columnCount())
        return false;
    m_grid.addGroupColumn(m_grid.column(column).key());
    return true;
}
