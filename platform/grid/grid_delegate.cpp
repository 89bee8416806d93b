#include "platform/grid/grid_delegate.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_view.h"
#include "platform/widgets/number_edit.h"
#include "platform/widgets/one_line_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

GridDelegate::GridDelegate(DataGrid &grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{
}

int GridDelegate::buttonCount(int column) const
{
    const GridColumn &declared = m_grid.column(column);
    return int(declared.buttons.size()) + (declared.pickList.isEmpty() ? 0 : 1);
}

QString GridDelegate::buttonText(int column, int button) const
{
    const GridColumn &declared = m_grid.column(column);
    if (button >= declared.buttons.size())
        return {};  // the pick list's drop-down arrow
    const CellButton &b = declared.buttons.at(button);
    if (!b.text.isEmpty())
        return b.text;
    if (!b.icon.isNull() || (b.action && !b.action->icon().isNull()))
        return {};
    if (b.action && !b.action->text().isEmpty() && b.action->text() != QStringLiteral("..."))
        return b.action->text().remove(u'&');
    return QStringLiteral("...");
}

bool GridDelegate::showsButtons(const QModelIndex &index) const
{
    if (!index.isValid() || buttonCount(index.column()) == 0 || m_grid.dataRowOf(index.row()) < 0)
        return false;  // a group's rows carry no buttons
    return m_grid.column(index.column()).alwaysShowButtons || index.row() == m_grid.view()->currentIndex().row();
}

QList<QRect> GridDelegate::buttonRects(const QModelIndex &index, const QRect &cell) const
{
    QList<QRect> rects;
    if (!showsButtons(index))
        return rects;
    const QFontMetrics metrics(m_grid.font());
    const int count = buttonCount(index.column());
    int right = cell.right();
    QList<QRect> fromRight;
    for (int button = count - 1; button >= 0; --button) {
        const QString text = buttonText(index.column(), button);
        const int width = std::max(cell.height(), metrics.horizontalAdvance(text) + 8);
        const QRect rect(right - width + 1, cell.top() + 1, width, cell.height() - 2);
        fromRight.prepend(rect);
        right = rect.left() - 1;
    }
    rects = fromRight;
    return rects;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &given, const QModelIndex &index) const
{
    QStyleOptionViewItem option(given);
    if (m_grid.isTreeShown() && index.column() == m_grid.treeColumn()) {
        // The tree's column is indented by the row's depth, its background kept whole.
        const int indent = m_grid.treeDepthOf(index.row()) * TreeIndent;
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        else if (const QVariant background = index.data(Qt::BackgroundRole); background.canConvert<QBrush>())
            painter->fillRect(option.rect, background.value<QBrush>());
        option.rect.setLeft(option.rect.left() + indent);
    }
    const QList<QRect> rects = buttonRects(index, option.rect);
    if (rects.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text(option);
    text.rect.setRight(rects.first().left() - 1);  // the text stops where the buttons start
    QStyledItemDelegate::paint(painter, text, index);

    const GridColumn &declared = m_grid.column(index.column());
    QStyle *style = m_grid.style();
    for (int button = 0; button < rects.size(); ++button) {
        QStyleOptionButton face;
        face.initFrom(m_grid.view());
        face.rect = rects.at(button);
        face.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (button < declared.buttons.size()) {
            const CellButton &b = declared.buttons.at(button);
            if (b.action && !b.action->isEnabled()) {
                // The style draws a button greyed from its palette's disabled colours,
                // not from the state alone.
                face.state &= ~QStyle::State_Enabled;
                face.palette.setCurrentColorGroup(QPalette::Disabled);
            }
            face.icon = !b.icon.isNull() ? b.icon : (b.action ? b.action->icon() : QIcon());
            face.iconSize = QSize(face.rect.height() - 4, face.rect.height() - 4);
            face.text = buttonText(index.column(), button);
            style->drawControl(QStyle::CE_PushButton, &face, painter, m_grid.view());
        } else {
            style->drawControl(QStyle::CE_PushButtonBevel, &face, painter, m_grid.view());
            QStyleOption arrow;
            arrow.initFrom(m_grid.view());
            arrow.rect = face.rect.adjusted(3, 3, -3, -3);
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, m_grid.view());
        }
    }
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QList<QRect> rects = buttonRects(index, option.rect);
        for (int button = 0; button < rects.size(); ++button) {
            if (mouse->button() != Qt::LeftButton || !rects.at(button).contains(mouse->position().toPoint()))
                continue;
            if (button < m_grid.column(index.column()).buttons.size()) {
                m_grid.clickCellButton(m_grid.dataRowOf(index.row()), index.column(), button);
            } else if (model->flags(index) & Qt::ItemIsEditable) {
                m_grid.view()->setCurrentIndex(index);
                m_dropDownOnOpen = true;
                m_grid.view()->edit(index);
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const QList<QRect> rects = buttonRects(index, option.rect);
        const QList<CellButton> &buttons = m_grid.column(index.column()).buttons;
        for (int button = 0; button < rects.size() && button < buttons.size(); ++button) {
            if (!rects.at(button).contains(event->pos()))
                continue;
            const CellButton &b = buttons.at(button);
            const QString hint = !b.hint.isEmpty() ? b.hint : (b.action ? b.action->toolTip() : QString());
            if (hint.isEmpty())
                break;
            QToolTip::showText(event->globalPos(), hint, view->viewport(), rects.at(button));
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---------------------------------------------------------------- editors

int GridDelegate::AmountDecimals(ColumnFormat format)
{
    switch (format) {
    case ColumnFormat::Money:
    case ColumnFormat::Percent: return 2;
    case ColumnFormat::Number:
    case ColumnFormat::Integer: return 0;
    default: return -1;
    }
}

void GridDelegate::tellRefused(NumberEdit *edit) const
{
    // The box runs an event loop of its own: the editor loses the focus to it, and the
    // grid, the window or the editor may go while it is open. None of that tells the
    // refusal again, and nothing is touched afterwards that went meanwhile.
    if (m_telling || m_quiet || !edit)
        return;
    const QPointer<NumberEdit> alive(edit);
    const QPointer<GridDelegate> self(const_cast<GridDelegate *>(this));
    m_telling = true;
    emit m_grid.editFailed(edit->problem());
    if (!self)
        return;
    m_telling = false;
    if (alive && alive->isVisible()) {
        alive->setFocus(Qt::OtherFocusReason);
        alive->selectAll();
    }
}

bool GridDelegate::refusesOpenEditor(QWidget *editor) const
{
    auto *edit = qobject_cast<NumberEdit *>(editor);
    if (!edit || edit->problem().isEmpty())
        return false;
    edit->acceptText();  // drawn red, with the reason as its tool tip
    tellRefused(edit);
    return true;
}

bool GridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *view = static_cast<GridView *>(m_grid.view());
    auto *edit = qobject_cast<NumberEdit *>(watched);
    if (!edit)
        return view->leavesWithCtrlTab(event) || QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Enter or Tab on a cell's amount that is refused: the reason is told once and the
        // editor stays open on the text, for the user to correct it. Esc drops the text.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool leaves =
            key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (leaves && (m_telling || !edit->problem().isEmpty())) {
            if (!m_telling) {
                edit->acceptText();
                tellRefused(edit);
            }
            return true;
        }
        if (view->leavesWithCtrlTab(event))
            return true;
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
        // A refused amount keeps its editor when the focus goes (to the box that tells it,
        // to another field, to another window): the cell is neither written nor closed, and
        // the next action that reads the rows meets the refusal (DataGrid::finishEdits).
        // The editor's own focus handling still runs: it draws the text red.
        if (m_telling || !edit->problem().isEmpty())
            return false;
        break;
    default: break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// ---------------------------------------------------------------- pick lists

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridColumn &declared = m_grid.column(index.column());
    if (declared.pickList.isEmpty()) {
        m_dropDownOnOpen = false;
        const int decimals = AmountDecimals(declared.format);
        if (decimals < 0) {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                KeepOneLine(line);  // a cell holds one line
            return editor;
        }
        // Numbers are read by the program's amount rules, not by the locale's spin box.
        auto *edit = new NumberEdit(parent);
        edit->setDecimals(decimals);
        edit->setFrame(false);
        return edit;
    }
    auto *combo = new QComboBox(parent);
    for (const PickItem &item : declared.pickList)
        combo->addItem(item.text, item.code);
    // The choice is taken as soon as it is made, as a list of fixed texts should.
    connect(combo, &QComboBox::activated, this,
            [this, combo] { emit const_cast<GridDelegate *>(this)->commitData(combo); });
    if (m_dropDownOnOpen)
        QTimer::singleShot(0, combo, &QComboBox::showPopup);
    m_dropDownOnOpen = false;
    return combo;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<NumberEdit *>(editor)) {
        edit->setValue(index.data(Qt::EditRole).toDouble());
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && !m_grid.column(index.column()).pickList.isEmpty()) {
        const QVariant code = index.data(Qt::EditRole);
        combo->setCurrentIndex(code.isNull() ? -1 : combo->findData(code.toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<NumberEdit *>(editor)) {
        if (!edit->acceptText()) {
            // The cell keeps its amount; whatever committed the editor learns of the refusal.
            if (auto *rows = qobject_cast<GridModel *>(model))
                rows->markEditRefused();
            tellRefused(edit);
            return;
        }
        const double value = edit->value();
        model->setData(index, edit->decimals() == 0 ? QVariant(qint64(value)) : QVariant(value), Qt::EditRole);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && !m_grid.column(index.column()).pickList.isEmpty()) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // A cell with buttons keeps them clickable beside its editor.
    const QList<QRect> rects = buttonRects(index, option.rect);
    const QList<CellButton> &buttons = m_grid.column(index.column()).buttons;
    if (!buttons.isEmpty() && !rects.isEmpty()) {
        QRect rect = editor->geometry();
        rect.setRight(rects.first().left() - 1);
        editor->setGeometry(rect);
    }
}
