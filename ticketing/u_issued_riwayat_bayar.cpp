/*
 * Shows the payments of one ticket in a modal dialog and lets the user add, correct or delete
 * them. The header shows the passenger, booking code, ticket number, NTC, amount paid and
 * receivable. The grid lists that ticket's rows of trans_issued_bayar. Each action first asks the
 * journal question, then reads the ticket's balance again from the database and refuses a
 * cancelled ticket. It then writes through PayTicket or SavePaymentChange, sets the changed flag
 * and calls refresh, which reads the header and grid again. The ticket id lives only as the data
 * id of the passenger box, so buildHeader must run before anything calls ticketId().
 */
#include "ticketing/u_issued_riwayat_bayar.h"

#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_input_float.h"
#include "core/forms/form_builder.h"
#include "core/messages.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/number_edit.h"
#include "ticketing/pay_ticket.h"
#include "ticketing/records/issued_targets.h"
#include "ticketing/records/ticket_payments.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A money box the user cannot type in: disabled, right-aligned and drawn through FormatMoney. Only
// refresh sets its value.
NumberEdit *NewAmountBox(QWidget *parent)
{
    auto *edit = new NumberEdit(parent);
    edit->setEnabled(false);
    edit->setDisplayFormatter(FormatMoney);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// A read-only text box for the booking code and ticket number, filled by refresh.
QLineEdit *NewTextBox(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

// The dialog's widgets, the payment rows and the one flag that outlives the dialog's work.
struct TFRiwayatBayar::Private
{
    TEdit *ePassenger = nullptr;
    QLineEdit *eKodeBooking = nullptr;
    QLineEdit *eNoTiket = nullptr;
    NumberEdit *eNTC = nullptr;
    NumberEdit *eTerbayar = nullptr;
    NumberEdit *ePiutang = nullptr;
    DataSet *QRBayar = nullptr;
    DataGrid *GDeposit = nullptr;
    QAction *bayarAction = nullptr;
    QAction *editAction = nullptr;
    QAction *hapusAction = nullptr;
    QAction *refreshAction = nullptr;
    // Starts false and only goes true after a payment was written, or may have been written.
    // ShowRiwayatBayar returns it so the caller reloads only then.
    bool changed = false;
};

// The header is built first because it stores the ticket id. The payment query is set up and bound
// here but not opened: the first refresh opens it.
TFRiwayatBayar::TFRiwayatBayar(qint64 ticketId, QWidget *parent)
    : TagDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FRiwayatBayar"));
    setWindowTitle(QStringLiteral("Riwayat Pembayaran"));

    QWidget *header = buildHeader(ticketId);

    d->QRBayar = new DataSet(this);
    d->QRBayar->setObjectName(QStringLiteral("QRBayar"));
    // format_akun_name supplies rek_bayar for the "Dibayar Ke" column. Ordering by date and then
    // id keeps payments made on the same day in id order.
    d->QRBayar->setQuery(RequireKoneksi(),
                         QStringLiteral("select *, format_akun_name(akun_bayar) as rek_bayar "
                                        "from trans_issued_bayar where id_tiket = :idtiket "
                                        "order by tanggal asc, id asc"));
    d->QRBayar->bind(QStringLiteral("idtiket"), ticketId);
    d->QRBayar->setKeyFields({QStringLiteral("id")});
    // The program's grid, for its money format, kept plain: the payments keep their own
    // order and the grid its design.
    auto *grid = new TDBGridEh(this);
    // Sorting and stored layouts are turned off, so clicking a title never reorders the payments
    // and the column widths below always apply.
    grid->setSortsDataSet(false);
    grid->setStoresLayout(false);
    grid->setSortMarkersEnabled(false);
    d->GDeposit = grid;
    d->GDeposit->setObjectName(QStringLiteral("GDeposit"));
    d->GDeposit->setSearchPanelEnabled(false);
    d->GDeposit->addColumn({.field = QStringLiteral("tanggal"),
                            .title = QStringLiteral("Tanggal"),
                            .format = ColumnFormat::Date,
                            .width = 90});
    d->GDeposit->addColumn({.field = QStringLiteral("rek_bayar"), .title = QStringLiteral("Dibayar Ke"), .width = 220});
    // The footer sums the amounts of the listed payment rows.
    d->GDeposit->addColumn({.field = QStringLiteral("paid"),
                            .title = QStringLiteral("Jumlah"),
                            .format = ColumnFormat::Money,
                            .width = 120,
                            .footer = FooterKind::Sum});
    d->GDeposit->addColumn({.field = QStringLiteral("user_id"), .title = QStringLiteral("User"), .width = 100});
    d->GDeposit->setDataSet(d->QRBayar);

    // Builds one action for the dialog. The action is added to the dialog itself with a window
    // shortcut, so its key works anywhere in the dialog and not only while the menu is open. Its
    // handler, given as a member-function pointer, always runs inside RunAction.
    auto action = [this](const QString &name, const QString &caption, const QKeySequence &key,
                         void (TFRiwayatBayar::*handler)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] { RunAction([this, handler] { (this->*handler)(); }); });
        return a;
    };
    d->bayarAction = action(QStringLiteral("acBayar"), QStringLiteral("Bayar..."), QKeySequence(Qt::Key_F6),
                            &TFRiwayatBayar::bayarClicked);
    d->editAction = action(QStringLiteral("acEdit"), QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2),
                           &TFRiwayatBayar::editClicked);
    d->hapusAction = action(QStringLiteral("acHapus"), QStringLiteral("Hapus"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                            &TFRiwayatBayar::hapusClicked);
    d->refreshAction = action(QStringLiteral("acRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5),
                              &TFRiwayatBayar::refresh);
    // The grid's popup menu. Edit and Hapus act on the grid's current payment row.
    auto *menu = new QMenu(this);
    menu->addAction(d->bayarAction);
    menu->addSeparator();
    menu->addAction(d->editAction);
    menu->addAction(d->hapusAction);
    menu->addSeparator();
    menu->addAction(d->refreshAction);
    d->GDeposit->setPopupMenu(menu);

    auto *bayarButton = new QPushButton(QStringLiteral("Bayar..."), this);
    // The buttons trigger the same actions as the menu and keys, so every path goes through
    // RunAction.
    connect(bayarButton, &QPushButton::clicked, d->bayarAction, &QAction::trigger);
    auto *refreshButton = new QPushButton(QStringLiteral("Refresh"), this);
    connect(refreshButton, &QPushButton::clicked, d->refreshAction, &QAction::trigger);
    auto *closeButton = new QPushButton(QStringLiteral("Batal"), this);
    connect(closeButton, &QPushButton::clicked, this, &TFRiwayatBayar::cancelClicked);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(header);
    bodyLayout->addWidget(d->GDeposit, 1);
    // Bayar and Refresh form one button group and Batal the other, below the header and grid.
    layOut({body}, {bayarButton, refreshButton}, {closeButton});
    resize(620, 360);
}

// The ticket on the left, its money on the right.
QWidget *TFRiwayatBayar::buildHeader(qint64 ticketId)
{
    // The read-only passenger box doubles as the holder of the ticket id, through its data id.
    // ticketId() reads it back from there.
    auto *header = new QWidget(this);
    d->ePassenger = new TEdit(header);
    d->ePassenger->setReadOnly(true);
    d->ePassenger->setDataId(ticketId);
    d->eKodeBooking = NewTextBox(header);
    d->eNoTiket = NewTextBox(header);
    d->eNTC = NewAmountBox(header);
    d->eTerbayar = NewAmountBox(header);
    d->ePiutang = NewAmountBox(header);
    FormBuilder form(header);
    form.grid()->setContentsMargins(0, 0, 0, 0);
    form.row(QStringLiteral("Nama"), {{.field = d->ePassenger, .name = "Edit1"}});
    form.row(QStringLiteral("Kode Booking"), {{.field = d->eKodeBooking, .name = "eKodeBooking"}});
    form.row(QStringLiteral("No. Tiket"), {{.field = d->eNoTiket, .name = "eNoTiket"}});
    form.setFieldStretch(1);
    // Everything after this call goes into the second column: the three amounts beside the
    // ticket's identity.
    form.column(1);
    form.row(QStringLiteral("NTC"), {{.field = d->eNTC, .name = "eNTC"}});
    form.row(QStringLiteral("Terbayar"), {{.field = d->eTerbayar, .name = "eTerbayar"}});
    form.row(QStringLiteral("Piutang"), {{.field = d->ePiutang, .name = "ePiutang"}});
    return header;
}

TFRiwayatBayar::~TFRiwayatBayar() = default;

bool TFRiwayatBayar::changed() const
{
    return d->changed;
}

qint64 TFRiwayatBayar::ticketId() const
{
    // Valid only after buildHeader has set the data id, which the constructor does first.
    return d->ePassenger->dataId();
}

// Reads the ticket's name, codes, NTC and paid amount from vw_issued_flat. When no row comes back,
// the header keeps what it showed before. The receivable comes from TicketBalance::remaining over
// the same NTC and paid figures the actions use. The grid is then re-read, or opened on the first
// call, and moved back to the payment that was current.
void TFRiwayatBayar::refresh()
{
    DbQuery ticket(RequireKoneksi(),
                   QStringLiteral("select pass_name, kode_booking, no_tiket, ntc, paid from "
                                  "vw_issued_flat where id_tiket = :id"));
    ticket.bind(QStringLiteral("id"), ticketId());
    ticket.open();
    if (!ticket.eof()) {
        d->ePassenger->setText(ticket.value(0).toString());
        d->eKodeBooking->setText(ticket.value(1).toString());
        d->eNoTiket->setText(ticket.value(2).toString());
        const double ntc = ticket.value(3).toDouble();
        const double paid = ticket.value(4).toDouble();
        d->eNTC->setValue(ntc);
        d->eTerbayar->setValue(paid);
        TicketBalance balance;
        balance.ntc = ntc;
        balance.paid = paid;
        d->ePiutang->setValue(balance.remaining());
    }
    ticket.close();
    // A bookmark is taken only when the rows were already open. On the first call there is none,
    // and the grid stays where opening puts it.
    const Bookmark current = d->QRBayar->isActive() ? d->QRBayar->bookmark() : Bookmark{};
    if (d->QRBayar->isActive())
        d->QRBayar->refresh();
    else
        d->QRBayar->open();
    if (!current.isNull())
        d->QRBayar->gotoBookmark(current);
}

// Copies every field of the current payment row, rek_bayar included, as name and value pairs.
// UpdateTicketPayment and DeleteTicketPayment get this copy so that a payment changed or deleted
// elsewhere since it was read is left alone.
RowAsRead TFRiwayatBayar::paymentAsRead() const
{
    RowAsRead asRead;
    for (int i = 0; i < d->QRBayar->fieldCount(); ++i)
        asRead.append({d->QRBayar->field(i).name, d->QRBayar->value(i)});
    return asRead;
}

// Uses the cancelled flag of a balance read just now, not the header, so a cancellation made
// elsewhere while the dialog is open is caught.
bool TFRiwayatBayar::refuseCancelled(const TicketBalance &balance) const
{
    if (!balance.cancelled)
        return false;
    ShowInformasi(AlreadyCancelledText(balance.kodeBooking));
    return true;
}

// Works from a fresh balance, not the header, so payments posted elsewhere since the last refresh
// count. Comparing whole cents with zero treats a remaining balance under one cent as paid in
// full.
void TFRiwayatBayar::bayarClicked()
{
    if (KonfirmasiJurnal() == mrTidak)
        return;
    const TicketBalance balance = ReadTicketBalance(ticketId());
    if (refuseCancelled(balance))
        return;
    if (Cents(balance.remaining()) <= 0) {
        ShowInformasi(QStringLiteral("Tiket ini sudah lunas."));
        return;
    }
    // Read again also when it is not known whether the payment was written: it may stand there.
    if (PayTicket(ticketId(), balance.ntc, balance.paid, QStringLiteral("Pembayaran gagal. Coba lagi..."), this) > 0) {
        d->changed = true;
        refresh();
    }
}

// An empty grid ends at once, with no journal question. Otherwise the current payment is read
// before its dialog opens, and the write is checked against that copy.
void TFRiwayatBayar::editClicked()
{
    if (d->QRBayar->isEmpty())
        return;
    if (KonfirmasiJurnal() == mrTidak)
        return;
    const TicketBalance balance = ReadTicketBalance(ticketId());
    if (refuseCancelled(balance))
        return;
    const qint64 paymentId = d->QRBayar->value(QStringLiteral("id")).toLongLong();
    const RowAsRead asRead = paymentAsRead();
    QString account = d->QRBayar->value(QStringLiteral("akun_bayar")).toString();
    const QString accountText = d->QRBayar->value(QStringLiteral("rek_bayar")).toString();
    double amount = d->QRBayar->value(QStringLiteral("paid")).toDouble();
    // The dialog takes a date and time, so the payment's date is given at midnight. Only the date
    // part is written back.
    QDateTime date(d->QRBayar->value(QStringLiteral("tanggal")).toDate(), QTime(0, 0));
    const double limit = balance.remaining() + amount;  // what is owed once this payment is taken out
    // With 200,000 still owed and this payment at 300,000, the dialog allows up to 500,000.
    if (!EditBayar(QStringLiteral("Pembayaran Tiket"), QStringLiteral("Jumlah"), amount, limit, date, account,
                   accountText, this, balance.saleDate))
        return;
    // Checked after the dialog: an amount under one cent, or no account, writes nothing and shows
    // the edit-failed warning.
    if (Cents(amount) <= 0 || IsBlank(account)) {
        ShowPeringatan(QStringLiteral("Edit data pembayaran gagal. Coba lagi..."));
        return;
    }
    const PaymentChangeResult result =
        SavePaymentChange([&] { UpdateTicketPayment(paymentId, date.date(), amount, account, asRead); },
                          QStringLiteral("Edit data pembayaran gagal. Coba lagi..."));
    // A failure with a known outcome stops here. An unknown outcome falls through, so the flag is
    // set and the rows are read again.
    if (!result.saved()) {
        ShowPeringatan(result.failureText);
        if (!result.unknown)
            return;  // nothing was written
    }
    d->changed = true;  // the change may stand even when it is not known
    refresh();
}

// Deletes the current payment after the journal question and the cancellation check. It handles
// the result the same way as editClicked.
void TFRiwayatBayar::hapusClicked()
{
    if (d->QRBayar->isEmpty())
        return;
    if (KonfirmasiJurnal() == mrTidak)
        return;
    if (refuseCancelled(ReadTicketBalance(ticketId())))
        return;
    const qint64 paymentId = d->QRBayar->value(QStringLiteral("id")).toLongLong();
    const RowAsRead asRead = paymentAsRead();
    const PaymentChangeResult result = SavePaymentChange([&] { DeleteTicketPayment(paymentId, asRead); },
                                                         QStringLiteral("Penghapusan pembayaran gagal..."));
    if (!result.saved()) {
        ShowPeringatan(result.failureText);
        if (!result.unknown)
            return;  // nothing was written
    }
    d->changed = true;  // the change may stand even when it is not known
    refresh();
}

// The dialog lives on the stack. refresh is called before it is shown, so the header and grid are
// filled when it opens. The return value is the dialog's changed flag.
bool ShowRiwayatBayar(qint64 ticketId, QWidget *parent)
{
    TFRiwayatBayar dialog(ticketId, parent);
    dialog.refresh();
    ExecModal(dialog);
    return dialog.changed();
}
