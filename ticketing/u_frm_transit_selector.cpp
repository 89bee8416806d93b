/*
 * Keeps an ordered list of transit airports, one list line per choice, with the airport id stored
 * on each line under AirportIdRole. Lines come from the airport lookup through addAirport(), which
 * refuses a line once the comma-joined ids would overflow their column. The list's pop-up actions
 * and the Clear button reorder, delete or empty the lines. TransitListBox turns a mouse drag of
 * one of its own lines into a move: mousePressEvent() records where the drag began and dropEvent()
 * hands the drop point to dropAt(). transitIdList() and transitIds() read the stored ids back in
 * list order.
 */
#include "ticketing/u_frm_transit_selector.h"

#include "core/dialogs/u_select_kode_name.h"
#include "core/messages.h"
#include "core/records/text_utils.h"
#include "ticketing/records/booking_writer.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString ListFullText = QStringLiteral("Daftar Transit sudah penuh, tidak dapat ditambah lagi.");

// The action is parented to the list, so the list owns it. Adding it to the list puts it in the
// pop-up menu, because the constructor sets Qt::ActionsContextMenu. Qt::WidgetShortcut makes its
// key work only while the list has focus.
QAction *NewListAction(const QString &caption, const QKeySequence &key, QWidget *list)
{
    auto *action = new QAction(caption, list);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    list->addAction(action);
    return action;
}

}  // namespace

QString TransitLine(qint64 id, const QString &iata, const QString &nama)
{
    return FormatNumberGroup3(QString(), id) + u' ' + iata + QStringLiteral(" - ") + nama;
}

// ---------------------------------------------------------------- TransitListBox

TransitListBox::TransitListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    // The move itself is made by dropAt(); InternalMove keeps Qt from removing the
    // dragged line when the drag ends.
    setDragDropMode(QAbstractItemView::InternalMove);
}

void TransitListBox::mousePressEvent(QMouseEvent *event)
{
    // The press point is stored before the base class handles the press, so dropAt() can still
    // find the line the drag started from.
    m_startPoint = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

void TransitListBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that start in this same list are accepted; anything dragged in from another
    // widget is ignored and cannot be dropped.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TransitListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TransitListBox::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The drop point and the stored press point are in the same coordinates, so itemAt() resolves
    // both to lines.
    dropAt(event->position().toPoint());
    event->setDropAction(Qt::IgnoreAction);  // the line was moved here; nothing for Qt to do
    event->accept();
}

void TransitListBox::dropAt(const QPoint &dropPoint)
{
    // A press outside every line gives no item, and nothing moves.
    QListWidgetItem *dragged = itemAt(m_startPoint);
    if (!dragged)
        return;
    const int from = row(dragged);
    QListWidgetItem *target = itemAt(dropPoint);
    // A drop below the last line has no target item and counts as the last row, so the line goes
    // to the end.
    const int to = target ? row(target) : count() - 1;
    if (from == to)
        return;
    // The line is taken out first and then inserted at the target's row. For lines A,B,C,D,
    // dropping A on C gives B,C,A,D. Dropping D on B gives A,D,B,C.
    insertItem(to, takeItem(from));
    setCurrentRow(to);
}

// ---------------------------------------------------------------- TFrmTransits

TFrmTransits::TFrmTransits(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrmTransits"));
    m_transitList = new TransitListBox(this);
    m_transitList->setObjectName(QStringLiteral("ListBox1"));
    m_transitList->setToolTip(QStringLiteral("Daftar Transit"));
    m_transitList->setAccessibleName(QStringLiteral("Daftar Transit"));
    m_transitList->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_btnClear = new QPushButton(QStringLiteral("Clear"), this);
    m_btnClear->setObjectName(QStringLiteral("Button1"));
    m_btnClear->setToolTip(QStringLiteral("Kosongkan Daftar Transit"));

    // The order of these calls is the order of the pop-up menu. The separator keeps the two delete
    // entries apart from add and move.
    m_addAction = NewListAction(QStringLiteral("Tambah..."), QKeySequence(Qt::Key_Insert), m_transitList);
    m_addAction->setObjectName(QStringLiteral("acTambah"));
    m_upAction = NewListAction(QStringLiteral("Ke Atas"), QKeySequence(Qt::CTRL | Qt::Key_Up), m_transitList);
    m_upAction->setObjectName(QStringLiteral("acKeAtas"));
    m_downAction = NewListAction(QStringLiteral("Ke Bawah"), QKeySequence(Qt::CTRL | Qt::Key_Down), m_transitList);
    m_downAction->setObjectName(QStringLiteral("acKeBawah"));
    auto *separator = new QAction(m_transitList);
    separator->setSeparator(true);
    m_transitList->addAction(separator);
    m_deleteAction = NewListAction(QStringLiteral("Hapus Dipilih"), QKeySequence(Qt::Key_Delete), m_transitList);
    m_deleteAction->setObjectName(QStringLiteral("acHapus"));
    m_deleteAllAction =
        NewListAction(QStringLiteral("Hapus Semua"), QKeySequence(Qt::CTRL | Qt::Key_Delete), m_transitList);
    m_deleteAllAction->setObjectName(QStringLiteral("acHapusAll"));

    connect(m_addAction, &QAction::triggered, this, &TFrmTransits::addClicked);
    connect(m_upAction, &QAction::triggered, this, &TFrmTransits::moveUp);
    connect(m_downAction, &QAction::triggered, this, &TFrmTransits::moveDown);
    connect(m_deleteAction, &QAction::triggered, this, &TFrmTransits::deleteSelected);
    connect(m_deleteAllAction, &QAction::triggered, this, &TFrmTransits::clear);
    // Clear and "Hapus Semua" share clear(), which asks nothing before emptying the list.
    connect(m_btnClear, &QPushButton::clicked, this, &TFrmTransits::clear);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_btnClear);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_transitList, 1);
    layout->addLayout(buttons);
}

QList<qint64> TFrmTransits::transitIdList() const
{
    QList<qint64> ids;
    for (int i = 0; i < m_transitList->count(); ++i)
        ids.append(m_transitList->item(i)->data(AirportIdRole).toLongLong());
    return ids;
}

QString TFrmTransits::transitIds() const
{
    return TransitIdsText(transitIdList());
}

void TFrmTransits::addClicked()
{
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select id, iata, nama from sys_airport  order by iata asc, nama asc");
    lookup.displayFields = {QStringLiteral("iata"), QStringLiteral("nama")};
    lookup.titles = {QStringLiteral("Kode IATA"), QStringLiteral("Airport")};
    lookup.widths = {75, 200};
    lookup.searchFields = {QStringLiteral("iata"), QStringLiteral("nama")};
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("iata"), QStringLiteral("nama")};
    QStringList airport;
    // An airport is added only when the lookup was confirmed and returned all three fields: id,
    // iata and nama.
    if (SelectKodeName(lookup, airport, this) && airport.size() == 3)
        addAirport(StrToIntDefault(airport.at(0), 0), airport.at(1), airport.at(2));
}

bool TFrmTransits::addAirport(qint64 id, const QString &iata, const QString &nama)
{
    // Cutting the stored list would cut an id in half: the list stops at its column.
    const QString ids = transitIds();
    const QString added = QString::number(id);
    // The new length is the current joined text, plus a comma when the list already has ids, plus
    // the new id's digits. For "12,7" (4 characters) adding 12 gives 4+1+2 = 7, which fits under
    // TransitIdsSize.
    if ((ids.isEmpty() ? added.size() : ids.size() + 1 + added.size()) > TransitIdsSize) {
        ShowPeringatan(ListFullText);
        return false;
    }
    auto *line = new QListWidgetItem(TransitLine(id, iata, nama));
    line->setData(AirportIdRole, id);  // the id is kept, not read back from the text
    m_transitList->addItem(line);
    return true;
}

int TFrmTransits::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_transitList->selectedItems();
    return selected.isEmpty() ? -1 : m_transitList->row(selected.first());
}

void TFrmTransits::swapWith(int offset)
{
    const int from = selectedRow();
    const int to = from + offset;
    // No selection (-1) moves nothing, neither up nor down.
    if (from < 0 || to < 0 || to >= m_transitList->count())
        return;
    // Taking the line out and reinserting it one row off swaps it with its neighbour. Making it
    // current keeps it selected, so repeated Ctrl+Up or Ctrl+Down keeps moving the same line.
    m_transitList->insertItem(to, m_transitList->takeItem(from));
    m_transitList->setCurrentRow(to);
}

void TFrmTransits::moveUp()
{
    swapWith(-1);
}

void TFrmTransits::moveDown()
{
    swapWith(+1);
}

void TFrmTransits::deleteSelected()
{
    const int selected = selectedRow();
    // takeItem() hands the line over without freeing it, so it is deleted here.
    if (selected >= 0)
        delete m_transitList->takeItem(selected);
}

void TFrmTransits::clear()
{
    m_transitList->clear();
}
