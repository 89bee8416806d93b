#include "ticketing/u_cat_customer.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/messages.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/timer_action.h"
#include "platform/data/error_text.h"
#include "platform/widgets/action_boundary.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {
constexpr int KategoriSize = 200;
}  // namespace

TFCatCustomer::TFCatCustomer(QWidget *parent)
    : TagDialog(parent)
    , m_rows(new DataSet(this))
{
    setObjectName(QStringLiteral("FCatCustomer"));
    m_rows->setObjectName(QStringLiteral("QCek"));
    setWindowTitle(QStringLiteral("Kategori Customer"));

    m_rows->addField(QStringLiteral("id"), FieldType::Integer);
    m_rows->addField(QStringLiteral("kategori"), FieldType::Text, KategoriSize);
    m_rows->addField(QStringLiteral("jml"), FieldType::Integer);
    m_rows->setKeyFields({QStringLiteral("id")});
    m_rows->setQuery(RequireKoneksi(),
                     QStringLiteral("select c.id, c.kategori, count(p.id) as jml "
                                    "from ref_category_customer c "
                                    "left join ref_customer p on c.id = p.category_id "
                                    "group by c.id, c.kategori "
                                    "order by c.kategori asc"));
    // A posted row is written by writePending(), which first checks its name; the count
    // is not a column of the table and is never written.
    m_rows->setUpdateTable(QStringLiteral("ref_category_customer"));
    m_rows->setCachedUpdates(true);
    connect(m_rows, &DataSet::afterPost, this, &TFCatCustomer::rowPosted);

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("GDeposit"));
    m_grid->setDataSet(m_rows);
    m_grid->addColumn({.field = QStringLiteral("kategori"), .title = QStringLiteral("Kategori"), .width = 260});
    m_grid->addColumn({.field = QStringLiteral("jml"),
                       .title = QStringLiteral("Jml. Cust."),
                       .format = ColumnFormat::Number,
                       .width = 90,
                       .readOnly = true,
                       .footer = FooterKind::Sum});
    m_grid->setEditable(true);
    connect(m_grid->view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &TFCatCustomer::dropAbandonedRow,
            Qt::QueuedConnection);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popup"));
    QAction *insert = m_popup->addAction(QStringLiteral("&Insert"));
    QAction *refresh = m_popup->addAction(QStringLiteral("&Refresh"));
    connect(insert, &QAction::triggered, this, [this] { RunAction([this] { insertClicked(); }); });
    connect(refresh, &QAction::triggered, this, [this] { RunAction([this] { refreshClicked(); }); });
    m_grid->setPopupMenu(m_popup);

    m_moveDelete = new QPushButton(QStringLiteral("Pindahkan && Hapus"), this);  // does nothing
    m_moveDelete->setObjectName(QStringLiteral("btnPindahHapus"));
    m_moveDelete->setAutoDefault(false);
    layOut({m_grid}, {m_moveDelete}, {});
    resize(420, 360);

    m_rows->open();
}

void TFCatCustomer::refreshClicked()
{
    writePending();  // a name just typed is written before the list is read again
    m_newRow = {};
    const Bookmark current = m_rows->bookmark();
    m_rows->refresh();
    m_rows->gotoBookmark(current);
}

void TFCatCustomer::insertClicked()
{
    // A row inserted before and never named goes; a name just typed is written first.
    const int waiting = m_newRow.isNull() ? -1 : m_rows->rowOf(m_newRow);
    if (waiting >= 0 && IsBlank(m_rows->valueAt(waiting, m_rows->fieldIndex(QStringLiteral("kategori"))).toString()))
        m_rows->cancelUpdates();
    else
        writePending();
    m_inserting = true;
    m_rows->append();
    m_rows->post();
    m_inserting = false;
    m_newRow = m_rows->bookmark();
    const QModelIndex cell = m_grid->view()->model()->index(m_grid->shownRowOf(m_rows->currentRow()),
                                                            m_grid->columnIndex(QStringLiteral("kategori")));
    m_grid->view()->setFocus();
    m_grid->view()->setCurrentIndex(cell);
    m_grid->view()->edit(cell);
}

void TFCatCustomer::rowPosted()
{
    if (m_inserting)
        return;
    m_postedBlank = IsBlank(m_rows->value(QStringLiteral("kategori")).toString());
    // Written once the grid has finished with the cell: writing re-reads the new id into
    // the rows, which the grid must not see halfway through its edit. A statement of
    // another action that waits for the server then is waited for.
    QMetaObject::invokeMethod(
        this, [this] { WhenNoStatementWaits(this, [this] { writePending(); }); }, Qt::QueuedConnection);
}

void TFCatCustomer::writePending()
{
    if (!m_rows->updatesPending())
        return;
    if (m_postedBlank) {
        m_rows->cancelUpdates();
        m_newRow = {};
        ShowPeringatan(QStringLiteral("Kategori masih kosong!"));
        return;
    }
    try {
        m_rows->applyUpdates();
        m_newRow = {};
    } catch (const DbError &error) {
        m_rows->cancelUpdates();
        m_newRow = {};
        ShowPeringatan(UserErrorText(error));
    }
}

void TFCatCustomer::dropAbandonedRow()
{
    // The editor of the "&Insert" row closed without a name typed: the row goes.
    if (m_newRow.isNull())
        return;
    const int row = m_rows->rowOf(m_newRow);
    if (row >= 0 && IsBlank(m_rows->valueAt(row, m_rows->fieldIndex(QStringLiteral("kategori"))).toString())) {
        m_rows->cancelUpdates();
        m_newRow = {};
    }
}

void ShowCatCustomer(QWidget *parent)
{
    TFCatCustomer dialog(parent);
    ExecModal(dialog);
}
