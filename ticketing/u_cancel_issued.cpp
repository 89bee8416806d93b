#include "ticketing/u_cancel_issued.h"

#include "accounting/records/journal_writer.h"
#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dataset_utils.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/dialogs/u_show_plain_text.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/forms/window_actions.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/timer_action.h"
#include "core/ui_helpers.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "platform/grid/grid_column.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/modal_dialog.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"
#include "ticketing/records/cancel_refund_journal.h"
#include "ticketing/records/cancel_writer.h"
#include "ticketing/records/issued_targets.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString DesignCaption = QStringLiteral("Pembatalan Tiket");
const QString ChildCaption = QStringLiteral("Pembatalan/Cancel Tiket");
const QString DefaultKeterangan = QStringLiteral("Cancel/Pembatalan Tiket");
constexpr int TiketSize = 100;

TEdit *readOnlyEdit(QWidget *parent)
{
    auto *edit = new TEdit(parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

NumberEdit *amountEdit(QWidget *parent)
{
    auto *edit = new NumberEdit(parent);
    edit->setDecimals(2);
    edit->setDisplayFormatter(FormatMoney);
    // Wide enough for a refund in the hundreds of millions when the window is narrow.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,00")) + 16);
    return edit;
}

QComboBox *methodList(QWidget *parent, const QStringList &methods)
{
    auto *list = new QComboBox(parent);
    list->addItems(methods);
    return list;
}

// The width of a field that shows the sample text whole.
int TextWidth(const QWidget *field, const QString &sample)
{
    return field->fontMetrics().horizontalAdvance(sample) + 16;
}

}  // namespace

struct TFCancelIssued::Private
{
    TButtonedEdit *eTiket = nullptr;
    TEdit *eKdBooking = nullptr;
    TEdit *eFlightNo = nullptr;
    TEdit *eRute = nullptr;
    TEdit *eCust = nullptr;
    TEdit *eTelp = nullptr;
    QDateEdit *dtBukti = nullptr;
    TEdit *eMaskapai = nullptr;
    NumberEdit *eValBeli = nullptr;
    QComboBox *cbReturBeli = nullptr;
    NumberEdit *eValJual = nullptr;
    QComboBox *cbReturJual = nullptr;
    TButtonedEdit *eBank = nullptr;
    NumberEdit *eValAdmin = nullptr;
    QPushButton *generateButton = nullptr;
    QPointer<QWidget> focusOnShow;  // the field the window opens with the focus on
    double outstanding = 0;         // what the loaded ticket, sold on credit, still owes
    double paidAsRead = 0;          // the loaded ticket's paid amount and NTC: what the
    double ntcAsRead = 0;           // proposal was made from
};

TFCancelIssued::TFCancelIssued(QWidget *parent)
    : JournalEntryWindow(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FCancelIssued"));
    setWindowTitle(DesignCaption);
    setTypePickerEnabled(false);
    setUnbalancedMessage(QStringLiteral("Jumlah Debet/Kredit belum balance."));
    balanceLabel()->setText(QStringLiteral("Debet/Kredit tidak balance!"));
    buildFields();
    newEntry();
}

TFCancelIssued::~TFCancelIssued() = default;

TButtonedEdit *TFCancelIssued::eTiket() const
{
    return d->eTiket;
}

void TFCancelIssued::buildFields()
{
    fitJournalHeader();

    // The caption names its key itself, on the button and in the pop-up menu alike; the
    // menu does not add the key a second time.
    QAction *generate =
        AddWindowAction(this, QStringLiteral("acGenerate"), QStringLiteral("Generate Jurnal       Ctrl+G"),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    generate->setShortcutVisibleInContextMenu(false);
    connect(generate, &QAction::triggered, this, [this] { RunAction([this] { generateJurnal(); }); });
    d->generateButton = new QPushButton(QStringLiteral("&Generate Jurnal       Ctrl+G"), this);
    connect(d->generateButton, &QPushButton::clicked, generate, &QAction::trigger);

    auto *fields = new QWidget(this);
    auto *fieldsLayout = new QHBoxLayout(fields);
    fieldsLayout->setContentsMargins(8, 8, 8, 0);
    fieldsLayout->addWidget(buildTicketBox(), 3);
    fieldsLayout->addWidget(buildRefundBox(), 2);
    auto *windowLayout = static_cast<QVBoxLayout *>(layout());
    windowLayout->insertWidget(1, fields);  // under the tool bar, above the description

    // The tool bar: Close | New, Save | the journal date, which Tab reaches after the
    // journal's lines.
    toolBar()->addSeparator();
    auto *dateLabel = new QLabel(QStringLiteral(" Tgl. &Jurnal "), this);
    dateLabel->setBuddy(tanggalEdit());
    toolBar()->addWidget(dateLabel);
    toolBar()->addWidget(tanggalEdit());
    tanggalEdit()->setObjectName(QStringLiteral("dtTrans"));
    setBookDateCaption(QStringLiteral("Tgl. Jurnal"));

    fitLineMenu(generate);
    showZeroAmountsBlank();

    // Choices that propose the journal anew.
    connect(d->cbReturBeli, &QComboBox::activated, this, [this] { RunAction([this] { generateJurnal(); }); });
    connect(d->cbReturJual, &QComboBox::activated, this, [this] { RunAction([this] { customerMethodChosen(); }); });
    for (NumberEdit *amount : {d->eValBeli, d->eValJual, d->eValAdmin})
        amount->installEventFilter(this);
}

void TFCancelIssued::fitJournalHeader()
{
    // The journal's own header rows of the shared entry are not used here: the number is
    // taken when the journal is saved and the kind is fixed. The journal date moves to
    // the tool bar; "Keterangan" stays as the journal's description.
    QFormLayout *form = headerForm();
    for (QWidget *unused : {static_cast<QWidget *>(userEdit()), static_cast<QWidget *>(buktiEdit()),
                            static_cast<QWidget *>(tglBuktiEdit()), static_cast<QWidget *>(jurnalEdit())})
        form->setRowVisible(unused, false);
    const QFormLayout::TakeRowResult dateRow = form->takeRow(tanggalEdit());
    if (dateRow.labelItem) {
        delete dateRow.labelItem->widget();
        delete dateRow.labelItem;
    }
    delete dateRow.fieldItem;  // the item only; the date edit moves to the tool bar
    keteranganEdit()->setMaxLength(TJurnal::KeteranganSize);

    auto *note =
        new QLabel(QStringLiteral("Periksa kembali perkiraan berikut. Jika ada yang tidak sesuai, silahkan diubah."),
                   this);
    note->setObjectName(QStringLiteral("lbNote"));
    form->addRow(QString(), note);
}

QWidget *TFCancelIssued::buildTicketBox()
{
    d->eTiket = new TButtonedEdit(this);
    d->eTiket->setMaxLength(TiketSize);
    d->eTiket->SetACEnabled(false);
    d->eTiket->rightButton()->setToolTip(QStringLiteral("Pilih Tiket Issued"));
    connect(d->eTiket, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickTiket(); }); });
    d->eTiket->installEventFilter(this);  // Enter looks the ticket up or loads it
    // A number typed by hand is not the ticket that was looked up: it must be looked up
    // (or loaded) again before it can be cancelled.
    connect(d->eTiket, &QLineEdit::textEdited, this, [this] { d->eTiket->setDataId(0); });
    d->eKdBooking = readOnlyEdit(this);
    d->eFlightNo = readOnlyEdit(this);
    d->eRute = readOnlyEdit(this);
    d->eCust = readOnlyEdit(this);
    d->eTelp = readOnlyEdit(this);
    d->dtBukti = new DateEdit(this);
    d->dtBukti->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->dtBukti->setReadOnly(true);
    d->dtBukti->setButtonSymbols(QAbstractSpinBox::NoButtons);
    d->dtBukti->setFocusPolicy(Qt::ClickFocus);
    d->eMaskapai = readOnlyEdit(this);

    // A booking code and a flight number read whole beside the route, whatever the width;
    // the fields behind the first of a row are named after their part of its caption.
    // Tab goes from the journal date on the tool bar to the ticket, then down the form.
    auto *tiketBox = new QGroupBox(QStringLiteral("Tiket"), this);
    FormBuilder tiket(tiketBox, tanggalEdit());
    tiket.row(QStringLiteral("No &Tiket"), {{.field = d->eTiket, .name = "eTiket"}});
    tiket.row(QStringLiteral("Kd. Booking/Flight No./Rute"),
              {{.field = d->eKdBooking,
                .name = "eKdBooking",
                .stretch = 1,
                .minimumWidth = TextWidth(d->eKdBooking, QStringLiteral("MMMMMM"))},
               {.field = d->eFlightNo,
                .name = "eFlightNo",
                .stretch = 1,
                .accessibleName = QStringLiteral("Flight No."),
                .minimumWidth = TextWidth(d->eFlightNo, QStringLiteral("MM 9999"))},
               {.field = d->eRute, .name = "eRute", .stretch = 6, .accessibleName = QStringLiteral("Rute")}});
    tiket.row(QStringLiteral("Customer"),
              {{.field = d->eCust, .name = "eCust", .stretch = 5},
               {.field = d->eTelp, .name = "eTelp", .stretch = 3, .accessibleName = QStringLiteral("Kontak/Telp.")}});
    // The date keeps its width.
    tiket.row(QStringLiteral("Tgl. Booking"),
              {{.field = d->dtBukti, .name = "dtBukti"}, {.field = new QWidget(tiketBox), .stretch = 1}});
    tiket.row(QStringLiteral("Maskapai"), {{.field = d->eMaskapai, .name = "eMaskapai"}});
    tiket.setFieldStretch(1);
    return tiketBox;
}

QWidget *TFCancelIssued::buildRefundBox()
{
    d->eValBeli = amountEdit(this);
    d->cbReturBeli = methodList(this, AgentRefundMethods());
    d->eValJual = amountEdit(this);
    d->cbReturJual = methodList(this, CustomerRefundMethods());
    d->eBank = new TButtonedEdit(this);
    d->eBank->setReadOnly(true);
    d->eBank->SetACEnabled(false);
    d->eBank->rightButton()->setToolTip(QStringLiteral("Pilih Rekening Bank"));
    connect(d->eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickBank(); }); });
    d->eValAdmin = amountEdit(this);

    // The tab order goes on from the ticket to the refunds, then to the description and
    // the journal's lines under them.
    auto *returBox = new QGroupBox(QStringLiteral("Retur"), this);
    FormBuilder retur(returBox, d->eTiket);
    retur.row(QStringLiteral("Retur &Deposit/Pembelian"),
              {{.field = d->eValBeli, .name = "eValBeli", .stretch = 3},
               {.field = d->cbReturBeli,
                .name = "cbReturBeli",
                .stretch = 2,
                .accessibleName = QStringLiteral("Cara Retur Deposit/Pembelian")}});
    retur.row(QStringLiteral("Retur C&ustomer/Penjualan"),
              {{.field = d->eValJual, .name = "eValJual", .stretch = 3},
               {.field = d->cbReturJual,
                .name = "cbReturJual",
                .stretch = 2,
                .accessibleName = QStringLiteral("Cara Retur Customer/Penjualan")}});
    retur.row(QString(), {{.field = d->eBank, .name = "eBank", .accessibleName = QStringLiteral("Rekening Bank")}});
    retur.row(QStringLiteral("Potongan &Administrasi"),
              {{.field = d->eValAdmin, .name = "eValAdmin", .stretch = 3},
               {.field = d->generateButton, .name = "btGenerate", .stretch = 2}});
    retur.setFieldStretch(1);
    retur.grid()->setRowStretch(4, 1);
    retur.thenTab(keteranganEdit());
    retur.thenTab(grid()->view());
    return returBox;
}

void TFCancelIssued::fitLineMenu(QAction *generate)
{
    // The line actions of this window: Generate, Edit (F2), Tambah Perkiraan (Ins) and
    // the delete of lines. The general journal's swap and "delete all" are not offered.
    QMenu *popup = linePopup();
    popup->insertAction(popup->actions().value(0), generate);
    popup->insertSeparator(popup->actions().value(1));
    // Edit before Tambah Perkiraan, as this window has them.
    if (QAction *add = action(QStringLiteral("acAdd"))) {
        add->setText(QStringLiteral("Tambah Perkiraan"));
        if (QAction *edit = action(QStringLiteral("acEdit"))) {
            popup->removeAction(edit);
            popup->insertAction(add, edit);
        }
    }
    for (const QString &name : {QStringLiteral("acDK"), QStringLiteral("acHapusAll")})
        if (QAction *unused = action(name)) {
            popup->removeAction(unused);
            unused->setEnabled(false);
        }
}

void TFCancelIssued::showZeroAmountsBlank()
{
    // A zero amount shows as an empty cell, a non-zero one on a grey of its own.
    QList<GridColumn> columns;
    for (int i = 0; i < grid()->columnCount(); ++i) {
        GridColumn column = grid()->column(i);
        if (column.field == QLatin1String("debet") || column.field == QLatin1String("kredit")) {
            const QString field = column.field;
            column.cellText = [field](const DataSet &rows, int row) {
                const double amount = rows.valueAt(row, rows.requireField(field)).toDouble();
                return FixedPointAmount(amount) == 0 ? QString() : FormatMoney(amount);
            };
            column.cellBackground = [field](const DataSet &rows, int row) {
                const double amount = rows.valueAt(row, rows.requireField(field)).toDouble();
                return FixedPointAmount(amount) == 0 ? QColor() : QColor(0xEE, 0xEF, 0xED);
            };
        }
        columns.append(column);
    }
    grid()->clearColumns();
    for (const GridColumn &column : columns)
        grid()->addColumn(column);
}

// ---------------------------------------------------------------------------- New

void TFCancelIssued::newEntry()
{
    // Not the shared New: it would take a number of the general journal's series. This
    // window takes its number when the journal is saved.
    const QDate today = QDate::currentDate();
    tanggalEdit()->setDate(today);
    d->dtBukti->setDate(today);
    d->eKdBooking->Clear();
    d->eMaskapai->Clear();
    d->eTiket->Clear();
    d->eCust->Clear();
    d->eTelp->Clear();
    d->eFlightNo->Clear();
    d->eRute->Clear();
    keteranganEdit()->setText(DefaultKeterangan);
    d->eBank->Clear();
    d->eBank->setVisible(false);
    d->outstanding = 0;
    d->paidAsRead = 0;
    d->ntcAsRead = 0;
    d->eValBeli->setValue(0);
    d->eValJual->setValue(0);
    d->cbReturBeli->setCurrentIndex(0);
    d->cbReturJual->setCurrentIndex(0);
    if (lines()->rowCount() > 0)
        ClearDataSet(*lines());
    updateBalance();
    setIdJenisJurnal(0);
    setJenisJurnal(CancellationJournalKind());
    setDetTable(QStringLiteral("trans_issued"));
    focusField(d->eTiket);
}

void TFCancelIssued::focusField(QWidget *field)
{
    if (isVisible()) {
        d->focusOnShow = nullptr;
        FocusControlSafe(field);
    } else {
        d->focusOnShow = field;
    }
}

void TFCancelIssued::showEvent(QShowEvent *event)
{
    JournalEntryWindow::showEvent(event);
    // Its fields are shown by now: the one the window is to open on takes the focus, which
    // the window gives it whenever it becomes active.
    if (QWidget *field = d->focusOnShow.data()) {
        d->focusOnShow = nullptr;
        FocusControlSafe(field);
    }
}

// ---------------------------------------------------------------------------- lookups

void TFCancelIssued::pickTiket()
{
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select s.id_tiket, s.no_tiket, s.pass_name, s.tanggal, s.kode_booking, s.flight_no, "
                                "concat(s.kode_maskapai, ' ', s.nama_maskapai) as maskapai, "
                                "concat(s.kode_departure, ' ', s.departure) as departure, "
                                "concat(s.kode_arrival, ' ', s.arrival) as arrival "
                                "from vw_issued_flat s where s.unit = :unit and lower(s.status_tiket) <> 'cancel' "
                                "and year(s.tanggal) = :tahun order by s.tanggal asc limit 0, 150");
    lookup.params = {{QStringLiteral("unit"), CurrentUnit().kode},
                     {QStringLiteral("tahun"), QDate::currentDate().year()}};
    lookup.displayFields = {QStringLiteral("no_tiket"),     QStringLiteral("pass_name"), QStringLiteral("tanggal"),
                            QStringLiteral("kode_booking"), QStringLiteral("flight_no"), QStringLiteral("maskapai"),
                            QStringLiteral("departure"),    QStringLiteral("arrival")};
    lookup.titles = {QStringLiteral("No. Tiket"),    QStringLiteral("Pax"),        QStringLiteral("Tgl. Booking"),
                     QStringLiteral("Kode Booking"), QStringLiteral("Flight No."), QStringLiteral("Maskapai"),
                     QStringLiteral("Departure"),    QStringLiteral("Arrival")};
    // Wide enough for a whole ticket number, date and booking code.
    lookup.widths = {115, 130, 90, 95, 80, 200, 230, 230};
    lookup.returnFields = {QStringLiteral("id_tiket"), QStringLiteral("no_tiket")};
    lookup.width = 650;
    lookup.height = 350;
    lookup.caption = QStringLiteral("Pilih Tiket Issued");
    QStringList chosen;
    if (!SelectKodeName(lookup, chosen, this) || chosen.size() != 2)
        return;
    d->eTiket->setText(chosen.at(1));
    bool numeric = false;
    const qint64 id = chosen.at(0).toLongLong(&numeric);
    d->eTiket->setDataId(numeric ? id : 0);
    LoadTiketCancel();
}

void TFCancelIssued::pickBank()
{
    QString akun;
    QString nama;
    QString noRek;
    const qint64 bankId = PilihBankAccount(akun, nama, noRek, this);
    if (bankId <= 0)
        return;  // cancelled: the account chosen before stays
    d->eBank->setDataId(bankId);
    d->eBank->setDataText(akun);
    d->eBank->setText(nama + QStringLiteral(", No. Rek.: ") + noRek);
    generateJurnal();
}

void TFCancelIssued::customerMethodChosen()
{
    const bool bank = IsRefundMethod(d->cbReturJual->currentText(), QStringLiteral("bank"));
    d->eBank->setVisible(bank);
    if (!bank)
        generateJurnal();  // a bank refund waits for its bank account
}

// ---------------------------------------------------------------------------- the ticket

void TFCancelIssued::LoadTiketCancel()
{
    ClearDataSet(*lines());
    updateBalance();
    const qint64 ticketId = d->eTiket->dataId();
    if (ticketId <= 0) {
        ShowPeringatan(QStringLiteral("Pilih Nomor Tiket... (CTRL+PANAH ATAS)"));
        focusField(d->eTiket);
        return;
    }
    DbQuery ticket(RequireKoneksi(),
                   QStringLiteral("select id, id_tiket, no_tiket, pass_name, kontak, tanggal, kode_booking, flight_no, "
                                  "status_tiket, payment_type, sisa, paid, "
                                  "concat(kode_maskapai, ' ', nama_maskapai) as maskapai, "
                                  "concat(kode_departure, ' ', departure) as departure, ntc, nta, "
                                  "concat(kode_arrival, ' ', arrival) as arrival "
                                  "from vw_issued_flat where id_tiket = :id"));
    ticket.bind(QStringLiteral("id"), ticketId);
    ticket.open();
    if (ticket.eof()) {
        ShowInformasi(QStringLiteral("No. Tiket tidak ditemukan."));
        focusField(d->eTiket);
        return;
    }
    auto text = [&ticket](const char *field) { return ticket.value(QString::fromLatin1(field)).toString(); };
    if (LowerStr(text("status_tiket")) == QLatin1String("cancel")) {
        // As the ticket list says it: the ticket cannot be cancelled twice.
        ShowInformasi(AlreadyCancelledText(text("kode_booking")));
        focusField(d->eTiket);
        return;
    }
    d->eTiket->setDataId(ticket.value(QStringLiteral("id_tiket")).toLongLong());
    d->eTiket->setText(text("no_tiket"));
    d->eKdBooking->setText(text("kode_booking"));
    d->eKdBooking->setDataId(ticket.value(QStringLiteral("id")).toLongLong());
    d->dtBukti->setDate(ticket.value(QStringLiteral("tanggal")).toDate());
    d->eCust->setText(text("pass_name"));
    d->eTelp->setText(text("kontak"));
    d->eFlightNo->setText(text("flight_no"));
    d->eMaskapai->setText(text("maskapai"));
    d->eRute->setText(text("departure") + QStringLiteral(" -> ") + text("arrival"));
    d->eRute->setCursorPosition(0);  // a route longer than its field shows where it starts
    keteranganEdit()->setText(QStringLiteral("Pembatalan/Cancel tiket No. ") + text("no_tiket")
                              + QStringLiteral(", a.n. ") + text("pass_name") + u'.');
    d->eValBeli->setValue(ticket.value(QStringLiteral("nta")).toDouble());
    d->eValJual->setValue(ticket.value(QStringLiteral("ntc")).toDouble());
    // What a ticket sold on credit still owes stands in the ticket receivable. The save
    // holds the proposal to the paid amount and NTC read here.
    d->paidAsRead = ticket.value(QStringLiteral("paid")).toDouble();
    d->ntcAsRead = ticket.value(QStringLiteral("ntc")).toDouble();
    d->outstanding = IsRefundMethod(text("payment_type"), QStringLiteral("kredit"))
        ? std::max(ticket.value(QStringLiteral("sisa")).toDouble(), 0.0)
        : 0.0;
    ticket.close();
    d->eValAdmin->setValue(RefundAdminFee(GetOption(QStringLiteral("RefundCustomerPotongan"), false)));
    generateJurnal();
    focusField(d->eValBeli);
}

// ---------------------------------------------------------------------------- the journal

QString TFCancelIssued::ticketAccount(const QString &sql, const QString &field) const
{
    DbQuery query(RequireKoneksi(), sql);
    query.bind(QStringLiteral("id"), d->eTiket->dataId());
    query.open();
    return query.eof() ? QString() : query.value(field).toString().trimmed();
}

std::array<TAkun, 5> TFCancelIssued::cancelAccounts() const
{
    std::array<QString, CancelAccountCount> codes;
    const bool agentCash = IsRefundMethod(d->cbReturBeli->currentText(), QStringLiteral("cash"));
    codes[SupplierSide] = ticketAccount(QStringLiteral("select v.akun_deposit, v.akun_piutang from vw_supplier_akun v "
                                                       "inner join vw_issued_flat f on f.id_supp = v.id "
                                                       "where f.id_tiket = :id"),
                                        agentCash ? QStringLiteral("akun_deposit") : QStringLiteral("akun_piutang"));
    codes[ReturBeli] = GetOption(QStringLiteral("COMMON_RETUR_BELI"), false).trimmed();
    codes[ReturJual] = GetOption(QStringLiteral("COMMON_RETUR_JUAL"), false).trimmed();
    codes[AdminIncome] = GetOption(QStringLiteral("COMMON_PENDAPATAN_ADMN_RETUR_JUAL"), false).trimmed();
    const QString method = d->cbReturJual->currentText();
    if (IsRefundMethod(method, QStringLiteral("cash")))
        codes[CustomerSide] = GetOption(QStringLiteral("COMMON_TICKETING_CASH"), false).trimmed();
    else if (IsRefundMethod(method, QStringLiteral("bank")))
        codes[CustomerSide] = d->eBank->dataText();
    else
        codes[CustomerSide] = ticketAccount(QStringLiteral("select v.akun_hutang from vw_customer v "
                                                           "inner join vw_issued_flat f on f.cust_id = v.id "
                                                           "where f.id_tiket = :id"),
                                            QStringLiteral("akun_hutang"));
    std::array<TAkun, CancelAccountCount> accounts;
    for (int role = 0; role < CancelAccountCount; ++role)
        if (!codes[role].isEmpty())
            LoadAkun(accounts[role], codes[role]);
    return accounts;
}

void TFCancelIssued::generateJurnal()
{
    if (IsRefundMethod(d->cbReturJual->currentText(), QStringLiteral("bank")) && d->eBank->dataText().isEmpty()) {
        ShowPeringatan(QStringLiteral("Data bank tidak valid."));
        FocusControlSafe(d->eBank);
        return;
    }
    CancelJournalProposal proposal;
    {
        BusyCursor busy;
        CancelReceivable receivable{.outstanding = d->outstanding, .akun = {}};
        if (d->outstanding > 0) {
            const QString piutang = GetOption(QStringLiteral("COMMON_TICKETING_PIUTANG"), false).trimmed();
            if (!piutang.isEmpty())
                LoadAkun(receivable.akun, piutang);
        }
        proposal = ProposeCancelJournal(d->eValBeli->value(), d->eValJual->value(), d->eValAdmin->value(),
                                        cancelAccounts(), receivable);
    }
    if (!proposal.invalidAccounts.isEmpty()) {
        // The lines stay as they were until the accounts are set.
        ShowPlainText(proposal.invalidAccounts, QStringLiteral("Rekening Berikut Tidak Valid."), this);
        return;
    }
    ClearDataSet(*lines());
    {
        ControlsDisabled held(*lines());
        for (const CancelJournalLine &line : proposal.lines)
            lines()->appendLine(0, line.akun.kode, line.akun.vkode, line.akun.rekening,
                                line.akun.tipe.isNull() ? QString() : QString(line.akun.tipe), line.debet, line.kredit);
    }
    lines()->first();
    updateBalance();
}

void TFCancelIssued::addLine()
{
    TAkun akun;
    PilihAkun(QString(), akun, this);
    if (akun.id != 0)
        lines()->appendLine(0, akun.kode, akun.vkode, akun.rekening,
                            akun.tipe.isNull() ? QString() : QString(akun.tipe), d->eValJual->value(), 0);
    grid()->view()->setFocus();
}

// ---------------------------------------------------------------------------- save

void TFCancelIssued::addChecks(ValidationList &checks)
{
    checks.addRequired(d->eTiket, QStringLiteral("Nomor Tiket masih kosong."));
    checks.add([this] { return d->eTiket->dataId() != 0; }, d->eTiket, QStringLiteral("Nomor tiket tidak valid!"))
        .onFailure([this] { d->eTiket->Clear(); });
    checks.addRequired(keteranganEdit(), QStringLiteral("Keterangan Pembatalan masih kosong."));
    for (NumberEdit *amount : {d->eValBeli, d->eValJual, d->eValAdmin})
        checks.addAmount(amount);
    addBalanceCheck(checks);
    addLinesCheck(checks);
    addEntryChecks(checks);
}

QDate TFCancelIssued::earliestBookDate() const
{
    // A ticket is not cancelled before it was sold.
    return d->eTiket->dataId() > 0 ? d->dtBukti->date() : QDate();
}

QString TFCancelIssued::earliestBookDateWhat() const
{
    return QStringLiteral("tanggal penjualan tiket");
}

bool TFCancelIssued::validate()
{
    return JournalEntryWindow::validate() && KonfirmasiJurnal() != mrTidak;
}

CancellationRecord TFCancelIssued::cancellation() const
{
    CancellationRecord record;
    record.ticketId = d->eTiket->dataId();
    record.bookingId = d->eKdBooking->dataId();
    record.agentRefund = d->eValBeli->value();
    record.customerRefund = d->eValJual->value();
    record.adminFee = d->eValAdmin->value();
    record.journalDate = tanggalEdit()->date();
    record.description = keteranganEdit()->text();
    record.userName = CurrentUser().userName;
    record.unit = CurrentUnit().kode;
    record.lines = lines()->detailLines(0);
    record.paidAsProposed = d->paidAsRead;
    record.ntcAsProposed = d->ntcAsRead;
    return record;
}

void TFCancelIssued::writeJournal(JournalWriter &writer)
{
    WriteCancellation(writer, cancellation());
}

QString CancellationProposedAgainText()
{
    return RowChangedMeanwhile::changedText().section(u'\r', 0, 0)
        + QStringLiteral("\rJurnal pembatalan sudah diusulkan ulang dari pembayaran tiket yang terbaru. "
                         "Periksa jurnalnya, lalu simpan lagi.");
}

void TFCancelIssued::saveRefused(const JournalWriter &writer)
{
    // Only the ticket's money moving since the proposal is refused with the plain
    // changed-meanwhile text (a ticket cancelled or deleted meanwhile has its own).
    if (writer.changedMeanwhileText() != RowChangedMeanwhile::changedText()) {
        JournalEntryWindow::saveRefused(writer);
        return;
    }
    LoadTiketCancel();
    ShowError(CancellationProposedAgainText());
}

// ---------------------------------------------------------------------------- keys

bool TFCancelIssued::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->eTiket && event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent *>(event))) {
        RunAction([this] {
            if (IsBlank(d->eTiket->text()))
                pickTiket();
            else
                LoadTiketCancel();
        });
        return true;
    }
    // The user leaving an amount (Tab, Enter, a click, a shortcut) proposes the journal
    // anew, once the edit has taken the typed value. A box, another window, or the
    // window itself moving the focus is not leaving.
    if (event->type() == QEvent::FocusOut
        && (watched == d->eValBeli || watched == d->eValJual || watched == d->eValAdmin)) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            QTimer::singleShot(0, this, [this] { RunTimerAction(this, [this] { generateJurnal(); }); });
            break;
        default: break;
        }
    }
    return JournalEntryWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------- hosts

TFCancelIssued *OpenCancelIssued()
{
    auto *window = new TFCancelIssued;
    window->setWindowTitle(ChildCaption);
    RegisterChild(window);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}

int ShowCancelIssued(qint64 ticketId, const QString &noTiket, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FCancelIssuedModal"));
    auto *form = new TFCancelIssued(&dialog);
    form->setWindowFlags(Qt::Widget);
    dialog.setWindowTitle(form->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    form->eTiket()->setDataId(ticketId);
    form->eTiket()->setText(noTiket);
    form->LoadTiketCancel();
    // Its size when it is not maximised (restored, or where the system does not maximise
    // it): wide enough for the route beside the return amounts, the route read whole,
    // inside the screen.
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1240, 640);
    if (auto *route = form->findChild<QLineEdit *>(QStringLiteral("eRute"))) {
        // The field's frame and margins (its size hint less the seventeen letters it is
        // made for), and a letter's room more, which the field keeps beside the cursor.
        const QFontMetrics metrics = route->fontMetrics();
        const int needed = metrics.horizontalAdvance(route->text()) + route->sizeHint().width()
            - 17 * metrics.horizontalAdvance(QLatin1Char('x')) + metrics.height();
        // No wider than leaves the dialog inside the screen: a longer route shows its start.
        const int others = dialog.minimumSizeHint().width() - route->minimumSizeHint().width();
        route->setMinimumWidth(qMax(route->minimumSizeHint().width(), qMin(needed, screen.width() - others)));
    }
    const QSize size = QSize(qMax(1240, dialog.minimumSizeHint().width()), 640).boundedTo(screen.size());
    dialog.resize(size);
    dialog.setWindowState(Qt::WindowMaximized);
    return ExecModal(dialog);
}
