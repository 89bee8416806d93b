#include "ticketing/u_new_issued.h"

#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/counted_save.h"
#include "core/dialogs/u_select_kode_name.h"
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
#include <QGridLayout>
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
    connect(m_closeAction, &QAction::triggered, this, [this] { done(TagCancelled); });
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
    vtP = new DataSet(this);
    vtP->setObjectName(QStringLiteral("vtP"));
    vtP->addField(QStringLiteral("salutation"), FieldType::Text, 20);
    vtP->addField(QStringLiteral("pass_fullname"), FieldType::Text, 200);
    vtP->addField(QStringLiteral("age"), FieldType::Integer);
    vtP->addField(QStringLiteral("no_tiket"), FieldType::Text, 30);
    vtP->addField(QStringLiteral("nta"), FieldType::Float);
    vtP->addField(QStringLiteral("ntc"), FieldType::Float);
    vtP->addField(QStringLiteral("persen"), FieldType::Float);
    vtP->addField(QStringLiteral("Paid"), FieldType::Float);
    vtP->addCalculatedField(QStringLiteral("laba"), FieldType::Float, 0, [](const DataRow &row) {
        return double(Cents(row.value(QStringLiteral("ntc")).toDouble())
                      - Cents(row.value(QStringLiteral("nta")).toDouble()))
            / 100.0;
    });
    vtP->open();
    vtP->setBeforePost([this](DataSet &row) { passengerRules(row); });
    connect(vtP, &DataSet::afterPost, this, &TFNewIssued::updateSummary);
    connect(vtP, &DataSet::afterDelete, this, &TFNewIssued::updateSummary);
}

QWidget *TFNewIssued::buildHeader()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 4, 0, 4);

    dtBooking = NewDateEdit(box);
    dtBooking->setObjectName(QStringLiteral("dtBooking"));
    eUserID = new QLineEdit(box);
    eUserID->setObjectName(QStringLiteral("eUserID"));
    eUserID->setReadOnly(true);
    eUserID->setFocusPolicy(Qt::NoFocus);
    eNoPO = new TButtonedEdit(box);
    eNoPO->setObjectName(QStringLiteral("eNoPO"));
    eNoPO->setMaxLength(BookingRecord::NoPoSize);
    connect(eNoPO, &TButtonedEdit::rightButtonClicked, eNoPO, &TButtonedEdit::FocusAndSelect);

    eCust = NewLookupEdit(box, BookingRecord::NamaSize);
    eCust->setObjectName(QStringLiteral("eCust"));
    connect(eCust, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickCustomer(); }); });
    m_customerButton = new QToolButton(box);
    m_customerButton->setObjectName(QStringLiteral("customerButton"));
    m_customerButton->setText(QStringLiteral("\u270E"));  // a pencil
    m_customerButton->setToolTip(QStringLiteral("Edit Data Customer..."));
    m_customerButton->setAccessibleName(QStringLiteral("Edit Data Customer..."));
    connect(m_customerButton, &QToolButton::clicked, this, [this] { RunAction([this] { customerWindowClicked(); }); });
    cbKategori = new QComboBox(box);
    cbKategori->setObjectName(QStringLiteral("cbKategori"));
    cbKategori->setEnabled(false);
    cbKategori->setMinimumWidth(120);
    DbQuery categories(RequireKoneksi(),
                       QStringLiteral("select id, kategori from ref_category_customer "
                                      "order by kategori asc"));
    for (categories.open(); !categories.eof(); categories.next())
        cbKategori->addItem(categories.value(1).toString(), categories.value(0));
    cbKategori->setCurrentIndex(-1);

    Edit2 = new TEdit(box);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(BookingRecord::NamaSize);
    eKontak = new TEdit(box);
    eKontak->setObjectName(QStringLiteral("eKontak"));
    eKontak->setMaxLength(BookingRecord::KontakSize);
    eKeterangan = new TEdit(box);
    eKeterangan->setObjectName(QStringLiteral("eKeterangan"));
    eKeterangan->setMaxLength(250);

    cbCaraBayar = new QComboBox(box);
    cbCaraBayar->setObjectName(QStringLiteral("cbCaraBayar"));
    cbCaraBayar->addItems({QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Kredit")});
    connect(cbCaraBayar, &QComboBox::activated, this, [this] { RunAction([this] { methodChanged(); }); });
    pBank = new QWidget(box);
    pBank->setObjectName(QStringLiteral("pBank"));
    eBank = NewLookupEdit(pBank, 100);
    eBank->setObjectName(QStringLiteral("eBank"));
    connect(eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickBank(); }); });
    // A label tied to a field reads "&" as its mnemonic: the text's own is doubled.
    auto *bankLabel = new QLabel(QStringLiteral("Bank && Rekening"), pBank);
    bankLabel->setBuddy(eBank);
    auto *bankRow = new QHBoxLayout(pBank);
    bankRow->setContentsMargins(0, 0, 0, 0);
    bankRow->addWidget(bankLabel);
    bankRow->addWidget(eBank, 1);
    pBank->hide();

    eAir = NewLookupEdit(box, 150);
    eAir->setObjectName(QStringLiteral("eAir"));
    connect(eAir, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickAirline(); }); });
    eKdBooking = NewUpperEdit(box, BookingRecord::KodeBookingSize);
    eKdBooking->setObjectName(QStringLiteral("eKdBooking"));
    eFlightNo = NewUpperEdit(box, BookingRecord::FlightNoSize);
    eFlightNo->setObjectName(QStringLiteral("eFlightNo"));

    eDep = NewLookupEdit(box, 150);
    eDep->setObjectName(QStringLiteral("eDep"));
    connect(eDep, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickDeparture(); }); });
    dtDepTgl = NewDateEdit(box, QStringLiteral("Tanggal Berangkat"));
    dtDepTgl->setObjectName(QStringLiteral("dtDepTgl"));
    dtDepJam = NewTimeEdit(box, QStringLiteral("Jam Berangkat"));
    dtDepJam->setObjectName(QStringLiteral("dtDepJam"));
    eArr = NewLookupEdit(box, 150);
    eArr->setObjectName(QStringLiteral("eArr"));
    connect(eArr, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickArrival(); }); });
    dtArrTgl = NewDateEdit(box, QStringLiteral("Tanggal Tiba"));
    dtArrTgl->setObjectName(QStringLiteral("dtArrTgl"));
    dtArrJam = NewTimeEdit(box, QStringLiteral("Jam Tiba"));
    dtArrJam->setObjectName(QStringLiteral("dtArrJam"));

    // The fields behind the first field of a label.
    cbKategori->setAccessibleName(QStringLiteral("Kategori Customer"));
    eKontak->setAccessibleName(QStringLiteral("Telp."));

    CheckBox1 = new QCheckBox(QStringLiteral("Transit"), box);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Apakah transaksi ini menggunakan airport transit"));
    FrmTransit = new TFrmTransits(box);
    FrmTransit->setObjectName(QStringLiteral("FrmTransit"));
    FrmTransit->setVisible(CheckBox1->isChecked());  // the selector shows while the box is ticked
    FrmTransit->setMaximumHeight(110);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFNewIssued::transitToggled);

    int row = 0;
    auto label = [&](const QString &caption, QWidget *buddy, int column) {
        auto *l = new QLabel(caption, box);
        TieLabel(l, buddy);  // several fields sit in rows of their own
        grid->addWidget(l, row, column);
    };
    auto pair = [&](QWidget *a, QWidget *b, int stretchA = 1) {
        auto *w = new QWidget(box);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a, stretchA);
        h->addWidget(b);
        return w;
    };

    label(QStringLiteral("Tgl. Issued"), dtBooking, 0);
    grid->addWidget(dtBooking, row, 1);
    label(QStringLiteral("User ID"), eUserID, 2);
    grid->addWidget(eUserID, row, 3);
    ++row;
    label(QStringLiteral("No. Order"), eNoPO, 0);
    grid->addWidget(eNoPO, row, 1);
    label(QStringLiteral("Airline"), eAir, 2);
    grid->addWidget(eAir, row, 3);
    ++row;
    label(QStringLiteral("Customer"), eCust, 0);
    {
        auto *w = new QWidget(box);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(eCust, 1);
        h->addWidget(m_customerButton);
        h->addWidget(cbKategori);
        grid->addWidget(w, row, 1);
    }
    label(QStringLiteral("Kode Booking"), eKdBooking, 2);
    grid->addWidget(eKdBooking, row, 3);
    ++row;
    label(QStringLiteral("Kontak/Telp."), Edit2, 0);
    grid->addWidget(pair(Edit2, eKontak), row, 1);
    label(QStringLiteral("Flight No."), eFlightNo, 2);
    grid->addWidget(eFlightNo, row, 3);
    ++row;
    label(QStringLiteral("Keterangan"), eKeterangan, 0);
    grid->addWidget(eKeterangan, row, 1);
    label(QStringLiteral("Departure"), eDep, 2);
    {
        auto *w = new QWidget(box);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(eDep, 1);
        h->addWidget(dtDepTgl);
        h->addWidget(dtDepJam);
        grid->addWidget(w, row, 3);
    }
    ++row;
    label(QStringLiteral("Cara Bayar"), cbCaraBayar, 0);
    grid->addWidget(pair(cbCaraBayar, pBank, 0), row, 1);
    label(QStringLiteral("Arrival"), eArr, 2);
    {
        auto *w = new QWidget(box);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(eArr, 1);
        h->addWidget(dtArrTgl);
        h->addWidget(dtArrJam);
        grid->addWidget(w, row, 3);
    }
    ++row;
    grid->addWidget(CheckBox1, row, 2, Qt::AlignTop);
    grid->addWidget(FrmTransit, row, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    setTabOrder(dtBooking, eNoPO);
    setTabOrder(eNoPO, eCust);
    setTabOrder(eCust, Edit2);
    setTabOrder(Edit2, eKontak);
    setTabOrder(eKontak, eKeterangan);
    setTabOrder(eKeterangan, cbCaraBayar);
    setTabOrder(cbCaraBayar, eBank);
    setTabOrder(eBank, eAir);
    setTabOrder(eAir, eKdBooking);
    setTabOrder(eKdBooking, eFlightNo);
    setTabOrder(eFlightNo, eDep);
    setTabOrder(eDep, dtDepTgl);
    setTabOrder(dtDepTgl, dtDepJam);
    setTabOrder(dtDepJam, eArr);
    setTabOrder(eArr, dtArrTgl);
    setTabOrder(dtArrTgl, dtArrJam);
    setTabOrder(dtArrJam, CheckBox1);
    return box;
}

QWidget *TFNewIssued::buildPassengers()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Passenger(s)"), box);
    layout->addWidget(caption);

    gep = new TDBGridEh(box);
    gep->setObjectName(QStringLiteral("gep"));
    caption->setBuddy(gep);
    gep->setSortsDataSet(false);
    gep->setSortMarkersEnabled(false);
    gep->setSearchPanelEnabled(false);
    gep->setRowNumbersVisible(true);
    gep->setRowCheckBoxes(true);
    gep->setEditable(true);
    QList<PickItem> titles;
    for (const QString &title : PaxTitles())
        titles.append({title, title});
    gep->addColumn(
        {.field = QStringLiteral("salutation"), .title = QStringLiteral("Sebutan"), .width = 70, .pickList = titles});
    gep->addColumn({.field = QStringLiteral("pass_fullname"),
                    .title = QStringLiteral("Nama Belakang"),
                    .width = 200,
                    .footer = FooterKind::Text,
                    .footerText = QStringLiteral("Total:  "),
                    .footerAlignment = Qt::AlignRight | Qt::AlignVCenter});
    gep->addColumn({.field = QStringLiteral("age"),
                    .title = QStringLiteral("Usia"),
                    .format = ColumnFormat::Number,
                    .width = 70,
                    .footer = FooterKind::Count,
                    .footerSuffix = QStringLiteral(" Orang")});
    gep->addColumn({.field = QStringLiteral("no_tiket"), .title = QStringLiteral("No. Tiket"), .width = 130});
    gep->addColumn({.field = QStringLiteral("nta"),
                    .title = QStringLiteral("NTA"),
                    .format = ColumnFormat::Money,
                    .width = 110,
                    .footer = FooterKind::Sum});
    gep->addColumn({.field = QStringLiteral("ntc"),
                    .title = QStringLiteral("NTC"),
                    .format = ColumnFormat::Money,
                    .width = 110,
                    .footer = FooterKind::Sum});
    gep->addColumn({.field = QStringLiteral("laba"),
                    .title = QStringLiteral("Laba"),
                    .format = ColumnFormat::Money,
                    .width = 100,
                    .readOnly = true,
                    .footer = FooterKind::Sum});
    gep->addColumn({.field = QStringLiteral("persen"),
                    .title = QStringLiteral("% Laba"),
                    .format = ColumnFormat::Percent,
                    .width = 70,
                    .readOnly = true});
    gep->addColumn({.field = QStringLiteral("Paid"),
                    .title = QStringLiteral("Paid"),
                    .format = ColumnFormat::Money,
                    .width = 110,
                    .footer = FooterKind::Sum});
    gep->setDataSet(vtP);
    connect(gep, &DataGrid::editFailed, this, [](const QString &message) { ShowPeringatan(message); });
    layout->addWidget(gep, 1);

    auto *menu = new QMenu(gep);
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
        gep->addAction(action);
    }
    connect(m_addAction, &QAction::triggered, this, [this] { RunAction([this] { addPassenger(); }); });
    connect(m_editAction, &QAction::triggered, this, [this] { RunAction([this] { editPassenger(); }); });
    connect(m_deleteAction, &QAction::triggered, this, [this] { RunAction([this] { deletePassengers(); }); });
    connect(m_deleteAllAction, &QAction::triggered, this, [this] { RunAction([this] { deleteAllPassengers(); }); });
    gep->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gep, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(gep->mapToGlobal(at)); });
    gep->setIndicatorMenu(menu);
    return box;
}

QWidget *TFNewIssued::buildSummary()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    LBayar = new QLabel(box);
    LBayar->setObjectName(QStringLiteral("LBayar"));
    QPalette red = LBayar->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LBayar->setPalette(red);
    eTotal = NewSummaryEdit(box);
    eTotal->setObjectName(QStringLiteral("eTotal"));
    eBayar = NewSummaryEdit(box);
    eBayar->setObjectName(QStringLiteral("eBayar"));
    auto *totalLabel = new QLabel(QStringLiteral("Total:"), box);
    totalLabel->setBuddy(eTotal);
    auto *paidLabel = new QLabel(QStringLiteral("Bayar:"), box);
    paidLabel->setBuddy(eBayar);
    row->addWidget(LBayar, 1);
    row->addWidget(totalLabel);
    row->addWidget(eTotal);
    row->addWidget(paidLabel);
    row->addWidget(eBayar);
    return box;
}

// ------------------------------------------------------------------------- clearing

void TFNewIssued::newClicked(bool asking)
{
    if (asking && ShowKonfirmasi(QStringLiteral("Kosongkan form?")) == mrTidak)
        return;
    vtP->emptyTable();
    gep->clearSelection();
    m_rememberedNta = 0;
    m_rememberedNtc = 0;
    eNoPO->setText(GenNomorPOTiket(CurrentUnit().kode));
    const QDate today = QDate::currentDate();
    dtDepTgl->setDate(today);
    dtArrTgl->setDate(today);
    dtDepJam->setTime(NowToTheMinute());
    dtArrJam->setTime(NowToTheMinute());
    eUserID->setText(CurrentUser().userName);
    eCust->Clear();
    Edit2->Clear();
    eKontak->Clear();
    eKdBooking->Clear();
    eKeterangan->Clear();
    cbCaraBayar->setCurrentIndex(0);
    methodChanged();
    eAir->Clear();
    m_supplierId = 0;
    eDep->Clear();
    eArr->Clear();
    FrmTransit->clear();
    if (isVisible())
        FocusControlSafe(dtBooking);
}

// ------------------------------------------------------------------------- method

void TFNewIssued::methodChanged()
{
    const QString method = cbCaraBayar->currentText();
    const bool bank = LowerStr(method) == QLatin1String("bank");
    pBank->setVisible(bank);
    if (bank)
        FocusControlSafe(eBank);
    const bool kredit = IsKreditMethod(method);
    if (kredit)
        ShowInformasi(QStringLiteral("Mengubah cara bayar ke kredit akan mengubah jumlah pembayaran tiket ke 0."));

    const int current = vtP->currentRow();
    m_holdSummary = true;
    try {
        for (int row = 0; row < vtP->rowCount(); ++row) {
            vtP->setCurrentRow(row);
            vtP->edit();
            vtP->setValue(QStringLiteral("Paid"), kredit ? 0.0 : vtP->value(QStringLiteral("ntc")).toDouble());
            vtP->post();
        }
    } catch (...) {
        vtP->cancel();
        m_holdSummary = false;
        updateSummary();
        throw;
    }
    m_holdSummary = false;
    if (current >= 0)
        vtP->setCurrentRow(current);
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
    if (IsKreditMethod(cbCaraBayar->currentText()))
        row.setValue(QStringLiteral("Paid"), 0.0);
}

void TFNewIssued::updateSummary()
{
    if (m_holdSummary)
        return;
    qint64 totalCents = 0;
    qint64 paidCents = 0;
    for (int row = 0; row < vtP->rowCount(); ++row) {
        totalCents += Cents(vtP->valueAt(row, vtP->fieldIndex(QStringLiteral("ntc"))).toDouble());
        paidCents += Cents(vtP->valueAt(row, vtP->fieldIndex(QStringLiteral("Paid"))).toDouble());
    }
    const double total = double(totalCents) / 100.0;
    const double paid = double(paidCents) / 100.0;
    eTotal->setValue(total);
    eBayar->setValue(paid);
    const PaymentSummary summary = SummaryOf(total, paid, cbCaraBayar->currentText(), vtP->rowCount());
    SetDisabledBase(eTotal, SummaryGrey);
    SetDisabledBase(eBayar, summary.highlight ? SummaryOrange : SummaryGrey);
    LBayar->setText(summary.note);
    // Only what the box shows changes; what was paid and the bank panel stay.
    cbCaraBayar->setCurrentText(summary.method);
}

// ------------------------------------------------------------------------- passengers

void TFNewIssued::addPassenger()
{
    TPax pax;
    ClearPax(pax);
    pax.nta = m_rememberedNta;
    pax.ntc = m_rememberedNtc;
    if (!AddPax(pax, !IsKreditMethod(UpperStr(cbCaraBayar->currentText())), this))
        return;
    appendPassenger(pax);
}

void TFNewIssued::appendPassenger(const TPax &pax)
{
    m_rememberedNta = pax.nta;
    m_rememberedNtc = pax.ntc;
    vtP->append();
    postPassenger(pax);
}

void TFNewIssued::editPassenger()
{
    if (vtP->isEmpty())
        return;
    if (gep->selectedCount() > 0) {
        ShowInformasi(QStringLiteral("Pilih satu baris saja untuk diedit."));
        return;
    }
    // The row as the grid shows it, a cell being typed in included.
    TPax pax = PassengerOf([this](const QString &field) { return vtP->value(field); });
    if (!EditPax(pax, true, this))
        return;
    vtP->cancel();
    vtP->edit();
    postPassenger(pax);
}

void TFNewIssued::postPassenger(const TPax &pax)
{
    vtP->setValue(QStringLiteral("salutation"), pax.salutation);
    vtP->setValue(QStringLiteral("pass_fullname"), pax.name);
    vtP->setValue(QStringLiteral("age"), int(pax.age));
    vtP->setValue(QStringLiteral("no_tiket"), pax.no_tiket);
    vtP->setValue(QStringLiteral("nta"), pax.nta);
    vtP->setValue(QStringLiteral("ntc"), pax.ntc);
    vtP->setValue(QStringLiteral("Paid"), pax.paid);
    try {
        vtP->post();  // the row's rules work out the margin (persen)
    } catch (...) {
        vtP->cancel();
        throw;
    }
}

void TFNewIssued::deletePassengers()
{
    if (vtP->isEmpty() || gep->selectedCount() == 0)
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus data yang dilih?")) == mrTidak)
        return;
    vtP->cancel();
    gep->deleteSelectedRows();
    updateSummary();
}

void TFNewIssued::deleteAllPassengers()
{
    if (vtP->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus semua data?")) == mrTidak)
        return;
    gep->selectAll();
    vtP->cancel();
    vtP->emptyTable();
    gep->clearSelection();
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
    eCust->FocusAndSelect();
}

void TFNewIssued::customerWindowClicked()
{
    CustomerChoice choice;
    if (PilihCustomer(choice, this))
        setCustomer(choice.id, choice.nama, choice.categoryId, choice.telepon1);
    eCust->FocusAndSelect();
}

void TFNewIssued::setCustomer(qint64 id, const QString &nama, qint64 categoryId, const QString &telepon)
{
    eCust->setDataId(id);
    eCust->setText(nama);
    Edit2->setText(CutText(nama, BookingRecord::NamaSize));
    cbKategori->setCurrentIndex(cbKategori->findData(categoryId));
    eKontak->setText(CutText(telepon, BookingRecord::KontakSize));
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
    eAir->FocusAndSelect();
}

void TFNewIssued::setAirline(qint64 supplierId, qint64 airlineId, const QString &iata, const QString &agen)
{
    m_supplierId = supplierId;
    eAir->setText(FormatNumberGroup3(QString(), airlineId) + u' ' + iata + u'-' + agen);
    eAir->setDataId(airlineId);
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
        setAirport(eDep, result.at(0).toLongLong(), result.at(1));
    eDep->FocusAndSelect();
}

void TFNewIssued::pickArrival()
{
    QStringList result;
    if (PickAirport(QStringLiteral("Arrival Airport"), result, this))
        setAirport(eArr, result.at(0).toLongLong(), result.at(1));
    eArr->FocusAndSelect();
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
    eBank->FocusAndSelect();
}

void TFNewIssued::setBank(qint64 bankAccountId, const QString &namaBank, const QString &noRek)
{
    eBank->setText(FormatNumberGroup3(QString(), bankAccountId) + u' ' + namaBank + QStringLiteral(", Rek.: ") + noRek);
    eBank->setDataId(bankAccountId);
}

// ------------------------------------------------------------------------- transit

void TFNewIssued::transitToggled(bool on)
{
    FrmTransit->setVisible(on);
    if (on && FrmTransit->listBox()->isVisible())
        FocusControlSafe(FrmTransit->listBox());
    else
        eArr->FocusAndSelect();
}

void TFNewIssued::keyPressEvent(QKeyEvent *event)
{
    QWidget *focused = focusWidget();
    if (IsEnterKey(event) && focused == CheckBox1) {
        CheckBox1->toggle();
        return;
    }
    // The passenger grid keeps its own Enter.
    if (focused && !gep->isAncestorOf(focused) && MoveOnWithEnter(this, event))
        return;
    TagDialog::keyPressEvent(event);
}

bool TFNewIssued::hasUnsavedInput() const
{
    if (!vtP->isEmpty())
        return true;
    for (const QLineEdit *field : {static_cast<const QLineEdit *>(eCust), static_cast<const QLineEdit *>(Edit2),
                                   static_cast<const QLineEdit *>(eKontak), static_cast<const QLineEdit *>(eKdBooking),
                                   static_cast<const QLineEdit *>(eFlightNo),
                                   static_cast<const QLineEdit *>(eKeterangan), static_cast<const QLineEdit *>(eAir),
                                   static_cast<const QLineEdit *>(eDep), static_cast<const QLineEdit *>(eArr)})
        if (!field->text().trimmed().isEmpty())
            return true;
    return false;
}

// ------------------------------------------------------------------------- saving

NewIssuedInput TFNewIssued::input() const
{
    NewIssuedInput in;
    in.customerText = eCust->text();
    in.customerId = eCust->dataId();
    in.contactName = Edit2->text();
    in.contactPhone = eKontak->text();
    in.airline = eAir->text();
    in.departure = eDep->text();
    in.arrival = eArr->text();
    in.bookingCode = eKdBooking->text();
    in.flightNo = eFlightNo->text();
    in.method = cbCaraBayar->currentText();
    in.bankAccountId = eBank->dataId();
    in.transit = CheckBox1->isChecked();
    in.transitCount = FrmTransit->listBox()->count();
    in.passengerCount = vtP->rowCount();
    in.issuedDate = dtBooking->date();
    return in;
}

QWidget *TFNewIssued::fieldOf(NewIssuedField field) const
{
    switch (field) {
    case NewIssuedField::Customer: return eCust;
    case NewIssuedField::ContactName: return Edit2;
    case NewIssuedField::ContactPhone: return eKontak;
    case NewIssuedField::Airline: return eAir;
    case NewIssuedField::Departure: return eDep;
    case NewIssuedField::Arrival: return eArr;
    case NewIssuedField::BookingCode: return eKdBooking;
    case NewIssuedField::FlightNo: return eFlightNo;
    case NewIssuedField::Bank: return eBank;
    case NewIssuedField::Transit: return FrmTransit->listBox();
    case NewIssuedField::Passengers: return gep->view();
    case NewIssuedField::IssuedDate: return dtBooking;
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
        case NewIssuedRule::Kind::BookDate: checks.addBookDate(dtBooking, rule.message); break;
        }
    }
    return checks.validate();
}

TPax TFNewIssued::passengerAt(int row) const
{
    return PassengerOf([this, row](const QString &field) { return vtP->valueAt(row, vtP->fieldIndex(field)); });
}

BookingRecord TFNewIssued::booking() const
{
    BookingRecord b;
    b.orderNumber = eNoPO->text();
    b.contactName = Edit2->text();
    b.contactPhone = eKontak->text();
    b.bookingDate = dtBooking->date();
    b.bookingCode = eKdBooking->text();
    b.customerId = eCust->dataId();
    b.supplierId = m_supplierId;
    b.airlineId = eAir->dataId();
    b.departureId = eDep->dataId();
    b.arrivalId = eArr->dataId();
    if (CheckBox1->isChecked())  // a list left behind the unticked box is no transit
        b.transitIds = FrmTransit->transitIdList();
    b.flightNo = eFlightNo->text();
    b.flightDate = dtDepTgl->date();
    b.flightTime = dtDepJam->time();
    b.arrivalDate = dtArrTgl->date();
    b.arrivalTime = dtArrJam->time();
    b.remarks = eKeterangan->text();
    b.method = cbCaraBayar->currentText();
    b.bankAccountId = eBank->dataId();
    b.userLogin = CurrentUser().userLogin;
    b.unit = CurrentUnit().kode;
    for (int row = 0; row < vtP->rowCount(); ++row)
        b.passengers.append(passengerAt(row));
    return b;
}

bool TFNewIssued::saveClicked()
{
    // A passenger row still being edited belongs to the booking: it is taken (and passes
    // the row rules) before anything is checked.
    if (vtP->state() != DataSet::State::Browse)
        vtP->post();
    if (!validateInput())
        return false;

    const Bookmark current = vtP->bookmark();
    const BookingRecord record = booking();
    bool saved = false;
    QString failure;
    {
        const BusyCursor busy;
        gep->setUpdatesEnabled(false);
        // The grid draws again however the save ends, a lost connection included.
        const auto redraw = qScopeGuard([this] { gep->setUpdatesEnabled(true); });
        CountedSave save;
        WriteBooking(save, record);
        saved = save.finish();
        failure = save.failureText();
    }
    if (!saved) {
        ShowError(failure);
        vtP->gotoBookmark(current);
        return false;
    }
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
