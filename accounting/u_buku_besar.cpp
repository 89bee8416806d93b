#include "accounting/u_buku_besar.h"

#include "accounting/u_detail_jurnal.h"
#include "core/app_paths.h"
#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/date_utils.h"
#include "core/db_lookups.h"
#include "core/forms/form_builder.h"
#include "core/forms/window_actions.h"
#include "core/jurnal.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/options.h"
#include "core/sql_utils.h"
#include "core/text_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/app_error.h"
#include "platform/data/data_set.h"
#include "platform/data/like_match.h"
#include "platform/report/data_set_report_source.h"
#include "platform/report/report_frame.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"
#include "session/session_state.h"

#include <QAction>
#include <QDateEdit>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int TreePickDelayMs = 200;

// The ledger lines of every account under the prefix, for the unit and the period (both
// days included), in booking order, with the running balance: the opening balance plus
// each line's own-side amount (debet - kredit on a D account, kredit - debet otherwise),
// summed by a window function in the order asked for, never by user variables, which the
// server evaluates in storage order. Amounts are summed as exact decimals, so rounding
// to cents never compounds. The journal kind's name is taken once per kind, so two
// journal types that share a code cannot double a line; the account's dotted code and
// name are written here rather than by a function call per line. The unit and the period
// are those the lines carry (their journal's, kept by the triggers): with the account
// prefix that is one range of the lines' books index, where the header's would mean
// reading every line of the account in every unit and year. The lines come first, in the
// order written (straight_join): left to the server's sampled statistics, which may count
// thirty times too many accounts per unit, the chart came first and each account was
// looked up in the unit's lines one by one, over all their dates.
const QString LedgerSql = QStringLiteral(
    "select straight_join row_number() over (order by j.tgl_buku, j.tgl_bukti, j.id, d.id) as no_urut, j.id, d.id as "
    "id_detail, "
    "j.tgl_buku, j.tgl_bukti, j.bukti, r.ref, "
    "coalesce(r.jenis, '') as jenis_ket, "
    "left(concat(substr(d.rekening, 1, 1), '.', substr(d.rekening, 2, 1), '.', substr(d.rekening, 3, 1), '.', "
    "substr(d.rekening, 4, 2), '.', substr(d.rekening, 6, 2), ' : ', a.rekening), 255) as rekening, "
    "concat(d.uraian, ', ', coalesce(j.keterangan, '')) as uraian, d.debet, d.kredit, a.tipe, "
    "round(cast(:opening as decimal(24,4)) + sum(cast(if(a.tipe = 'D', d.debet - d.kredit, d.kredit - d.debet) "
    "as decimal(24,4))) over w, 2) as saldo "
    "from acc_jurnal_detail d "
    "inner join acc_jurnal j on j.id = d.kode_jurnal "
    "inner join sys_akun a on a.kode = d.rekening "
    "left join (select ref, min(jenis) as jenis from ref_jenis_jurnal group by ref) r on r.ref = j.jenis "
    "where d.unit = :kdunit and d.rekening like concat(:prefix, '%') and d.tgl_buku >= :t1 and d.tgl_buku <= :t2 "
    "window w as (order by j.tgl_buku, j.tgl_bukti, j.id, d.id rows between unbounded preceding and current row) "
    "order by j.tgl_buku asc, j.tgl_bukti asc, j.id asc, d.id asc");

// The balance on the day before the period, from the unit's book start: the account's
// owned digits padded to seven characters.
const QString OpeningSql = QStringLiteral(
    "select get_saldo(rpad(:prefix, 7, '0'), :kdunit, get_tgl_start(:kdunit), date_sub(:t1, interval 1 day))");

const QString ChartSql =
    QStringLiteral("select induk_akun(a.kode) as induk, a.*, format_akun(a.kode) as vkode from sys_akun a "
                   "order by a.kode asc, a.`level` asc");

}  // namespace

QString LedgerOpeningSql()
{
    return OpeningSql;
}

QString LedgerLinesSql()
{
    return LedgerSql;
}

namespace {

bool isAsciiLetterOrDigit(const QString &text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

void defineLedgerFields(DataSet &ds)
{
    ds.addField(QStringLiteral("no_urut"), FieldType::Integer);
    ds.addField(QStringLiteral("id"), FieldType::Integer);
    ds.addField(QStringLiteral("id_detail"), FieldType::Integer);
    ds.addField(QStringLiteral("tgl_buku"), FieldType::Date);
    ds.addField(QStringLiteral("tgl_bukti"), FieldType::Date);
    ds.addField(QStringLiteral("bukti"), FieldType::Text, 30);
    ds.addField(QStringLiteral("ref"), FieldType::Text, 3);
    ds.addField(QStringLiteral("jenis_ket"), FieldType::Text, 200);
    ds.addField(QStringLiteral("rekening"), FieldType::Text, 255);
    ds.addField(QStringLiteral("uraian"), FieldType::Text);
    ds.addField(QStringLiteral("debet"), FieldType::Float);
    ds.addField(QStringLiteral("kredit"), FieldType::Float);
    ds.addField(QStringLiteral("tipe"), FieldType::Text, 1);
    ds.addField(QStringLiteral("saldo"), FieldType::Float);
}

}  // namespace

// ---------------------------------------------------------------- balances and period

LedgerPeriod FiscalPeriodUpTo(const QDate &fiscalStartThisYear, const QDate &today)
{
    QDate from = fiscalStartThisYear;
    if (from > today)
        from = from.addYears(-1);
    return {from, today};
}

LedgerPeriod CurrentFiscalPeriod(const QString &unit, const QDate &today)
{
    return FiscalPeriodUpTo(FiscalYearStart(unit, today.year()), today);
}

// ---------------------------------------------------------------- the window

TFBukuBesar::TFBukuBesar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FBukuBesar"));
    setWindowTitle(QStringLiteral("Buku Besar"));
    // Wide enough for the amounts and the balance beside the chart of accounts (the work
    // area bounds it on a smaller screen).
    resize(1366, 600);

    m_chart = new DataSet(this);
    m_tree = new DataSet(this);
    m_gl = new DataSet(this);
    defineLedgerFields(*m_gl);
    // Line ids stay what they are when two journals swap their ids: the current row and
    // the ticked rows are found again by them after a re-read.
    m_gl->setKeyFields({QStringLiteral("id_detail")});
    m_tree->setKeyFields({QStringLiteral("kode")});

    m_treePick = new QTimer(this);
    m_treePick->setSingleShot(true);
    m_treePick->setInterval(TreePickDelayMs);
    connect(m_treePick, &QTimer::timeout, this, [this] { RunAction([this] { pickTreeAccount(); }); });

    buildActions();
    buildView();

    const QDate today = QDate::currentDate();
    {
        const QSignalBlocker block1(m_dp1);
        const QSignalBlocker block2(m_dp2);
        m_dp1->setDate(today.addDays(-1));
        m_dp2->setDate(today);
    }
    m_from = m_dp1->date();
    m_to = m_dp2->date();
    RunAction([this] { refreshTree(); });
}

TFBukuBesar::~TFBukuBesar() = default;

QAction *TFBukuBesar::addFormAction(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    return AddWindowAction(this, name, caption, shortcut);
}

QAction *TFBukuBesar::action(const QString &name) const
{
    return WindowAction(this, name);
}

void TFBukuBesar::buildActions()
{
    AddCloseAction(this);
    AddRefreshAction(this, [this] { LoadGL(m_account, m_from, m_to); });
    QAction *showCoa = addFormAction(QStringLiteral("acShowCOA"), QStringLiteral("Show COA"), QKeySequence(Qt::Key_F6));
    showCoa->setCheckable(true);
    showCoa->setChecked(true);
    connect(showCoa, &QAction::toggled, this, &TFBukuBesar::ShowCOA);
    connect(addFormAction(QStringLiteral("Action1"), QStringLiteral("Tukar Urutan Jurnal"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X)),
            &QAction::triggered, this, [this] { RunAction([this] { swapJournals(); }); });
    connect(addFormAction(QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { RunAction([this] { print(); }); });
    connect(addFormAction(QStringLiteral("acDetail"), QStringLiteral("Detail..."), QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, [this] { RunAction([this] { showJournal(); }); });
    // "Jurnal..." and "Delete" are there and do nothing.
    addFormAction(QStringLiteral("acJurnal"), QStringLiteral("Jurnal..."), QKeySequence(Qt::Key_Insert));
    addFormAction(QStringLiteral("acDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void TFBukuBesar::buildView()
{
    // ---- left: the account tree and its search
    m_treePanel = new QWidget(this);
    m_treePanel->setObjectName(QStringLiteral("PanelCOA"));
    m_search = new QLineEdit(m_treePanel);
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this] { RunAction([this] { applySearch(); }); });
    auto *searchBox = new QWidget(m_treePanel);
    FormBuilder searchRow(searchBox);
    searchRow.grid()->setContentsMargins(0, 0, 0, 0);
    searchRow.grid()->setHorizontalSpacing(4);
    searchRow.row(QStringLiteral("Cari &Data"), {{.field = m_search, .name = "eCariCOA"}});
    searchRow.setFieldStretch(1);

    m_treeGrid = new TDBGridEh(m_treePanel);
    m_treeGrid->setObjectName(QStringLiteral("gCOA"));
    m_treeGrid->setSearchPanelEnabled(false);  // typing searches through "Cari Data"
    m_treeGrid->setSortMarkersEnabled(false);
    m_treeGrid->setSortsDataSet(false);
    m_treeGrid->addColumn({.field = QStringLiteral("rekening"), .title = QStringLiteral("Rekening"), .width = 260});
    m_treeGrid->addColumn(
        {.field = QStringLiteral("tipe"), .title = QStringLiteral("Tipe"), .width = 40, .visible = false});
    m_treeGrid->setTree(QStringLiteral("kode"), QStringLiteral("induk"), QStringLiteral("rekening"));
    m_treeGrid->setRowLook([](const DataSet &ds, int row, DataGrid::RowLook &look) {
        const int level = ds.valueAt(row, ds.fieldIndex(QStringLiteral("level"))).toInt();
        look.bold = level == 1 || level == 2;
    });
    m_treeGrid->setDataSet(m_tree);
    m_treeGrid->view()->installEventFilter(this);
    connect(m_tree, &DataSet::currentRowChanged, this, [this] {
        if (!m_movingTree)
            m_treePick->start();
    });
    connect(m_treeGrid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid()) {
            m_treePick->stop();
            RunAction([this] { pickTreeAccount(); });
        }
    });
    m_treePopup = new QMenu(this);
    m_treePopup->setObjectName(QStringLiteral("PopupCOA"));
    QAction *treeRefresh = m_treePopup->addAction(QStringLiteral("Refresh"));
    connect(treeRefresh, &QAction::triggered, this, [this] { RunAction([this] { refreshTree(); }); });
    m_treeGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_treeGrid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_treePopup->popup(m_treeGrid->view()->viewport()->mapToGlobal(pos)); });

    auto *treeLayout = new QVBoxLayout(m_treePanel);
    treeLayout->setContentsMargins(4, 4, 0, 4);
    treeLayout->addWidget(searchBox);
    treeLayout->addWidget(m_treeGrid, 1);

    // ---- right: the period and the ledger
    auto *ledgerPanel = new QWidget(this);
    m_dp1 = NewPeriodDateEdit(QStringLiteral("dp1"), ledgerPanel);
    m_dp2 = NewPeriodDateEdit(QStringLiteral("dp2"), ledgerPanel);
    auto *periodBox = new QWidget(ledgerPanel);
    FormBuilder period(periodBox);
    period.grid()->setContentsMargins(0, 0, 0, 0);
    period.row(QStringLiteral("&Mulai Tanggal"), {{.field = m_dp1}});
    period.column(1, 12);
    period.row(QStringLiteral("&Sampai Tanggal"), {{.field = m_dp2}});
    period.grid()->setColumnStretch(period.grid()->columnCount(), 1);  // the dates keep their width
    connect(m_dp1, &QDateEdit::dateChanged, this, &TFBukuBesar::datesChanged);
    connect(m_dp2, &QDateEdit::dateChanged, this, &TFBukuBesar::datesChanged);

    m_ledgerGrid = new TDBGridEh(ledgerPanel);
    m_ledgerGrid->setObjectName(QStringLiteral("gGL"));
    m_ledgerGrid->setRowNumbersVisible(true);
    m_ledgerGrid->setRowCheckBoxes(true);
    // The rows keep their booking order: the running balance reads down the page.
    m_ledgerGrid->setSortMarkersEnabled(false);
    m_ledgerGrid->setSortsDataSet(false);
    m_ledgerGrid->addColumn({.field = QStringLiteral("tgl_buku"),
                             .title = QStringLiteral("Tgl. Buku"),
                             .format = ColumnFormat::Date,
                             .width = 80});
    m_ledgerGrid->addColumn({.field = QStringLiteral("bukti"), .title = QStringLiteral("No Bukti"), .width = 180});
    m_ledgerGrid->addColumn({.field = QStringLiteral("tgl_bukti"),
                             .title = QStringLiteral("Tgl Bukti"),
                             .format = ColumnFormat::Date,
                             .width = 80});
    m_ledgerGrid->addColumn(
        {.field = QStringLiteral("jenis_ket"), .title = QStringLiteral("Jenis Transaksi"), .width = 110});
    m_ledgerGrid->addColumn(
        {.field = QStringLiteral("rekening"), .title = QStringLiteral("Rekening"), .width = 200, .visible = false});
    m_ledgerGrid->addColumn({.field = QStringLiteral("uraian"), .title = QStringLiteral("Uraian"), .width = 230});
    m_ledgerGrid->addColumn({.field = QStringLiteral("debet"),
                             .title = QStringLiteral("Debet"),
                             .format = ColumnFormat::Money,
                             .width = 120,
                             .footer = FooterKind::Sum});
    m_ledgerGrid->addColumn({.field = QStringLiteral("kredit"),
                             .title = QStringLiteral("Kredit"),
                             .format = ColumnFormat::Money,
                             .width = 120,
                             .footer = FooterKind::Sum});
    m_ledgerGrid->addColumn({.field = QStringLiteral("saldo"),
                             .title = QStringLiteral("Saldo"),
                             .format = ColumnFormat::Money,
                             .width = 125,
                             .footer = FooterKind::Text});
    m_ledgerGrid->setDataSet(m_gl);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char *name : {"acDetail", "acJurnal", "Action1", "acPrint", "acRefresh", "acDelete"})
        m_popup->addAction(action(QString::fromLatin1(name)));
    m_popup->setDefaultAction(action(QStringLiteral("acDetail")));
    connect(m_ledgerGrid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            RunAction([this] { showJournal(); });
    });
    m_ledgerGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ledgerGrid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_ledgerGrid->view()->viewport()->mapToGlobal(pos)); });

    auto *ledgerLayout = new QVBoxLayout(ledgerPanel);
    ledgerLayout->setContentsMargins(0, 4, 4, 4);
    ledgerLayout->addWidget(periodBox);
    ledgerLayout->addWidget(m_ledgerGrid, 1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->addWidget(m_treePanel);
    m_splitter->addWidget(ledgerPanel);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({240, 900});

    m_toolBar = new WindowToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"acClose", "acJurnal", "acPrint", "acRefresh", "acShowCOA"})
        m_toolBar->addAction(action(QString::fromLatin1(name)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_splitter, 1);
    setFocusProxy(m_ledgerGrid->view());
}

void TFBukuBesar::ShowCOA(bool show)
{
    QAction *toggle = action(QStringLiteral("acShowCOA"));
    if (toggle->isChecked() != show) {
        const QSignalBlocker block(toggle);
        toggle->setChecked(show);
    }
    m_treePanel->setVisible(show);
    m_splitter->handle(1)->setVisible(show);
}

bool TFBukuBesar::isCOAShown() const
{
    return action(QStringLiteral("acShowCOA"))->isChecked();
}

QString TFBukuBesar::accountText() const
{
    return m_account.isEmpty() ? QString() : m_vkode + QStringLiteral(" - ") + m_name;
}

double TFBukuBesar::closingBalance() const
{
    const int saldo = m_gl->fieldIndex(QStringLiteral("saldo"));
    return m_gl->isEmpty() ? m_opening : m_gl->valueAt(m_gl->rowCount() - 1, saldo).toDouble();
}

// ---------------------------------------------------------------- the tree

void TFBukuBesar::refreshTree()
{
    const BusyCursor busy;
    m_chart->setQuery(RequireKoneksi(), ChartSql);
    m_chart->open();
    applySearch();
}

void TFBukuBesar::applySearch()
{
    if (!m_chart->isActive())
        return;
    const QString text = m_search->text();
    m_chart->setFiltered(false);
    if (!IsBlank(text)) {
        // Matches keep their ancestors, so that each shows in its place in the tree.
        const int kodeField = m_chart->fieldIndex(QStringLiteral("kode"));
        const int indukField = m_chart->fieldIndex(QStringLiteral("induk"));
        const int nameField = m_chart->fieldIndex(QStringLiteral("rekening"));
        QHash<QString, QString> parentOf;
        QList<QString> matches;
        for (int row = 0; row < m_chart->rowCount(); ++row) {
            const QString kode = m_chart->valueAt(row, kodeField).toString();
            parentOf.insert(kode, m_chart->valueAt(row, indukField).toString());
            if (LikeContains(m_chart->valueAt(row, nameField).toString(), text))
                matches.append(kode);
        }
        QSet<QString> keep;
        for (QString kode : std::as_const(matches))
            while (!kode.isEmpty() && !keep.contains(kode)) {
                keep.insert(kode);
                kode = parentOf.value(kode);
            }
        m_chart->setFilter(
            [keep, kodeField](const DataRow &row) { return keep.contains(row.value(kodeField).toString()); });
        m_chart->setFiltered(true);
    }
    m_movingTree = true;
    m_tree->copyFrom(*m_chart);
    if (!m_account.isEmpty())
        m_tree->locate(QStringLiteral("kode"), m_account);
    m_movingTree = false;
}

void TFBukuBesar::pickTreeAccount()
{
    if (!m_tree->isActive() || m_tree->isEmpty() || m_tree->currentRow() < 0)
        return;
    const QString kode = m_tree->value(QStringLiteral("kode")).toString();
    LoadGL(kode, m_from, m_to);
}

// ---------------------------------------------------------------- the ledger

void TFBukuBesar::LoadGL(const QString &code, const QDate &from, const QDate &to)
{
    if (IsBlank(code))
        return;
    DbQuery account(RequireKoneksi(),
                    QStringLiteral("select format_akun(kode) as vkode, rekening, prefix_akun(kode) as prefix "
                                   "from sys_akun where kode = :kode"));
    account.bind(QStringLiteral("kode"), code.trimmed());
    account.open();
    if (!account.eof()) {
        m_account = code.trimmed();
        m_vkode = account.value(QStringLiteral("vkode")).toString();
        m_name = account.value(QStringLiteral("rekening")).toString();
        m_prefix = account.value(QStringLiteral("prefix")).toString();
    }
    account.close();

    if (!m_account.isEmpty() && m_tree->isActive()) {
        m_movingTree = true;
        m_tree->locate(QStringLiteral("kode"), m_account);
        m_movingTree = false;
        m_treePick->stop();
    }

    m_from = from;
    m_to = to;
    {
        const QSignalBlocker block1(m_dp1);
        const QSignalBlocker block2(m_dp2);
        m_dp1->setDate(from);
        m_dp2->setDate(to);
    }
    readLedger();
}

void TFBukuBesar::readLedger()
{
    const BusyCursor busy;
    const Bookmark current = m_gl->isActive() ? m_gl->bookmark() : Bookmark();
    m_opening = 0;
    // An account whose level owns no digits would match every line: it has no ledger.
    if (m_account.isEmpty() || m_prefix.isEmpty()) {
        if (!m_gl->isActive())
            m_gl->open();
        m_gl->emptyTable();
        emit ledgerLoaded();
        return;
    }
    const QString unit = CurrentUnit().kode;
    DbQuery opening(RequireKoneksi(), OpeningSql);
    opening.bind(QStringLiteral("prefix"), m_prefix);
    opening.bind(QStringLiteral("kdunit"), unit);
    opening.bind(QStringLiteral("t1"), m_from);
    opening.open();
    m_opening = opening.value(0).toDouble();
    opening.close();

    DbQuery lines(RequireKoneksi(), LedgerSql);
    lines.bind(QStringLiteral("opening"), m_opening);
    lines.bind(QStringLiteral("prefix"), m_prefix);
    lines.bind(QStringLiteral("t1"), m_from);
    lines.bind(QStringLiteral("t2"), m_to);
    lines.bind(QStringLiteral("kdunit"), unit);
    lines.open();
    m_gl->loadFrom(lines);
    if (!current.isNull())
        m_gl->gotoBookmark(current);
    emit ledgerLoaded();
}

void TFBukuBesar::datesChanged()
{
    m_from = m_dp1->date();
    m_to = m_dp2->date();
    RunAction([this] { LoadGL(m_account, m_from, m_to); });
}

void TFBukuBesar::swapJournals()
{
    if (!m_gl->isActive() || m_gl->isEmpty())
        return;
    const QList<Bookmark> ticked = m_ledgerGrid->selectedBookmarks();
    if (ticked.size() != 2) {
        ShowInformasi(QStringLiteral("Pilih dua baris data untuk ditukar posisi urutannya."));
        return;
    }
    const int idField = m_gl->fieldIndex(QStringLiteral("id"));
    const qint64 first = m_gl->valueAt(m_gl->rowOf(ticked.at(0)), idField).toLongLong();
    const qint64 second = m_gl->valueAt(m_gl->rowOf(ticked.at(1)), idField).toLongLong();
    const Bookmark current = m_gl->bookmark();
    if (!ExchangeJurnalId(first, second)) {
        ShowPeringatan(QStringLiteral("Penukaran urutan jurnal gagal."));
    } else {
        LoadGL(m_account, m_from, m_to);
    }
    m_gl->gotoBookmark(current);
}

void TFBukuBesar::showJournal()
{
    if (!m_gl->isActive() || m_gl->isEmpty())
        return;
    if (m_ledgerGrid->selectedBookmarks().size() > 1) {
        ShowInformasi(QStringLiteral("Pilih satu baris saja untuk dilihat detailnya."));
        return;
    }
    // A corrected journal moves the balances of every later line: read the ledger again
    // (readLedger returns to the current row while it is still there).
    if (ShowDetailJurnal(m_gl->value(QStringLiteral("id")).toLongLong(), this))
        readLedger();
}

Report *TFBukuBesar::prepareLedgerReport()
{
    // The report is of the window's own account, whatever the tree shows under a search.
    if (!m_chart->isActive() || (m_chart->isEmpty() && !m_chart->isFiltered())) {
        ShowInformasi(m_chart->isActive() ? QStringLiteral("Belum ada Chart Of Account [Rekening] pada sistem ini.")
                                          : QStringLiteral("Silahkan pilih Buku Besar..."));
        return nullptr;
    }
    if (m_account.isEmpty()) {
        ShowInformasi(QStringLiteral("Silahkan pilih Buku Besar..."));
        return nullptr;
    }
    if (m_gl->isEmpty()) {
        ShowInformasi(QStringLiteral("Tidak ada data transaksi..."));
        return nullptr;
    }
    MainFrame *frame = GetMainFrame();
    if (!frame)
        throw AppError(QStringLiteral("Laporan hanya dapat dicetak dari jendela utama."));
    Report &report = PrepareReport(frame->reportFrame(), ReportsDir() + QStringLiteral("/bk_gl_umum.fr3"));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("bkglumum"), *m_gl));
    SetReportText(report, QStringLiteral("Memo2"),
                  QStringLiteral("BUKU BESAR\r\nPer ") + DateToIndo(m_dp1->date()) + QStringLiteral(" sampai ")
                      + DateToIndo(m_dp2->date()));
    // The printed balances are the grid's: the opening, the movements of the footer and
    // the last running balance, so that paper and screen agree.
    SetReportText(report, QStringLiteral("MSaldo1"), FormatMoney(m_opening));
    SetReportText(report, QStringLiteral("MSaldo2"),
                  FormatMoney(m_ledgerGrid->footerSum(m_ledgerGrid->columnIndex(QStringLiteral("debet")))));
    SetReportText(report, QStringLiteral("MSaldo3"),
                  FormatMoney(m_ledgerGrid->footerSum(m_ledgerGrid->columnIndex(QStringLiteral("kredit")))));
    SetReportText(report, QStringLiteral("MSaldo4"), FormatMoney(closingBalance()));
    SetReportText(report, QStringLiteral("MRek"), accountText());
    return &report;
}

void TFBukuBesar::print()
{
    if (Report *report = prepareLedgerReport())
        report->showPreview(this);
}

bool TFBukuBesar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (watched == m_search && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            && modifiers == Qt::NoModifier) {
            m_treeGrid->view()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (m_treeGrid && watched == m_treeGrid->view()) {
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
                m_treePick->stop();
                RunAction([this] { pickTreeAccount(); });
                return true;
            }
            if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                && isAsciiLetterOrDigit(key->text())) {
                m_search->setFocus(Qt::OtherFocusReason);
                m_search->setText(key->text());
                m_search->deselect();
                m_search->setCursorPosition(int(m_search->text().size()));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

TFBukuBesar *OpenBukuBesar(const QString &code, const QDate &from, const QDate &to)
{
    auto *window = new TFBukuBesar;
    window->ShowCOA(false);
    RunAction([&] { window->LoadGL(code, from, to); });
    RegisterChild(window);
    return window;
}

TFBukuBesar *OpenBukuBesarKas()
{
    const LedgerPeriod period = CurrentFiscalPeriod(CurrentUnit().kode);
    const QString code = GeneralAccountPrefix(QStringLiteral("PREFIX_KAS")).leftJustified(7, u'0', true);
    auto *window = new TFBukuBesar;
    RunAction([&] { window->LoadGL(code, period.from, period.to); });
    RegisterChild(window);
    return window;
}
