/*
 * Lists the current unit's journals over a date range, using three kinds of rows from
 * gen_jurnal_list that the tipe field tells apart: a header per journal (jurnal), its lines
 * (detail) and a total (jumlah). The window is a ListWindow over the grid gGL. listQuery supplies
 * the call, each column's cellText hook passes its formatted value through DaftarJurnalCellText to
 * blank or indent it by kind, and the row look colours each row by kind. The actions re-read the
 * list, switch grouping on and off, and swap the order of two ticked journals through
 * ExchangeJurnalId.
 */
#include "accounting/u_daftar_jurnal.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/jurnal.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

const QColor HeaderBackground(240, 255, 170);
const QColor TotalBackground(174, 175, 173);

QString kindOf(const DataSet &ds, int row)
{
    return ds.valueAt(row, ds.fieldIndex(QStringLiteral("tipe"))).toString().toLower();
}

}  // namespace

// Kind and field are lowered, so case does not matter. A header row hides debet and kredit. A
// detail row indents keterangan by eight spaces and keeps only debet, kredit and rek_name. A total
// row replaces keterangan with "Transaksi by: <user>.      Jumlah: " and keeps the same three
// fields. Any other kind shows its text unchanged; for example, tipe "Detail" with field tgl_buku
// shows nothing.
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
    : ListWindow(QStringLiteral("gGL"), parent)
{
    setObjectName(QStringLiteral("FDaftarJurnal"));
    setWindowTitle(QStringLiteral("Daftar Jurnal"));
    // Wide enough for the debit and credit columns (the work area bounds it on a smaller
    // screen).
    resize(1366, 560);

    // A row is its kind, its journal and its line; the ticked and current rows are found
    // again by them after a re-read.
    setKeyFields({QStringLiteral("tipe"), QStringLiteral("idjurnal"), QStringLiteral("idjurnal_detail")});
    buildColumns();
    buildActions();
    // buildFilter looks up acGroup, so buildActions must already have run.
    buildFilter();
    setFocusProxy(grid()->view());

    // The first read uses yesterday to today, which is why the range is set before
    // refreshShowingErrors.
    const QDate today = QDate::currentDate();
    setDateRange(today.addDays(-1), today);
    refreshShowingErrors();
}

TFDaftarJurnal::~TFDaftarJurnal() = default;

void TFDaftarJurnal::buildActions()
{
    // Each action is created with NoPlace and then put by hand on the toolbar and the popup menu
    // below, in the order shown there.
    QAction *close = addCloseAction(NoPlace);
    QAction *refresh = addRefreshAction(NoPlace);
    // "Delete" re-reads the list; nothing is deleted here.
    QAction *remove = addListAction(
        QStringLiteral("acDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        [this] { this->refresh(); }, NoPlace);
    QAction *print = addListAction(
        QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { this->print(); }, NoPlace);
    QAction *group = addListAction(QStringLiteral("acGroup"), QStringLiteral("Group"),
                                   QKeySequence(Qt::CTRL | Qt::Key_G), {}, NoPlace);
    // Group runs nothing when triggered; its toggled signal drives the grid's grouping, so the
    // check box in the filter row groups too.
    group->setCheckable(true);
    connect(group, &QAction::toggled, this, [this](bool on) { grid()->setGrouping(on); });
    QAction *swap = addListAction(
        QStringLiteral("Action1"), QStringLiteral("Tukar Urutan"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X),
        [this] { swapJournals(); }, NoPlace);

    // The split button "Jurnal": its face does nothing; its drop-down offers the main
    // window's "Transaksi" items themselves.
    auto *jurnalButton = new QToolButton(this);
    jurnalButton->setObjectName(QStringLiteral("btnJurnal"));
    jurnalButton->setText(QStringLiteral("Jurnal"));
    jurnalButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *jurnalMenu = new QMenu(jurnalButton);
    jurnalMenu->setObjectName(QStringLiteral("PopupJurnal"));
    // When MainWindowMenu finds no such menu, the drop-down stays empty.
    if (QMenu *transaksi = MainWindowMenu(QStringLiteral("ransaksi1")))
        jurnalMenu->addActions(transaksi->actions());
    jurnalButton->setMenu(jurnalMenu);

    toolBar()->setObjectName(QStringLiteral("ToolBar1"));
    toolBar()->addActions({close, remove, print, refresh, group});
    toolBar()->addSeparator();
    toolBar()->addWidget(jurnalButton);

    popupMenu()->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu()->addAction(QStringLiteral("Jurnal"));  // there and does nothing
    popupMenu()->addActions({swap, print, refresh, remove, group});
}

void TFDaftarJurnal::buildColumns()
{
    TDBGridEh *gGL = grid();
    gGL->setRowNumberInterval(5);
    // A ticked row is enough: rows are not selected by dragging, and an empty period
    // shows an empty grid.
    gGL->setMultiSelect(false);
    gGL->setEmptyDataNoticeVisible(false);
    // The rows stand as the database lays them out: a journal's rows keep together.
    gGL->setSortMarkersEnabled(false);
    gGL->setSortsDataSet(false);
    // For each column this builds a cellText hook. The hook reads the raw value, formats it by the
    // column's format (money through the grid's moneyText), then lets the row's tipe and user
    // decide the final text.
    auto byKind = [gGL](const QString &field, ColumnFormat format) {
        return [gGL, field, format](const DataSet &ds, int row) {
            const QVariant value = ds.valueAt(row, ds.fieldIndex(field));
            const QString text = FormatCell(format, value, [gGL](double amount) { return gGL->moneyText(amount); });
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
    // A journal's voucher number ("KP001TPO-20261214-00001") stands in its bold header
    // row: the column holds it whole, whatever the letters of its series.
    QFont bold = gGL->font();
    bold.setBold(true);
    // Measured in the bold font because header rows are bold; 16 pixels are added as margin, and
    // the bukti column takes the larger of 180 and this width.
    const int voucherWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("KP001MMM-20261214-00000")) + 16;
    for (const Column &c :
         {Column{"tgl_buku", "Tgl. Buku", ColumnFormat::Date, 90}, Column{"bukti", "No Bukti", ColumnFormat::Text, 180},
          Column{"tgl_bukti", "Tgl Bukti", ColumnFormat::Date, 90}, Column{"jenis", "Jenis", ColumnFormat::Text, 60},
          Column{"rekening", "Rekening", ColumnFormat::Text, 70},
          Column{"keterangan", "Keterangan", ColumnFormat::Text, 300},
          Column{"rek_name", "Perkiraan", ColumnFormat::Text, 260}, Column{"debet", "Debet", ColumnFormat::Money, 110},
          Column{"kredit", "Kredit", ColumnFormat::Money, 110}}) {
        const QString field = QString::fromLatin1(c.field);
        // rekening is added but hidden; it still gets a cellText hook like the visible columns.
        GridColumn column{.field = field,
                          .title = QString::fromLatin1(c.title),
                          .format = c.format,
                          .width = field == QLatin1String("bukti") ? qMax(c.width, voucherWidth) : c.width,
                          .visible = field != QLatin1String("rekening"),
                          .cellText = byKind(field, c.format)};
        if (field == QLatin1String("keterangan"))
            column.cellAlignment = [](const DataSet &ds, int row) -> Qt::Alignment {
                return (kindOf(ds, row) == QLatin1String("jumlah") ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            };
        gGL->addColumn(column);
    }
    // The description and the account take the room the other columns leave, as far as
    // their text needs it.
    gGL->setColumnsFitText({QStringLiteral("keterangan"), QStringLiteral("rek_name")}, true);
    // Header rows are bold navy on light green, total rows bold on grey, and every other row plain
    // on white.
    gGL->setRowLook([](const DataSet &ds, int row, DataGrid::RowLook &look) {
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
}

void TFDaftarJurnal::buildFilter()
{
    addDateRangeFilter(QStringLiteral("&Mulai Tanggal"), QStringLiteral("&Sampai Tanggal"));
    QHBoxLayout *periodRow = filterRow();
    // The check box "Group" and the check item of the same name are one switch.
    auto *groupBox = new QCheckBox(QStringLiteral("Group"), this);
    groupBox->setObjectName(QStringLiteral("cbGroup"));
    QAction *group = action(QStringLiteral("acGroup"));
    // The two connections form a loop that stops, because setChecked emits toggled only when the
    // state actually changes.
    connect(groupBox, &QCheckBox::toggled, group, &QAction::setChecked);
    connect(group, &QAction::toggled, groupBox, &QCheckBox::setChecked);
    periodRow->addWidget(groupBox);
    periodRow->addStretch(1);
}

SqlCondition DaftarJurnalCall(const QString &unit, const QDate &from, const QDate &to)
{
    // The routine takes the days around the period.
    return {QStringLiteral("call gen_jurnal_list(:unit, :sebelum, :sesudah)"),
            {{QStringLiteral("unit"), unit},
             {QStringLiteral("sebelum"), from.addDays(-1)},
             {QStringLiteral("sesudah"), to.addDays(1)}}};
}

SqlCondition TFDaftarJurnal::listQuery() const
{
    // firstDate and lastDate are the two date pickers of the filter row.
    return DaftarJurnalCall(CurrentUnit().kode, firstDate(), lastDate());
}

void TFDaftarJurnal::swapJournals()
{
    DataSet *rows = this->rows();
    if (!rows->isActive() || rows->isEmpty())
        return;
    const QList<Bookmark> ticked = grid()->selectedBookmarks();
    // Exactly two ticked rows are required; any other count only shows a hint.
    if (ticked.size() != 2) {
        ShowInformasi(QStringLiteral("Pilih dua baris data untuk ditukar posisi urutannya."));
        return;
    }
    const int idField = rows->fieldIndex(QStringLiteral("idjurnal"));
    const qint64 first = rows->valueAt(rows->rowOf(ticked.at(0)), idField).toLongLong();
    const qint64 second = rows->valueAt(rows->rowOf(ticked.at(1)), idField).toLongLong();
    // The current row is saved before the re-read and restored afterwards, whether or not the swap
    // succeeded; the key fields let it be found again.
    const Bookmark current = rows->bookmark();
    if (!ExchangeJurnalId(first, second))
        ShowPeringatan(QStringLiteral("Penukaran urutan jurnal gagal."));
    else
        refresh();
    rows->gotoBookmark(current);
}

void TFDaftarJurnal::print()
{
    // Printing the list is not offered; an empty list says so.
    if (!rows()->isActive() || rows()->isEmpty())
        ShowInformasi(QStringLiteral("Tidak ada data transaksi..."));
}
