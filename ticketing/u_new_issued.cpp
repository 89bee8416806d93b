/*
 * A modal form for entering a new issued booking. It covers the header (issue date, order number,
 * customer, contact, payment method and bank account, airline, booking code, flight times and
 * transit), an in-memory passenger table edited in its grid, and a summary of total and paid
 * amounts. passengerRules checks every passenger row before it posts and works out its margin;
 * afterPost and afterDelete then recompute the summary. Changing the payment method rewrites each
 * row's Paid. Save posts any pending row, checks the header against NewIssuedRules, builds a
 * BookingRecord and writes it through WriteBooking. It then remembers the order number and empties
 * the form.
 */
#include "ticketing/u_new_issued.h"

#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/messages.h"
#include "core/records/counted_save.h"
#include "core/records/number_format.h"
#include "core/records/pax.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/records/trans_num.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/number_edit.h"
#include "platform/widgets/window_tool_bar.h"
#include "session/session_state.h"
#include "ticketing/records/booking_writer.h"
#include "ticketing/records/new_issued_rules.h"
#include "ticketing/u_add_pax.h"
#include "ticketing/u_customer.h"
#include "ticketing/u_frm_transit_selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Background colours for the disabled Total and Bayar boxes. Bayar takes the orange one when
// SummaryOf sets highlight.
const QColor SummaryGrey(0xE5, 0xE5, 0xE5);
const QColor SummaryOrange(0xFF, 0x80, 0x00);
// The display format of every date box on the form.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The passenger of a row of the passenger table, each field read through value (the
// stored row, or the row being edited). The write goes the other way in postPassenger.
TPax PassengerOf(const std::function<QVariant(const QString &)> &value)
{
    // Sex is not stored in the table: it is always derived again from the salutation. Age is
    // clamped to 0..255 to fit quint8, so 300 becomes 255 and -1 becomes 0.
    TPax pax;
    ClearPax(pax);
    pax.salutation = value(QStringLiteral("salutation")).toString();
    pax.name = value(QStringLiteral("pass_fullname")).toString();
    pax.age = quint8(std::clamp(value(QStringLiteral("age")).toInt(), 0, 255));
    pax.sex = GenderOfTitle(pax.salutation);
    pax.no_tiket = value(QStringLiteral("no_tiket")).toString();
    pax.nta = value(QStringLiteral("nta")).toDouble();
    pax.ntc = value(QStringLiteral("ntc")).toDouble();
    pax.paid = value(QStringLiteral("Paid")).toDouble();
    pax.persen = value(QStringLiteral("persen")).toDouble();
    return pax;
}

// The user never types in a lookup box. Its text and data id are set only by the pick functions
// behind its right button.
TButtonedEdit *NewLookupEdit(QWidget *parent, int maxLength)
{
    auto *edit = new TButtonedEdit(parent);
    edit->setReadOnly(true);
    edit->setMaxLength(maxLength);
    return edit;
}

// textEdited fires only on the user's typing, not on setText, so rewriting the text here does not
// call this again. The cursor is put back so typing "ab" in the middle of a word leaves the cursor
// after "B".
TEdit *NewUpperEdit(QWidget *parent, int maxLength)
{
    auto *edit = new TEdit(parent);
    edit->setMaxLength(maxLength);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = UpperStr(text);
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
    return edit;
}

QDateEdit *NewDateEdit(QWidget *parent, const QString &hint = {})
{
    // Starts at today's date, with a calendar popup for picking.
    auto *edit = new DateEdit(QDate::currentDate(), parent);
    edit->setDisplayFormat(DateFormat);
    edit->setCalendarPopup(true);
    edit->setToolTip(hint);
    edit->setAccessibleName(hint);  // it stands behind another field's label
    return edit;
}

QTimeEdit *NewTimeEdit(QWidget *parent, const QString &hint)
{
    // Shows hours and minutes only, which is why the times set on the form are cut to the minute.
    auto *edit = new QTimeEdit(parent);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setToolTip(hint);
    edit->setAccessibleName(hint);  // it stands behind another field's label
    return edit;
}

// The customer's category, shown (not chosen) when a customer is picked.
QComboBox *NewCategoryList(QWidget *parent)
{
    // Loaded once, when the form is built, with each category's id as item data so setCustomer can
    // find it by id. No item is selected until a customer is picked.
    auto *list = new QComboBox(parent);
    list->setEnabled(false);
    DbQuery categories(RequireKoneksi(),
                       QStringLiteral("select id, kategori from ref_category_customer "
                                      "order by kategori asc"));
    for (categories.open(); !categories.eof(); categories.next())
        list->addItem(categories.value(1).toString(), categories.value(0));
    list->setCurrentIndex(-1);
    return list;
}

NumberEdit *NewSummaryEdit(QWidget *parent)
{
    // Disabled like the header's amount boxes, so the totals can only be changed by updateSummary.
    auto *edit = new NumberEdit(parent);
    edit->setEnabled(false);
    edit->setDisplayFormatter(FormatMoney);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

void SetDisabledBase(QWidget *edit, const QColor &colour)
{
    // The boxes are disabled, so only the disabled colour group is drawn. Black text keeps the
    // figures as readable as in an enabled box.
    QPalette look = edit->palette();
    look.setColor(QPalette::Disabled, QPalette::Base, colour);
    look.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    edit->setPalette(look);
}

QTime NowToTheMinute()
{
    // Seconds and milliseconds are dropped so a time box holds exactly the HH:mm it shows.
    const QTime now = QTime::currentTime();
    return QTime(now.hour(), now.minute());
}

// The first of the dialog's checks that the row breaks; empty when it passes them all.
QString PassengerProblem(const DataSet &row)
{
    if (!PaxTitles().contains(row.value(QStringLiteral("salutation")).toString()))
        return QStringLiteral("Sebutan (Salutation) tidak valid.");
    if (IsBlank(row.value(QStringLiteral("pass_fullname")).toString()))
        return QStringLiteral("Nama masih passenger kosong.");
    if (IsBlank(row.value(QStringLiteral("no_tiket")).toString()))
        return QStringLiteral("Nomor Tiket tidak valid,");
    const int age = row.value(QStringLiteral("age")).toInt();
    // Ages from 1 to 99 pass; 0 and 100 are refused.
    if (age <= 0 || age > 99)
        return QStringLiteral("Usia tidak valid.");
    // NTA and NTC must each come to at least one cent. Paid may be zero, as a credit sale has it,
    // but not negative.
    if (Cents(row.value(QStringLiteral("nta")).toDouble()) <= 0)
        return QStringLiteral("Nett To Agent (NTA) tidak valid.");
    if (Cents(row.value(QStringLiteral("ntc")).toDouble()) <= 0)
        return QStringLiteral("Nett To Customer (NTC) tidak valid.");
    if (Cents(row.value(QStringLiteral("Paid")).toDouble()) < 0)
        return QStringLiteral("Jumlah pembayaran tidak valid.");
    return {};
}

}  // namespace

// The form's widgets and the state kept between its actions.
struct TFNewIssued::Private
{
    QToolBar *toolBar = nullptr;
    QDateEdit *dtBooking = nullptr;
    QLineEdit *eUserID = nullptr;
    TButtonedEdit *eNoPO = nullptr;
    TButtonedEdit *eCust = nullptr;
    QToolButton *customerButton = nullptr;
    QComboBox *cbKategori = nullptr;
    TEdit *eContactName = nullptr;
    TEdit *eKontak = nullptr;
    TEdit *eKeterangan = nullptr;
    QComboBox *cbCaraBayar = nullptr;
    QWidget *pBank = nullptr;
    TButtonedEdit *eBank = nullptr;
    TButtonedEdit *eAir = nullptr;
    TEdit *eKdBooking = nullptr;
    TEdit *eFlightNo = nullptr;
    TButtonedEdit *eDep = nullptr;
    QDateEdit *dtDepTgl = nullptr;
    QTimeEdit *dtDepJam = nullptr;
    TButtonedEdit *eArr = nullptr;
    QDateEdit *dtArrTgl = nullptr;
    QTimeEdit *dtArrJam = nullptr;
    QCheckBox *ckTransit = nullptr;
    // The transit selector. It shows while the Transit box is ticked, and its list is the
    // booking's transits only then.
    TFrmTransits *FrmTransit = nullptr;
    DataSet *vtP = nullptr;
    TDBGridEh *gep = nullptr;
    NumberEdit *eTotal = nullptr;
    NumberEdit *eBayar = nullptr;
    QLabel *LBayar = nullptr;

    QAction *closeAction = nullptr;
    QAction *newAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *addAction = nullptr;
    QAction *editAction = nullptr;
    QAction *deleteAction = nullptr;
    QAction *deleteAllAction = nullptr;

    // The supplier chosen with the airline. It is kept apart from the airline id, which sits in
    // the airline box's data id, and both go into the booking.
    qint64 supplierId = 0;
    QString savedOrderNumber;  // the booking the form shows was saved under it; empty: not saved
    // The fares of the last passenger added. They prefill the next Add dialog, and newClicked
    // resets them to zero.
    double rememberedNta = 0;
    double rememberedNtc = 0;
    // While the method change posts every row anew, the summary waits for the last.
    bool holdSummary = false;
};

// The passenger table is built first because the grid made in buildPassengers binds to it.
// updateSummary runs last because it needs the table, the method box and the summary widgets all
// in place.
TFNewIssued::TFNewIssued(QWidget *parent)
    : TagDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FNewIssued"));
    setWindowTitle(QStringLiteral("Issued"));

    d->toolBar = new WindowToolBar(this);
    d->closeAction = d->toolBar->addAction(QStringLiteral("Close"));
    d->closeAction->setObjectName(QStringLiteral("acClose"));
    d->closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    d->newAction = d->toolBar->addAction(QStringLiteral("New"));
    d->newAction->setObjectName(QStringLiteral("acNew"));
    d->newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    d->saveAction = d->toolBar->addAction(QStringLiteral("Save"));
    d->saveAction->setObjectName(QStringLiteral("acSave"));
    d->saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction *action : {d->closeAction, d->newAction, d->saveAction})
        action->setShortcutContext(Qt::WindowShortcut);
    // Close ends the form's cell edits first, as every action does: a refused amount
    // stops it with its reason.
    connect(d->closeAction, &QAction::triggered, this, [this] { RunAction([this] { done(TagCancelled); }); });
    connect(d->newAction, &QAction::triggered, this, [this] { RunAction([this] { newClicked(); }); });
    connect(d->saveAction, &QAction::triggered, this, [this] { RunAction([this] { saveClicked(); }); });

    buildPassengerTable();
    QWidget *header = buildHeader();
    QWidget *passengersBox = buildPassengers();
    QWidget *summary = buildSummary();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(d->toolBar);
    layout->addWidget(header);
    layout->addWidget(passengersBox, 1);
    layout->addWidget(summary);
    // Wide enough for the passenger grid up to "Paid" and its footer.
    resize(1040, 640);
    // With the table still empty, the totals show zero and the note is whatever SummaryOf gives
    // for no passengers.
    updateSummary();
}

TFNewIssued::~TFNewIssued() = default;

// An in-memory table of the passengers being entered. Nothing reaches the database until Save
// builds the booking from it.
void TFNewIssued::buildPassengerTable()
{
    d->vtP = new DataSet(this);
    d->vtP->setObjectName(QStringLiteral("vtP"));
    d->vtP->addField(QStringLiteral("salutation"), FieldType::Text, 20);
    d->vtP->addField(QStringLiteral("pass_fullname"), FieldType::Text, 200);
    d->vtP->addField(QStringLiteral("age"), FieldType::Integer);
    d->vtP->addField(QStringLiteral("no_tiket"), FieldType::Text, 30);
    d->vtP->addField(QStringLiteral("nta"), FieldType::Float);
    d->vtP->addField(QStringLiteral("ntc"), FieldType::Float);
    d->vtP->addField(QStringLiteral("persen"), FieldType::Float);
    d->vtP->addField(QStringLiteral("Paid"), FieldType::Float);
    // The margin is worked out in whole cents so no floating-point remainder shows. With NTC
    // 1,250,000.50 and NTA 1,200,000.25: 125000050 - 120000025 = 5000025 cents, which is
    // 50,000.25.
    d->vtP->addCalculatedField(QStringLiteral("laba"), FieldType::Float, 0, [](const DataRow &row) {
        return double(Cents(row.value(QStringLiteral("ntc")).toDouble())
                      - Cents(row.value(QStringLiteral("nta")).toDouble()))
            / 100.0;
    });
    d->vtP->open();
    // Every post, whether typed in the grid or written by postPassenger or methodChanged, passes
    // passengerRules first. A thrown AppError refuses the row.
    d->vtP->setBeforePost([this](DataSet &row) { passengerRules(row); });
    // These recompute the summary after each change, except while methodChanged holds it.
    connect(d->vtP, &DataSet::afterPost, this, &TFNewIssued::updateSummary);
    connect(d->vtP, &DataSet::afterDelete, this, &TFNewIssued::updateSummary);
}

QWidget *TFNewIssued::buildHeader()
{
    auto *box = new QWidget(this);

    // The issue date has its own label, so it needs no hint.
    d->dtBooking = NewDateEdit(box);
    d->eUserID = new QLineEdit(box);
    d->eUserID->setReadOnly(true);
    d->eUserID->setFocusPolicy(Qt::NoFocus);
    d->eNoPO = new TButtonedEdit(box);
    d->eNoPO->setMaxLength(BookingRecord::NoPoSize);
    // The order number is generated, not looked up: its right button only focuses the box and
    // selects its text.
    connect(d->eNoPO, &TButtonedEdit::rightButtonClicked, d->eNoPO, &TButtonedEdit::FocusAndSelect);

    d->eCust = NewLookupEdit(box, BookingRecord::NamaSize);
    connect(d->eCust, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickCustomer(); }); });
    d->customerButton = new QToolButton(box);
    d->customerButton->setText(QStringLiteral("\u270E"));  // a pencil
    d->customerButton->setToolTip(QStringLiteral("Edit Data Customer..."));
    d->customerButton->setAccessibleName(QStringLiteral("Edit Data Customer..."));
    connect(d->customerButton, &QToolButton::clicked, this, [this] { RunAction([this] { customerWindowClicked(); }); });
    // Shows the picked customer's category; the user never chooses it here.
    d->cbKategori = NewCategoryList(box);

    d->eContactName = new TEdit(box);
    d->eContactName->setMaxLength(BookingRecord::NamaSize);
    d->eKontak = new TEdit(box);
    d->eKontak->setMaxLength(BookingRecord::KontakSize);
    d->eKeterangan = new TEdit(box);
    d->eKeterangan->setMaxLength(250);

    d->cbCaraBayar = new QComboBox(box);
    d->cbCaraBayar->addItems({QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Kredit")});
    // activated fires only when the user picks a method. It does not fire for updateSummary's
    // setCurrentText or newClicked's setCurrentIndex, so newClicked calls methodChanged itself.
    connect(d->cbCaraBayar, &QComboBox::activated, this, [this] { RunAction([this] { methodChanged(); }); });
    // The bank panel starts hidden and shows only while the method is Bank.
    d->pBank = buildBankPanel(box);

    d->eAir = NewLookupEdit(box, 150);
    connect(d->eAir, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickAirline(); }); });
    // The booking code and flight number are upper-cased as they are typed.
    d->eKdBooking = NewUpperEdit(box, BookingRecord::KodeBookingSize);
    d->eFlightNo = NewUpperEdit(box, BookingRecord::FlightNoSize);

    d->eDep = NewLookupEdit(box, 150);
    connect(d->eDep, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickDeparture(); }); });
    d->dtDepTgl = NewDateEdit(box, QStringLiteral("Tanggal Berangkat"));
    d->dtDepJam = NewTimeEdit(box, QStringLiteral("Jam Berangkat"));
    d->eArr = NewLookupEdit(box, 150);
    connect(d->eArr, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickArrival(); }); });
    d->dtArrTgl = NewDateEdit(box, QStringLiteral("Tanggal Tiba"));
    d->dtArrJam = NewTimeEdit(box, QStringLiteral("Jam Tiba"));

    d->ckTransit = new QCheckBox(QStringLiteral("Transit"), box);
    d->ckTransit->setObjectName(QStringLiteral("CheckBox1"));
    d->ckTransit->setToolTip(QStringLiteral("Apakah transaksi ini menggunakan airport transit"));
    d->FrmTransit = new TFrmTransits(box);
    // The box is unticked when built, so the selector starts hidden.
    d->FrmTransit->setVisible(d->ckTransit->isChecked());  // the selector shows while the box is ticked
    d->FrmTransit->setMaximumHeight(110);
    connect(d->ckTransit, &QCheckBox::toggled, this, &TFNewIssued::transitToggled);

    // Who bought it and how it is paid on the left, the flight on the right.
    FormBuilder form(box);
    form.grid()->setContentsMargins(0, 4, 0, 4);
    form.row(QStringLiteral("Tgl. Issued"), {{.field = d->dtBooking, .name = "dtBooking"}});
    form.row(QStringLiteral("No. Order"), {{.field = d->eNoPO, .name = "eNoPO"}});
    form.row(QStringLiteral("Customer"),
             {{.field = d->eCust, .name = "eCust", .stretch = 1},
              {.field = d->customerButton, .name = "customerButton"},
              {.field = d->cbKategori,
               .name = "cbKategori",
               .accessibleName = QStringLiteral("Kategori Customer"),
               .minimumWidth = 120}});
    form.row(QStringLiteral("Kontak/Telp."),
             {{.field = d->eContactName, .name = "Edit2", .stretch = 1},
              {.field = d->eKontak, .name = "eKontak", .accessibleName = QStringLiteral("Telp.")}});
    form.row(QStringLiteral("Keterangan"), {{.field = d->eKeterangan, .name = "eKeterangan"}});
    form.row(QStringLiteral("Cara Bayar"),
             {{.field = d->cbCaraBayar, .name = "cbCaraBayar"}, {.field = d->pBank, .name = "pBank"}});
    form.setFieldStretch(1);
    form.column(1);
    form.row(QStringLiteral("User ID"), {{.field = d->eUserID, .name = "eUserID"}});
    form.row(QStringLiteral("Airline"), {{.field = d->eAir, .name = "eAir"}});
    form.row(QStringLiteral("Kode Booking"), {{.field = d->eKdBooking, .name = "eKdBooking"}});
    form.row(QStringLiteral("Flight No."), {{.field = d->eFlightNo, .name = "eFlightNo"}});
    form.row(QStringLiteral("Departure"),
             {{.field = d->eDep, .name = "eDep", .stretch = 1},
              {.field = d->dtDepTgl, .name = "dtDepTgl"},
              {.field = d->dtDepJam, .name = "dtDepJam"}});
    form.row(QStringLiteral("Arrival"),
             {{.field = d->eArr, .name = "eArr", .stretch = 1},
              {.field = d->dtArrTgl, .name = "dtArrTgl"},
              {.field = d->dtArrJam, .name = "dtArrJam"}});
    // The Transit box takes the place of the row's label, with the selector beside it at the top.
    form.row(d->ckTransit, Qt::AlignTop, {{.field = d->FrmTransit, .name = "FrmTransit"}});
    form.setFieldStretch(1);
    return box;
}

// The bank account, shown beside the method while it is "Bank".
QWidget *TFNewIssued::buildBankPanel(QWidget *parent)
{
    // Holds the bank account lookup. methodChanged shows or hides the whole panel.
    auto *panel = new QWidget(parent);
    d->eBank = NewLookupEdit(panel, 100);
    connect(d->eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickBank(); }); });
    FormBuilder form(panel);
    form.grid()->setContentsMargins(0, 0, 0, 0);
    // A label tied to a field reads "&" as its mnemonic: the text's own is doubled.
    form.row(QStringLiteral("Bank && Rekening"), {{.field = d->eBank, .name = "eBank"}});
    form.setFieldStretch(1);
    panel->hide();
    return panel;
}

QWidget *TFNewIssued::buildPassengers()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Passenger(s)"), box);
    layout->addWidget(caption);

    d->gep = new TDBGridEh(box);
    d->gep->setObjectName(QStringLiteral("gep"));
    caption->setBuddy(d->gep);
    d->gep->setSortsDataSet(false);
    d->gep->setSortMarkersEnabled(false);
    d->gep->setSearchPanelEnabled(false);
    // The ticks on the rows mark passengers for Delete. Edit refuses to work while any row is
    // ticked.
    d->gep->setRowNumbersVisible(true);
    d->gep->setRowCheckBoxes(true);
    d->gep->setEditable(true);
    // The pick list comes from the same PaxTitles that PassengerProblem checks, so a picked title
    // always passes that check.
    QList<PickItem> titles;
    for (const QString &title : PaxTitles())
        titles.append({title, title});
    d->gep->addColumn(
        {.field = QStringLiteral("salutation"), .title = QStringLiteral("Sebutan"), .width = 70, .pickList = titles});
    d->gep->addColumn({.field = QStringLiteral("pass_fullname"),
                       .title = QStringLiteral("Nama Belakang"),
                       .width = 200,
                       .footer = FooterKind::Text,
                       .footerText = QStringLiteral("Total:  "),
                       .footerAlignment = Qt::AlignRight | Qt::AlignVCenter});
    d->gep->addColumn({.field = QStringLiteral("age"),
                       .title = QStringLiteral("Usia"),
                       .format = ColumnFormat::Number,
                       .width = 70,
                       .footer = FooterKind::Count,
                       .footerSuffix = QStringLiteral(" Orang")});
    d->gep->addColumn({.field = QStringLiteral("no_tiket"), .title = QStringLiteral("No. Tiket"), .width = 130});
    d->gep->addColumn({.field = QStringLiteral("nta"),
                       .title = QStringLiteral("NTA"),
                       .format = ColumnFormat::Money,
                       .width = 110,
                       .footer = FooterKind::Sum});
    d->gep->addColumn({.field = QStringLiteral("ntc"),
                       .title = QStringLiteral("NTC"),
                       .format = ColumnFormat::Money,
                       .width = 110,
                       .footer = FooterKind::Sum});
    // The margin is calculated and the percentage is set by passengerRules, so the user can edit
    // neither.
    d->gep->addColumn({.field = QStringLiteral("laba"),
                       .title = QStringLiteral("Laba"),
                       .format = ColumnFormat::Money,
                       .width = 100,
                       .readOnly = true,
                       .footer = FooterKind::Sum});
    d->gep->addColumn({.field = QStringLiteral("persen"),
                       .title = QStringLiteral("% Laba"),
                       .format = ColumnFormat::Percent,
                       .width = 70,
                       .readOnly = true});
    // Paid can be typed in the grid, but under a credit method passengerRules sets it back to 0 on
    // post.
    d->gep->addColumn({.field = QStringLiteral("Paid"),
                       .title = QStringLiteral("Paid"),
                       .format = ColumnFormat::Money,
                       .width = 110,
                       .footer = FooterKind::Sum});
    d->gep->setDataSet(d->vtP);
    // A cell edit the grid refuses is shown as a warning with its message.
    connect(d->gep, &DataGrid::editFailed, this, [](const QString &message) { ShowPeringatan(message); });
    layout->addWidget(d->gep, 1);

    auto *menu = new QMenu(d->gep);
    d->addAction = menu->addAction(QStringLiteral("Add"));
    d->addAction->setObjectName(QStringLiteral("acAdd"));
    d->addAction->setShortcut(QKeySequence(Qt::Key_Insert));
    d->editAction = menu->addAction(QStringLiteral("Edit"));
    d->editAction->setObjectName(QStringLiteral("acEdit"));
    d->editAction->setShortcut(QKeySequence(Qt::Key_F2));
    menu->addSeparator();
    d->deleteAction = menu->addAction(QStringLiteral("Delete"));
    d->deleteAction->setObjectName(QStringLiteral("acDelete"));
    d->deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    d->deleteAllAction = menu->addAction(QStringLiteral("Delete All"));
    d->deleteAllAction->setObjectName(QStringLiteral("acDeleteAll"));
    d->deleteAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    // These shortcuts work only while the focus is in the grid, so Delete or Insert in a header
    // text box still edits that box's text.
    for (QAction *action : {d->addAction, d->editAction, d->deleteAction, d->deleteAllAction}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        d->gep->addAction(action);
    }
    connect(d->addAction, &QAction::triggered, this, [this] { RunAction([this] { addPassenger(); }); });
    connect(d->editAction, &QAction::triggered, this, [this] { RunAction([this] { editPassenger(); }); });
    connect(d->deleteAction, &QAction::triggered, this, [this] { RunAction([this] { deletePassengers(); }); });
    connect(d->deleteAllAction, &QAction::triggered, this, [this] { RunAction([this] { deleteAllPassengers(); }); });
    d->gep->setPopupMenu(menu);
    // The row indicator opens the same menu as the grid's popup.
    d->gep->setIndicatorMenu(menu);
    return box;
}

QWidget *TFNewIssued::buildSummary()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The summary's note, in red, set from SummaryOf by updateSummary.
    d->LBayar = new QLabel(box);
    d->LBayar->setObjectName(QStringLiteral("LBayar"));
    QPalette red = d->LBayar->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    d->LBayar->setPalette(red);
    d->eTotal = NewSummaryEdit(box);
    d->eTotal->setObjectName(QStringLiteral("eTotal"));
    d->eBayar = NewSummaryEdit(box);
    d->eBayar->setObjectName(QStringLiteral("eBayar"));
    auto *totalLabel = new QLabel(QStringLiteral("Total:"), box);
    totalLabel->setBuddy(d->eTotal);
    auto *paidLabel = new QLabel(QStringLiteral("Bayar:"), box);
    paidLabel->setBuddy(d->eBayar);
    row->addWidget(d->LBayar, 1);
    row->addWidget(totalLabel);
    row->addWidget(d->eTotal);
    row->addWidget(paidLabel);
    row->addWidget(d->eBayar);
    return box;
}

// ------------------------------------------------------------------------- clearing

void TFNewIssued::newClicked(bool asking)
{
    // With asking set, the user can keep the form by answering no. Otherwise everything below runs
    // at once.
    if (asking && ShowKonfirmasi(QStringLiteral("Kosongkan form?")) == mrTidak)
        return;
    // Clearing this first makes saveClicked and hasUnsavedInput treat the form as a new booking
    // again.
    d->savedOrderNumber.clear();
    d->vtP->emptyTable();
    d->gep->clearSelection();
    d->rememberedNta = 0;
    d->rememberedNtc = 0;
    // A new order number is generated for the current unit each time the form is emptied.
    d->eNoPO->setText(GenNomorPOTiket(CurrentUnit().kode));
    const QDate today = QDate::currentDate();
    d->dtDepTgl->setDate(today);
    d->dtArrTgl->setDate(today);
    d->dtDepJam->setTime(NowToTheMinute());
    d->dtArrJam->setTime(NowToTheMinute());
    d->eUserID->setText(CurrentUser().userName);
    d->eCust->Clear();
    d->eContactName->Clear();
    d->eKontak->Clear();
    d->eKdBooking->Clear();
    d->eKeterangan->Clear();
    // The method goes back to the first item, Cash. methodChanged then hides the bank panel and,
    // with the table empty, only updates the summary.
    d->cbCaraBayar->setCurrentIndex(0);
    methodChanged();
    d->eAir->Clear();
    d->supplierId = 0;
    d->eDep->Clear();
    d->eArr->Clear();
    d->FrmTransit->clear();
    // Focus is set only when the form is shown. ShowNewIssued calls this before showing it.
    if (isVisible())
        FocusControlSafe(d->dtBooking);
}

// ------------------------------------------------------------------------- method

void TFNewIssued::methodChanged()
{
    // Shows the bank panel for Bank, case ignored, and warns before a credit method zeroes the
    // paid amounts. Each passenger row is then posted again with its new Paid.
    const QString method = d->cbCaraBayar->currentText();
    const bool bank = LowerStr(method) == QLatin1String("bank");
    d->pBank->setVisible(bank);
    if (bank)
        FocusControlSafe(d->eBank);
    const bool kredit = IsKreditMethod(method);
    if (kredit)
        ShowInformasi(QStringLiteral("Mengubah cara bayar ke kredit akan mengubah jumlah pembayaran tiket ke 0."));

    // The current row is remembered and moved back to once the loop has visited every row; it is
    // -1 when the table is empty.
    const int current = d->vtP->currentRow();
    // With five rows this gives one summary at the end instead of five along the way.
    d->holdSummary = true;
    try {
        for (int row = 0; row < d->vtP->rowCount(); ++row) {
            d->vtP->setCurrentRow(row);
            d->vtP->edit();
            // A credit method pays nothing now. Any other method treats each ticket as paid in
            // full at its NTC. Each post runs passengerRules again.
            d->vtP->setValue(QStringLiteral("Paid"), kredit ? 0.0 : d->vtP->value(QStringLiteral("ntc")).toDouble());
            d->vtP->post();
        }
    } catch (...) {
        d->vtP->cancel();
        d->holdSummary = false;
        updateSummary();
        throw;
    }
    d->holdSummary = false;
    if (current >= 0)
        d->vtP->setCurrentRow(current);
    updateSummary();
}

void TFNewIssued::passengerRules(DataSet &row)
{
    // The first failed check refuses the whole row.
    const QString problem = PassengerProblem(row);
    if (!problem.isEmpty())
        throw AppError(problem);
    const double nta = row.value(QStringLiteral("nta")).toDouble();
    const double ntc = row.value(QStringLiteral("ntc")).toDouble();
    // The margin in cents, turned back into money, is passed to PercentOf together with NTA. For
    // NTA 1,000,000 and NTC 1,100,000, the margin passed is 100,000.
    row.setValue(QStringLiteral("persen"), PercentOf(double(Cents(ntc) - Cents(nta)) / 100.0, nta));
    // Under a credit method Paid is forced to 0, whatever was typed or handed in.
    if (IsKreditMethod(d->cbCaraBayar->currentText()))
        row.setValue(QStringLiteral("Paid"), 0.0);
}

// Sums NTC and Paid over the stored rows in whole cents, so adding many rows leaves no
// floating-point remainder. It then lets SummaryOf choose the note, the highlight and the method
// to show.
void TFNewIssued::updateSummary()
{
    if (d->holdSummary)
        return;
    qint64 totalCents = 0;
    qint64 paidCents = 0;
    for (int row = 0; row < d->vtP->rowCount(); ++row) {
        totalCents += Cents(d->vtP->valueAt(row, d->vtP->fieldIndex(QStringLiteral("ntc"))).toDouble());
        paidCents += Cents(d->vtP->valueAt(row, d->vtP->fieldIndex(QStringLiteral("Paid"))).toDouble());
    }
    const double total = double(totalCents) / 100.0;
    const double paid = double(paidCents) / 100.0;
    d->eTotal->setValue(total);
    d->eBayar->setValue(paid);
    const PaymentSummary summary = SummaryOf(total, paid, d->cbCaraBayar->currentText(), d->vtP->rowCount());
    SetDisabledBase(d->eTotal, SummaryGrey);
    SetDisabledBase(d->eBayar, summary.highlight ? SummaryOrange : SummaryGrey);
    d->LBayar->setText(summary.note);
    // Only what the box shows changes; what was paid and the bank panel stay.
    d->cbCaraBayar->setCurrentText(summary.method);
}

// ------------------------------------------------------------------------- passengers

void TFNewIssued::addPassenger()
{
    // The Add dialog opens with the previous passenger's fares. It is told whether the method is
    // other than credit.
    TPax pax;
    ClearPax(pax);
    pax.nta = d->rememberedNta;
    pax.ntc = d->rememberedNtc;
    if (!AddPax(pax, !IsKreditMethod(UpperStr(d->cbCaraBayar->currentText())), this))
        return;
    // Reached only when the dialog was accepted.
    appendPassenger(pax);
}

void TFNewIssued::appendPassenger(const TPax &pax)
{
    // Remembered before the row is posted, so even a refused passenger's fares prefill the next
    // Add.
    d->rememberedNta = pax.nta;
    d->rememberedNtc = pax.ntc;
    // Opens a new row, which postPassenger fills and posts.
    d->vtP->append();
    postPassenger(pax);
}

void TFNewIssued::editPassenger()
{
    if (d->vtP->isEmpty())
        return;
    // Edit always works on the current row, so any ticked row stops it rather than leaving unclear
    // which passenger is meant.
    if (d->gep->selectedCount() > 0) {
        ShowInformasi(QStringLiteral("Pilih satu baris saja untuk diedit."));
        return;
    }
    // The row as the grid shows it, a cell being typed in included.
    TPax pax = PassengerOf([this](const QString &field) { return d->vtP->value(field); });
    if (!EditPax(pax, true, this))
        return;
    // The row's pending cell edits are dropped, then the row is edited again with the dialog's
    // values, which replace whatever was being typed.
    d->vtP->cancel();
    d->vtP->edit();
    postPassenger(pax);
}

void TFNewIssued::postPassenger(const TPax &pax)
{
    // Persen is not written: passengerRules works it out from NTA and NTC on post.
    d->vtP->setValue(QStringLiteral("salutation"), pax.salutation);
    d->vtP->setValue(QStringLiteral("pass_fullname"), pax.name);
    d->vtP->setValue(QStringLiteral("age"), int(pax.age));
    d->vtP->setValue(QStringLiteral("no_tiket"), pax.no_tiket);
    d->vtP->setValue(QStringLiteral("nta"), pax.nta);
    d->vtP->setValue(QStringLiteral("ntc"), pax.ntc);
    d->vtP->setValue(QStringLiteral("Paid"), pax.paid);
    // On refusal the row goes back: a newly appended row is dropped and an edited row keeps its
    // old values. The error still goes up to RunAction.
    try {
        d->vtP->post();  // the row's rules work out the margin (persen)
    } catch (...) {
        d->vtP->cancel();
        throw;
    }
}

// Works only on ticked rows; with none ticked it returns without a word.
void TFNewIssued::deletePassengers()
{
    if (d->vtP->isEmpty() || d->gep->selectedCount() == 0)
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus data yang dilih?")) == mrTidak)
        return;
    // A pending edit is dropped first so it is not posted in the middle of the deletion.
    d->vtP->cancel();
    d->gep->deleteSelectedRows();
    // The summary is recomputed here as well, once all the ticked rows are gone.
    updateSummary();
}

void TFNewIssued::deleteAllPassengers()
{
    if (d->vtP->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus semua data?")) == mrTidak)
        return;
    // Every row is ticked before the table is emptied, and the ticks are cleared afterwards so
    // none are left over for the next rows.
    d->gep->selectAll();
    d->vtP->cancel();
    d->vtP->emptyTable();
    d->gep->clearSelection();
    updateSummary();
}

// ------------------------------------------------------------------------- lookups

void TFNewIssued::pickCustomer()
{
    SelectKodeNameOptions lookup;
    // The return fields come back in the order id, category_id, nama, telepon. setCustomer takes
    // them as id, name, category and phone, hence the indexes 0, 2, 1, 3 below.
    lookup.sql = QStringLiteral("select id,category_id, nama, kategori, alamat, telepon_1 as telepon from vw_customer "
                                "order by kategori asc, nama asc");
    lookup.displayFields = {QStringLiteral("kategori"), QStringLiteral("nama"), QStringLiteral("alamat"),
                            QStringLiteral("telepon")};
    lookup.titles = {QStringLiteral("Kategori"), QStringLiteral("Nama"), QStringLiteral("Alamat"),
                     QStringLiteral("No. Kontak")};
    lookup.widths = {100, 100, 180, 100};
    lookup.searchFields = {QStringLiteral("nama")};
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("category_id"), QStringLiteral("nama"),
                           QStringLiteral("telepon")};
    lookup.width = 520;
    lookup.height = 350;
    QStringList result;
    // A lookup that returns fewer than four values changes nothing.
    if (SelectKodeName(lookup, result, this) && result.size() == 4)
        setCustomer(result.at(0).toLongLong(), result.at(2), result.at(1).toLongLong(), result.at(3));
    // Focus comes back to the customer box whether or not a customer was picked.
    d->eCust->FocusAndSelect();
}

void TFNewIssued::customerWindowClicked()
{
    CustomerChoice choice;
    // The customer window is another way to choose a customer. It sets the same fields as the
    // lookup.
    if (PilihCustomer(choice, this))
        setCustomer(choice.id, choice.nama, choice.categoryId, choice.telepon1);
    d->eCust->FocusAndSelect();
}

void TFNewIssued::setCustomer(qint64 id, const QString &nama, qint64 categoryId, const QString &telepon)
{
    d->eCust->setDataId(id);
    d->eCust->setText(nama);
    // The contact name and phone start as the customer's own, cut to the sizes the booking columns
    // take.
    d->eContactName->setText(CutText(nama, BookingRecord::NamaSize));
    // findData gives -1 for a category that is not in the list, which leaves the box blank.
    d->cbKategori->setCurrentIndex(d->cbKategori->findData(categoryId));
    d->eKontak->setText(CutText(telepon, BookingRecord::KontakSize));
}

void TFNewIssued::pickAirline()
{
    SelectKodeNameOptions lookup;
    // Only suppliers of type 'S' with an airline id above zero and country 'ID' are offered.
    lookup.sql =
        QStringLiteral("select r.id, r.id_maskapai, r.iata, r.nama as agen, r.nama_maskapai from  vw_supplier r "
                       "where r.tipe = 'S' and r.id_maskapai>0 and upper(r.negara) = 'ID' "
                       "order by r.iata asc, r.nama asc");
    lookup.displayFields = {QStringLiteral("iata"), QStringLiteral("nama_maskapai"), QStringLiteral("agen")};
    lookup.titles = {QStringLiteral("Kode IATA"), QStringLiteral("Maskapai"), QStringLiteral("Agen")};
    lookup.widths = {75, 200, 150};
    lookup.searchFields = {QStringLiteral("iata"), QStringLiteral("nama_maskapai"), QStringLiteral("agen")};
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("id_maskapai"), QStringLiteral("iata"),
                           QStringLiteral("agen")};
    QStringList result;
    if (SelectKodeName(lookup, result, this) && result.size() == 4)
        setAirline(result.at(0).toLongLong(), result.at(1).toLongLong(), result.at(2), result.at(3));
    d->eAir->FocusAndSelect();
}

void TFNewIssued::setAirline(qint64 supplierId, qint64 airlineId, const QString &iata, const QString &agen)
{
    // The supplier id goes into the form's state and the airline id into the box's data id.
    // booking() reads both.
    d->supplierId = supplierId;
    d->eAir->setText(FormatNumberGroup3(QString(), airlineId) + u' ' + iata + u'-' + agen);
    d->eAir->setDataId(airlineId);
}

namespace {

// One lookup for both ends of the flight; only the column title differs. It is true only when the
// lookup returns the airport's id and name.
bool PickAirport(const QString &title, QStringList &result, QWidget *parent)
{
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select *, concat(iata,' : ',nama) as apt from sys_airport "
                                "order by iata asc, nama asc");
    lookup.displayFields = {QStringLiteral("iata"), QStringLiteral("nama")};
    lookup.titles = {QStringLiteral("Kode IATA"), title};
    lookup.widths = {75, 200};
    lookup.searchFields = {QStringLiteral("iata"), QStringLiteral("nama")};
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("nama")};
    return SelectKodeName(lookup, result, parent) && result.size() == 2;
}

}  // namespace

void TFNewIssued::pickDeparture()
{
    QStringList result;
    if (PickAirport(QStringLiteral("Departure Airport"), result, this))
        setAirport(d->eDep, result.at(0).toLongLong(), result.at(1));
    d->eDep->FocusAndSelect();
}

void TFNewIssued::pickArrival()
{
    QStringList result;
    if (PickAirport(QStringLiteral("Arrival Airport"), result, this))
        setAirport(d->eArr, result.at(0).toLongLong(), result.at(1));
    d->eArr->FocusAndSelect();
}

void TFNewIssued::setAirport(TButtonedEdit *edit, qint64 id, const QString &nama)
{
    // The id is grouped by FormatNumberGroup3 in front of the name, and kept as the box's data id
    // for the booking.
    edit->setText(FormatNumberGroup3(QString(), id) + u' ' + nama);
    edit->setDataId(id);
}

void TFNewIssued::pickBank()
{
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select * from vw_bank_account");
    lookup.displayFields = {QStringLiteral("nama_bank"), QStringLiteral("no_rek"), QStringLiteral("nama"),
                            QStringLiteral("akun")};
    lookup.titles = {QStringLiteral("Bank"), QStringLiteral("No. Rek."), QStringLiteral("Atas Nama"),
                     QStringLiteral("Akun")};
    lookup.widths = {100, 100, 100, 70};
    lookup.searchFields = {QStringLiteral("nama_bank"), QStringLiteral("nama"), QStringLiteral("no_rek")};
    // Four values come back, but setBank uses only the id, bank name and account number.
    lookup.returnFields = {QStringLiteral("ref_id"), QStringLiteral("nama_bank"), QStringLiteral("no_rek"),
                           QStringLiteral("akun")};
    QStringList result;
    if (SelectKodeName(lookup, result, this) && result.size() == 4)
        setBank(result.at(0).toLongLong(), result.at(1), result.at(2));
    d->eBank->FocusAndSelect();
}

void TFNewIssued::setBank(qint64 bankAccountId, const QString &namaBank, const QString &noRek)
{
    d->eBank->setText(FormatNumberGroup3(QString(), bankAccountId) + u' ' + namaBank + QStringLiteral(", Rek.: ")
                      + noRek);
    d->eBank->setDataId(bankAccountId);
}

// ------------------------------------------------------------------------- transit

void TFNewIssued::transitToggled(bool on)
{
    // Ticking moves the focus into the transit list when it can be seen. Unticking sends it on to
    // the arrival box.
    d->FrmTransit->setVisible(on);
    if (on && d->FrmTransit->listBox()->isVisible())
        FocusControlSafe(d->FrmTransit->listBox());
    else
        d->eArr->FocusAndSelect();
}

void TFNewIssued::keyPressEvent(QKeyEvent *event)
{
    QWidget *focused = focusWidget();
    // Enter on the Transit box ticks or unticks it instead of moving on.
    if (IsEnterKey(event) && focused == d->ckTransit) {
        d->ckTransit->toggle();
        return;
    }
    // The passenger grid keeps its own Enter.
    if (focused && !d->gep->isAncestorOf(focused) && MoveOnWithEnter(this, event))
        return;
    TagDialog::keyPressEvent(event);
}

// The order number and dates always hold a value, so only the passengers and the text boxes listed
// below count as input.
bool TFNewIssued::hasUnsavedInput() const
{
    // Once the shown booking is saved, closing loses nothing.
    if (!d->savedOrderNumber.isEmpty())
        return false;  // what the form shows is saved
    if (!d->vtP->isEmpty())
        return true;
    for (const QLineEdit *field :
         {static_cast<const QLineEdit *>(d->eCust), static_cast<const QLineEdit *>(d->eContactName),
          static_cast<const QLineEdit *>(d->eKontak), static_cast<const QLineEdit *>(d->eKdBooking),
          static_cast<const QLineEdit *>(d->eFlightNo), static_cast<const QLineEdit *>(d->eKeterangan),
          static_cast<const QLineEdit *>(d->eAir), static_cast<const QLineEdit *>(d->eDep),
          static_cast<const QLineEdit *>(d->eArr)})
        if (!field->text().trimmed().isEmpty())
            return true;
    return false;
}

// ------------------------------------------------------------------------- saving

NewIssuedInput TFNewIssued::input() const
{
    // A snapshot of the header for NewIssuedRules, which judge it without touching widgets.
    NewIssuedInput in;
    in.customerText = d->eCust->text();
    in.customerId = d->eCust->dataId();
    in.contactName = d->eContactName->text();
    in.contactPhone = d->eKontak->text();
    in.airline = d->eAir->text();
    in.departure = d->eDep->text();
    in.arrival = d->eArr->text();
    in.bookingCode = d->eKdBooking->text();
    in.flightNo = d->eFlightNo->text();
    in.method = d->cbCaraBayar->currentText();
    in.bankAccountId = d->eBank->dataId();
    in.transit = d->ckTransit->isChecked();
    // The transit count is taken even when the box is unticked; the rules also get the transit
    // flag.
    in.transitCount = d->FrmTransit->listBox()->count();
    in.passengerCount = d->vtP->rowCount();
    in.issuedDate = d->dtBooking->date();
    return in;
}

// Maps a rule's field to the widget that shows it, so a failed check can point at it.
QWidget *TFNewIssued::fieldOf(NewIssuedField field) const
{
    switch (field) {
    case NewIssuedField::Customer: return d->eCust;
    case NewIssuedField::ContactName: return d->eContactName;
    case NewIssuedField::ContactPhone: return d->eKontak;
    case NewIssuedField::Airline: return d->eAir;
    case NewIssuedField::Departure: return d->eDep;
    case NewIssuedField::Arrival: return d->eArr;
    case NewIssuedField::BookingCode: return d->eKdBooking;
    case NewIssuedField::FlightNo: return d->eFlightNo;
    case NewIssuedField::Bank: return d->eBank;
    case NewIssuedField::Transit: return d->FrmTransit->listBox();
    case NewIssuedField::Passengers: return d->gep->view();
    case NewIssuedField::IssuedDate: return d->dtBooking;
    }
    // Reached only for a value outside the listed fields.
    return nullptr;
}

// Turns each rule of NewIssuedRules into a check on its widget: a required field, a warning, or
// the issue-date check.
bool TFNewIssued::validateInput()
{
    ValidationList checks;
    for (const NewIssuedRule &rule : NewIssuedRules()) {
        QWidget *field = fieldOf(rule.field);
        switch (rule.kind) {
        case NewIssuedRule::Kind::BlankField:
            checks.addRequired(qobject_cast<DataLineEdit *>(field), rule.message);
            break;
        case NewIssuedRule::Kind::Warning:
            // The lambda calls input() when the check runs, so each warning judges the form as it
            // stands at validation.
            checks.add([this, fails = rule.fails] { return !fails(input()); }, field, rule.message);
            break;
        case NewIssuedRule::Kind::BookDate: checks.addBookDate(d->dtBooking, rule.message); break;
        }
    }
    return checks.validate();
}

TPax TFNewIssued::passengerAt(int row) const
{
    // Reads the stored row at that index, not the row being edited.
    return PassengerOf([this, row](const QString &field) { return d->vtP->valueAt(row, d->vtP->fieldIndex(field)); });
}

BookingRecord TFNewIssued::booking() const
{
    BookingRecord b;
    b.orderNumber = d->eNoPO->text();
    b.contactName = d->eContactName->text();
    b.contactPhone = d->eKontak->text();
    b.bookingDate = d->dtBooking->date();
    b.bookingCode = d->eKdBooking->text();
    b.customerId = d->eCust->dataId();
    b.supplierId = d->supplierId;
    b.airlineId = d->eAir->dataId();
    b.departureId = d->eDep->dataId();
    b.arrivalId = d->eArr->dataId();
    if (d->ckTransit->isChecked())  // a list left behind the unticked box is no transit
        b.transitIds = d->FrmTransit->transitIdList();
    b.flightNo = d->eFlightNo->text();
    b.flightDate = d->dtDepTgl->date();
    b.flightTime = d->dtDepJam->time();
    b.arrivalDate = d->dtArrTgl->date();
    b.arrivalTime = d->dtArrJam->time();
    b.remarks = d->eKeterangan->text();
    b.method = d->cbCaraBayar->currentText();
    b.bankAccountId = d->eBank->dataId();
    // The login and unit come from the session, not from the form.
    b.userLogin = CurrentUser().userLogin;
    b.unit = CurrentUnit().kode;
    // Passengers go in the order of the table.
    for (int row = 0; row < d->vtP->rowCount(); ++row)
        b.passengers.append(passengerAt(row));
    return b;
}

bool TFNewIssued::saveClicked()
{
    // A booking already saved is never written twice; the warning names its order number.
    if (!d->savedOrderNumber.isEmpty()) {
        ShowPeringatan(QStringLiteral("Booking No. Order %1 sudah disimpan. Pilih \"New\" untuk booking berikutnya.")
                           .arg(d->savedOrderNumber));
        return false;
    }
    // A passenger row still being edited belongs to the booking: it is taken (and passes
    // the row rules) before anything is checked.
    if (d->vtP->state() != DataSet::State::Browse)
        d->vtP->post();
    if (!validateInput())
        return false;

    // Remembered so that the current passenger can be shown again if the save fails.
    const Bookmark current = d->vtP->bookmark();
    const BookingRecord record = booking();
    bool saved = false;
    QString failure;
    {
        const BusyCursor busy;
        // The grid stops redrawing while the save reads every row.
        d->gep->setUpdatesEnabled(false);
        // The grid draws again however the save ends, a lost connection included.
        const auto redraw = qScopeGuard([this] { d->gep->setUpdatesEnabled(true); });
        CountedSave save;
        // The failure text is read inside the block, while the save object still exists.
        saved = save.runWhole([&] { WriteBooking(save, record); });
        failure = save.failureText();
    }
    if (!saved) {
        ShowError(failure);
        // On failure the form keeps everything as typed, with the same passenger current.
        d->vtP->gotoBookmark(current);
        return false;
    }
    // The form now holds the saved booking: a second Save writes nothing (see below), and
    // only "New" (or "Ya" here) starts the next one.
    d->savedOrderNumber = record.orderNumber;
    ShowInformasi(QStringLiteral("Data telah disimpan."));
    // newClicked clears savedOrderNumber along with the rest, so an emptied form counts as new
    // again. A form left as it is keeps the number set above, which blocks a second Save.
    newClicked();
    return true;
}

// The form lives on the stack. newClicked(false) fills the order number, user and dates without
// asking before the form is shown.
void ShowNewIssued(QWidget *parent)
{
    TFNewIssued form(parent);
    form.newClicked(false);
    ExecModal(form);
}
