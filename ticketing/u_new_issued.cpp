#include "ticketing/u_new_issued.h"

#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/counted_save.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/pax.h"
#include "core/sql_utils.h"
#include "core/text_utils.h"
#include "core/trans_num.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/number_edit.h"
#include "platform/widgets/window_tool_bar.h"
#include "session/session_state.h"
#include "ticketing/booking_writer.h"
#include "ticketing/new_issued_rules.h"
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

const QColor SummaryGrey(0xE5, 0xE5, 0xE5);
const QColor SummaryOrange(0xFF, 0x80, 0x00);
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The passenger of a row of the passenger table, each field read through value (the
// stored row, or the row being edited). The write goes the other way in postPassenger.
TPax PassengerOf(const std::function<QVariant(const QString &)> &value)
{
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

TButtonedEdit *NewLookupEdit(QWidget *parent, int maxLength)
{
    auto *edit = new TButtonedEdit(parent);
    edit->setReadOnly(true);
    edit->setMaxLength(maxLength);
    return edit;
}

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
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setDisplayFormat(DateFormat);
    edit->setCalendarPopup(true);
    edit->setToolTip(hint);
    edit->setAccessibleName(hint);  // it stands behind another field's label
    return edit;
}

QTimeEdit *NewTimeEdit(QWidget *parent, const QString &hint)
{
    auto *edit = new QTimeEdit(parent);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setToolTip(hint);
    edit->setAccessibleName(hint);  // it stands behind another field's label
    return edit;
}

NumberEdit *NewSummaryEdit(QWidget *parent)
{
    auto *edit = new NumberEdit(parent);
    edit->setEnabled(false);
    edit->setDisplayFormatter(FormatMoney);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

void SetDisabledBase(QWidget *edit, const QColor &colour)
{
    QPalette look = edit->palette();
    look.setColor(QPalette::Disabled, QPalette::Base, colour);
    look.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    edit->setPalette(look);
}

QTime NowToTheMinute()
{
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
    if (age <= 0 || age > 99)
        return QStringLiteral("Usia tidak valid.");
    if (Cents(row.value(QStringLiteral("nta")).toDouble()) <= 0)
        return QStringLiteral("Nett To Agent (NTA) tidak valid.");
    if (Cents(row.value(QStringLiteral("ntc")).toDouble()) <= 0)
        return QStringLiteral("Nett To Customer (NTC) tidak valid.");
    if (Cents(row.value(QStringLiteral("Paid")).toDouble()) < 0)
        return QStringLiteral("Jumlah pembayaran tidak valid.");
    return {};
}

}  // namespace

TFNewIssued::TFNewIssued(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FNewIssued"));
    setWindowTitle(QStringLiteral("Issued"));

    m_toolBar = new WindowToolBar(this);
    m_closeAction = m_toolBar->addAction(QStringLiteral("Close"));
    m_closeAction->setObjectName(QStringLiteral("acClose"));
    m_closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    m_newAction = m_toolBar->addAction(QStringLiteral("New"));
    m_newAction->setObjectName(QStringLiteral("acNew"));
    m_newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_saveAction = m_toolBar->addAction(QStringLiteral("Save"));
    m_saveAction->setObjectName(QStringLiteral("acSave"));
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction *action : {m_closeAction, m_newAction, m_saveAction})
        action->setShortcutContext(Qt::WindowShortcut);
    // Close ends the form's cell edits first, as every action does: a refused amount
    // stops it with its reason.
    connect(m_closeAction, &QAction::triggered, this, [this] { RunAction([this] { done(TagCancelled); }); });
    connect(m_newAction, &QAction::triggered, this, [this] { RunAction([this] { newClicked(); }); });
    connect(m_saveAction, &QAction::triggered, this, [this] { RunAction([this] { saveClicked(); }); });

    buildPassengerTable();
    QWidget *header = buildHeader();
    QWidget *passengersBox = buildPassengers();
    QWidget *summary = buildSummary();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(m_toolBar);
    layout->addWidget(header);
    layout->addWidget(passengersBox, 1);
    layout->addWidget(summary);
    // Wide enough for the passenger grid up to "Paid" and its footer.
    resize(1040, 640);
    updateSummary();
}

TFNewIssued::~TFNewIssued() = default;

void TFNewIssued::buildPassengerTable()
{
    m_vtP = new DataSet(this);
    m_vtP->setObjectName(QStringLiteral("vtP"));
    m_vtP->addField(QStringLiteral("salutation"), FieldType::Text, 20);
    m_vtP->addField(QStringLiteral("pass_fullname"), FieldType::Text, 200);
    m_vtP->addField(QStringLiteral("age"), FieldType::Integer);
    m_vtP->addField(QStringLiteral("no_tiket"), FieldType::Text, 30);
    m_vtP->addField(QStringLiteral("nta"), FieldType::Float);
    m_vtP->addField(QStringLiteral("ntc"), FieldType::Float);
    m_vtP->addField(QStringLiteral("persen"), FieldType::Float);
    m_vtP->addField(QStringLiteral("Paid"), FieldType::Float);
    m_vtP->addCalculatedField(QStringLiteral("laba"), FieldType::Float, 0, [](const DataRow &row) {
        return double(Cents(row.value(QStringLiteral("ntc")).toDouble())
                      - Cents(row.value(QStringLiteral("nta")).toDouble()))
            / 100.0;
    });
    m_vtP->open();
    m_vtP->setBeforePost([this](DataSet &row) { passengerRules(row); });
    connect(m_vtP, &DataSet::afterPost, this, &TFNewIssued::updateSummary);
    connect(m_vtP, &DataSet::afterDelete, this, &TFNewIssued::updateSummary);
}

QWidget *TFNewIssued::buildHeader()
{
    auto *box = new QWidget(this);

    m_dtBooking = NewDateEdit(box);
    m_eUserID = new QLineEdit(box);
    m_eUserID->setReadOnly(true);
    m_eUserID->setFocusPolicy(Qt::NoFocus);
    m_eNoPO = new TButtonedEdit(box);
    m_eNoPO->setMaxLength(BookingRecord::NoPoSize);
    connect(m_eNoPO, &TButtonedEdit::rightButtonClicked, m_eNoPO, &TButtonedEdit::FocusAndSelect);

    m_eCust = NewLookupEdit(box, BookingRecord::NamaSize);
    connect(m_eCust, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickCustomer(); }); });
    m_customerButton = new QToolButton(box);
    m_customerButton->setText(QStringLiteral("\u270E"));  // a pencil
    m_customerButton->setToolTip(QStringLiteral("Edit Data Customer..."));
    m_customerButton->setAccessibleName(QStringLiteral("Edit Data Customer..."));
    connect(m_customerButton, &QToolButton::clicked, this, [this] { RunAction([this] { customerWindowClicked(); }); });
    m_cbKategori = new QComboBox(box);
    m_cbKategori->setEnabled(false);
    DbQuery categories(RequireKoneksi(),
                       QStringLiteral("select id, kategori from ref_category_customer "
                                      "order by kategori asc"));
    for (categories.open(); !categories.eof(); categories.next())
        m_cbKategori->addItem(categories.value(1).toString(), categories.value(0));
    m_cbKategori->setCurrentIndex(-1);

    m_eContactName = new TEdit(box);
    m_eContactName->setMaxLength(BookingRecord::NamaSize);
    m_eKontak = new TEdit(box);
    m_eKontak->setMaxLength(BookingRecord::KontakSize);
    m_eKeterangan = new TEdit(box);
    m_eKeterangan->setMaxLength(250);

    m_cbCaraBayar = new QComboBox(box);
    m_cbCaraBayar->addItems({QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Kredit")});
    connect(m_cbCaraBayar, &QComboBox::activated, this, [this] { RunAction([this] { methodChanged(); }); });
    // The bank account, shown beside the method while it is "Bank".
    m_pBank = new QWidget(box);
    m_eBank = NewLookupEdit(m_pBank, 100);
    connect(m_eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickBank(); }); });
    FormBuilder bankRow(m_pBank);
    bankRow.grid()->setContentsMargins(0, 0, 0, 0);
    // A label tied to a field reads "&" as its mnemonic: the text's own is doubled.
    bankRow.row(QStringLiteral("Bank && Rekening"), {{.field = m_eBank, .name = "eBank"}});
    bankRow.setFieldStretch(1);
    m_pBank->hide();

    m_eAir = NewLookupEdit(box, 150);
    connect(m_eAir, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickAirline(); }); });
    m_eKdBooking = NewUpperEdit(box, BookingRecord::KodeBookingSize);
    m_eFlightNo = NewUpperEdit(box, BookingRecord::FlightNoSize);

    m_eDep = NewLookupEdit(box, 150);
    connect(m_eDep, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickDeparture(); }); });
    m_dtDepTgl = NewDateEdit(box, QStringLiteral("Tanggal Berangkat"));
    m_dtDepJam = NewTimeEdit(box, QStringLiteral("Jam Berangkat"));
    m_eArr = NewLookupEdit(box, 150);
    connect(m_eArr, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickArrival(); }); });
    m_dtArrTgl = NewDateEdit(box, QStringLiteral("Tanggal Tiba"));
    m_dtArrJam = NewTimeEdit(box, QStringLiteral("Jam Tiba"));

    m_ckTransit = new QCheckBox(QStringLiteral("Transit"), box);
    m_ckTransit->setObjectName(QStringLiteral("CheckBox1"));
    m_ckTransit->setToolTip(QStringLiteral("Apakah transaksi ini menggunakan airport transit"));
    m_FrmTransit = new TFrmTransits(box);
    m_FrmTransit->setVisible(m_ckTransit->isChecked());  // the selector shows while the box is ticked
    m_FrmTransit->setMaximumHeight(110);
    connect(m_ckTransit, &QCheckBox::toggled, this, &TFNewIssued::transitToggled);

    // Who bought it and how it is paid on the left, the flight on the right.
    FormBuilder form(box);
    form.grid()->setContentsMargins(0, 4, 0, 4);
    form.row(QStringLiteral("Tgl. Issued"), {{.field = m_dtBooking, .name = "dtBooking"}});
    form.row(QStringLiteral("No. Order"), {{.field = m_eNoPO, .name = "eNoPO"}});
    form.row(QStringLiteral("Customer"),
             {{.field = m_eCust, .name = "eCust", .stretch = 1},
              {.field = m_customerButton, .name = "customerButton"},
              {.field = m_cbKategori,
               .name = "cbKategori",
               .accessibleName = QStringLiteral("Kategori Customer"),
               .minimumWidth = 120}});
    form.row(QStringLiteral("Kontak/Telp."),
             {{.field = m_eContactName, .name = "Edit2", .stretch = 1},
              {.field = m_eKontak, .name = "eKontak", .accessibleName = QStringLiteral("Telp.")}});
    form.row(QStringLiteral("Keterangan"), {{.field = m_eKeterangan, .name = "eKeterangan"}});
    form.row(QStringLiteral("Cara Bayar"),
             {{.field = m_cbCaraBayar, .name = "cbCaraBayar"}, {.field = m_pBank, .name = "pBank"}});
    form.setFieldStretch(1);
    form.column(1);
    form.row(QStringLiteral("User ID"), {{.field = m_eUserID, .name = "eUserID"}});
    form.row(QStringLiteral("Airline"), {{.field = m_eAir, .name = "eAir"}});
    form.row(QStringLiteral("Kode Booking"), {{.field = m_eKdBooking, .name = "eKdBooking"}});
    form.row(QStringLiteral("Flight No."), {{.field = m_eFlightNo, .name = "eFlightNo"}});
    form.row(QStringLiteral("Departure"),
             {{.field = m_eDep, .name = "eDep", .stretch = 1},
              {.field = m_dtDepTgl, .name = "dtDepTgl"},
              {.field = m_dtDepJam, .name = "dtDepJam"}});
    form.row(QStringLiteral("Arrival"),
             {{.field = m_eArr, .name = "eArr", .stretch = 1},
              {.field = m_dtArrTgl, .name = "dtArrTgl"},
              {.field = m_dtArrJam, .name = "dtArrJam"}});
    form.row(m_ckTransit, Qt::AlignTop, {{.field = m_FrmTransit, .name = "FrmTransit"}});
    form.setFieldStretch(1);
    return box;
}

QWidget *TFNewIssued::buildPassengers()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Passenger(s)"), box);
    layout->addWidget(caption);

    m_gep = new TDBGridEh(box);
    m_gep->setObjectName(QStringLiteral("gep"));
    caption->setBuddy(m_gep);
    m_gep->setSortsDataSet(false);
    m_gep->setSortMarkersEnabled(false);
    m_gep->setSearchPanelEnabled(false);
    m_gep->setRowNumbersVisible(true);
    m_gep->setRowCheckBoxes(true);
    m_gep->setEditable(true);
    QList<PickItem> titles;
    for (const QString &title : PaxTitles())
        titles.append({title, title});
    m_gep->addColumn(
        {.field = QStringLiteral("salutation"), .title = QStringLiteral("Sebutan"), .width = 70, .pickList = titles});
    m_gep->addColumn({.field = QStringLiteral("pass_fullname"),
                      .title = QStringLiteral("Nama Belakang"),
                      .width = 200,
                      .footer = FooterKind::Text,
                      .footerText = QStringLiteral("Total:  "),
                      .footerAlignment = Qt::AlignRight | Qt::AlignVCenter});
    m_gep->addColumn({.field = QStringLiteral("age"),
                      .title = QStringLiteral("Usia"),
                      .format = ColumnFormat::Number,
                      .width = 70,
                      .footer = FooterKind::Count,
                      .footerSuffix = QStringLiteral(" Orang")});
    m_gep->addColumn({.field = QStringLiteral("no_tiket"), .title = QStringLiteral("No. Tiket"), .width = 130});
    m_gep->addColumn({.field = QStringLiteral("nta"),
                      .title = QStringLiteral("NTA"),
                      .format = ColumnFormat::Money,
                      .width = 110,
                      .footer = FooterKind::Sum});
    m_gep->addColumn({.field = QStringLiteral("ntc"),
                      .title = QStringLiteral("NTC"),
                      .format = ColumnFormat::Money,
                      .width = 110,
                      .footer = FooterKind::Sum});
    m_gep->addColumn({.field = QStringLiteral("laba"),
                      .title = QStringLiteral("Laba"),
                      .format = ColumnFormat::Money,
                      .width = 100,
                      .readOnly = true,
                      .footer = FooterKind::Sum});
    m_gep->addColumn({.field = QStringLiteral("persen"),
                      .title = QStringLiteral("% Laba"),
                      .format = ColumnFormat::Percent,
                      .width = 70,
                      .readOnly = true});
    m_gep->addColumn({.field = QStringLiteral("Paid"),
                      .title = QStringLiteral("Paid"),
                      .format = ColumnFormat::Money,
                      .width = 110,
                      .footer = FooterKind::Sum});
    m_gep->setDataSet(m_vtP);
    connect(m_gep, &DataGrid::editFailed, this, [](const QString &message) { ShowPeringatan(message); });
    layout->addWidget(m_gep, 1);

    auto *menu = new QMenu(m_gep);
    m_addAction = menu->addAction(QStringLiteral("Add"));
    m_addAction->setObjectName(QStringLiteral("acAdd"));
    m_addAction->setShortcut(QKeySequence(Qt::Key_Insert));
    m_editAction = menu->addAction(QStringLiteral("Edit"));
    m_editAction->setObjectName(QStringLiteral("acEdit"));
    m_editAction->setShortcut(QKeySequence(Qt::Key_F2));
    menu->addSeparator();
    m_deleteAction = menu->addAction(QStringLiteral("Delete"));
    m_deleteAction->setObjectName(QStringLiteral("acDelete"));
    m_deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    m_deleteAllAction = menu->addAction(QStringLiteral("Delete All"));
    m_deleteAllAction->setObjectName(QStringLiteral("acDeleteAll"));
    m_deleteAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    for (QAction *action : {m_addAction, m_editAction, m_deleteAction, m_deleteAllAction}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_gep->addAction(action);
    }
    connect(m_addAction, &QAction::triggered, this, [this] { RunAction([this] { addPassenger(); }); });
    connect(m_editAction, &QAction::triggered, this, [this] { RunAction([this] { editPassenger(); }); });
    connect(m_deleteAction, &QAction::triggered, this, [this] { RunAction([this] { deletePassengers(); }); });
    connect(m_deleteAllAction, &QAction::triggered, this, [this] { RunAction([this] { deleteAllPassengers(); }); });
    m_gep->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_gep, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(m_gep->mapToGlobal(at)); });
    m_gep->setIndicatorMenu(menu);
    return box;
}

QWidget *TFNewIssued::buildSummary()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    m_LBayar = new QLabel(box);
    m_LBayar->setObjectName(QStringLiteral("LBayar"));
    QPalette red = m_LBayar->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_LBayar->setPalette(red);
    m_eTotal = NewSummaryEdit(box);
    m_eTotal->setObjectName(QStringLiteral("eTotal"));
    m_eBayar = NewSummaryEdit(box);
    m_eBayar->setObjectName(QStringLiteral("eBayar"));
    auto *totalLabel = new QLabel(QStringLiteral("Total:"), box);
    totalLabel->setBuddy(m_eTotal);
    auto *paidLabel = new QLabel(QStringLiteral("Bayar:"), box);
    paidLabel->setBuddy(m_eBayar);
    row->addWidget(m_LBayar, 1);
    row->addWidget(totalLabel);
    row->addWidget(m_eTotal);
    row->addWidget(paidLabel);
    row->addWidget(m_eBayar);
    return box;
}

// ------------------------------------------------------------------------- clearing

void TFNewIssued::newClicked(bool asking)
{
    if (asking && ShowKonfirmasi(QStringLiteral("Kosongkan form?")) == mrTidak)
        return;
    m_savedOrderNumber.clear();
    m_vtP->emptyTable();
    m_gep->clearSelection();
    m_rememberedNta = 0;
    m_rememberedNtc = 0;
    m_eNoPO->setText(GenNomorPOTiket(CurrentUnit().kode));
    const QDate today = QDate::currentDate();
    m_dtDepTgl->setDate(today);
    m_dtArrTgl->setDate(today);
    m_dtDepJam->setTime(NowToTheMinute());
    m_dtArrJam->setTime(NowToTheMinute());
    m_eUserID->setText(CurrentUser().userName);
    m_eCust->Clear();
    m_eContactName->Clear();
    m_eKontak->Clear();
    m_eKdBooking->Clear();
    m_eKeterangan->Clear();
    m_cbCaraBayar->setCurrentIndex(0);
    methodChanged();
    m_eAir->Clear();
    m_supplierId = 0;
    m_eDep->Clear();
    m_eArr->Clear();
    m_FrmTransit->clear();
    if (isVisible())
        FocusControlSafe(m_dtBooking);
}

// ------------------------------------------------------------------------- method

void TFNewIssued::methodChanged()
{
    const QString method = m_cbCaraBayar->currentText();
    const bool bank = LowerStr(method) == QLatin1String("bank");
    m_pBank->setVisible(bank);
    if (bank)
        FocusControlSafe(m_eBank);
    const bool kredit = IsKreditMethod(method);
    if (kredit)
        ShowInformasi(QStringLiteral("Mengubah cara bayar ke kredit akan mengubah jumlah pembayaran tiket ke 0."));

    const int current = m_vtP->currentRow();
    m_holdSummary = true;
    try {
        for (int row = 0; row < m_vtP->rowCount(); ++row) {
            m_vtP->setCurrentRow(row);
            m_vtP->edit();
            m_vtP->setValue(QStringLiteral("Paid"), kredit ? 0.0 : m_vtP->value(QStringLiteral("ntc")).toDouble());
            m_vtP->post();
        }
    } catch (...) {
        m_vtP->cancel();
        m_holdSummary = false;
        updateSummary();
        throw;
    }
    m_holdSummary = false;
    if (current >= 0)
        m_vtP->setCurrentRow(current);
    updateSummary();
}

void TFNewIssued::passengerRules(DataSet &row)
{
    const QString problem = PassengerProblem(row);
    if (!problem.isEmpty())
        throw AppError(problem);
    const double nta = row.value(QStringLiteral("nta")).toDouble();
    const double ntc = row.value(QStringLiteral("ntc")).toDouble();
    row.setValue(QStringLiteral("persen"), PercentOf(double(Cents(ntc) - Cents(nta)) / 100.0, nta));
    if (IsKreditMethod(m_cbCaraBayar->currentText()))
        row.setValue(QStringLiteral("Paid"), 0.0);
}

void TFNewIssued::updateSummary()
{
    if (m_holdSummary)
        return;
    qint64 totalCents = 0;
    qint64 paidCents = 0;
    for (int row = 0; row < m_vtP->rowCount(); ++row) {
        totalCents += Cents(m_vtP->valueAt(row, m_vtP->fieldIndex(QStringLiteral("ntc"))).toDouble());
        paidCents += Cents(m_vtP->valueAt(row, m_vtP->fieldIndex(QStringLiteral("Paid"))).toDouble());
    }
    const double total = double(totalCents) / 100.0;
    const double paid = double(paidCents) / 100.0;
    m_eTotal->setValue(total);
    m_eBayar->setValue(paid);
    const PaymentSummary summary = SummaryOf(total, paid, m_cbCaraBayar->currentText(), m_vtP->rowCount());
    SetDisabledBase(m_eTotal, SummaryGrey);
    SetDisabledBase(m_eBayar, summary.highlight ? SummaryOrange : SummaryGrey);
    m_LBayar->setText(summary.note);
    // Only what the box shows changes; what was paid and the bank panel stay.
    m_cbCaraBayar->setCurrentText(summary.method);
}

// ------------------------------------------------------------------------- passengers

void TFNewIssued::addPassenger()
{
    TPax pax;
    ClearPax(pax);
    pax.nta = m_rememberedNta;
    pax.ntc = m_rememberedNtc;
    if (!AddPax(pax, !IsKreditMethod(UpperStr(m_cbCaraBayar->currentText())), this))
        return;
    appendPassenger(pax);
}

void TFNewIssued::appendPassenger(const TPax &pax)
{
    m_rememberedNta = pax.nta;
    m_rememberedNtc = pax.ntc;
    m_vtP->append();
    postPassenger(pax);
}

void TFNewIssued::editPassenger()
{
    if (m_vtP->isEmpty())
        return;
    if (m_gep->selectedCount() > 0) {
        ShowInformasi(QStringLiteral("Pilih satu baris saja untuk diedit."));
        return;
    }
    // The row as the grid shows it, a cell being typed in included.
    TPax pax = PassengerOf([this](const QString &field) { return m_vtP->value(field); });
    if (!EditPax(pax, true, this))
        return;
    m_vtP->cancel();
    m_vtP->edit();
    postPassenger(pax);
}

void TFNewIssued::postPassenger(const TPax &pax)
{
    m_vtP->setValue(QStringLiteral("salutation"), pax.salutation);
    m_vtP->setValue(QStringLiteral("pass_fullname"), pax.name);
    m_vtP->setValue(QStringLiteral("age"), int(pax.age));
    m_vtP->setValue(QStringLiteral("no_tiket"), pax.no_tiket);
    m_vtP->setValue(QStringLiteral("nta"), pax.nta);
    m_vtP->setValue(QStringLiteral("ntc"), pax.ntc);
    m_vtP->setValue(QStringLiteral("Paid"), pax.paid);
    try {
        m_vtP->post();  // the row's rules work out the margin (persen)
    } catch (...) {
        m_vtP->cancel();
        throw;
    }
}

void TFNewIssued::deletePassengers()
{
    if (m_vtP->isEmpty() || m_gep->selectedCount() == 0)
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus data yang dilih?")) == mrTidak)
        return;
    m_vtP->cancel();
    m_gep->deleteSelectedRows();
    updateSummary();
}

void TFNewIssued::deleteAllPassengers()
{
    if (m_vtP->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus semua data?")) == mrTidak)
        return;
    m_gep->selectAll();
    m_vtP->cancel();
    m_vtP->emptyTable();
    m_gep->clearSelection();
    updateSummary();
}

// ------------------------------------------------------------------------- lookups

void TFNewIssued::pickCustomer()
{
    SelectKodeNameOptions lookup;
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
    if (SelectKodeName(lookup, result, this) && result.size() == 4)
        setCustomer(result.at(0).toLongLong(), result.at(2), result.at(1).toLongLong(), result.at(3));
    m_eCust->FocusAndSelect();
}

void TFNewIssued::customerWindowClicked()
{
    CustomerChoice choice;
    if (PilihCustomer(choice, this))
        setCustomer(choice.id, choice.nama, choice.categoryId, choice.telepon1);
    m_eCust->FocusAndSelect();
}

void TFNewIssued::setCustomer(qint64 id, const QString &nama, qint64 categoryId, const QString &telepon)
{
    m_eCust->setDataId(id);
    m_eCust->setText(nama);
    m_eContactName->setText(CutText(nama, BookingRecord::NamaSize));
    m_cbKategori->setCurrentIndex(m_cbKategori->findData(categoryId));
    m_eKontak->setText(CutText(telepon, BookingRecord::KontakSize));
}

void TFNewIssued::pickAirline()
{
    SelectKodeNameOptions lookup;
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
    m_eAir->FocusAndSelect();
}

void TFNewIssued::setAirline(qint64 supplierId, qint64 airlineId, const QString &iata, const QString &agen)
{
    m_supplierId = supplierId;
    m_eAir->setText(FormatNumberGroup3(QString(), airlineId) + u' ' + iata + u'-' + agen);
    m_eAir->setDataId(airlineId);
}

namespace {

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
        setAirport(m_eDep, result.at(0).toLongLong(), result.at(1));
    m_eDep->FocusAndSelect();
}

void TFNewIssued::pickArrival()
{
    QStringList result;
    if (PickAirport(QStringLiteral("Arrival Airport"), result, this))
        setAirport(m_eArr, result.at(0).toLongLong(), result.at(1));
    m_eArr->FocusAndSelect();
}

void TFNewIssued::setAirport(TButtonedEdit *edit, qint64 id, const QString &nama)
{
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
    lookup.returnFields = {QStringLiteral("ref_id"), QStringLiteral("nama_bank"), QStringLiteral("no_rek"),
                           QStringLiteral("akun")};
    QStringList result;
    if (SelectKodeName(lookup, result, this) && result.size() == 4)
        setBank(result.at(0).toLongLong(), result.at(1), result.at(2));
    m_eBank->FocusAndSelect();
}

void TFNewIssued::setBank(qint64 bankAccountId, const QString &namaBank, const QString &noRek)
{
    m_eBank->setText(FormatNumberGroup3(QString(), bankAccountId) + u' ' + namaBank + QStringLiteral(", Rek.: ")
                     + noRek);
    m_eBank->setDataId(bankAccountId);
}

// ------------------------------------------------------------------------- transit

void TFNewIssued::transitToggled(bool on)
{
    m_FrmTransit->setVisible(on);
    if (on && m_FrmTransit->listBox()->isVisible())
        FocusControlSafe(m_FrmTransit->listBox());
    else
        m_eArr->FocusAndSelect();
}

void TFNewIssued::keyPressEvent(QKeyEvent *event)
{
    QWidget *focused = focusWidget();
    if (IsEnterKey(event) && focused == m_ckTransit) {
        m_ckTransit->toggle();
        return;
    }
    // The passenger grid keeps its own Enter.
    if (focused && !m_gep->isAncestorOf(focused) && MoveOnWithEnter(this, event))
        return;
    TagDialog::keyPressEvent(event);
}

bool TFNewIssued::hasUnsavedInput() const
{
    if (!m_savedOrderNumber.isEmpty())
        return false;  // what the form shows is saved
    if (!m_vtP->isEmpty())
        return true;
    for (const QLineEdit *field :
         {static_cast<const QLineEdit *>(m_eCust), static_cast<const QLineEdit *>(m_eContactName),
          static_cast<const QLineEdit *>(m_eKontak), static_cast<const QLineEdit *>(m_eKdBooking),
          static_cast<const QLineEdit *>(m_eFlightNo), static_cast<const QLineEdit *>(m_eKeterangan),
          static_cast<const QLineEdit *>(m_eAir), static_cast<const QLineEdit *>(m_eDep),
          static_cast<const QLineEdit *>(m_eArr)})
        if (!field->text().trimmed().isEmpty())
            return true;
    return false;
}

// ------------------------------------------------------------------------- saving

NewIssuedInput TFNewIssued::input() const
{
    NewIssuedInput in;
    in.customerText = m_eCust->text();
    in.customerId = m_eCust->dataId();
    in.contactName = m_eContactName->text();
    in.contactPhone = m_eKontak->text();
    in.airline = m_eAir->text();
    in.departure = m_eDep->text();
    in.arrival = m_eArr->text();
    in.bookingCode = m_eKdBooking->text();
    in.flightNo = m_eFlightNo->text();
    in.method = m_cbCaraBayar->currentText();
    in.bankAccountId = m_eBank->dataId();
    in.transit = m_ckTransit->isChecked();
    in.transitCount = m_FrmTransit->listBox()->count();
    in.passengerCount = m_vtP->rowCount();
    in.issuedDate = m_dtBooking->date();
    return in;
}

QWidget *TFNewIssued::fieldOf(NewIssuedField field) const
{
    switch (field) {
    case NewIssuedField::Customer: return m_eCust;
    case NewIssuedField::ContactName: return m_eContactName;
    case NewIssuedField::ContactPhone: return m_eKontak;
    case NewIssuedField::Airline: return m_eAir;
    case NewIssuedField::Departure: return m_eDep;
    case NewIssuedField::Arrival: return m_eArr;
    case NewIssuedField::BookingCode: return m_eKdBooking;
    case NewIssuedField::FlightNo: return m_eFlightNo;
    case NewIssuedField::Bank: return m_eBank;
    case NewIssuedField::Transit: return m_FrmTransit->listBox();
    case NewIssuedField::Passengers: return m_gep->view();
    case NewIssuedField::IssuedDate: return m_dtBooking;
    }
    return nullptr;
}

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
            checks.add([this, fails = rule.fails] { return !fails(input()); }, field, rule.message);
            break;
        case NewIssuedRule::Kind::BookDate: checks.addBookDate(m_dtBooking, rule.message); break;
        }
    }
    return checks.validate();
}

TPax TFNewIssued::passengerAt(int row) const
{
    return PassengerOf([this, row](const QString &field) { return m_vtP->valueAt(row, m_vtP->fieldIndex(field)); });
}

BookingRecord TFNewIssued::booking() const
{
    BookingRecord b;
    b.orderNumber = m_eNoPO->text();
    b.contactName = m_eContactName->text();
    b.contactPhone = m_eKontak->text();
    b.bookingDate = m_dtBooking->date();
    b.bookingCode = m_eKdBooking->text();
    b.customerId = m_eCust->dataId();
    b.supplierId = m_supplierId;
    b.airlineId = m_eAir->dataId();
    b.departureId = m_eDep->dataId();
    b.arrivalId = m_eArr->dataId();
    if (m_ckTransit->isChecked())  // a list left behind the unticked box is no transit
        b.transitIds = m_FrmTransit->transitIdList();
    b.flightNo = m_eFlightNo->text();
    b.flightDate = m_dtDepTgl->date();
    b.flightTime = m_dtDepJam->time();
    b.arrivalDate = m_dtArrTgl->date();
    b.arrivalTime = m_dtArrJam->time();
    b.remarks = m_eKeterangan->text();
    b.method = m_cbCaraBayar->currentText();
    b.bankAccountId = m_eBank->dataId();
    b.userLogin = CurrentUser().userLogin;
    b.unit = CurrentUnit().kode;
    for (int row = 0; row < m_vtP->rowCount(); ++row)
        b.passengers.append(passengerAt(row));
    return b;
}

bool TFNewIssued::saveClicked()
{
    if (!m_savedOrderNumber.isEmpty()) {
        ShowPeringatan(QStringLiteral("Booking No. Order %1 sudah disimpan. Pilih \"New\" untuk booking berikutnya.")
                           .arg(m_savedOrderNumber));
        return false;
    }
    // A passenger row still being edited belongs to the booking: it is taken (and passes
    // the row rules) before anything is checked.
    if (m_vtP->state() != DataSet::State::Browse)
        m_vtP->post();
    if (!validateInput())
        return false;

    const Bookmark current = m_vtP->bookmark();
    const BookingRecord record = booking();
    bool saved = false;
    QString failure;
    {
        const BusyCursor busy;
        m_gep->setUpdatesEnabled(false);
        // The grid draws again however the save ends, a lost connection included.
        const auto redraw = qScopeGuard([this] { m_gep->setUpdatesEnabled(true); });
        CountedSave save;
        saved = save.runWhole([&] { WriteBooking(save, record); });
        failure = save.failureText();
    }
    if (!saved) {
        ShowError(failure);
        m_vtP->gotoBookmark(current);
        return false;
    }
    // The form now holds the saved booking: a second Save writes nothing (see below), and
    // only "New" (or "Ya" here) starts the next one.
    m_savedOrderNumber = record.orderNumber;
    ShowInformasi(QStringLiteral("Data telah disimpan."));
    newClicked();
    return true;
}

void ShowNewIssued(QWidget *parent)
{
    TFNewIssued form(parent);
    form.newClicked(false);
    ExecModal(form);
}
