#include "accounting/u_buku_besar.h"

#include "accounting/u_detail_jurnal.h"
#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/forms/form_builder.h"
#include "core/forms/window_actions.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/app_paths.h"
#include "core/records/date_utils.h"
#include "core/records/db_lookups.h"
#include "core/records/jurnal.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/timer_action.h"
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

struct TFBukuBesar::Private
{
    QString account;
    QString prefix;  // the digits the account's level owns
    QString vkode;   // dotted code
    QString name;    // the account's name
    QDate from;
    QDate to;
    double opening = 0;

    DataSet *chart = nullptr;
    DataSet *tree = nullptr;
    DataSet *gl = nullptr;
    TDBGridEh *treeGrid = nullptr;
    TDBGridEh *ledgerGrid = nullptr;
    QLineEdit *search = nullptr;
    QWidget *treePanel = nullptr;
    QSplitter *splitter = nullptr;
    QDateEdit *dp1 = nullptr;
    QDateEdit *dp2 = nullptr;
    QToolBar *toolBar = nullptr;
    QMenu *popup = nullptr;
    QMenu *treePopup = nullptr;
    QTimer *treePick = nullptr;  // a move through the tree loads once the user rests
    bool movingTree = false;     // the code moves the tree: no load of its own
};

TFBukuBesar::TFBukuBesar(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FBukuBesar"));
    setWindowTitle(QStringLiteral("Buku Besar"));
    // Wide enough for the amounts and the balance beside the chart of accounts (the work
    // area bounds it on a smaller screen).
    resize(1366, 600);

    d->chart = new DataSet(this);
    d->tree = new DataSet(this);
    d->gl = new DataSet(this);
    defineLedgerFields(*d->gl);
    // Line ids stay what they are when two journals swap their ids: the current row and
    // the ticked rows are found again by them after a re-read.
    d->gl->setKeyFields({QStringLiteral("id_detail")});
    d->tree->setKeyFields({QStringLiteral("kode")});

    d->treePick = new QTimer(this);
    d->treePick->setSingleShot(true);
    d->treePick->setInterval(TreePickDelayMs);
    connect(d->treePick, &QTimer::timeout, this, [this] { RunTimerAction(this, [this] { pickTreeAccount(); }); });

    buildActions();
    buildView();

    const QDate today = QDate::currentDate();
    {
        const QSignalBlocker block1(d->dp1);
        const QSignalBlocker block2(d->dp2);
        d->dp1->setDate(today.addDays(-1));
        d->dp2->setDate(today);
    }
    d->from = d->dp1->date();
    d->to = d->dp2->date();
    RunAction([this] { refreshTree(); });
}

TFBukuBesar::~TFBukuBesar() = default;

QString TFBukuBesar::account() const
{
    return d->account;
}

QDate TFBukuBesar::periodStart() const
{
    return d->from;
}

QDate TFBukuBesar::periodEnd() const
{
    return d->to;
}

double TFBukuBesar::openingBalance() const
{
    return d->opening;
}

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
    AddRefreshAction(this, [this] { LoadGL(d->account, d->from, d->to); });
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
    // The tree's fields come before the ledger's in the tab order, as they are made.
    QWidget *tree = buildTree();
    QWidget *ledger = buildLedger();
    d->splitter = new QSplitter(Qt::Horizontal, this);
    d->splitter->setObjectName(QStringLiteral("Splitter1"));
    d->splitter->addWidget(tree);
    d->splitter->addWidget(ledger);
    d->splitter->setStretchFactor(1, 1);
    d->splitter->setSizes({240, 900});

    d->toolBar = new WindowToolBar(this);
    d->toolBar->setObjectName(QStringLiteral("ToolBar1"));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"acClose", "acJurnal", "acPrint", "acRefresh", "acShowCOA"})
        d->toolBar->addAction(action(QString::fromLatin1(name)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->toolBar);
    layout->addWidget(d->splitter, 1);
}

void TFBukuBesar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window opens on its ledger. (Not by a focus proxy of the window: in a child
    // window that takes the window's fields out of the Tab order.)
    if (!focusWidget())
        d->ledgerGrid->view()->setFocus(Qt::OtherFocusReason);
}

// The left: the account tree and its search.
QWidget *TFBukuBesar::buildTree()
{
    d->treePanel = new QWidget(this);
    d->treePanel->setObjectName(QStringLiteral("PanelCOA"));
    d->search = new QLineEdit(d->treePanel);
    d->search->setClearButtonEnabled(true);
    d->search->installEventFilter(this);
    connect(d->search, &QLineEdit::textChanged, this, [this] { RunAction([this] { applySearch(); }); });
    auto *searchBox = new QWidget(d->treePanel);
    FormBuilder searchRow(searchBox);
    searchRow.grid()->setContentsMargins(0, 0, 0, 0);
    searchRow.grid()->setHorizontalSpacing(4);
    searchRow.row(QStringLiteral("Cari &Data"), {{.field = d->search, .name = "eCariCOA"}});
    searchRow.setFieldStretch(1);

    d->treeGrid = new TDBGridEh(d->treePanel);
    d->treeGrid->setObjectName(QStringLiteral("gCOA"));
    d->treeGrid->setSearchPanelEnabled(false);  // typing searches through "Cari Data"
    d->treeGrid->setSortMarkersEnabled(false);
    d->treeGrid->setSortsDataSet(false);
    d->treeGrid->addColumn({.field = QStringLiteral("rekening"), .title = QStringLiteral("Rekening"), .width = 260});
    d->treeGrid->addColumn(
        {.field = QStringLiteral("tipe"), .title = QStringLiteral("Tipe"), .width = 40, .visible = false});
    d->treeGrid->setTree(QStringLiteral("kode"), QStringLiteral("induk"), QStringLiteral("rekening"));
    d->treeGrid->setRowLook([](const DataSet &ds, int row, DataGrid::RowLook &look) {
        const int level = ds.valueAt(row, ds.fieldIndex(QStringLiteral("level"))).toInt();
        look.bold = level == 1 || level == 2;
    });
    d->treeGrid->setDataSet(d->tree);
    d->treeGrid->view()->installEventFilter(this);
    connect(d->tree, &DataSet::currentRowChanged, this, [this] {
        if (!d->movingTree)
            d->treePick->start();
    });
    connect(d->treeGrid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid()) {
            d->treePick->stop();
            RunAction([this] { pickTreeAccount(); });
        }
    });
    d->treePopup = new QMenu(this);
    d->treePopup->setObjectName(QStringLiteral("PopupCOA"));
    QAction *treeRefresh = d->treePopup->addAction(QStringLiteral("Refresh"));
    connect(treeRefresh, &QAction::triggered, this, [this] { RunAction([this] { refreshTree(); }); });
    d->treeGrid->setPopupMenu(d->treePopup);

    auto *treeLayout = new QVBoxLayout(d->treePanel);
    treeLayout->setContentsMargins(4, 4, 0, 4);
    treeLayout->addWidget(searchBox);
    treeLayout->addWidget(d->treeGrid, 1);
    return d->treePanel;
}

// The right: the period and the ledger.
QWidget *TFBukuBesar::buildLedger()
{
    auto *ledgerPanel = new QWidget(this);
    d->dp1 = NewPeriodDateEdit(QStringLiteral("dp1"), ledgerPanel);
    d->dp2 = NewPeriodDateEdit(QStringLiteral("dp2"), ledgerPanel);
    auto *periodBox = new QWidget(ledgerPanel);
    FormBuilder period(periodBox);
    period.grid()->setContentsMargins(0, 0, 0, 0);
    period.row(QStringLiteral("&Mulai Tanggal"), {{.field = d->dp1}});
    period.column(1, 12);
    period.row(QStringLiteral("&Sampai Tanggal"), {{.field = d->dp2}});
    period.grid()->setColumnStretch(period.grid()->columnCount(), 1);  // the dates keep their width
    connect(d->dp1, &QDateEdit::dateChanged, this, &TFBukuBesar::datesChanged);
    connect(d->dp2, &QDateEdit::dateChanged, this, &TFBukuBesar::datesChanged);

    d->ledgerGrid = new TDBGridEh(ledgerPanel);
    d->ledgerGrid->setObjectName(QStringLiteral("gGL"));
    d->ledgerGrid->setRowNumbersVisible(true);
    d->ledgerGrid->setRowCheckBoxes(true);
    // The rows keep their booking order: the running balance reads down the page.
    d->ledgerGrid->setSortMarkersEnabled(false);
    d->ledgerGrid->setSortsDataSet(false);
    d->ledgerGrid->addColumn({.field = QStringLiteral("tgl_buku"),
                              .title = QStringLiteral("Tgl. Buku"),
                              .format = ColumnFormat::Date,
                              .width = 80});
    d->ledgerGrid->addColumn({.field = QStringLiteral("bukti"), .title = QStringLiteral("No Bukti"), .width = 180});
    d->ledgerGrid->addColumn({.field = QStringLiteral("tgl_bukti"),
                              .title = QStringLiteral("Tgl Bukti"),
                              .format = ColumnFormat::Date,
                              .width = 80});
    d->ledgerGrid->addColumn(
        {.field = QStringLiteral("jenis_ket"), .title = QStringLiteral("Jenis Transaksi"), .width = 110});
    d->ledgerGrid->addColumn(
        {.field = QStringLiteral("rekening"), .title = QStringLiteral("Rekening"), .width = 200, .visible = false});
    d->ledgerGrid->addColumn({.field = QStringLiteral("uraian"), .title = QStringLiteral("Uraian"), .width = 230});
    d->ledgerGrid->addColumn({.field = QStringLiteral("debet"),
                              .title = QStringLiteral("Debet"),
                              .format = ColumnFormat::Money,
                              .width = 120,
                              .footer = FooterKind::Sum});
    d->ledgerGrid->addColumn({.field = QStringLiteral("kredit"),
                              .title = QStringLiteral("Kredit"),
                              .format = ColumnFormat::Money,
                              .width = 120,
                              .footer = FooterKind::Sum});
    d->ledgerGrid->addColumn({.field = QStringLiteral("saldo"),
                              .title = QStringLiteral("Saldo"),
                              .format = ColumnFormat::Money,
                              .width = 125,
                              .footer = FooterKind::Text});
    d->ledgerGrid->setDataSet(d->gl);
    // The kind and the description take the room the other columns leave (the account
    // tree hidden), as far as their text needs it.
    d->ledgerGrid->setColumnsFitText({QStringLiteral("jenis_ket"), QStringLiteral("uraian")}, true);

    d->popup = new QMenu(this);
    d->popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char *name : {"acDetail", "acJurnal", "Action1", "acPrint", "acRefresh", "acDelete"})
        d->popup->addAction(action(QString::fromLatin1(name)));
    d->popup->setDefaultAction(action(QStringLiteral("acDetail")));
    connect(d->ledgerGrid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            RunAction([this] { showJournal(); });
    });
    d->ledgerGrid->setPopupMenu(d->popup);

    auto *ledgerLayout = new QVBoxLayout(ledgerPanel);
    ledgerLayout->setContentsMargins(0, 4, 4, 4);
    ledgerLayout->addWidget(periodBox);
    ledgerLayout->addWidget(d->ledgerGrid, 1);
    return ledgerPanel;
}

void TFBukuBesar::ShowCOA(bool show)
{
    QAction *toggle = action(QStringLiteral("acShowCOA"));
    if (toggle->isChecked() != show) {
        const QSignalBlocker block(toggle);
        toggle->setChecked(show);
    }
    d->treePanel->setVisible(show);
    d->splitter->handle(1)->setVisible(show);
}

bool TFBukuBesar::isCOAShown() const
{
    return action(QStringLiteral("acShowCOA"))->isChecked();
}

QString TFBukuBesar::accountText() const
{
    return d->account.isEmpty() ? QString() : d->vkode + QStringLiteral(" - ") + d->name;
}

double TFBukuBesar::closingBalance() const
{
    const int saldo = d->gl->fieldIndex(QStringLiteral("saldo"));
    return d->gl->isEmpty() ? d->opening : d->gl->valueAt(d->gl->rowCount() - 1, saldo).toDouble();
}

// ---------------------------------------------------------------- the tree

void TFBukuBesar::refreshTree()
{
    const BusyCursor busy;
    d->chart->setQuery(RequireKoneksi(), ChartSql);
    d->chart->open();
    applySearch();
}

void TFBukuBesar::applySearch()
{
    if (!d->chart->isActive())
        return;
    const QString text = d->search->text();
    d->chart->setFiltered(false);
    if (!IsBlank(text)) {
        // Matches keep their ancestors, so that each shows in its place in the tree.
        const int kodeField = d->chart->fieldIndex(QStringLiteral("kode"));
        const int indukField = d->chart->fieldIndex(QStringLiteral("induk"));
        const int nameField = d->chart->fieldIndex(QStringLiteral("rekening"));
        QHash<QString, QString> parentOf;
        QList<QString> matches;
        for (int row = 0; row < d->chart->rowCount(); ++row) {
            const QString kode = d->chart->valueAt(row, kodeField).toString();
            parentOf.insert(kode, d->chart->valueAt(row, indukField).toString());
            if (LikeContains(d->chart->valueAt(row, nameField).toString(), text))
                matches.append(kode);
        }
        QSet<QString> keep;
        for (QString kode : std::as_const(matches))
            while (!kode.isEmpty() && !keep.contains(kode)) {
                keep.insert(kode);
                kode = parentOf.value(kode);
            }
        d->chart->setFilter(
            [keep, kodeField](const DataRow &row) { return keep.contains(row.value(kodeField).toString()); });
        d->chart->setFiltered(true);
    }
    d->movingTree = true;
    d->tree->copyFrom(*d->chart);
    if (!d->account.isEmpty())
        d->tree->locate(QStringLiteral("kode"), d->account);
    d->movingTree = false;
}

void TFBukuBesar::pickTreeAccount()
{
    if (!d->tree->isActive() || d->tree->isEmpty() || d->tree->currentRow() < 0)
        return;
    const QString kode = d->tree->value(QStringLiteral("kode")).toString();
    LoadGL(kode, d->from, d->to);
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
        d->account = code.trimmed();
        d->vkode = account.value(QStringLiteral("vkode")).toString();
        d->name = account.value(QStringLiteral("rekening")).toString();
        d->prefix = account.value(QStringLiteral("prefix")).toString();
    }
    account.close();

    if (!d->account.isEmpty() && d->tree->isActive()) {
        d->movingTree = true;
        d->tree->locate(QStringLiteral("kode"), d->account);
        d->movingTree = false;
        d->treePick->stop();
    }

    d->from = from;
    d->to = to;
    {
        const QSignalBlocker block1(d->dp1);
        const QSignalBlocker block2(d->dp2);
        d->dp1->setDate(from);
        d->dp2->setDate(to);
    }
    readLedger();
}

void TFBukuBesar::readLedger()
{
    const BusyCursor busy;
    const Bookmark current = d->gl->isActive() ? d->gl->bookmark() : Bookmark();
    d->opening = 0;
    // An account whose level owns no digits would match every line: it has no ledger.
    if (d->account.isEmpty() || d->prefix.isEmpty()) {
        if (!d->gl->isActive())
            d->gl->open();
        d->gl->emptyTable();
        emit ledgerLoaded();
        return;
    }
    const QString unit = CurrentUnit().kode;
    DbQuery opening(RequireKoneksi(), OpeningSql);
    opening.bind(QStringLiteral("prefix"), d->prefix);
    opening.bind(QStringLiteral("kdunit"), unit);
    opening.bind(QStringLiteral("t1"), d->from);
    opening.open();
    d->opening = opening.value(0).toDouble();
    opening.close();

    DbQuery lines(RequireKoneksi(), LedgerSql);
    lines.bind(QStringLiteral("opening"), d->opening);
    lines.bind(QStringLiteral("prefix"), d->prefix);
    lines.bind(QStringLiteral("t1"), d->from);
    lines.bind(QStringLiteral("t2"), d->to);
    lines.bind(QStringLiteral("kdunit"), unit);
    lines.open();
    d->gl->loadFrom(lines);
    if (!current.isNull())
        d->gl->gotoBookmark(current);
    emit ledgerLoaded();
}

void TFBukuBesar::datesChanged()
{
    d->from = d->dp1->date();
    d->to = d->dp2->date();
    RunAction([this] { LoadGL(d->account, d->from, d->to); });
}

void TFBukuBesar::swapJournals()
{
    if (!d->gl->isActive() || d->gl->isEmpty())
        return;
    const QList<Bookmark> ticked = d->ledgerGrid->selectedBookmarks();
    if (ticked.size() != 2) {
        ShowInformasi(QStringLiteral("Pilih dua baris data untuk ditukar posisi urutannya."));
        return;
    }
    const int idField = d->gl->fieldIndex(QStringLiteral("id"));
    const qint64 first = d->gl->valueAt(d->gl->rowOf(ticked.at(0)), idField).toLongLong();
    const qint64 second = d->gl->valueAt(d->gl->rowOf(ticked.at(1)), idField).toLongLong();
    const Bookmark current = d->gl->bookmark();
    if (!ExchangeJurnalId(first, second)) {
        ShowPeringatan(QStringLiteral("Penukaran urutan jurnal gagal."));
    } else {
        LoadGL(d->account, d->from, d->to);
    }
    d->gl->gotoBookmark(current);
}

void TFBukuBesar::showJournal()
{
    if (!d->gl->isActive() || d->gl->isEmpty())
        return;
    if (d->ledgerGrid->selectedBookmarks().size() > 1) {
        ShowInformasi(QStringLiteral("Pilih satu baris saja untuk dilihat detailnya."));
        return;
    }
    // A corrected journal moves the balances of every later line: read the ledger again
    // (readLedger returns to the current row while it is still there).
    if (ShowDetailJurnal(d->gl->value(QStringLiteral("id")).toLongLong(), this))
        readLedger();
}

Report *TFBukuBesar::prepareLedgerReport()
{
    // The report is of the window's own account, whatever the tree shows under a search.
    if (!d->chart->isActive() || (d->chart->isEmpty() && !d->chart->isFiltered())) {
        ShowInformasi(d->chart->isActive() ? QStringLiteral("Belum ada Chart Of Account [Rekening] pada sistem ini.")
                                           : QStringLiteral("Silahkan pilih Buku Besar..."));
        return nullptr;
    }
    if (d->account.isEmpty()) {
        ShowInformasi(QStringLiteral("Silahkan pilih Buku Besar..."));
        return nullptr;
    }
    if (d->gl->isEmpty()) {
        ShowInformasi(QStringLiteral("Tidak ada data transaksi..."));
        return nullptr;
    }
    MainFrame *frame = GetMainFrame();
    if (!frame)
        throw AppError(QStringLiteral("Laporan hanya dapat dicetak dari jendela utama."));
    Report &report = PrepareReport(frame->reportFrame(), ReportsDir() + QStringLiteral("/bk_gl_umum.fr3"));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("bkglumum"), *d->gl));
    SetReportText(report, QStringLiteral("Memo2"),
                  QStringLiteral("BUKU BESAR\r\nPer ") + DateToIndo(d->dp1->date()) + QStringLiteral(" sampai ")
                      + DateToIndo(d->dp2->date()));
    // The printed balances are the grid's: the opening, the movements of the footer and
    // the last running balance, so that paper and screen agree.
    SetReportText(report, QStringLiteral("MSaldo1"), FormatMoney(d->opening));
    SetReportText(report, QStringLiteral("MSaldo2"),
                  FormatMoney(d->ledgerGrid->footerSum(d->ledgerGrid->columnIndex(QStringLiteral("debet")))));
    SetReportText(report, QStringLiteral("MSaldo3"),
                  FormatMoney(d->ledgerGrid->footerSum(d->ledgerGrid->columnIndex(QStringLiteral("kredit")))));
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
        if (watched == d->search && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            && modifiers == Qt::NoModifier) {
            d->treeGrid->view()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (d->treeGrid && watched == d->treeGrid->view()) {
            if (IsEnterKey(key) && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
                d->treePick->stop();
                RunAction([this] { pickTreeAccount(); });
                return true;
            }
            if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                && isAsciiLetterOrDigit(key->text())) {
                d->search->setFocus(Qt::OtherFocusReason);
                d->search->setText(key->text());
                d->search->deselect();
                d->search->setCursorPosition(int(d->search->text().size()));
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
