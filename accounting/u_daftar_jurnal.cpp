#include "accounting/u_daftar_jurnal.h"

#include "core/busy_cursor.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/forms/window_actions.h"
#include "core/jurnal.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/window_tool_bar.h"
#include "session/session_state.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor HeaderBackground(240, 255, 170);
const QColor TotalBackground(174, 175, 173);

QString kindOf(const DataSet &ds, int row)
{
    return ds.valueAt(row, ds.fieldIndex(QStringLiteral("tipe"))).toString().toLower();
}

}  // namespace

QString DaftarJurnalCellText(const QString &tipe, const QString &field, const QString &text, const QString &user)
{
    const QString kind = tipe.toLower();
    const QString name = field.toLower();
    const bool amountOrAccount =
        name == QLatin1String("debet") || name == QLatin1String("kredit") || name == QLatin1String("rek_name");
    if (kind == QLatin1String("jurnal"))
        return name == QLatin1String("debet") || name == QLatin1String("kredit") ? QString() : text;
    if (kind == QLatin1String("detail")) {
        if (name == QLatin1String("keterangan"))
            return QString(8, u' ') + text;
        return amountOrAccount ? text : QString();
    }
    if (kind == QLatin1String("jumlah")) {
        if (name == QLatin1String("keterangan"))
            return QStringLiteral("Transaksi by: ") + user + QStringLiteral(".      Jumlah: ");
        return amountOrAccount ? text : QString();
    }
    return text;
}

TFDaftarJurnal::TFDaftarJurnal(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FDaftarJurnal"));
    setWindowTitle(QStringLiteral("Daftar Jurnal"));
    // Wide enough for the debit and credit columns (the work area bounds it on a smaller
    // screen).
    resize(1366, 560);

    m_jurnal = new DataSet(this);
    // A row is its kind, its journal and its line; the ticked and current rows are found
    // again by them after a re-read.
    m_jurnal->setKeyFields({QStringLiteral("tipe"), QStringLiteral("idjurnal"), QStringLiteral("idjurnal_detail")});
    buildActions();
    buildView();

    const QDate today = QDate::currentDate();
    {
        const QSignalBlocker block1(m_dp1);
        const QSignalBlocker block2(m_dp2);
        m_dp1->setDate(today.addDays(-1));
        m_dp2->setDate(today);
    }
    RunAction([this] { refresh(); });
}

TFDaftarJurnal::~TFDaftarJurnal() = default;

QAction *TFDaftarJurnal::addFormAction(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    return AddWindowAction(this, name, caption, shortcut);
}

QAction *TFDaftarJurnal::action(const QString &name) const
{
    return WindowAction(this, name);
}

void TFDaftarJurnal::buildActions()
{
    connect(addFormAction(QStringLiteral("acClose"), QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_F4)),
            &QAction::triggered, this, &TFDaftarJurnal::closeForm);
    connect(addFormAction(QStringLiteral("acRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, [this] { RunAction([this] { refresh(); }); });
    // "Delete" re-reads the list; nothing is deleted here.
    connect(addFormAction(QStringLiteral("acDelete"), QStringLiteral("Delete"),
                          QKeySequence(Qt::CTRL | Qt::Key_Delete)),
            &QAction::triggered, this, [this] { RunAction([this] { refresh(); }); });
    connect(addFormAction(QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &TFDaftarJurnal::print);
    QAction *group =
        addFormAction(QStringLiteral("acGroup"), QStringLiteral("Group"), QKeySequence(Qt::CTRL | Qt::Key_G));
    group->setCheckable(true);
    connect(group, &QAction::toggled, this, [this](bool on) { m_grid->setGrouping(on); });
    connect(addFormAction(QStringLiteral("Action1"), QStringLiteral("Tukar Urutan"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X)),
            &QAction::triggered, this, [this] { RunAction([this] { swapJournals(); }); });
}

void TFDaftarJurnal::buildView()
{
    m_dp1 = NewPeriodDateEdit(QStringLiteral("dp1"), this);
    m_dp2 = NewPeriodDateEdit(QStringLiteral("dp2"), this);
    auto *label1 = new QLabel(QStringLiteral("&Mulai Tanggal"), this);
    label1->setBuddy(m_dp1);
    auto *label2 = new QLabel(QStringLiteral("&Sampai Tanggal"), this);
    label2->setBuddy(m_dp2);
    connect(m_dp1, &QDateEdit::dateChanged, this, [this] { RunAction([this] { refresh(); }); });
    connect(m_dp2, &QDateEdit::dateChanged, this, [this] { RunAction([this] { refresh(); }); });

    // The split button "Jurnal": its face does nothing; its drop-down offers the main
    // window's "Transaksi" items themselves.
    m_jurnalButton = new QToolButton(this);
    m_jurnalButton->setObjectName(QStringLiteral("btnJurnal"));
    m_jurnalButton->setText(QStringLiteral("Jurnal"));
    m_jurnalButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *jurnalMenu = new QMenu(m_jurnalButton);
    jurnalMenu->setObjectName(QStringLiteral("PopupJurnal"));
    if (QMenu *transaksi = MainWindowMenu(QStringLiteral("ransaksi1")))
        jurnalMenu->addActions(transaksi->actions());
    m_jurnalButton->setMenu(jurnalMenu);

    m_toolBar = new WindowToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"acClose", "acDelete", "acPrint", "acRefresh", "acGroup"})
        m_toolBar->addAction(action(QString::fromLatin1(name)));
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_jurnalButton);

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("gGL"));
    m_grid->setRowNumbersVisible(true);
    m_grid->setRowNumberInterval(5);
    m_grid->setRowCheckBoxes(true);
    // The rows stand as the database lays them out: a journal's rows keep together.
    m_grid->setSortMarkersEnabled(false);
    m_grid->setSortsDataSet(false);
    auto byKind = [this](const QString &field, ColumnFormat format) {
        return [this, field, format](const DataSet &ds, int row) {
            const QVariant value = ds.valueAt(row, ds.fieldIndex(field));
            const QString text = FormatCell(format, value, [this](double amount) { return m_grid->moneyText(amount); });
            return DaftarJurnalCellText(kindOf(ds, row), field, text,
                                        ds.valueAt(row, ds.fieldIndex(QStringLiteral("user"))).toString());
        };
    };
    struct Column
    {
        const char *field;
        const char *title;
        ColumnFormat format;
        int width;
    };
    for (const Column &c :
         {Column{"tgl_buku", "Tgl. Buku", ColumnFormat::Date, 90}, Column{"bukti", "No Bukti", ColumnFormat::Text, 180},
          Column{"tgl_bukti", "Tgl Bukti", ColumnFormat::Date, 90}, Column{"jenis", "Jenis", ColumnFormat::Text, 60},
          Column{"rekening", "Rekening", ColumnFormat::Text, 70},
          Column{"keterangan", "Keterangan", ColumnFormat::Text, 300},
          Column{"rek_name", "Perkiraan", ColumnFormat::Text, 220}, Column{"debet", "Debet", ColumnFormat::Money, 110},
          Column{"kredit", "Kredit", ColumnFormat::Money, 110}}) {
        const QString field = QString::fromLatin1(c.field);
        GridColumn column{.field = field,
                          .title = QString::fromLatin1(c.title),
                          .format = c.format,
                          .width = c.width,
                          .visible = field != QLatin1String("rekening"),
                          .cellText = byKind(field, c.format)};
        if (field == QLatin1String("keterangan"))
            column.cellAlignment = [](const DataSet &ds, int row) -> Qt::Alignment {
                return (kindOf(ds, row) == QLatin1String("jumlah") ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            };
        m_grid->addColumn(column);
    }
    m_grid->setRowLook([](const DataSet &ds, int row, DataGrid::RowLook &look) {
        const QString kind = kindOf(ds, row);
        if (kind == QLatin1String("jurnal")) {
            look.bold = true;
            look.text = QColor(Qt::darkBlue);  // navy
            look.background = HeaderBackground;
        } else if (kind == QLatin1String("jumlah")) {
            look.bold = true;
            look.background = TotalBackground;
        } else {
            look.background = QColor(Qt::white);
        }
    });
    m_grid->setDataSet(m_jurnal);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->addAction(QStringLiteral("Jurnal"));  // there and does nothing
    for (const char *name : {"Action1", "acPrint", "acRefresh", "acDelete", "acGroup"})
        m_popup->addAction(action(QString::fromLatin1(name)));
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->view()->viewport()->mapToGlobal(pos)); });

    auto *periodRow = NewFieldRow(4, 4, 4, 4);
    periodRow->addWidget(label1);
    periodRow->addWidget(m_dp1);
    periodRow->addSpacing(12);
    periodRow->addWidget(label2);
    periodRow->addWidget(m_dp2);
    periodRow->addSpacing(12);
    // The check box "Group" and the check item of the same name are one switch.
    auto *groupBox = new QCheckBox(QStringLiteral("Group"), this);
    groupBox->setObjectName(QStringLiteral("cbGroup"));
    QAction *group = action(QStringLiteral("acGroup"));
    connect(groupBox, &QCheckBox::toggled, group, &QAction::setChecked);
    connect(group, &QAction::toggled, groupBox, &QCheckBox::setChecked);
    periodRow->addWidget(groupBox);
    periodRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(periodRow);
    layout->addWidget(m_grid, 1);
    setFocusProxy(m_grid->view());
}

QString DaftarJurnalCall(const QString &unit, const QDate &from, const QDate &to)
{
    // A CALL goes as plain text; its values only through QStr. The routine takes the days
    // around the period.
    return QStringLiteral("call gen_jurnal_list(") + QStr(unit) + QStringLiteral(", ") + QStr(DateToSql(from.addDays(-1)))
        + QStringLiteral(",") + QStr(DateToSql(to.addDays(1))) + QStringLiteral(");");
}

void TFDaftarJurnal::refresh()
{
    const Bookmark current = m_jurnal->isActive() ? m_jurnal->bookmark() : Bookmark();
    const BusyCursor busy;
    m_jurnal->setQuery(RequireKoneksi(), DaftarJurnalCall(CurrentUnit().kode, m_dp1->date(), m_dp2->date()));
    m_jurnal->open();
    if (!current.isNull())
        m_jurnal->gotoBookmark(current);
    emit listLoaded();
}

void TFDaftarJurnal::swapJournals()
{
    if (!m_jurnal->isActive() || m_jurnal->isEmpty())
        return;
    const QList<Bookmark> ticked = m_grid->selectedBookmarks();
    if (ticked.size() != 2) {
        ShowInformasi(QStringLiteral("Pilih dua baris data untuk ditukar posisi urutannya."));
        return;
    }
    const int idField = m_jurnal->fieldIndex(QStringLiteral("idjurnal"));
    const qint64 first = m_jurnal->valueAt(m_jurnal->rowOf(ticked.at(0)), idField).toLongLong();
    const qint64 second = m_jurnal->valueAt(m_jurnal->rowOf(ticked.at(1)), idField).toLongLong();
    const Bookmark current = m_jurnal->bookmark();
    if (!ExchangeJurnalId(first, second))
        ShowPeringatan(QStringLiteral("Penukaran urutan jurnal gagal."));
    else
        refresh();
    m_jurnal->gotoBookmark(current);
}

void TFDaftarJurnal::print()
{
    // Printing the list is not offered; an empty list says so.
    if (!m_jurnal->isActive() || m_jurnal->isEmpty())
        ShowInformasi(QStringLiteral("Tidak ada data transaksi..."));
}

void TFDaftarJurnal::closeForm()
{
    CloseWindowFrame(this);
}
