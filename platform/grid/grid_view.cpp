#include "platform/grid/grid_view.h"

#include "platform/grid/data_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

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
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    m_grid.handleKeyPress(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (row < 0 || !m_grid.m_multiSelect || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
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
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click steps a pick-list cell to its next text instead of opening its list.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && !m_grid.column(index.column()).pickList.isEmpty()
        && m_grid.stepPickList(index.row(), index.column())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!m_grid.isEmptyDataNoticeVisible() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, 0), Qt::AlignHCenter | Qt::AlignTop,
                     m_grid.emptyDataText());
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_grid.viewCurrentChanged(current.row());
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

void GridTitleHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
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
    QHeaderView::mousePressEvent(event);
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
    if (m_grid.m_rowCheckBoxes) {
        QStyleOptionButton box;
        box.initFrom(this);
        box.rect = checkBoxRect(rect);
        box.state = QStyle::State_Enabled | (m_grid.isRowSelected(logicalIndex) ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
        textLeft = box.rect.right() + 2;
    }
    if (const QString number = m_grid.rowNumberText(logicalIndex); !number.isEmpty()) {
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(QRect(textLeft, rect.top(), rect.right() - 4 - textLeft, rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, number);
    }
    painter->restore();
}

void GridRowHeader::mousePressEvent(QMouseEvent *event)
{
    const int row = logicalIndexAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton)
        return;
    if (m_grid.m_rowCheckBoxes)
        m_grid.toggleRowSelected(row);
    m_grid.showCurrentRow(row);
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
