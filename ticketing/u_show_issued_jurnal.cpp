/*
 * Lists the journals of one booking in an upper grid read by JournalsSql, and the lines of the
 * current journal in a lower grid read by LinesSql. followJournal re-binds the lines query
 * whenever the list changes row or is reset. It skips that work while loadBooking reopens the
 * list, and when the lines already belong to the current journal (m_linesJournal). "Detail..." and
 * "Refresh" re-read the list and return to the same row by bookmark. They then set m_linesJournal
 * to -1, which makes followJournal read the lines again.
 */
#include "ticketing/u_show_issued_jurnal.h"

#include "accounting/u_detail_jurnal.h"
#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/forms/window_actions.h"
#include "core/messages.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The sale and cancellation journals name the booking as their source; the payment
// journals name a payment of one of its tickets. The tickets are read from their table
// rather than through the flat ticket view, which the server would build whole first.
const QString JournalsSql =
    QStringLiteral("select * from acc_jurnal where det_table = 'trans_issued' and det_id = :idissued\n"
                   "\n"
                   "union \n"
                   "\n"
                   "select j.* from acc_jurnal j\n"
                   "inner join trans_issued_bayar b on b.id = j.det_id\n"
                   "inner join trans_issued_detail t on t.id = b.id_tiket\n"
                   "where \n"
                   "j.det_table = 'trans_issued_bayar'\n"
                   "and t.issue_id = :idissued\n"
                   "order by tgl_buku, id");

// The lines come in id order, and rek is the account formatted by the server's format_akun_name,
// which the lines grid shows under "Perkiraan".
const QString LinesSql = QStringLiteral(
    "select *, format_akun_name(rekening) as rek from acc_jurnal_detail where kode_jurnal = :idjurnal order by id");

}  // namespace

TFShowIssuedJurnal::TFShowIssuedJurnal(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FShowIssuedJurnal"));
    resize(900, 560);
    m_qGL = new DataSet(this);
    m_qGL->setObjectName(QStringLiteral("qGL"));
    m_qGL->setQuery(RequireKoneksi(), JournalsSql);
    // The list is keyed on id, the same column that followJournal and detailClicked read.
    m_qGL->setKeyFields({QStringLiteral("id")});
    m_QD = new DataSet(this);
    m_QD->setObjectName(QStringLiteral("QD"));
    m_QD->setQuery(RequireKoneksi(), LinesSql);
    buildWidgets();
    // Both a row change and a reset of the list, as after open or refresh, lead to the lines being
    // re-read for the journal then current.
    connect(m_qGL, &DataSet::currentRowChanged, this, &TFShowIssuedJurnal::followJournal);
    connect(m_qGL, &DataSet::reset, this, &TFShowIssuedJurnal::followJournal);
}

void TFShowIssuedJurnal::showEvent(QShowEvent *event)
{
    // The descriptions and accounts are read whole: the dialog takes the width its columns
    // need, within the screen, before it is placed.
    WidenToShowColumns(this, {m_gGL, m_gep});
    TagDialog::showEvent(event);
}

void TFShowIssuedJurnal::buildWidgets()
{
    auto *toolBar = new WindowToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_closeAction =
        AddWindowAction(this, QStringLiteral("acClose"), QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    m_closeAction->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(m_closeAction, &QAction::triggered, this, &TFShowIssuedJurnal::cancelClicked);
    m_refreshAction =
        AddWindowAction(this, QStringLiteral("acRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5));
    m_refreshAction->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(m_refreshAction, &QAction::triggered, this, [this] { RunAction([this] { refreshClicked(); }); });
    toolBar->addActions({m_closeAction, m_refreshAction});

    m_gGL = new TDBGridEh(this);
    m_gGL->setObjectName(QStringLiteral("gGL"));
    m_gGL->setDataSet(m_qGL);
    m_gGL->addColumn({.field = QStringLiteral("tgl_buku"),
                      .title = QStringLiteral("Tgl. Buku"),
                      .format = ColumnFormat::Date,
                      .width = 85});
    m_gGL->addColumn({.field = QStringLiteral("tgl_bukti"),
                      .title = QStringLiteral("Tgl. Bukti"),
                      .format = ColumnFormat::Date,
                      .width = 85});
    m_gGL->addColumn({.field = QStringLiteral("bukti"),
                      .title = QStringLiteral("No. Trans"),
                      .width = 210,
                      .footer = FooterKind::Count,
                      .footerSuffix = QStringLiteral(" Jurnal")});
    m_gGL->addColumn({.field = QStringLiteral("jenis"), .title = QStringLiteral("Jenis"), .width = 50});
    m_gGL->addColumn({.field = QStringLiteral("keterangan"), .title = QStringLiteral("Keterangan"), .width = 310});
    m_gGL->addColumn({.field = QStringLiteral("user"), .title = QStringLiteral("user"), .width = 100});
    m_gGL->setColumnsFitText({QStringLiteral("keterangan")});
    m_gGL->setRowNumbersVisible(true);
    // Ticking and multi-select let several journals be marked; detailClicked counts them through
    // selectedCount.
    m_gGL->setRowCheckBoxes(true);
    m_gGL->setMultiSelect(true);
    m_gGL->setSearchPanelEnabled(true);

    m_detailAction = AddWindowAction(this, QStringLiteral("acDetail"), QStringLiteral("Detail..."), {});
    connect(m_detailAction, &QAction::triggered, this, [this] { RunAction([this] { detailClicked(); }); });
    auto *popup = new QMenu(this);
    popup->addAction(m_detailAction);
    popup->setDefaultAction(m_detailAction);
    popup->addAction(m_refreshAction);
    m_gGL->setPopupMenu(popup);
    // A double click triggers the same action as the menu's default item.
    connect(m_gGL->view(), &QAbstractItemView::doubleClicked, m_detailAction, &QAction::trigger);

    m_gep = new TDBGridEh(this);
    m_gep->setObjectName(QStringLiteral("gep"));
    m_gep->setDataSet(m_QD);
    m_gep->setSortsDataSet(false);
    m_gep->addColumn({.field = QStringLiteral("rek"), .title = QStringLiteral("Perkiraan"), .width = 260});
    m_gep->addColumn({.field = QStringLiteral("uraian"), .title = QStringLiteral("Uraian"), .width = 300});
    m_gep->addColumn({.field = QStringLiteral("debet"),
                      .title = QStringLiteral("Debet"),
                      .format = ColumnFormat::Money,
                      .width = 120,
                      .footer = FooterKind::Sum});
    m_gep->addColumn({.field = QStringLiteral("kredit"),
                      .title = QStringLiteral("Kredit"),
                      .format = ColumnFormat::Money,
                      .width = 120,
                      .footer = FooterKind::Sum});
    m_gep->setColumnsFitText({QStringLiteral("rek"), QStringLiteral("uraian")});
    m_gep->setSearchPanelEnabled(true);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_gGL);
    splitter->addWidget(m_gep);
    // Extra height is split 3:2, so the journal list gets three fifths and the lines two fifths.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(splitter, QStringLiteral("Jurnal Penjualan Tiket"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_tabs, 1);
}

void TFShowIssuedJurnal::loadBooking(qint64 bookingId)
{
    m_bookingId = bookingId;
    {
        // Closing and opening move the list; its lines are read once, at the end.
        const QScopedValueRollback<bool> loading(m_loading, true);
        m_qGL->close();
        m_qGL->bind(QStringLiteral("idissued"), bookingId);
        m_qGL->open();
        m_qGL->first();
    }
    followJournal();
}

// The lines grid follows the current journal (none: no lines).
void TFShowIssuedJurnal::followJournal()
{
    if (m_loading)
        return;
    // With a closed or empty list, no current row or no id column, journal is 0 and the lines
    // query is bound to 0.
    const bool onJournal = m_qGL->isActive() && !m_qGL->isEmpty() && m_qGL->currentRow() >= 0
        && m_qGL->fieldIndex(QStringLiteral("id")) >= 0;
    const qint64 journal = onJournal ? m_qGL->value(QStringLiteral("id")).toLongLong() : 0;
    // The lines are read again only when the query is closed or was read for another journal;
    // refresh and detail force a read by setting -1.
    if (m_QD->isActive() && m_linesJournal == journal)
        return;
    // The busy cursor and the disabled lines grid last only for this re-read; both end when the
    // method returns.
    const BusyCursor busy;
    const ControlsDisabled hold(*m_QD);
    m_QD->close();
    m_QD->bind(QStringLiteral("idjurnal"), journal);
    m_QD->open();
    // The journal is recorded only after the open, so a failed open leaves the old value and the
    // next call tries again.
    m_linesJournal = journal;
}

void TFShowIssuedJurnal::detailClicked()
{
    // Without a current journal there is nothing to open.
    if (!m_qGL->isActive() || m_qGL->isEmpty() || m_qGL->currentRow() < 0)
        return;
    // With two or more rows ticked, the user is told to pick one and no detail opens.
    if (m_gGL->selectedCount() >= 2) {
        ShowInformasi(QStringLiteral("Pilih satu baris saja untuk dilihat detailnya."));
        return;
    }
    const Bookmark current = m_qGL->bookmark();
    // A true result means a correction was saved, so only then is the list re-read, the same
    // journal made current again and its lines reloaded.
    if (ShowDetailJurnal(m_qGL->value(QStringLiteral("id")).toLongLong(), this)) {
        m_qGL->refresh();
        m_qGL->gotoBookmark(current);
        m_linesJournal = -1;  // its lines may have changed too
        followJournal();
    }
}

void TFShowIssuedJurnal::refreshClicked()
{
    const Bookmark current = m_qGL->bookmark();
    m_qGL->refresh();
    m_qGL->gotoBookmark(current);
    m_linesJournal = -1;
    followJournal();
}

bool ShowIssuedJurnal(const QString &caption, qint64 bookingId, QWidget *parent)
{
    TFShowIssuedJurnal dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.loadBooking(bookingId);
    // The modal result is not used, so the function returns true whichever way the dialog closed.
    ExecModal(dialog);
    return true;
}
