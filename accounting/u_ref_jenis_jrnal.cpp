/*
 * Builds the journal-type window from two data sets, the types and the template lines of the
 * current type, linked master to detail by binding the type's id to :idjenis, and shows each in an
 * editable grid side by side in a splitter. Tool bar, shortcut and popup-menu actions reach their
 * handlers through addWindowAction, which runs them inside RunAction and, for refresh and delete,
 * calls settleNewType first. A new type stays a held row of the types set until it is written.
 * Edit refusals from both grids go to showRefusal, which either shows them or, while m_keepRefusal
 * is set, stores them in m_refusal for settleNewType to judge.
 */
#include "accounting/u_ref_jenis_jrnal.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dataset_utils.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/forms/window_actions.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Every column of ref_jenis_jurnal is read: the row look and deleteTypes test its internal flag,
// and newType tests ref.
const QString TypesSql = QStringLiteral("select * from ref_jenis_jurnal order by id asc");
// Lines whose account left the chart of accounts are not shown.
const QString LinesSql = QStringLiteral("select r.*, format_akun(r.rek) as vkode, a.rekening"
                                        " from ref_jenis_jurnal_rek r inner join sys_akun a on a.kode = r.rek"
                                        " where r.jenis_jurnal = :idjenis order by r.id");

// Background of rows whose internal field is "Y", the same rows at which deleteTypes stops.
const QColor BuiltInColour(255, 187, 187);

// The width of ref_jenis_jurnal.ref (the kind written to acc_jurnal.jenis).
constexpr int RefSize = 3;

// Keeps what is typed into one column's cells within the width of its database column:
// the view puts a cell's editor on its viewport, and the editor of that column gets the
// limit when it is polished, before it shows and takes the first key.
class CellLengthLimit : public QObject
{
public:
    // Parented to the view, so the filter is destroyed with it. It watches the viewport because
    // the editors are created there as children.
    CellLengthLimit(QAbstractItemView *view, int column, int maxLength)
        : QObject(view)
        , m_view(view)
        , m_column(column)
        , m_maxLength(maxLength)
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    // Only ChildPolished is acted on, and every event still goes on to the base handler, so
    // nothing is swallowed here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            // The editor already lies over its cell: the cell under it tells its column.
            auto *edit = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child());
            // When the editor's centre lies outside every cell, indexAt gives an invalid index
            // with column -1, and no limit is set. Editors other than QLineEdit are left alone.
            if (edit && m_view->indexAt(edit->geometry().center()).column() == m_column)
                edit->setMaxLength(m_maxLength);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    int m_column;
    int m_maxLength;
};

}  // namespace

// The data sets are set up before any grid is given one, then come the grids, actions, menus and
// layout, and the data is loaded last by refresh().
TFRefJenisJurnal::TFRefJenisJurnal(QWidget *parent)
    : QWidget(parent)
    , m_types(new DataSet(this))
    , m_lines(new DataSet(this))
{
    setObjectName(QStringLiteral("FRefJenisJurnal"));
    setWindowTitle(QStringLiteral("Jenis Jurnal"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 480);

    m_types->setQuery(RequireKoneksi(), TypesSql);
    m_types->setKeyFields({QStringLiteral("id")});
    m_types->setUpdateTable(QStringLiteral("ref_jenis_jurnal"));
    // Writes go to the update table by id; the joined columns vkode and rekening are for display
    // only.
    m_lines->setQuery(RequireKoneksi(), LinesSql);
    m_lines->setKeyFields({QStringLiteral("id")});
    m_lines->setUpdateTable(QStringLiteral("ref_jenis_jurnal_rek"));
    // The current type's id is bound to :idjenis, so the lines set follows the current row of
    // m_types.
    m_lines->setMaster(m_types, {{QStringLiteral("id"), QStringLiteral("idjenis")}});

    m_typesGrid = new TDBGridEh(this);
    m_typesGrid->setObjectName(QStringLiteral("DBGridEh1"));
    m_typesGrid->setDataSet(m_types);
    m_typesGrid->setEditable(true);
    m_typesGrid->setMultiSelect(true);
    m_typesGrid->setSearchPanelEnabled(false);
    m_typesGrid->addColumn({.field = QStringLiteral("ref"), .title = QStringLiteral("Ref"), .width = 55});
    // Added right after the ref column so that its index is known; with RefSize 3, a fourth
    // character typed into a Ref cell is refused by the editor.
    new CellLengthLimit(m_typesGrid->view(), m_typesGrid->columnIndex(QStringLiteral("ref")), RefSize);
    m_typesGrid->addColumn({.field = QStringLiteral("jenis"),
                            .title = QStringLiteral("Jenis Jurnal"),
                            .width = 260,
                            .footer = FooterKind::Text,
                            .footerText = QStringLiteral("Warna merah tidak dapat dihapus.")});
    // Called for each row as it is drawn: only rows with internal = "Y" are painted red.
    m_typesGrid->setRowLook([](const DataSet &rows, int row, DataGrid::RowLook &look) {
        if (rows.valueAt(row, rows.fieldIndex(QStringLiteral("internal"))).toString() == QLatin1String("Y"))
            look.background = BuiltInColour;
    });

    m_pickAction = new QAction(QStringLiteral("Pilih Rekening"), this);
    // The pick goes through RunAction, as the other window actions do.
    connect(m_pickAction, &QAction::triggered, this, [this] { RunAction([this] { pickAccount(); }); });
    // A small ellipsis button; its hint names what it does.
    const CellButton pickButton{.action = m_pickAction,
                                .text = QStringLiteral("..."),
                                .hint = QStringLiteral("Pilih Rekening")};
    m_linesGrid = new TDBGridEh(this);
    m_linesGrid->setObjectName(QStringLiteral("gep"));
    m_linesGrid->setDataSet(m_lines);
    m_linesGrid->setEditable(true);
    m_linesGrid->setMultiSelect(true);
    m_linesGrid->setSearchPanelEnabled(false);
    // Both account columns are read-only: the account changes only through the picker, which sets
    // rek, rekening and vkode together.
    m_linesGrid->addColumn({.field = QStringLiteral("vkode"),
                            .title = QStringLiteral("Kode"),
                            .width = 100,
                            .readOnly = true,
                            .buttons = {pickButton},
                            .alwaysShowButtons = true});
    m_linesGrid->addColumn({.field = QStringLiteral("rekening"),
                            .title = QStringLiteral("Rekening"),
                            .width = 260,
                            .readOnly = true,
                            .buttons = {pickButton},
                            .alwaysShowButtons = true});
    // The pick list shows "Debet" and "Kredit" but stores D or K in posisi; chooseAccount starts
    // new lines on D.
    m_linesGrid->addColumn(
        {.field = QStringLiteral("posisi"),
         .title = QStringLiteral("Posisi"),
         .width = 90,
         .pickList = {{QStringLiteral("Debet"), QStringLiteral("D")}, {QStringLiteral("Kredit"), QStringLiteral("K")}},
         .alwaysShowButtons = true});
    // Enter on the account columns opens the account picker.
    connect(m_linesGrid, &TDBGridEh::keyPressed, this, [this](int key) {
        if (!IsEnterKey(key))
            return;
        const QModelIndex cell = m_linesGrid->view()->currentIndex();
        // Here the field name is lower-cased before the comparison; the double-click handler
        // compares it as it stands. Both match because addColumn was given lower-case names.
        const QString field = cell.isValid() ? m_linesGrid->column(cell.column()).field.toLower() : QString();
        if (field == QLatin1String("vkode") || field == QLatin1String("rekening"))
            RunAction([this] { pickAccount(); });
    });
    connect(m_linesGrid->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &cell) {
        const QString field = m_linesGrid->column(cell.column()).field;
        if (field == QLatin1String("vkode") || field == QLatin1String("rekening"))
            RunAction([this] { pickAccount(); });
    });
    // Refusals from either grid go to showRefusal, which shows them at once or keeps them for
    // settleNewType.
    for (TDBGridEh *grid : {m_typesGrid, m_linesGrid})
        connect(grid, &DataGrid::editFailed, this, &TFRefJenisJurnal::showRefusal);

    auto *toolBar = new WindowToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Closing asks about a refused new type itself (closeEvent), before any grid is read.
    QAction *acClose =
        AddWindowAction(this, QStringLiteral("acClose"), QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(acClose, &QAction::triggered, this, &TFRefJenisJurnal::closeWindow);
    QAction *acNew = addWindowAction(QStringLiteral("acNew"), QStringLiteral("&Jurnal Baru..."),
                                     QKeySequence(Qt::CTRL | Qt::Key_N), &TFRefJenisJurnal::newType);
    QAction *acEdit = addWindowAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                                      &TFRefJenisJurnal::editCurrent);
    QAction *acDelete = addWindowAction(QStringLiteral("acDelete"), QStringLiteral("Hapus"),
                                        QKeySequence(Qt::CTRL | Qt::Key_Delete), &TFRefJenisJurnal::deleteSelected);
    QAction *acRefresh = addWindowAction(QStringLiteral("acRefresh"), QStringLiteral("&Refresh"),
                                         QKeySequence(Qt::Key_F5), &TFRefJenisJurnal::refresh);
    QAction *acNewRek = addWindowAction(QStringLiteral("acNewRek"), QStringLiteral("Tambah Rekening"),
                                        QKeySequence(Qt::Key_Insert), &TFRefJenisJurnal::newTemplateLine);
    acClose->setText(QStringLiteral("&Close"));
    toolBar->addAction(acClose);
    toolBar->addSeparator();
    toolBar->addAction(acNew);
    toolBar->addSeparator();
    toolBar->addAction(acRefresh);

    auto *typesMenu = new QMenu(this);
    typesMenu->addActions({acNew, acEdit, acDelete});
    typesMenu->addSeparator();
    typesMenu->addAction(acRefresh);
    m_typesGrid->setPopupMenu(typesMenu);
    auto *linesMenu = new QMenu(this);
    // acDelete is in both menus; deleteSelected decides what to delete from the grid that has
    // focus.
    linesMenu->addActions({acNewRek, acDelete});
    linesMenu->addSeparator();
    linesMenu->addAction(acRefresh);
    m_linesGrid->setPopupMenu(linesMenu);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_typesGrid);
    splitter->addWidget(m_linesGrid);
    // On a resize the lines grid takes the extra width; the starting sizes 360 and 460 add up to
    // the window's width of 820.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({360, 460});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);

    // Loads both sets; the lines then follow the first current type through the master link.
    refresh();
}

TFRefJenisJurnal::~TFRefJenisJurnal()
{
    // A window destroyed while shown hides its grids afterwards, which finish their edits
    // then: a refusal still reaches the user, no longer through this window.
    for (TDBGridEh *grid : {m_typesGrid, m_linesGrid}) {
        disconnect(grid, &DataGrid::editFailed, this, nullptr);
        connect(grid, &DataGrid::editFailed, grid, [](const QString &message) { ShowError(message); });
    }
}

// handler is a member pointer, so this one helper connects all five handlers created through it.
QAction *TFRefJenisJurnal::addWindowAction(const QString &name, const QString &caption, const QKeySequence &key,
                                           void (TFRefJenisJurnal::*handler)())
{
    QAction *action = AddWindowAction(this, name, caption, key);
    // Refresh and delete cannot go on beside a new type the database refused: they offer
    // to drop it first. The others (the edit that corrects it among them) meet the refusal
    // as any action does.
    const bool settlesFirst = handler == &TFRefJenisJurnal::refresh || handler == &TFRefJenisJurnal::deleteSelected;
    connect(action, &QAction::triggered, this, [this, handler, settlesFirst] {
        // A false result means the user kept the refused row, so the action does not run.
        if (settlesFirst && !settleNewType())
            return;
        RunAction([this, handler] { (this->*handler)(); });
    });
    return action;
}

void TFRefJenisJurnal::showRefusal(const QString &message)
{
    // While a settle is running, only the last refusal is kept; any earlier one is overwritten.
    if (m_keepRefusal) {
        m_refusal = message;
        return;
    }
    // A refused new type stays for the user to correct; the way out of it is told.
    if (m_types->heldRow() >= 0)
        ShowError(message
                  + QStringLiteral("\r\rJenis jurnal baru belum tersimpan. Perbaiki isinya, "
                                   "atau tekan Esc pada baris itu untuk membatalkannya."));
    else
        ShowError(message);
}

// With no held row there is nothing to settle. Otherwise the grid's pending edits are finished
// while refusals are held back; if that succeeds, the caller goes on. If it fails and the row is
// no longer held, the refusal concerned another row and is only shown. If the row is still held,
// the user decides whether to drop it.
bool TFRefJenisJurnal::settleNewType()
{
    if (m_types->heldRow() < 0)
        return true;
    m_refusal.clear();
    bool written = false;
    {
        // The rollback resets m_keepRefusal even if finishEdits throws, so later refusals are
        // shown again.
        const QScopedValueRollback keep(m_keepRefusal, true);
        written = m_typesGrid->finishEdits();
    }
    if (written)
        return true;
    if (m_types->heldRow() < 0) {  // a cell of another row was refused
        ShowError(m_refusal);
        return false;
    }
    // Any answer other than Ya keeps the row and stops the caller.
    if (ShowKonfirmasi(m_refusal
                       + QStringLiteral("\r\rJenis jurnal baru tidak dapat disimpan. Buang baris baru itu dan "
                                        "lanjutkan?"))
        != mrYa)
        return false;
    m_types->dropHeldRow();
    return true;
}

void TFRefJenisJurnal::closeEvent(QCloseEvent *event)
{
    // An unsettled row ignores the close, so the window stays open with that row.
    if (!settleNewType()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

QAction *TFRefJenisJurnal::action(const QString &name) const
{
    return WindowAction(this, name);
}

// Inside an MDI frame the frame is closed, so it goes away too; without a frame the widget closes
// itself.
void TFRefJenisJurnal::closeWindow()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

// Returns the grid that has focus itself or through a child, such as its view or an open editor.
// Returns nullptr when focus is elsewhere, and then edit and delete do nothing.
QWidget *TFRefJenisJurnal::focusedGrid() const
{
    const QWidget *focused = QApplication::focusWidget();
    for (TDBGridEh *grid : {m_typesGrid, m_linesGrid})
        if (focused && (focused == grid || grid->isAncestorOf(focused)))
            return grid;
    return nullptr;
}

void TFRefJenisJurnal::refresh()
{
    RefreshKeepPosition({m_types, m_lines}, true);
}

void TFRefJenisJurnal::newType()
{
    // Focus moves to the types grid first, so Edit and Hapus act on it afterwards.
    m_typesGrid->view()->setFocus();
    // A row without a code is a type being added: go on with it rather than make another.
    const int ref = m_types->requireField(QStringLiteral("ref"));
    int waiting = -1;
    // Stops at the first row whose ref is blank or only spaces. With refs "JU", "  ", "KK", row 1
    // becomes current and nothing is appended.
    for (int row = 0; row < m_types->rowCount() && waiting < 0; ++row)
        if (m_types->valueAt(row, ref).toString().trimmed().isEmpty())
            waiting = row;
    if (waiting >= 0) {
        m_types->setCurrentRow(waiting);
    } else {
        // Written when the user leaves the row; abandoned (Esc, or nothing typed) it goes.
        m_types->appendHeldRow({{QStringLiteral("internal"), QStringLiteral("N")}});
    }
    const QModelIndex cell =
        m_typesGrid->view()->model()->index(m_types->currentRow(), m_typesGrid->columnIndex(QStringLiteral("ref")));
    m_typesGrid->view()->setCurrentIndex(cell);
    // Opens the editor on the Ref cell of the current row, so typing starts with the code, capped
    // at RefSize by CellLengthLimit.
    m_typesGrid->view()->edit(cell);
}

void TFRefJenisJurnal::editCurrent()
{
    TDBGridEh *grid = qobject_cast<TDBGridEh *>(focusedGrid());
    // Nothing is edited when neither grid has focus, the grid has no data set, or no row is
    // current.
    if (!grid || !grid->dataSet() || grid->dataSet()->currentRow() < 0)
        return;
    QModelIndex cell = grid->view()->currentIndex();
    if (!cell.isValid())
        return;
    grid->view()->edit(cell);
}

void TFRefJenisJurnal::deleteSelected()
{
    QWidget *grid = focusedGrid();
    // With focus outside both grids, nothing is deleted.
    if (grid == m_typesGrid)
        deleteTypes();
    else if (grid == m_linesGrid)
        deleteTemplateLines();
}

void TFRefJenisJurnal::deleteTypes()
{
    if (ShowKonfirmasi(QStringLiteral("Hapus jenis jurnal dipilih?")) != mrYa)
        return;
    // From the last selected row (in the grid's order) towards the first; a built-in
    // type stops the deleting there, without a word (the red rows say why).
    QList<Bookmark> selected = m_typesGrid->selectedBookmarks();
    // Sorted by row, highest first. Selected rows 2, 7 and 4 are visited as 7, 4, 2; if row 4 is
    // built in, the loop ends there and row 2 stays.
    std::sort(selected.begin(), selected.end(),
              [this](const Bookmark &a, const Bookmark &b) { return m_types->rowOf(a) > m_types->rowOf(b); });
    for (const Bookmark &row : selected) {
        // A bookmark that no longer leads to a row is skipped.
        if (!m_types->gotoBookmark(row))
            continue;
        if (m_types->value(QStringLiteral("internal")).toString() == QLatin1String("Y"))
            break;
        m_types->deleteRow();
    }
    // The selection is cleared whether all the rows or only some were deleted.
    m_typesGrid->clearSelection();
}

void TFRefJenisJurnal::deleteTemplateLines()
{
    // Rows are deleted by id in ref_jenis_jurnal_rek. The selection is cleared only when this
    // reports success, but the lines are reloaded either way.
    if (DeleteSelectedRows(*m_linesGrid, QStringLiteral("ref_jenis_jurnal_rek"), QStringLiteral("id")))
        m_linesGrid->clearSelection();
    RefreshKeepPosition({m_lines}, true);
}

void TFRefJenisJurnal::newTemplateLine()
{
    // A current type is needed because the new line takes its id as jenis_jurnal.
    if (m_types->currentRow() < 0)
        return;
    m_linesGrid->view()->setFocus();
    chooseAccount(true);
}

void TFRefJenisJurnal::pickAccount()
{
    // With no current line the pick adds one, so the ellipsis on an empty lines grid works like
    // Insert.
    chooseAccount(m_lines->currentRow() < 0);
}

void TFRefJenisJurnal::chooseAccount(bool newLine)
{
    if (m_types->currentRow() < 0)
        return;
    TAkun akun;
    PilihAkun(QString(), akun, this);
    // A line is never written without an account: a cancelled pick changes nothing.
    if (akun.id == 0)
        return;
    if (newLine) {
        // A new line is tied to the current type's id and starts on the debit side.
        m_lines->append();
        m_lines->setValue(QStringLiteral("jenis_jurnal"), m_types->value(QStringLiteral("id")));
        m_lines->setValue(QStringLiteral("posisi"), QStringLiteral("D"));
    } else {
        // An existing line keeps its type and side; only the account fields change.
        m_lines->edit();
    }
    // rek is the stored column. rekening and vkode fill the joined display columns, so the row
    // reads correctly without a reload.
    m_lines->setValue(QStringLiteral("rek"), akun.kode);
    m_lines->setValue(QStringLiteral("rekening"), akun.rekening);
    m_lines->setValue(QStringLiteral("vkode"), akun.vkode);
    // Posting writes the row at once, like every change in this window.
    m_lines->post();
    const int column = m_linesGrid->columnIndex(QStringLiteral("vkode"));
    // Moves the cursor to the Kode cell of the row just posted.
    m_linesGrid->view()->setCurrentIndex(m_linesGrid->view()->model()->index(m_lines->currentRow(), column));
}
