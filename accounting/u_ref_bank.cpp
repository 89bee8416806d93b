#include "accounting/u_ref_bank.h"

#include "accounting/u_ref_bank_account.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dataset_utils.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "platform/data/data_set.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The columns of ref_bank, with their widths: a longer text typed into the grid is cut
// to the column rather than refused by the server.
struct BankField
{
    const char *field;
    const char *title;
    int size;
    int width;
    bool shown;
};
const BankField BankFields[] = {
    {"kode", "Kode", 10, 70, true},         {"nama", "Bank", 150, 220, true},
    {"alamat", "Alamat", 255, 320, true},   {"telepon1", "Telp. 1", 15, 100, true},
    {"telepon2", "Telp. 2", 15, 100, false}, {"fax", "Fax.", 15, 100, false},
    {"email", "E-mail", 100, 160, false},   {"website", "Website", 150, 160, false},
};

bool IsLetterOrDigit(const QKeyEvent &key)
{
    const QString text = key.text();
    return text.size() == 1 && text.at(0).isLetterOrNumber()
           && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

QString RefBankSql(bool filtered)
{
    // The name column's case-insensitive collation matches any case.
    return QStringLiteral("select b.* from ref_bank b ")
           + (filtered ? QStringLiteral("where b.nama like :cari escape '!' ") : QString())
           + QStringLiteral("order by b.nama asc");
}

QString BankSearchPattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

TFRefBank::TFRefBank(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FRefBank"));
    setWindowTitle(QStringLiteral("Daftar Master Data Bank"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);

    m_rows = new DataSet(this);
    m_rows->setKeyFields({QStringLiteral("id")});
    m_rows->addField(QStringLiteral("id"), FieldType::Integer);
    for (const BankField &field : BankFields)
        m_rows->addField(QString::fromLatin1(field.field), FieldType::Text, field.size);
    // Each row typed or changed in the grid is written to ref_bank by its id when posted.
    m_rows->setQuery(RequireKoneksi(), RefBankSql(false));
    m_rows->setUpdateTable(QStringLiteral("ref_bank"));

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("gerek"));
    for (const BankField &field : BankFields)
        m_grid->addColumn({.field = QString::fromLatin1(field.field),
                           .title = QString::fromLatin1(field.title),
                           .width = field.width,
                           .visible = field.shown});
    m_grid->setEditable(true);
    m_grid->setSearchPanelEnabled(false);  // the search edit above does the searching
    m_grid->setRowCheckBoxes(true);        // the rows "Delete" deletes
    m_grid->setDataSet(m_rows);
    m_grid->view()->installEventFilter(this);
    connect(m_grid, &DataGrid::editFailed, this, [](const QString &message) { ShowError(message); });

    m_eCari = new TButtonedEdit(this);
    m_eCari->setObjectName(QStringLiteral("eCari"));
    m_eCari->SetACEnabled(false);
    m_eCari->rightButton()->setVisible(false);  // a search edit without a lookup
    m_eCari->setMaxLength(150);
    m_eCari->installEventFilter(this);
    connect(m_eCari, &QLineEdit::textChanged, this, &TFRefBank::refresh);
    connect(m_eCari, &QLineEdit::returnPressed, this, &TFRefBank::refresh);
    auto *cariLabel = new QLabel(QStringLiteral("&Cari"), this);
    cariLabel->setBuddy(m_eCari);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildActions();

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(6, 4, 6, 4);
    searchRow->addWidget(cariLabel);
    searchRow->addWidget(m_eCari, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);

    refresh();
}

void TFRefBank::buildActions()
{
    auto add = [this](const QString &caption, const QKeySequence &shortcut, std::function<void()> handler) {
        auto *action = new QAction(caption, this);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        addAction(action);
        m_toolBar->addAction(action);
    };
    add(QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_F4), [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    add(QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), [this] { addClicked(); });
    add(QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), [this] { editClicked(); });
    add(QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { deleteClicked(); });
    add(QStringLiteral("Setup Rekening Bank"), {}, [] { OpenRefBankAccount(); });
    add(QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5), [this] { refresh(); });
    add(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), {});  // there, and does nothing
    add(QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { findClicked(); });
}

QAction *TFRefBank::action(const QString &caption) const
{
    for (QAction *action : actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

void TFRefBank::refresh()
{
    const QString text = m_eCari->text();
    const bool filtered = !IsKosong(text);
    const Bookmark current = m_rows->isActive() ? m_rows->bookmark() : Bookmark{};
    m_rows->close();
    m_rows->setQuery(RequireKoneksi(), RefBankSql(filtered));
    if (filtered)
        m_rows->bind(QStringLiteral("cari"), BankSearchPattern(text));
    m_rows->open();
    if (!current.isNull())
        m_rows->gotoBookmark(current);
}

void TFRefBank::addClicked()
{
    if (!m_rows->isActive())
        refresh();
    m_rows->append();
    m_rows->post();
    const int column = m_grid->columnIndex(QStringLiteral("kode"));
    m_grid->view()->setFocus();
    const QModelIndex cell = m_grid->view()->model()->index(m_rows->currentRow(), column);
    m_grid->view()->setCurrentIndex(cell);
    m_grid->view()->edit(cell);
}

void TFRefBank::editClicked()
{
    if (!m_rows->isActive() || m_rows->isEmpty() || m_rows->currentRow() < 0)
        return;
    QModelIndex cell = m_grid->view()->currentIndex();
    if (!cell.isValid() || cell.row() != m_rows->currentRow())
        cell = m_grid->view()->model()->index(m_rows->currentRow(), m_grid->columnIndex(QStringLiteral("kode")));
    m_grid->view()->setFocus();
    m_grid->view()->setCurrentIndex(cell);
    m_grid->view()->edit(cell);
}

void TFRefBank::deleteClicked()
{
    DeleteSelectedRows(*m_grid, QStringLiteral("ref_bank"), QStringLiteral("id"));
    refresh();
}

void TFRefBank::findClicked()
{
    m_eCari->setFocus();
    m_eCari->selectAll();
}

bool TFRefBank::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Down in the search edit goes to the rows.
        if (watched == m_eCari && key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            m_grid->view()->setFocus();
            return true;
        }
        // A letter or digit typed on the rows starts a new search with it.
        if (watched == m_grid->view() && IsLetterOrDigit(*key)) {
            m_eCari->setFocus();
            m_eCari->setText(key->text());
            m_eCari->setCursorPosition(int(m_eCari->text().size()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TFRefBank *OpenRefBank()
{
    auto *window = OpenChild<TFRefBank>();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}
