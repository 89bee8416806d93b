/*
 * Shows the issued tickets of the current unit for one chosen month, one grid row per row of
 * vw_issued_flat. The constructor adds two computed fields, builds the columns that use them,
 * builds the actions, fills the period picker from the years present in trans_issued, and only
 * then loads, because listQuery() reads the picker's year and month. The payment column's "i"
 * button lists the current row's payment details through showPaymentInfo(); a plain click on that
 * column shows them in a balloon. Both paths read the current row through currentPaymentInfo(). An
 * event filter on the grid's view takes over Ctrl+Up, Ctrl+Down and Enter.
 */
#include "ticketing/u_issued_flat.h"

#include "core/controls/periode_bulan_tahun.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_show_plain_text.h"
#include "core/main_frame.h"
#include "core/records/airport_list.h"
#include "core/records/date_utils.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"
#include "ticketing/issued_flat_rules.h"
#include "ticketing/u_new_issued.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolBar>

namespace {

// The payment column is recognised by this key when it is built and when its cell or button is
// clicked, so its position in the grid does not matter.
const QString PaymentColumn = QStringLiteral("payment_type");

}  // namespace

TFIssuedFlat::TFIssuedFlat(QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
{
    setObjectName(QStringLiteral("FIssuedFlat"));
    setWindowTitle(QStringLiteral("Data Tiket Issued"));

    DataSet *flat = rows();
    // The month text is computed from tanggal for every row. It gives the Bulan column and its
    // group rows a value without reading it from the database.
    flat->addCalculatedField(QStringLiteral("bulan"), FieldType::Text, 30, [](const DataRow &row) {
        return MonthYearText(row.value(QStringLiteral("tanggal")).toDate());
    });
    // transit_ids is stored as comma-joined airport ids; this field turns them into IATA codes for
    // the Transit column.
    flat->addCalculatedField(QStringLiteral("kode_transits"), FieldType::Text, 100, [](const DataRow &row) {
        return AirportIdsToIata(row.value(QStringLiteral("transit_ids")).toString());
    });
    // Rows are identified by id_tiket, not by the view's id column.
    setKeyFields({QStringLiteral("id_tiket")});

    // Columns come after the computed fields, because bulan and kode_transits are shown as
    // columns. The period is set up before refresh(), because the query takes its month from the
    // picker.
    buildColumns();
    buildActions();
    setUpPeriod();
    refresh();
}

void TFIssuedFlat::buildColumns()
{
    TDBGridEh *gerek = grid();
    gerek->setEmptyDataText(QStringLiteral("Belum ada data."));
    // Helper for plain text columns; titles are read as UTF-8.
    auto text = [gerek](const char *field, const char *title, int width) {
        gerek->addColumn({.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = width});
    };
    // Helper for money columns 110 wide. Every call below passes true, so each money column gets a
    // sum in its footer.
    auto money = [gerek](const char *field, const char *title, bool sum) {
        gerek->addColumn({.field = QString::fromLatin1(field),
                          .title = QString::fromUtf8(title),
                          .format = ColumnFormat::Money,
                          .width = 110,
                          .footer = sum ? FooterKind::Sum : FooterKind::None});
    };
    // The "Jumlah :" label sits in this first column's footer; the ticket count appears in the
    // next column's footer.
    gerek->addColumn({.field = QStringLiteral("bulan"),
                      .title = QStringLiteral("Bulan"),
                      .width = 125,
                      .footer = FooterKind::Text,
                      .footerText = QStringLiteral("Jumlah :   ")});
    gerek->addColumn({.field = QStringLiteral("tanggal"),
                      .title = QStringLiteral("Tgl. Transaksi"),
                      .format = ColumnFormat::Date,
                      .width = 90,
                      .footer = FooterKind::Count});
    text("kode_booking", "Kode Booking", 90);
    text("kode_maskapai", "Airline", 55);
    text("pass_salutation", "Sebutan", 60);
    text("pass_name", "Nama", 180);
    // The longer of the two genders whole, also on the bold rows of unpaid tickets.
    text("sex", "J. Kel.", qMax(80, gerek->cellWidth(QStringLiteral("Perempuan"), true)));
    gerek->addColumn({.field = QStringLiteral("age"),
                      .title = QStringLiteral("Usia"),
                      .format = ColumnFormat::Integer,
                      .width = 45});
    text("no_tiket", "No. Tiket", 120);
    text("kode_departure", "Dari", 45);
    text("kode_arrival", "Ke", 45);
    text("kode_transits", "Transit", 80);
    text("flight_no", "Flight No.", 75);
    gerek->addColumn({.field = QStringLiteral("flight_date"),
                      .title = QStringLiteral("Tgl. Berangkat"),
                      .format = ColumnFormat::Date,
                      .width = 100});
    gerek->addColumn({.field = QStringLiteral("flight_time"),
                      .title = QStringLiteral("Jam Berangkat"),
                      .format = ColumnFormat::Time,
                      .width = 95});
    gerek->addColumn({.field = QStringLiteral("arrival_date"),
                      .title = QStringLiteral("Tgl. Tiba"),
                      .format = ColumnFormat::Date,
                      .width = 90});
    gerek->addColumn({.field = QStringLiteral("arrival_time"),
                      .title = QStringLiteral("Jam Tiba"),
                      .format = ColumnFormat::Time,
                      .width = 60});
    text("user_id", "User", 80);
    money("nta", "NTA", true);
    money("ntc", "NTC", true);
    money("paid", "Terbayar", true);
    money("profit", "Profit", true);
    gerek->addColumn({.field = QStringLiteral("percent_profit"),
                      .title = QStringLiteral("% Profit"),
                      .format = ColumnFormat::Percent,
                      .width = 70});
    money("sisa", "Sisa", true);
    text("status_tiket", "Status Tiket", 80);
    text("keterangan_tiket", "Ket. Tiket", 70);
    text("kategori", "Kategori", 90);
    text("nama", "Nama/Kontak", 150);
    text("kontak", "Telp.", 110);
    // The "i" button is always visible, not only on the current row; cellButtonClicked below
    // reacts to it.
    gerek->addColumn({.field = PaymentColumn,
                      .title = QStringLiteral("Jenis Pembayaran"),
                      .width = 120,
                      .buttons = {{.text = QStringLiteral("i"), .hint = QStringLiteral("Lihat Info")}},
                      .alwaysShowButtons = true});
    gerek->addColumn({.field = QStringLiteral("payment_date"),
                      .title = QStringLiteral("Tgl. Pembayaran"),
                      .format = ColumnFormat::Date,
                      .width = 110,
                      .cellText = [](const DataSet &data, int row) {  // the short date, not the grid's
                          const QVariant paid = data.valueAt(row, data.requireField(QStringLiteral("payment_date")));
                          return paid.isNull() ? QString()
                                               : paid.toDate().toString(QString::fromLatin1(ShortDateFormat));
                      }});
    text("status", "Status Transaksi", 115);
    text("keterangan", "Keterangan", 200);

    // The colour and weight come from the row's status, ticket status and terjurnal value. The
    // background is replaced only when TicketRowLookOf() gives a valid colour, so other rows keep
    // the grid's own. Bold is set on every row.
    gerek->setRowLook([](const DataSet &data, int row, DataGrid::RowLook &look) {
        const TicketRowLook ticket =
            TicketRowLookOf(data.valueAt(row, data.fieldIndex(QStringLiteral("status"))).toString(),
                            data.valueAt(row, data.fieldIndex(QStringLiteral("status_tiket"))).toString(),
                            data.valueAt(row, data.fieldIndex(QStringLiteral("terjurnal"))).toLongLong());
        if (ticket.background.isValid())
            look.background = ticket.background;
        look.bold = ticket.bold;
    });

    // The clicked column is matched by its key, so only the payment column's button opens the
    // information lines.
    connect(gerek, &DataGrid::cellButtonClicked, this, [this](int column, int) {
        if (grid()->column(column).key() == PaymentColumn)
            showPaymentInfo();
    });
    // The balloon appears where the mouse is, in screen coordinates taken at the moment of the
    // click.
    connect(gerek->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && grid()->column(index.column()).key() == PaymentColumn)
            paymentCellClicked(QCursor::pos());
    });
    // Filtering the view's events lets eventFilter() see keys before the view moves its current
    // row.
    gerek->view()->installEventFilter(this);
}

void TFIssuedFlat::buildActions()
{
    // The tool bar: Close | Add, Edit, Delete | Cek Jurnal | Refresh, Filter, Group | Print
    // Invoice, Batch Print, Print Sampul Tiket. The pop-up menu: Add, Edit, Ubah Tanggal... |
    // Cek Jurnal | Bayar..., Lunas, Cancel, Riwayat Pembayaran | Samakan NTC dengan NTA | Print
    // Invoice, Print Sampul Tiket, Refresh | Delete.
    addCloseAction();
    addSeparator(ToolBar);
    // Each addListAction() call is given a name, a caption, a key, a handler and where it appears.
    // The calls without a placement argument land where the comment above shows Add, Edit and Cek
    // Jurnal, in both the tool bar and the pop-up menu.
    m_addAction = addListAction(QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert),
                                [this] { addClicked(); });
    m_editAction = addListAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                                 [this] { editClicked(); });
    m_ubahTanggalAction = addListAction(
        QStringLiteral("acUbahTanggal"), QStringLiteral("Ubah Tanggal..."), {}, [this] { ubahTanggalClicked(); },
        PopupMenu);
    m_deleteAction = addListAction(
        QStringLiteral("acDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        [this] { deleteClicked(); }, ToolBar);
    addSeparator(ToolBarAndPopup);
    m_jurnalAction = addListAction(QStringLiteral("acJurnal"), QStringLiteral("Cek Jurnal"), QKeySequence(Qt::Key_F8),
                                   [this] { jurnalClicked(); });
    addSeparator(ToolBarAndPopup);
    m_bayarAction = addListAction(
        QStringLiteral("acBayar"), QStringLiteral("Bayar..."), QKeySequence(Qt::Key_F6), [this] { bayarClicked(); },
        PopupMenu);
    // "Lunas" stands in the menu with its key and does nothing, as it always has.
    addListAction(QStringLiteral("acLunas"), QStringLiteral("Lunas"), QKeySequence(Qt::Key_F12), {}, PopupMenu);
    m_cancelAction = addListAction(
        QStringLiteral("Cancel"), QStringLiteral("Cancel"), QKeySequence(Qt::Key_F7), [this] { cancelClicked(); },
        PopupMenu);
    m_riwayatAction = addListAction(
        QStringLiteral("acRiwayatBayar"), QStringLiteral("Riwayat Pembayaran"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { riwayatClicked(); }, PopupMenu);
    addSeparator(PopupMenu);
    m_ntcNtaAction = addListAction(
        QStringLiteral("acNtcNta"), QStringLiteral("Samakan NTC dengan NTA"), {}, [this] { ntcNtaClicked(); },
        PopupMenu);
    addSeparator(PopupMenu);
    m_printInvoiceAction = addListAction(
        QStringLiteral("acPrint"), QStringLiteral("Print Invoice"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { printInvoiceClicked(); }, PopupMenu);
    m_batchPrintAction = addListAction(
        QStringLiteral("acBatchPrint"), QStringLiteral("Batch Print"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
        [this] { batchPrintClicked(); },
        0);  // on the tool bar after Group, in no menu
    m_printSampulAction = addListAction(
        QStringLiteral("acPrintEnv"), QStringLiteral("Print Sampul Tiket"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_P), [this] { printSampulClicked(); }, PopupMenu);
    // The refresh action is kept so the grid's navigator can reuse it as its last button.
    QAction *refresh = addRefreshAction();
    // The navigator on the grid's scroll bar: first, previous, next, last row and Refresh.
    grid()->setNavigator(true, refresh);
    m_filterAction =
        addListAction(QStringLiteral("acFilter"), QStringLiteral("Filter"), QKeySequence(Qt::Key_F3), {}, ToolBar);
    m_filterAction->setCheckable(true);
    // The filter row is shown exactly while the Filter action is checked.
    connect(m_filterAction, &QAction::toggled, this, [this](bool on) { grid()->setFilterRowVisible(on); });
    m_groupAction = addListAction(QStringLiteral("acGroup"), QStringLiteral("Group"),
                                  QKeySequence(Qt::CTRL | Qt::Key_G), {}, ToolBar);
    m_groupAction->setCheckable(true);
    // The Group action and the Group check box mirror each other. Each handler sets the other only
    // when they differ, so a toggle on either side lands once on the grid.
    connect(m_groupAction, &QAction::toggled, this, [this](bool on) {
        grid()->setGrouping(on);
        if (m_groupBox->isChecked() != on)
            m_groupBox->setChecked(on);
    });
    addSeparator(ToolBar);
    // Added here so the print actions come after Filter and Group on the tool bar, behind their
    // own separator.
    toolBar()->addActions({m_printInvoiceAction, m_batchPrintAction, m_printSampulAction});
    addSeparator(PopupMenu);
    // Delete is added last, so it stands alone at the bottom of the pop-up menu.
    popupMenu()->addAction(m_deleteAction);
    grid()->setIndicatorMenu(popupMenu());
}

void TFIssuedFlat::setUpPeriod()
{
    TPeriodeBulanTahun *pb1 = addPeriodFilter(QStringLiteral("Periode"));
    pb1->setObjectName(QStringLiteral("pb1"));
    m_groupBox = new QCheckBox(QStringLiteral("Group"), this);
    m_groupBox->setObjectName(QStringLiteral("cbGroup"));
    // Index 1 places the Group box right after the first widget of the filter row.
    filterRow()->insertWidget(1, m_groupBox);
    connect(m_groupBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_groupAction->isChecked() != on)
            m_groupAction->setChecked(on);
    });

    // The earliest and latest transaction years in trans_issued set the range of the year picker,
    // together with the current year through PickerYears().
    DbQuery years(RequireKoneksi(),
                  QStringLiteral("select min(year(tanggal)) as t1, max(year(tanggal)) as t2 from trans_issued"));
    years.open();
    const YearRange range = PickerYears(years.value(0), years.value(1), QDate::currentDate().year());
    years.close();
    // The month list keeps the picker's own names, "Januari" to "Desember": the grid's
    // group rows beside it name the months so too.
    pb1->SetStartYear(quint16(range.first));
    pb1->SetEndYear(quint16(range.last));
    // The picker starts on the current month, which is the month the first load shows.
    pb1->SetMonth(quint16(QDate::currentDate().month()));
}

SqlCondition TFIssuedFlat::listQuery() const
{
    // Only the fields the list shows or its actions read: every field is a value per
    // ticket to read and keep, and a month holds thousands of tickets. The month is a
    // range of days, which the index of unit and date reads in the list's order.
    const TPeriodeBulanTahun *pb1 = periodPicker();
    // The first day of the chosen month opens a half-open range of days.
    const QDate first(int(pb1->Year()), int(pb1->Month()), 1);
    SqlCondition query;
    query.text = QStringLiteral(
        "select id, id_tiket, tanggal, kode_booking, kode_maskapai, pass_salutation, pass_name, sex, age, no_tiket, "
        "departure, kode_departure, arrival, kode_arrival, transit_ids, flight_no, flight_date, flight_time, "
        "arrival_date, arrival_time, user_id, nta, ntc, paid, profit, percent_profit, sisa, status_tiket, "
        "keterangan_tiket, kategori, nama, kontak, payment_type, payment_date, nama_bank, no_rek_bank, "
        "atas_nama_bank, kode_bank, kode_akun_bank, status, keterangan, terjurnal, unit "
        "from vw_issued_flat where unit = :u and tanggal >= :first and tanggal < :next "
        "order by tanggal asc, id asc");
    // next is one month after first, so the range ends before the 1st of the following month.
    // Month 12 rolls over into month 1 of the next year. Any time of day on the month's last day
    // is still inside.
    query.values = {{QStringLiteral("u"), CurrentUnit().kode},
                    {QStringLiteral("first"), first},
                    {QStringLiteral("next"), first.addMonths(1)}};
    return query;
}

void TFIssuedFlat::RefreshList()
{
    refresh();
}

void TFIssuedFlat::addClicked()
{
    // The list reloads after the new-issue form closes, whether or not a ticket was saved.
    ShowNewIssued(this);
    refresh();
}

PaymentInfo TFIssuedFlat::currentPaymentInfo() const
{
    const DataSet *flat = rows();
    PaymentInfo info;
    // With no rows, the default PaymentInfo is returned; nothing is read from a current row.
    if (flat->isEmpty())
        return info;
    info.paymentType = flat->value(QStringLiteral("payment_type")).toString();
    info.paymentDate = flat->value(QStringLiteral("payment_date")).toDate();
    info.namaBank = flat->value(QStringLiteral("nama_bank")).toString();
    info.noRekBank = flat->value(QStringLiteral("no_rek_bank")).toString();
    info.atasNamaBank = flat->value(QStringLiteral("atas_nama_bank")).toString();
    info.kodeBank = flat->value(QStringLiteral("kode_bank")).toString();
    info.kodeAkunBank = flat->value(QStringLiteral("kode_akun_bank")).toString();
    return info;
}

void TFIssuedFlat::showPaymentInfo()
{
    const QStringList lines = PaymentInfoLines(currentPaymentInfo());
    // When PaymentInfoLines() gives no lines, no window is opened.
    if (!lines.isEmpty())
        ShowPlainText(lines, QStringLiteral("Informasi Pembayaran"), this);
}

void TFIssuedFlat::paymentCellClicked(const QPoint &globalPosition)
{
    // A click on an empty grid shows no balloon.
    if (rows()->isEmpty())
        return;
    ShowBalloon(globalPosition.x(), globalPosition.y(), 5000, QStringLiteral("Jenis Pembayaran"),
                PaymentBalloonText(currentPaymentInfo()));
}

// Ctrl+Up and Ctrl+Down go to the first and the last row; Enter opens nothing.
bool TFIssuedFlat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid()->view() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        if (control && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            if (!rows()->isEmpty()) {
                if (key->key() == Qt::Key_Up)
                    rows()->first();
                else
                    rows()->last();
            }
            // The key is consumed even on an empty list, so the view never moves one row on
            // Ctrl+Up or Ctrl+Down.
            return true;
        }
        // Enter is swallowed here, so the grid never acts on it.
        if (IsEnterKey(key))
            return true;
    }
    return ListWindow::eventFilter(watched, event);
}

TFIssuedFlat *OpenIssuedFlat()
{
    auto *window = OpenChild<TFIssuedFlat>();
    // The new window is maximised only when it sits in an MDI sub-window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}
