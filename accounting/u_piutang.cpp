/*
 * Shows receivables per customer: a grouped customer list beside a statement of the current
 * customer's journal lines between two dates, plus a "Piutang Umum" tab. refresh reloads the
 * customer list when focus is inside it, and the statement otherwise. loadStatement sums
 * everything before the first date as the opening balance, reads the period's lines, and writes
 * each row's saldo from PiutangRunningBalance. Every date change goes through PiutangStartForEnd,
 * which moves the first date back when the second falls before it. Detail opens the current line's
 * journal and reads the statement again after a saved change.
 */
#include "accounting/u_piutang.h"

#include "accounting/u_detail_jurnal.h"
#include "accounting/u_jurnalhp.h"
#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/forms/window_actions.h"
#include "core/messages.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"
#include "session/session_state.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Ordering by category and then name matches the grid's grouping on kategori.
const QString CustomerSql = QStringLiteral(
    "select id, category_id, nama, kategori, akun_piutang from vw_customer order by kategori asc, nama asc");

// The customer's lines in booking order; the running balance is added afterwards.
const QString StatementSql =
    QStringLiteral("select v.*, 0e0 as saldo from vw_customer_piutang v "
                   "where v.unit = :kdunit and v.tgl_buku >= :t1 and v.tgl_buku <= :t2 and v.customer_id = :custid "
                   "order by v.tgl_buku, v.id_jurnal, v.id_jurnal_detail");

// The same customer's lines from the unit's book start up to the day before the period.
const QString OpeningSql = QStringLiteral("select coalesce(sum(v.debet - v.kredit), 0) from vw_customer_piutang v "
                                          "where v.unit = :kdunit and v.customer_id = :custid "
                                          "and v.tgl_buku >= get_tgl_start(:kdunit) and v.tgl_buku < :t1");

}  // namespace

// The sum runs in qint64 cents from Cents, one balance per pair in list order. For example, an
// opening of 100.00, then debet 50.25, then kredit 30.00 gives 150.25 and then 120.25. An empty
// list gives an empty result, whatever the opening.
QList<double> PiutangRunningBalance(double opening, const QList<QPair<double, double>> &debetKredit)
{
    QList<double> balances;
    balances.reserve(debetKredit.size());
    qint64 balance = Cents(opening);
    for (const auto &[debet, kredit] : debetKredit) {
        balance += Cents(debet) - Cents(kredit);
        balances.append(double(balance) / 100.0);
    }
    return balances;
}

// When the end lies before the start, the start moves to 1 January of the end's year. For example,
// a start in June and an end in March of the same year gives 1 January of that year; otherwise the
// start is kept.
QDate PiutangStartForEnd(const QDate &start, const QDate &end)
{
    return end < start ? QDate(end.year(), 1, 1) : start;
}

TFPiutang::TFPiutang(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FPiutang"));
    setWindowTitle(QStringLiteral("Data Piutang"));
    // Wide enough for the balance column beside the customer list (the work area bounds
    // it on a smaller screen).
    resize(1366, 620);

    // Customers are keyed by id and statement lines by id_jurnal_detail, and both are restored by
    // bookmark after a reload.
    m_customers = new DataSet(this);
    m_customers->setKeyFields({QStringLiteral("id")});
    m_statement = new DataSet(this);
    m_statement->setKeyFields({QStringLiteral("id_jurnal_detail")});
    // The six text fields are added and the set is opened, but nothing is ever loaded into it.
    m_umum = new DataSet(this);
    for (const char *name : {"nama", "alamat", "telepon_1", "telepon_2", "fax", "email"})
        m_umum->addField(QString::fromLatin1(name), FieldType::Text);
    m_umum->open();

    buildActions();
    buildView();

    // The dates default to 1 January through today.
    const QDate today = QDate::currentDate();
    m_dp1->setDate(QDate(today.year(), 1, 1));
    m_dp2->setDate(today);
    // These are connected only after the first dates are set, so the setDate calls above start no
    // reading.
    connect(m_dp1, &QDateEdit::dateChanged, this, [this] { datesChanged(m_dp1); });
    connect(m_dp2, &QDateEdit::dateChanged, this, [this] { datesChanged(m_dp2); });
    m_pages->setCurrentIndex(0);

    // Customers load first so the statement has a current customer to read.
    RunAction([this] {
        loadCustomers();
        refresh();
    });
}

TFPiutang::~TFPiutang() = default;

QAction *TFPiutang::action(const QString &name) const
{
    return WindowAction(this, name);
}

void TFPiutang::buildActions()
{
    // Captions go through fromUtf8, while names go through fromLatin1.
    auto add = [this](const char *name, const char *caption, const QKeySequence &key) {
        return AddWindowAction(this, QString::fromLatin1(name), QString::fromUtf8(caption), key);
    };
    AddCloseAction(this);
    AddRefreshAction(this, [this] { refresh(); });
    // Nothing is deleted from a statement: "Delete" reads it again.
    connect(add("acDelete", "Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete)), &QAction::triggered, this,
            [this] { RunAction([this] { refresh(); }); });
    // "Add" opens the receivable journal entry under the right of its menu item.
    QAction *addEntry = add("acAdd", "Add", QKeySequence(Qt::Key_Insert));
    // The right is checked once here to enable the action, and again when it runs.
    addEntry->setEnabled(HasRight(JurnalHPMenuItem));
    connect(addEntry, &QAction::triggered, this, [this] { RunAction([this] { openReceivableEntry(); }); });
    connect(add("acDetail", "Detail...", QKeySequence(Qt::CTRL | Qt::Key_D)), &QAction::triggered, this,
            [this] { RunAction([this] { showJournal(); }); });
    // There, and doing nothing, as in every list window that carries them.
    add("acPrint", "Print", QKeySequence(Qt::CTRL | Qt::Key_P));
    add("acEdit", "Edit", QKeySequence(Qt::Key_F2));
    add("acSupp", "Customer...", QKeySequence(Qt::Key_F3))->setToolTip(QStringLiteral("Data Customer"));
    add("acFind", "Find", QKeySequence(Qt::CTRL | Qt::Key_F));
}

void TFPiutang::buildView()
{
    m_toolBar = new WindowToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tool bar leaves out Detail and Find, which appear only on the statement's popup menu.
    for (const char *name : {"acClose", "acSupp", "acAdd", "acEdit", "acDelete", "acRefresh", "acPrint"})
        m_toolBar->addAction(action(QString::fromLatin1(name)));

    m_dp1 = NewPeriodDateEdit(QStringLiteral("dp1"), this);
    m_dp2 = NewPeriodDateEdit(QStringLiteral("dp2"), this);
    auto *label1 = new QLabel(QStringLiteral("Tanggal"), this);
    label1->setBuddy(m_dp1);
    auto *label2 = new QLabel(QStringLiteral("Sampai"), this);
    label2->setBuddy(m_dp2);
    auto *header = NewFieldRow(6, 4, 6, 4);
    header->addWidget(label1);
    header->addWidget(m_dp1);
    header->addSpacing(12);
    header->addWidget(label2);
    header->addWidget(m_dp2);
    header->addStretch(1);

    // The customers, grouped by category.
    m_customerGrid = new TDBGridEh(this);
    m_customerGrid->setObjectName(QStringLiteral("geCustomer"));
    m_customerGrid->addColumn(
        {.field = QStringLiteral("kategori"), .title = QStringLiteral("Kategori"), .width = 120, .visible = false});
    m_customerGrid->addColumn({.field = QStringLiteral("nama"), .title = QStringLiteral("Customer"), .width = 220});
    // The customer list is grouped by the hidden kategori column.
    m_customerGrid->setGroupColumns({QStringLiteral("kategori")});
    m_customerGrid->setGrouping(true);
    m_customerGrid->setGroupPanelVisible(false);
    m_customerGrid->setDataSet(m_customers);
    connect(m_customerGrid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A row that maps to no data row, where dataRowOf is below zero, is ignored.
        if (index.isValid() && m_customerGrid->dataRowOf(index.row()) >= 0)
            customerDoubleClicked();
    });
    m_customerMenu = new QMenu(this);
    m_customerMenu->setObjectName(QStringLiteral("PopupCustomer"));
    // The only entry here is Refresh; because the customer grid has focus when this menu is used,
    // refresh reloads customers.
    m_customerMenu->addAction(action(QStringLiteral("acRefresh")));
    m_customerGrid->setPopupMenu(m_customerMenu);

    // The statement of the current customer.
    m_statementGrid = new TDBGridEh(this);
    m_statementGrid->setObjectName(QStringLiteral("gePiutang"));
    m_statementGrid->setRowNumbersVisible(true);
    m_statementGrid->setGrouping(true);
    m_statementGrid->addColumn({.field = QStringLiteral("tgl_buku"),
                                .title = QStringLiteral("Tgl"),
                                .format = ColumnFormat::Date,
                                .width = 80});
    m_statementGrid->addColumn({.field = QStringLiteral("jenis"), .title = QStringLiteral("Jenis"), .width = 55});
    m_statementGrid->addColumn({.field = QStringLiteral("jenis_jurnal"), .title = QStringLiteral("JUR"), .width = 45});
    // The voucher number ("KP001TPO-20261214-00001") reads whole.
    const int voucherWidth =
        m_statementGrid->fontMetrics().horizontalAdvance(QStringLiteral("KP001MMM-20261214-00000")) + 16;
    m_statementGrid->addColumn(
        {.field = QStringLiteral("bukti"), .title = QStringLiteral("Bukti"), .width = qMax(100, voucherWidth)});
    m_statementGrid->addColumn(
        {.field = QStringLiteral("keterangan"), .title = QStringLiteral("Keterangan"), .width = 150});
    m_statementGrid->addColumn({.field = QStringLiteral("uraian"), .title = QStringLiteral("Uraian"), .width = 160});
    // Debet and kredit get Sum footers. saldo gets none, because a running balance does not add
    // up.
    for (const char *field : {"debet", "kredit"})
        m_statementGrid->addColumn({.field = QString::fromLatin1(field),
                                    .title = QString::fromLatin1(field),
                                    .format = ColumnFormat::Money,
                                    .width = 100,
                                    .footer = FooterKind::Sum});
    m_statementGrid->addColumn({.field = QStringLiteral("saldo"),
                                .title = QStringLiteral("saldo"),
                                .format = ColumnFormat::Money,
                                .width = 100});
    // The user column is kept but hidden.
    m_statementGrid->addColumn({.field = QStringLiteral("user"), .title = QStringLiteral("user"), .visible = false});
    m_statementGrid->setDataSet(m_statement);
    connect(m_statementGrid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_statementGrid->dataRowOf(index.row()) >= 0)
            action(QStringLiteral("acDetail"))->trigger();
    });
    m_statementMenu = new QMenu(this);
    m_statementMenu->setObjectName(QStringLiteral("PopupPiutang"));
    for (const char *name : {"acDetail", "acAdd", "acEdit", "acFind", "acPrint", "acRefresh", "acDelete"})
        m_statementMenu->addAction(action(QString::fromLatin1(name)));
    m_statementMenu->setDefaultAction(action(QStringLiteral("acDetail")));
    m_statementGrid->setPopupMenu(m_statementMenu);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_customerGrid);
    splitter->addWidget(m_statementGrid);
    // Only the statement side grows when the window widens.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 840});

    // "Piutang Umum" has no data of its own: its grid stays empty.
    m_umumGrid = new TDBGridEh(this);
    m_umumGrid->setObjectName(QStringLiteral("geUmum"));
    const QList<QPair<const char *, const char *>> umumColumns = {{"nama", "Nama Customer"},
                                                                  {"alamat", "Alamat"},
                                                                  {"telepon_1", "Kontak 1"},
                                                                  {"telepon_2", "Kontak 2"},
                                                                  {"fax", "Fax"},
                                                                  {"email", "Email"}};
    for (const auto &[field, title] : umumColumns)
        m_umumGrid->addColumn({.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = 150});
    m_umumGrid->setDataSet(m_umum);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(splitter, QStringLiteral("Piutang Per Customer"));
    m_pages->addTab(m_umumGrid, QStringLiteral("Piutang Umum"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(header);
    layout->addWidget(m_pages, 1);
    // Focus starts in the statement grid, so the first refresh reads the statement.
    setFocusProxy(m_statementGrid->view());
}

void TFPiutang::datesChanged(QDateEdit *changed)
{
    // Both editors are handled alike, so which one changed does not matter.
    Q_UNUSED(changed);
    const QDate start = PiutangStartForEnd(m_dp1->date(), m_dp2->date());
    // For example, with dp1 at a June start and dp2 moved back to March of that year, dp1 becomes
    // 1 January.
    if (start != m_dp1->date()) {
        // Moved without a second change signal: one refresh for the user's one change.
        const QSignalBlocker block(m_dp1);
        m_dp1->setDate(start);
    }
    // Every date change reads again through refresh, and RunAction surrounds the call.
    RunAction([this] { refresh(); });
}

void TFPiutang::refresh()
{
    // On the second tab nothing is read.
    if (m_pages->currentIndex() == 1)
        return;  // "Piutang Umum" holds no rows, so it has nothing to add up again
    const QWidget *focus = QApplication::focusWidget();
    // Focus on any child of the customer grid, such as its view, also counts as being in the grid.
    if (focus && (focus == m_customerGrid || m_customerGrid->isAncestorOf(focus))) {
        loadCustomers();
        return;
    }
    loadStatement();
}

void TFPiutang::loadCustomers()
{
    const BusyCursor busy;
    // The current customer is kept by bookmark across the reload.
    const Bookmark current = m_customers->isActive() ? m_customers->bookmark() : Bookmark();
    DbQuery query(RequireKoneksi(), CustomerSql);
    query.open();
    m_customers->loadFrom(query);
    if (!current.isNull())
        m_customers->gotoBookmark(current);
}

void TFPiutang::loadStatement()
{
    // With no current customer, the statement is left as it stands and only a message is shown.
    if (!m_customers->isActive() || m_customers->isEmpty() || m_customers->currentRow() < 0) {
        ShowInformasi(QStringLiteral("Tidak ada data customer..."));
        return;
    }
    const BusyCursor busy;
    const QVariant customerId = m_customers->value(QStringLiteral("id"));
    const QString unit = CurrentUnit().kode;
    const Bookmark current = m_statement->isActive() ? m_statement->bookmark() : Bookmark();

    // The opening balance covers debet − kredit from get_tgl_start up to the day before the first
    // date, and an empty set gives 0.
    DbQuery opening(RequireKoneksi(), OpeningSql);
    opening.bind(QStringLiteral("kdunit"), unit);
    opening.bind(QStringLiteral("custid"), customerId);
    opening.bind(QStringLiteral("t1"), m_dp1->date());
    opening.open();
    const double openingBalance = opening.eof() ? 0.0 : opening.value(0).toDouble();

    DbQuery lines(RequireKoneksi(), StatementSql);
    lines.bind(QStringLiteral("kdunit"), unit);
    lines.bind(QStringLiteral("t1"), m_dp1->date());
    lines.bind(QStringLiteral("t2"), m_dp2->date());
    lines.bind(QStringLiteral("custid"), customerId);
    lines.open();

    // Controls stay disabled while every row is edited below. Release enables them again when the
    // function ends, also by exception.
    m_statement->disableControls();
    struct Release
    {
        DataSet *dataSet;
        ~Release() { dataSet->enableControls(); }
    } release{m_statement};
    m_statement->loadFrom(lines);
    // m_opening keeps the figure the running balances were started from.
    m_opening = openingBalance;

    // The running balance over the rows in the order read (the grid may sort them later;
    // each row keeps its balance).
    const int debet = m_statement->requireField(QStringLiteral("debet"));
    const int kredit = m_statement->requireField(QStringLiteral("kredit"));
    QList<QPair<double, double>> amounts;
    // The amounts are gathered in row order before any edit, so the balances follow the order
    // read.
    for (int row = 0; row < m_statement->rowCount(); ++row)
        amounts.append({m_statement->valueAt(row, debet).toDouble(), m_statement->valueAt(row, kredit).toDouble()});
    const QList<double> balances = PiutangRunningBalance(openingBalance, amounts);
    const int saldo = m_statement->requireField(QStringLiteral("saldo"));
    for (int row = 0; row < m_statement->rowCount(); ++row) {
        // Each row is made current, edited, given its balance and posted, one at a time.
        m_statement->setCurrentRow(row);
        m_statement->edit();
        m_statement->setValue(saldo, balances.at(row));
        m_statement->post();
    }
    // The statement goes to the first line, unless the line that was current before is found
    // again.
    m_statement->first();
    if (!current.isNull())
        m_statement->gotoBookmark(current);
}

void TFPiutang::openReceivableEntry()
{
    // The right is checked again here, since the action's enabled state was fixed only when the
    // window was built.
    if (HasRight(JurnalHPMenuItem))
        OpenJurnalHP();
}

void TFPiutang::showJournal()
{
    // Without a current line, Detail does nothing.
    if (!m_statement->isActive() || m_statement->isEmpty() || m_statement->currentRow() < 0)
        return;
    // A saved correction may have changed any line: read the statement again, on the
    // same line when it is still there.
    if (ShowDetailJurnal(m_statement->value(QStringLiteral("id_jurnal")).toLongLong(), this))
        loadStatement();
}

void TFPiutang::customerDoubleClicked()
{
    // Nothing happens with no customers or while the statement view is disabled.
    if (!m_customers->isActive() || m_customers->isEmpty() || !m_statementGrid->view()->isEnabled())
        return;
    // Focus moves to the statement first, so a later refresh reads the statement instead of the
    // customer list.
    m_statementGrid->view()->setFocus(Qt::OtherFocusReason);
    // A failure here is passed over without a message: the user only moved to a customer.
    try {
        loadStatement();
    } catch (const std::exception &) {
    }
}
