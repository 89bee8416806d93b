#include "ticketing/u_issued_riwayat_bayar.h"

#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_input_float.h"
#include "core/forms/form_builder.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/sql_utils.h"
#include "core/text_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/number_edit.h"
#include "ticketing/issued_targets.h"
#include "ticketing/pay_ticket.h"
#include "ticketing/ticket_payments.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

NumberEdit *NewAmountBox(QWidget *parent)
{
    auto *edit = new NumberEdit(parent);
    edit->setEnabled(false);
    edit->setDisplayFormatter(FormatMoney);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLineEdit *NewTextBox(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TFRiwayatBayar::TFRiwayatBayar(qint64 ticketId, QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FRiwayatBayar"));
    setWindowTitle(QStringLiteral("Riwayat Pembayaran"));

    auto *header = new QWidget(this);
    m_ePassenger = new TEdit(header);
    m_ePassenger->setReadOnly(true);
    m_ePassenger->setDataId(ticketId);
    m_eKodeBooking = NewTextBox(header);
    m_eNoTiket = NewTextBox(header);
    m_eNTC = NewAmountBox(header);
    m_eTerbayar = NewAmountBox(header);
    m_ePiutang = NewAmountBox(header);
    // The ticket on the left, its money on the right.
    FormBuilder form(header);
    form.grid()->setContentsMargins(0, 0, 0, 0);
    form.row(QStringLiteral("Nama"), {{.field = m_ePassenger, .name = "Edit1"}});
    form.row(QStringLiteral("Kode Booking"), {{.field = m_eKodeBooking, .name = "eKodeBooking"}});
    form.row(QStringLiteral("No. Tiket"), {{.field = m_eNoTiket, .name = "eNoTiket"}});
    form.setFieldStretch(1);
    form.column(1);
    form.row(QStringLiteral("NTC"), {{.field = m_eNTC, .name = "eNTC"}});
    form.row(QStringLiteral("Terbayar"), {{.field = m_eTerbayar, .name = "eTerbayar"}});
    form.row(QStringLiteral("Piutang"), {{.field = m_ePiutang, .name = "ePiutang"}});

    m_QRBayar = new DataSet(this);
    m_QRBayar->setObjectName(QStringLiteral("QRBayar"));
    m_QRBayar->setQuery(RequireKoneksi(),
                        QStringLiteral("select *, format_akun_name(akun_bayar) as rek_bayar "
                                       "from trans_issued_bayar where id_tiket = :idtiket "
                                       "order by tanggal asc, id asc"));
    m_QRBayar->bind(QStringLiteral("idtiket"), ticketId);
    m_QRBayar->setKeyFields({QStringLiteral("id")});
    // The program's grid, for its money format, kept plain: the payments keep their own
    // order and the grid its design.
    auto *grid = new TDBGridEh(this);
    grid->setSortsDataSet(false);
    grid->setStoresLayout(false);
    grid->setSortMarkersEnabled(false);
    m_GDeposit = grid;
    m_GDeposit->setObjectName(QStringLiteral("GDeposit"));
    m_GDeposit->setSearchPanelEnabled(false);
    m_GDeposit->addColumn({.field = QStringLiteral("tanggal"),
                           .title = QStringLiteral("Tanggal"),
                           .format = ColumnFormat::Date,
                           .width = 90});
    m_GDeposit->addColumn({.field = QStringLiteral("rek_bayar"), .title = QStringLiteral("Dibayar Ke"), .width = 220});
    m_GDeposit->addColumn({.field = QStringLiteral("paid"),
                           .title = QStringLiteral("Jumlah"),
                           .format = ColumnFormat::Money,
                           .width = 120,
                           .footer = FooterKind::Sum});
    m_GDeposit->addColumn({.field = QStringLiteral("user_id"), .title = QStringLiteral("User"), .width = 100});
    m_GDeposit->setDataSet(m_QRBayar);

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
    m_bayarAction = action(QStringLiteral("acBayar"), QStringLiteral("Bayar..."), QKeySequence(Qt::Key_F6),
                           &TFRiwayatBayar::bayarClicked);
    m_editAction = action(QStringLiteral("acEdit"), QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2),
                          &TFRiwayatBayar::editClicked);
    m_hapusAction = action(QStringLiteral("acHapus"), QStringLiteral("Hapus"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                           &TFRiwayatBayar::hapusClicked);
    m_refreshAction = action(QStringLiteral("acRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5),
                             &TFRiwayatBayar::refresh);
    auto *menu = new QMenu(this);
    menu->addAction(m_bayarAction);
    menu->addSeparator();
    menu->addAction(m_editAction);
    menu->addAction(m_hapusAction);
    menu->addSeparator();
    menu->addAction(m_refreshAction);
    m_GDeposit->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_GDeposit->view(), &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(m_GDeposit->view()->viewport()->mapToGlobal(at)); });

    auto *bayarButton = new QPushButton(QStringLiteral("Bayar..."), this);
    connect(bayarButton, &QPushButton::clicked, m_bayarAction, &QAction::trigger);
    auto *refreshButton = new QPushButton(QStringLiteral("Refresh"), this);
    connect(refreshButton, &QPushButton::clicked, m_refreshAction, &QAction::trigger);
    auto *closeButton = new QPushButton(QStringLiteral("Batal"), this);
    connect(closeButton, &QPushButton::clicked, this, &TFRiwayatBayar::cancelClicked);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(header);
    bodyLayout->addWidget(m_GDeposit, 1);
    layOut({body}, {bayarButton, refreshButton}, {closeButton});
    resize(620, 360);
}

qint64 TFRiwayatBayar::ticketId() const
{
    return m_ePassenger->dataId();
}

void TFRiwayatBayar::refresh()
{
    DbQuery ticket(RequireKoneksi(),
                   QStringLiteral("select pass_name, kode_booking, no_tiket, ntc, paid from "
                                  "vw_issued_flat where id_tiket = :id"));
    ticket.bind(QStringLiteral("id"), ticketId());
    ticket.open();
    if (!ticket.eof()) {
        m_ePassenger->setText(ticket.value(0).toString());
        m_eKodeBooking->setText(ticket.value(1).toString());
        m_eNoTiket->setText(ticket.value(2).toString());
        const double ntc = ticket.value(3).toDouble();
        const double paid = ticket.value(4).toDouble();
        m_eNTC->setValue(ntc);
        m_eTerbayar->setValue(paid);
        TicketBalance balance;
        balance.ntc = ntc;
        balance.paid = paid;
        m_ePiutang->setValue(balance.remaining());
    }
    ticket.close();
    const Bookmark current = m_QRBayar->isActive() ? m_QRBayar->bookmark() : Bookmark{};
    if (m_QRBayar->isActive())
        m_QRBayar->refresh();
    else
        m_QRBayar->open();
    if (!current.isNull())
        m_QRBayar->gotoBookmark(current);
}

RowAsRead TFRiwayatBayar::paymentAsRead() const
{
    RowAsRead asRead;
    for (int i = 0; i < m_QRBayar->fieldCount(); ++i)
        asRead.append({m_QRBayar->field(i).name, m_QRBayar->value(i)});
    return asRead;
}

bool TFRiwayatBayar::refuseCancelled(const TicketBalance &balance) const
{
    if (!balance.cancelled)
        return false;
    ShowInformasi(AlreadyCancelledText(balance.kodeBooking));
    return true;
}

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
    if (PayTicket(ticketId(), balance.ntc, balance.paid, QStringLiteral("Pembayaran gagal. Coba lagi..."), this) == 1) {
        m_changed = true;
        refresh();
    }
}

void TFRiwayatBayar::editClicked()
{
    if (m_QRBayar->isEmpty())
        return;
    if (KonfirmasiJurnal() == mrTidak)
        return;
    const TicketBalance balance = ReadTicketBalance(ticketId());
    if (refuseCancelled(balance))
        return;
    const qint64 paymentId = m_QRBayar->value(QStringLiteral("id")).toLongLong();
    const RowAsRead asRead = paymentAsRead();
    QString account = m_QRBayar->value(QStringLiteral("akun_bayar")).toString();
    const QString accountText = m_QRBayar->value(QStringLiteral("rek_bayar")).toString();
    double amount = m_QRBayar->value(QStringLiteral("paid")).toDouble();
    QDateTime date(m_QRBayar->value(QStringLiteral("tanggal")).toDate(), QTime(0, 0));
    const double limit = balance.remaining() + amount;  // what is owed once this payment is taken out
    if (!EditBayar(QStringLiteral("Pembayaran Tiket"), QStringLiteral("Jumlah"), amount, limit, date, account,
                   accountText, this, balance.saleDate))
        return;
    if (Cents(amount) <= 0 || IsBlank(account)) {
        ShowPeringatan(QStringLiteral("Edit data pembayaran gagal. Coba lagi..."));
        return;
    }
    const PaymentChangeResult result =
        SavePaymentChange([&] { UpdateTicketPayment(paymentId, date.date(), amount, account, asRead); },
                          QStringLiteral("Edit data pembayaran gagal. Coba lagi..."));
    if (!result.saved()) {
        ShowPeringatan(result.failureText);
        return;
    }
    m_changed = true;
    refresh();
}

void TFRiwayatBayar::hapusClicked()
{
    if (m_QRBayar->isEmpty())
        return;
    if (KonfirmasiJurnal() == mrTidak)
        return;
    if (refuseCancelled(ReadTicketBalance(ticketId())))
        return;
    const qint64 paymentId = m_QRBayar->value(QStringLiteral("id")).toLongLong();
    const RowAsRead asRead = paymentAsRead();
    const PaymentChangeResult result = SavePaymentChange([&] { DeleteTicketPayment(paymentId, asRead); },
                                                         QStringLiteral("Penghapusan pembayaran gagal..."));
    if (!result.saved()) {
        ShowPeringatan(result.failureText);
        return;
    }
    m_changed = true;
    refresh();
}

bool ShowRiwayatBayar(qint64 ticketId, QWidget *parent)
{
    TFRiwayatBayar dialog(ticketId, parent);
    dialog.refresh();
    ExecModal(dialog);
    return dialog.changed();
}
