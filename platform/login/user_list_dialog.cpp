/*
 * The list dialog shared by the users and profiles administration: a read-only table of rows with
 * buttons to add, edit, delete, set rights and close. refresh reloads m_rows through readRows and
 * fills the cells from cellsOf. Table row i always shows m_rows[i], which current and selectId
 * rely on. The rights button opens TFRights for the selected row's id with the context's module
 * and right items.
 */
#include "platform/login/user_list_dialog.h"

#include "platform/login/rights_dialog.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/modal_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// No button is auto-default, so pressing Enter does not trigger any of them.
QPushButton *makeButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

UserListDialog::UserListDialog(const UserAdminContext &context, const QString &objectName, const QString &caption,
                               const QStringList &headers, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_store(*context.connection)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    buildWidgets(headers);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { editClicked(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(m_rightsButton, &QPushButton::clicked, this, &UserListDialog::rightsClicked);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { done(1); });
    // A double-click on any cell edits its row.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { editClicked(); });
}

void UserListDialog::buildWidgets(const QStringList &headers)
{
    m_table = new QTableWidget(0, int(headers.size()));
    m_table->setObjectName(QStringLiteral("gridUsers"));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);  // a list of rows, moved by the arrows: Tab leaves it
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(520, 300);  // five columns of the default width, headers whole

    m_addButton = makeButton(QStringLiteral("btnAdd"), QStringLiteral("Tambah"));
    m_editButton = makeButton(QStringLiteral("btnEdit"), QStringLiteral("Ubah"));
    m_deleteButton = makeButton(QStringLiteral("btnDelete"), QStringLiteral("Hapus"));
    m_rightsButton = makeButton(QStringLiteral("btnRights"), QStringLiteral("Hak Akses"));
    m_closeButton = makeButton(QStringLiteral("btnClose"), QStringLiteral("Tutup"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {m_addButton, m_editButton, m_deleteButton, m_rightsButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);

    auto *main = new QHBoxLayout(this);
    main->addWidget(m_table, 1);
    main->addLayout(buttons);
}

int UserListDialog::currentId() const
{
    const UserRecord *row = current();
    // 0 means no row is selected.
    return row ? row->id : 0;
}

const UserRecord *UserListDialog::current() const
{
    const int index = m_table->currentRow();
    // currentRow is -1 when nothing is selected; any index outside m_rows gives nullptr.
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

bool UserListDialog::selectId(int id)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id) {
            m_table->setCurrentCell(i, 0);
            return true;
        }
    }
    return false;
}

void UserListDialog::refresh()
{
    // The selected id is remembered before the reload, so the same record stays selected even if
    // its position changed; if it is gone, the first row is selected.
    const int keep = currentId();
    m_rows = readRows();
    // setRowCount drops surplus rows when the list shrank and adds empty ones when it grew; every
    // cell is then replaced.
    m_table->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const QStringList cells = cellsOf(m_rows[i]);
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(i, column, new QTableWidgetItem(cells[column]));
    }
    if (!selectId(keep) && !m_rows.isEmpty())
        m_table->setCurrentCell(0, 0);
    // With no rows, edit, delete and rights are disabled, because they need a current row.
    const bool hasRows = !m_rows.isEmpty();
    m_editButton->setEnabled(hasRows);
    m_deleteButton->setEnabled(hasRows);
    m_rightsButton->setEnabled(hasRows);
}

void UserListDialog::rightsClicked()
{
    const UserRecord *row = current();
    if (!row)
        return;
    // A privileged row already has every right, so an information box is shown instead of the
    // editor.
    if (row->privileged) {
        ShowInformasi(QStringLiteral("%1 memiliki hak penuh atas semua menu.").arg(row->name));
        return;
    }
    TFRights rights(*m_context.connection, m_context.module, row->id, row->name, m_context.rightItems, this);
    // The rights dialog stores its own changes, so its result is not needed here.
    ExecModal(rights);
}
