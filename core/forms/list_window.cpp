/*
 * Builds the common list window: the constructor stacks a tool bar, a filter row and a grid over
 * one DataSet, and the add...Filter methods fill the filter row with controls whose change signals
 * call refreshShowingErrors. refresh() asks the concrete list for listQuery(), runs it again on
 * the dataset, returns to the bookmarked row and emits listLoaded. Actions are created on the
 * window through the window_actions helpers and placed on the tool bar, the pop-up menu or both
 * according to the Place bits. Their handlers run inside RunAction.
 */
#include "core/forms/list_window.h"

#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/periode_bulan_tahun.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dataset_utils.h"
#include "core/forms/window_actions.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Up and Down in the search edit go to the grid, as in every list.
class KeysToGrid : public QObject
{
public:
    KeysToGrid(QWidget *grid, QObject *parent)
        : QObject(parent)
        , m_grid(grid)
    {
    }

protected:
    // Only Up and Down key presses are taken. Returning true keeps them from the edit, and every
    // other event goes on to the edit unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                m_grid->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_grid;
};

}  // namespace

ListWindow::ListWindow(const QString &gridName, QWidget *parent)
    : QWidget(parent)
    , m_rows(new DataSet(this))
{
    m_toolBar = new WindowToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_popup = new QMenu(this);

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(gridName);
    m_grid->setDataSet(m_rows);
    m_grid->setRowNumbersVisible(true);
    m_grid->setRowCheckBoxes(true);
    m_grid->setMultiSelect(true);
    m_grid->setEmptyDataNoticeVisible(true);
    m_grid->setPopupMenu(m_popup);
    // A double click runs the default action only while one is set and enabled, so a disabled
    // action does nothing here.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] {
        if (m_defaultAction && m_defaultAction->isEnabled())
            m_defaultAction->trigger();
    });

    // The filter row starts empty between the tool bar and the grid. The add...Filter methods and
    // filterRow() fill it.
    m_filterRow = NewFieldRow(4, 2, 4, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(m_filterRow);
    // Stretch 1 gives the grid all the height the tool bar and the filter row leave.
    layout->addWidget(m_grid, 1);
}

ListWindow::~ListWindow() = default;

void ListWindow::refresh()
{
    // The bookmark is taken before the dataset is closed or cancelled. A list that was never read
    // yields a null bookmark, which skips gotoBookmark below.
    const Bookmark current = m_rows->isActive() ? m_rows->bookmark() : Bookmark{};
    // The query is built before the rows are touched, so a listQuery() that throws leaves the list
    // as it was.
    const SqlCondition query = listQuery();
    BusyCursor busy;
    // The rows are replaced only once the new ones have been read: a reload that fails
    // (a lost connection, a lock wait) leaves the list as it was, on the same row, unless
    // the list is emptied then.
    if (m_emptiedByFailedRead)
        m_rows->close();
    else if (m_rows->isActive())
        m_rows->cancel();
    // The text and the bound values come from the same SqlCondition, so each read gets a matching
    // statement and parameters.
    m_rows->setQuery(RequireKoneksi(), query.text);
    query.bindTo(*m_rows);
    m_rows->open();
    if (!current.isNull())
        m_rows->gotoBookmark(current);
    // This is reached only when open() did not throw, so a failed read sends no listLoaded.
    emit listLoaded();
}

void ListWindow::refreshShowingErrors()
{
    // Filter signals have no action boundary of their own. Here a failed read shows its error
    // instead of escaping the slot.
    RunAction([this] { refresh(); });
}

QString ListWindow::keywordText() const
{
    // A list without a keyword edit reads as an empty search.
    return m_keywordEdit ? m_keywordEdit->text().trimmed() : QString();
}

SqlCondition ListWindow::keywordCondition(const QStringList &columns) const
{
    const QString text = keywordText();
    // Blank text gives an empty word list rather than one empty word. For example, "  bca "
    // becomes {"bca"}.
    return KeywordCondition(columns, text.isEmpty() ? QStringList() : QStringList{text});
}

void ListWindow::setKeyFields(const QStringList &fields)
{
    m_rows->setKeyFields(fields);
}

TButtonedEdit *ListWindow::addKeywordFilter(const QString &caption)
{
    auto *label = new QLabel(caption, this);
    label->setContentsMargins(8, 0, 0, 0);
    auto *edit = new TButtonedEdit(this);
    edit->setObjectName(QStringLiteral("eCari"));
    edit->setMinimumWidth(250);
    label->setBuddy(edit);
    useKeywordEdit(edit);
    m_filterRow->addWidget(label);
    m_filterRow->addWidget(edit);
    m_filterRow->addStretch(1);
    return edit;
}

void ListWindow::useKeywordEdit(TButtonedEdit *edit)
{
    m_keywordEdit = edit;
    // The filter is parented to the edit, so it is deleted together with it.
    edit->installEventFilter(new KeysToGrid(m_grid, edit));
    // Each change of the text, even a single keystroke, reads the list again.
    connect(edit, &QLineEdit::textChanged, this, &ListWindow::refreshShowingErrors);
}

TPeriodeBulanTahun *ListWindow::addPeriodFilter(const QString &caption)
{
    m_periodPicker = new TPeriodeBulanTahun(this);
    m_periodPicker->setTitle(caption);
    m_periodPicker->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    connect(m_periodPicker, &TPeriodeBulanTahun::itemChanged, this, &ListWindow::refreshShowingErrors);
    // Index 0 puts the period picker before any keyword label and edit already in the row. The
    // stretch is added only while no keyword edit is set, because addKeywordFilter puts its own
    // stretch after its edit.
    m_filterRow->insertWidget(0, m_periodPicker);
    if (!m_keywordEdit)
        m_filterRow->addStretch(1);
    return m_periodPicker;
}

void ListWindow::addDateRangeFilter(const QString &firstCaption, const QString &lastCaption)
{
    m_firstDate = NewPeriodDateEdit(QStringLiteral("dp1"), this);
    m_lastDate = NewPeriodDateEdit(QStringLiteral("dp2"), this);
    auto *firstLabel = new QLabel(firstCaption, this);
    firstLabel->setBuddy(m_firstDate);
    auto *lastLabel = new QLabel(lastCaption, this);
    lastLabel->setBuddy(m_lastDate);
    // Each date change re-reads the list. setDateRange blocks these signals, so setting both dates
    // causes no reads.
    connect(m_firstDate, &QDateEdit::dateChanged, this, &ListWindow::refreshShowingErrors);
    connect(m_lastDate, &QDateEdit::dateChanged, this, &ListWindow::refreshShowingErrors);
    m_filterRow->setContentsMargins(4, 4, 4, 4);
    m_filterRow->addWidget(firstLabel);
    m_filterRow->addWidget(m_firstDate);
    m_filterRow->addSpacing(12);
    m_filterRow->addWidget(lastLabel);
    m_filterRow->addWidget(m_lastDate);
    m_filterRow->addSpacing(12);
}

void ListWindow::setDateRange(const QDate &first, const QDate &last)
{
    // This needs addDateRangeFilter to have run. The blockers restore the signals when they go out
    // of scope, after both dates are set.
    const QSignalBlocker blockFirst(m_firstDate);
    const QSignalBlocker blockLast(m_lastDate);
    m_firstDate->setDate(first);
    m_lastDate->setDate(last);
}

QDate ListWindow::firstDate() const
{
    // Without a date filter, this gives an invalid QDate.
    return m_firstDate ? m_firstDate->date() : QDate();
}

QDate ListWindow::lastDate() const
{
    return m_lastDate ? m_lastDate->date() : QDate();
}

QAction *ListWindow::action(const QString &name) const
{
    return WindowAction(this, name);
}

void ListWindow::placeAction(QAction *action, int places)
{
    // places is a bit set. For example, ToolBarAndPopup (3) adds the action to both, and NoPlace
    // (0) to neither, while the action stays on the window so its shortcut still works.
    if (places & ToolBar)
        m_toolBar->addAction(action);
    if (places & PopupMenu)
        m_popup->addAction(action);
}

QAction *ListWindow::addListAction(const QString &name, const QString &caption, const QKeySequence &shortcut,
                                   std::function<void()> handler, int places)
{
    // Several lists are open side by side in the main window: a key acts on the list that
    // holds the focus.
    QAction *action = AddWindowAction(this, name, caption, shortcut);
    placeAction(action, places);
    // Without a handler, nothing is connected. The handler is moved into the lambda, and each
    // trigger runs it inside RunAction.
    if (handler)
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { RunAction(handler); });
    return action;
}

void ListWindow::addSeparator(int places)
{
    if (places & ToolBar)
        m_toolBar->addSeparator();
    if (places & PopupMenu)
        m_popup->addSeparator();
}

QAction *ListWindow::addCloseAction(int places)
{
    // In the main window the list sits in a sub-window, which must close with it (closing
    // only the list would leave an empty frame behind); shown as a picker it sits in a
    // dialog, which closes instead.
    QAction *action = AddCloseAction(this);
    placeAction(action, places);
    return action;
}

QAction *ListWindow::addRefreshAction(int places)
{
    QAction *action = AddRefreshAction(this, [this] { refresh(); });
    placeAction(action, places);
    return action;
}

QAction *ListWindow::addDeleteAction(const QString &table, const QString &keyColumn)
{
    return addListAction(QStringLiteral("acDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         [this, table, keyColumn] {
                             // The list is re-read only when DeleteSelectedRows returns true.
                             // Otherwise the rows stay as they are.
                             if (DeleteSelectedRows(*m_grid, table, keyColumn))
                                 refresh();
                         });
}
