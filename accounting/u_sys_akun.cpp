/*
 * Shows the chart of accounts on a ListWindow. listQuery builds the query from sys_akun with a
 * keyword condition and an optional active-only filter, ordered by code. buildActions creates the
 * actions without placing them; buildView then looks them up by name for the tool bar, the popup
 * menu and the buttons of the Data column, and puts the keyword edit on the tool bar. Adding and
 * editing go through the NewAkun and EditAkun dialogs and then refresh; deleting goes through a
 * CountedSave whose failure is thrown as an AppError. eventFilter sends letters and digits typed
 * in the grid to the keyword edit.
 */
#include "accounting/u_sys_akun.h"

#include "accounting/records/account_delete_writer.h"
#include "accounting/u_buku_besar.h"
#include "accounting/u_cek_akun_usage.h"
#include "accounting/u_edit_akun.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/app_error.h"
#include "platform/data/data_set.h"
#include "platform/widgets/modal_dialog.h"
#include "session/session_state.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Parent code used when no account is current, or when induk_akun returns no row.
const QString RootCode = QStringLiteral("0000000");
const QString DeleteOneOnly = QStringLiteral("Hanya satu perkiraan yang dapat dihapus dalam satu saat.");

// True only for a single character in A–Z, a–z or 0–9. Empty text, as from arrow keys, longer text
// and non-ASCII letters give false.
bool isAsciiLetterOrDigit(const QString &text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

TFSysAkun::TFSysAkun(QWidget *parent)
    : ListWindow(QStringLiteral("gep"), parent)
{
    setObjectName(QStringLiteral("FSysAkun"));
    setWindowTitle(QStringLiteral("Daftar Rekening"));
    resize(900, 560);

    setKeyFields({QStringLiteral("id")});
    // The actions must exist before buildView, which fetches them by name.
    buildActions();
    buildView();
    refreshShowingErrors();
}

TFSysAkun::~TFSysAkun() = default;

void TFSysAkun::buildActions()
{
    // The list places its actions in an order of its own below.
    addCloseAction(NoPlace);
    // Toggling reloads the list; listQuery adds active = 'Y' while this is checked.
    QAction *active = addListAction(QStringLiteral("acActive"), QStringLiteral("Yang Aktif"), {}, {}, NoPlace);
    active->setCheckable(true);
    connect(active, &QAction::toggled, this, &TFSysAkun::refreshShowingErrors);

    addListAction(
        QStringLiteral("acNew"), QStringLiteral("Tambah Akun"), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { newAccount(false); }, NoPlace);
    addListAction(
        QStringLiteral("acInsertChild"), QStringLiteral("Tambah Sub-Akun"), QKeySequence(Qt::Key_Insert),
        [this] { newAccount(true); }, NoPlace);
    addListAction(
        QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), [this] { editAccount(); }, NoPlace);
    addListAction(
        QStringLiteral("acHapus"), QStringLiteral("Hapus"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        [this] { deleteAccount(); }, NoPlace);
    addRefreshAction(NoPlace);
    addListAction(
        QStringLiteral("acFind"), QStringLiteral("Cari"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { findText(); },
        NoPlace);

    QAction *ledger = addListAction(
        QStringLiteral("acGL"), QStringLiteral("Buku Besar..."), QKeySequence(Qt::Key_F6), [this] { openLedger(); },
        NoPlace);
    ledger->setToolTip(QStringLiteral("Lihat Buku Besar"));

    // Info Penggunaan is also made the default item of the popup menu in buildView.
    setDefaultAction(addListAction(
        QStringLiteral("acInfoUsage"), QStringLiteral("Info Penggunaan..."), {}, [this] { showUsage(); }, NoPlace));

    // Copy and Paste are there and do nothing; Saldo and Jurnal are there, disabled.
    addListAction(QStringLiteral("acCopy"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), {}, NoPlace);
    addListAction(QStringLiteral("acPaste"), QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), {}, NoPlace);
    QAction *balance = addListAction(QStringLiteral("acViewBalance"), QStringLiteral("Saldo..."),
                                     QKeySequence(Qt::Key_F7), {}, NoPlace);
    balance->setToolTip(QStringLiteral("Lihat Saldo"));
    balance->setEnabled(false);
    QAction *journal = addListAction(QStringLiteral("acNewJurnal"), QStringLiteral("Jurnal..."),
                                     QKeySequence(Qt::CTRL | Qt::Key_J), {}, NoPlace);
    journal->setToolTip(QStringLiteral("Input Jurnal Ke Rekening Ini"));
    journal->setEnabled(false);
}

void TFSysAkun::buildView()
{
    auto *search = new TButtonedEdit(this);
    search->setObjectName(QStringLiteral("ButtonedEdit1"));
    search->setPlaceholderText(QStringLiteral("Cari rekening"));
    search->setAccessibleName(QStringLiteral("Cari rekening"));
    search->setClearButtonEnabled(true);
    search->setMaximumWidth(260);
    search->rightButton()->setText(QStringLiteral("Cari"));
    search->rightButton()->setToolTip(QStringLiteral("Cari"));
    connect(search, &TButtonedEdit::rightButtonClicked, this, [this] { refreshShowingErrors(); });
    useKeywordEdit(search);

    toolBar()->setObjectName(QStringLiteral("ToolBar1"));
    // Each name must match one given in buildActions, since action() looks it up.
    for (const char *name : {"acClose", "acActive", "acNew", "acHapus", "acRefresh", "acInfoUsage"})
        toolBar()->addAction(action(QString::fromLatin1(name)));
    toolBar()->addSeparator();
    toolBar()->addWidget(search);
    // The search sits on the tool bar: the filter row stays empty and takes no room.
    filterRow()->setContentsMargins(0, 0, 0, 0);

    TDBGridEh *gep = grid();
    // One row is current; rows are ticked, not selected by dragging, and an empty chart
    // shows an empty grid.
    gep->setMultiSelect(false);
    gep->setEmptyDataNoticeVisible(false);
    // Typing in the grid searches through the tool bar's edit, not the grid's own panel.
    gep->setSearchPanelEnabled(false);
    gep->addColumn({.field = QStringLiteral("vkode"), .title = QStringLiteral("Kode"), .width = 90});
    gep->addColumn({.field = QStringLiteral("rekening"),
                    .title = QStringLiteral("Rekening"),
                    .width = 320,
                    .cellText = [](const DataSet &dataSet, int row) {
                        // Three blanks per level, so that the chart reads as a tree.
                        const int level = dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("level"))).toInt();
                        // Level 2 gives six blanks before the name. Levels are clamped to
                        // 0..LeafLevel, so a negative level gets no indent.
                        return QString(3 * qBound(0, level, TAkun::LeafLevel), u' ')
                            + dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("rekening"))).toString();
                    }});
    gep->addColumn({.field = QStringLiteral("tipe"), .title = QStringLiteral("Tipe"), .width = 40});
    gep->addColumn({.field = QStringLiteral("grup"), .title = QStringLiteral("Grup"), .width = 140});
    // The ledger, the balance and a new journal of the account, from its row.
    gep->addColumn({.title = QStringLiteral("Data"),
                    .width = 190,
                    .fixedText = QStringLiteral("GL/Saldo/Jurnal \u00bb"),
                    .name = QStringLiteral("data"),
                    .buttons = {{.action = action(QStringLiteral("acGL")), .text = QStringLiteral("GL")},
                                {.action = action(QStringLiteral("acViewBalance")), .text = QStringLiteral("S")},
                                {.action = action(QStringLiteral("acNewJurnal")), .text = QStringLiteral("J")}}});
    // With the filter on the view, eventFilter can turn typed letters and digits into a search.
    gep->view()->installEventFilter(this);

    popupMenu()->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char *name : {"acInfoUsage", "acEdit", "acNew", "acInsertChild", "acGL", "acCopy", "acPaste", "acFind",
                             "acRefresh", "acHapus"})
        popupMenu()->addAction(action(QString::fromLatin1(name)));
    popupMenu()->setDefaultAction(action(QStringLiteral("acInfoUsage")));
    setFocusProxy(gep->view());
}

SqlCondition TFSysAkun::listQuery() const
{
    // What is typed is found as it is, any case: "%" and "_" match themselves.
    SqlCondition query = keywordCondition({QStringLiteral("rekening")});
    const QString active =
        action(QStringLiteral("acActive"))->isChecked() ? QStringLiteral("active = 'Y' and ") : QString();
    // With "Yang Aktif" checked the text reads "select …, format_akun(kode) as vkode from sys_akun
    // where active = 'Y' and <keyword condition> order by kode asc, level asc"; the bindings come
    // from keywordCondition.
    query.text = QStringLiteral("select *, format_akun(kode) as vkode from sys_akun where ") + active + query.text
        + QStringLiteral(" order by kode asc, level asc");
    return query;
}

QString TFSysAkun::currentKode() const
{
    // Empty when the set is closed, holds no rows, or has no current row; callers treat empty as
    // nothing to do.
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return {};
    return rows()->value(QStringLiteral("kode")).toString();
}

// Ctrl+N adds beside the current account, under the parent that induk_akun() gives; Insert adds
// under the current account itself. With no current account, both add under RootCode.
void TFSysAkun::newAccount(bool belowCurrent)
{
    QString parentCode = RootCode;
    const QString current = currentKode();
    if (!current.isEmpty()) {
        if (belowCurrent) {
            parentCode = current;
        } else {
            DbQuery query(RequireKoneksi(), QStringLiteral("select induk_akun(:kode)"));
            query.bind(QStringLiteral("kode"), current);
            query.open();
            parentCode = query.eof() ? RootCode : query.value(0).toString();
        }
    }
    QString newCode;
    QString newName;
    if (NewAkun(parentCode, newCode, newName, this))
        ShowInformasi(QStringLiteral("Akun baru\rKode: ") + FormatKodeAkun(newCode) + QStringLiteral("\rRekening: ")
                      + newName + QStringLiteral("\rTelah ditambahkan."));
    // The list is reloaded even when the dialog was cancelled.
    refresh();
}

void TFSysAkun::editAccount()
{
    const QString kode = currentKode();
    if (kode.isEmpty())
        return;
    // When more than one row is ticked, the edit is refused.
    if (grid()->selectedCount() > 1) {
        ShowInformasi(QStringLiteral("Hanya satu rekening yang dapat diedit."));
        return;
    }
    if (EditAkun(kode, this))
        ShowInformasi(QStringLiteral("Akun telah diupdate."));
    refresh();
}

void TFSysAkun::deleteAccount()
{
    const QString kode = currentKode();
    if (kode.isEmpty())
        return;
    // Any ticked row stops the delete, so only the current row can be deleted.
    if (grid()->selectedCount() > 0) {
        ShowError(DeleteOneOnly);
        return;
    }
    const QVariant id = rows()->value(QStringLiteral("id"));
    if (rows()->value(QStringLiteral("level")).toInt() != TAkun::LeafLevel)
        ShowInformasi(QStringLiteral("Penghapusan perkiraan level 1,2,3 dan 4 akan menghapus perkiraan anaknya.\r"
                                     "Karenanya, pastikan bahwa semua transaksi pada perkiraan anaknya telah \r"
                                     "dipindahkan ke perkiraan lain."));
    // Only mrTidak stops here; any other answer goes on with the delete.
    if (ShowKonfirmasi(QStringLiteral("Hapus akun yang dipilih?")) == mrTidak)
        return;
    // The database refuses an account that still has sub-accounts or is used by journal
    // lines or transactions; its message reaches the user in the error box of the action,
    // as one another user changed or deleted meanwhile, and the list stays as it is.
    const AccountDeleteRecord account{id.toLongLong(), kode};
    CountedSave save;
    if (!save.runWhole([&] { WriteAccountDelete(save, account); })) {
        const QStringList reasons = save.reasons();
        // The text chosen is the changed-meanwhile message if there is one, otherwise the reasons
        // joined by line breaks, otherwise the general failure text.
        throw AppError(!save.changedMeanwhileText().isEmpty() ? save.changedMeanwhileText()
                           : reasons.isEmpty()                ? save.failureText()
                                                              : reasons.join(u'\r'));
    }
    // Reached only on success, because the throw leaves the method before this line.
    refresh();
}

void TFSysAkun::showUsage()
{
    const QString kode = currentKode();
    if (kode.isEmpty())
        return;
    // Uses the same single-row guard and message as the delete.
    if (grid()->selectedCount() > 0) {
        ShowError(DeleteOneOnly);
        return;
    }
    ShowAkunUsage(kode, this);
}

void TFSysAkun::openLedger()
{
    const QString kode = currentKode();
    if (kode.isEmpty())
        return;
    if (grid()->selectedCount() > 1) {
        ShowInformasi(QStringLiteral("Silahkan pilih satu akun/rekening saja."));
        return;
    }
    // Each use opens a further ledger window, over the current fiscal year up to today.
    const LedgerPeriod period = CurrentFiscalPeriod(CurrentUnit().kode);
    OpenBukuBesar(kode, period.from, period.to);
}

void TFSysAkun::findText()
{
    // Selects the whole keyword, so what is typed next replaces it.
    keywordEdit()->setFocus(Qt::ShortcutFocusReason);
    keywordEdit()->selectAll();
}

bool TFSysAkun::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is removed so that number-pad digits count. Ctrl, Alt and Meta
        // combinations go on to the grid as shortcuts; Shift does not stop the redirect.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (watched == grid()->view() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && isAsciiLetterOrDigit(key->text())) {
            // Typing "k" in the grid moves focus to the edit, replaces its text with "k" and puts
            // the cursor after it. The key is consumed, so the grid does not act on it.
            keywordEdit()->setFocus(Qt::OtherFocusReason);
            keywordEdit()->setText(key->text());  // refreshes the list
            keywordEdit()->deselect();
            keywordEdit()->setCursorPosition(int(keywordEdit()->text().size()));
            return true;
        }
    }
    // Other events, and keys meant for other objects, get the default handling.
    return QWidget::eventFilter(watched, event);
}

void ShowSysAkunModal(QWidget *parent)
{
    // The dialog is a local, so it and the form (its child) are destroyed after ExecModal returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FSysAkunModal"));
    auto *form = new TFSysAkun(&dialog);
    dialog.setWindowTitle(form->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // 70% by 60% of the screen's available area, centred: an area of 1920×1040 gives 1344×624.
        // With no screen the dialog keeps its default size and place.
        const QSize size(area.width() * 70 / 100, area.height() * 60 / 100);
        dialog.resize(size);
        dialog.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    ExecModal(dialog);
}
