/*
 * The bank list window: the BankFields table gives both the fields of the rows, with their text
 * sizes, and the grid's columns, so one entry per ref_bank column keeps the two in step. The grid
 * edits the rows in place, and the rows write back to ref_bank by id. The search edit narrows the
 * list through listQuery, which wraps the keyword condition on the bank name in the select.
 * addClicked and editClicked only put a grid cell into editing, and the event filter on the grid
 * view turns typing on the rows into a new search.
 */
#include "accounting/u_ref_bank.h"

#include "accounting/u_ref_bank_account.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableView>

namespace {

// The columns of ref_bank, with their widths: a longer text typed into the grid is cut
// to the column rather than refused by the server.
struct BankField
{
    const char *field;
    const char *title;
    // size is the text length given to the data-set field, while width is only the grid column's
    // width in pixels; the two are independent.
    int size;
    int width;
    // A false value only adds the grid column with visible false; the field is still read and
    // written with the others.
    bool shown;
};
const BankField BankFields[] = {
    {"kode", "Kode", 10, 70, true},          {"nama", "Bank", 150, 220, true},
    {"alamat", "Alamat", 255, 320, true},    {"telepon1", "Telp. 1", 15, 100, true},
    {"telepon2", "Telp. 2", 15, 100, false}, {"fax", "Fax.", 15, 100, false},
    {"email", "E-mail", 100, 160, false},    {"website", "Website", 150, 160, false},
};

// True only for a one-character text that is a letter or number with no Ctrl, Alt or Meta held;
// Shift is allowed, so capitals start a search while shortcuts such as Ctrl+F pass on.
bool IsLetterOrDigit(const QKeyEvent &key)
{
    const QString text = key.text();
    return text.size() == 1 && text.at(0).isLetterOrNumber()
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

TFRefBank::TFRefBank(QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
{
    setObjectName(QStringLiteral("FRefBank"));
    setWindowTitle(QStringLiteral("Daftar Master Data Bank"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);

    // The id goes first and has no grid column: the rows carry it as the key that posted edits and
    // deletes use.
    setKeyFields({QStringLiteral("id")});
    rows()->addField(QStringLiteral("id"), FieldType::Integer);
    for (const BankField &field : BankFields)
        rows()->addField(QString::fromLatin1(field.field), FieldType::Text, field.size);
    // Each row typed or changed in the grid is written to ref_bank by its id when posted.
    rows()->setQuery(RequireKoneksi(), listQuery().text);
    rows()->setUpdateTable(QStringLiteral("ref_bank"));

    for (const BankField &field : BankFields)
        grid()->addColumn({.field = QString::fromLatin1(field.field),
                           .title = QString::fromLatin1(field.title),
                           .width = field.width,
                           .visible = field.shown});
    grid()->setEditable(true);
    grid()->setSearchPanelEnabled(false);  // the search edit above does the searching
    grid()->setEmptyDataNoticeVisible(false);
    // The filter sits on the view rather than on the grid so that eventFilter sees key presses
    // before the view starts an edit with them.
    grid()->view()->installEventFilter(this);
    connect(grid(), &DataGrid::editFailed, this, [](const QString &message) { ShowError(message); });

    TButtonedEdit *search = addKeywordFilter();
    search->SetACEnabled(false);
    search->rightButton()->setVisible(false);  // a search edit without a lookup
    search->setMaxLength(150);
    // Return in the search edit reloads the list with the new keyword, showing any error.
    connect(search, &QLineEdit::returnPressed, this, &TFRefBank::refreshShowingErrors);

    addCloseAction();
    addListAction(
        QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), [this] { addClicked(); },
        ToolBar);
    addListAction(
        QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), [this] { editClicked(); }, ToolBar);
    addDeleteAction(QStringLiteral("ref_bank"), QStringLiteral("id"));
    addListAction(
        QStringLiteral("acSetupRekening"), QStringLiteral("Setup Rekening Bank"), {}, [] { OpenRefBankAccount(); },
        ToolBar);
    addRefreshAction();
    addListAction(QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), {},
                  ToolBar);  // does nothing
    addListAction(
        QStringLiteral("acFind"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { findClicked(); },
        ToolBar);

    refresh();
}

SqlCondition TFRefBank::listQuery() const
{
    SqlCondition query = keywordCondition({QStringLiteral("b.nama")});
    query.text =
        QStringLiteral("select b.* from ref_bank b where ") + query.text + QStringLiteral(" order by b.nama asc");
    return query;
}

void TFRefBank::addClicked()
{
    // An inactive data set, for example after a failed load, is opened first so the append has
    // rows to join.
    if (!rows()->isActive())
        refresh();
    // Shown at once, written when the user leaves the row; an abandoned add writes nothing.
    rows()->appendHeldRow();
    // The kode column is found by name, so moving columns in BankFields does not change which cell
    // is edited.
    const int column = grid()->columnIndex(QStringLiteral("kode"));
    grid()->view()->setFocus();
    const QModelIndex cell = grid()->view()->model()->index(rows()->currentRow(), column);
    grid()->view()->setCurrentIndex(cell);
    grid()->view()->edit(cell);
}

void TFRefBank::editClicked()
{
    // There is nothing to edit when the rows are closed or empty or have no current row.
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return;
    QModelIndex cell = grid()->view()->currentIndex();
    // The view's own current cell is kept when it lies on the data set's current row; otherwise,
    // with no valid cell or a different row, the kode cell of the current row is edited.
    if (!cell.isValid() || cell.row() != rows()->currentRow())
        cell = grid()->view()->model()->index(rows()->currentRow(), grid()->columnIndex(QStringLiteral("kode")));
    grid()->view()->setFocus();
    grid()->view()->setCurrentIndex(cell);
    grid()->view()->edit(cell);
}

void TFRefBank::findClicked()
{
    keywordEdit()->setFocus();
    // Selecting all lets the next keystroke replace the old keyword.
    keywordEdit()->selectAll();
}

bool TFRefBank::eventFilter(QObject *watched, QEvent *event)
{
    // A letter or digit typed on the rows starts a new search with it.
    if (watched == grid()->view() && event->type() == QEvent::KeyPress
        && IsLetterOrDigit(*static_cast<QKeyEvent *>(event))) {
        // The typed character replaces the whole keyword, and the cursor goes to its end so
        // further typing appends; returning true keeps the view from also starting an edit with
        // the key.
        keywordEdit()->setFocus();
        keywordEdit()->setText(static_cast<QKeyEvent *>(event)->text());
        keywordEdit()->setCursorPosition(int(keywordEdit()->text().size()));
        return true;
    }
    return ListWindow::eventFilter(watched, event);
}

TFRefBank *OpenRefBank()
{
    auto *window = OpenChild<TFRefBank>();
    // Maximized only when OpenChild placed the window in an MDI sub-window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}
