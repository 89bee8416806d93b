/*
 * Edits a work unit's identity (its sys_unit row) and the ticket parameters kept as options, in a
 * tabbed dialog. ShowSysVars sets the order of calls: load reads the row and the options and keeps
 * what it read, ExecModal runs the dialog, and only an accepted dialog reaches save. Save checks
 * inside one CountedSave that neither the row nor the options changed since load, then writes the
 * row and each option. The account fields on the ticket page are built from SysVarAccounts, and
 * the edit at each index of m_accounts belongs to the entry at the same index. VariabelSistem asks
 * first and logs the user off after a successful save.
 */
#include "admin/u_sys_vars.h"

#include "core/controls/buttoned_edit.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/file_utils.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/counted_save.h"
#include "core/records/db_lookups.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/records/unit_kerja.h"
#include "platform/widgets/action_boundary.h"
#include "session/session_state.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Passed to SysVarNumber in load as the fallback when the RefundCustomerValue or
// RefundCustomerPotongan option gives no number.
constexpr double DefaultRefundValue = 40;
constexpr double DefaultPotongan = 50000;
// Used only as placeholder text, so an empty tagline is saved as empty and never as this hint.
const QString TaglineHint = QStringLiteral("Masukkan semboyan/slogan di sini.");

// The widths of the sys_unit columns the identity fields are saved to.
constexpr int Telepon2Size = 45;
constexpr int FaxSize = 45;

QLineEdit *textEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A length of 0 or less keeps Qt's default limit, which is how the tagline edit is made.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// A number edit in the program's form (decimal comma, thousands dot) within its range.
QDoubleSpinBox *numberEdit(QWidget *parent, const char *name, double minimum, double maximum)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The Indonesian locale supplies the comma decimal and the dot group separator; with groups
    // shown and two decimals, 50000 appears as 50.000,00.
    QLocale locale(QLocale::Indonesian, QLocale::Indonesia);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    edit->setLocale(locale);
    edit->setGroupSeparatorShown(true);
    edit->setDecimals(2);
    edit->setRange(minimum, maximum);
    edit->setAlignment(Qt::AlignRight);
    // Without arrow buttons, values are typed.
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return edit;
}

QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    // Starting with no item lets selectItem leave the box empty when the stored option matches no
    // item, and optionValues then saves the empty currentText.
    box->setCurrentIndex(-1);
    box->setMinimumWidth(140);
    return box;
}

// The item equal to the text, or none.
void selectItem(QComboBox *box, const QString &text)
{
    // findText returns -1 when nothing matches, which clears the selection; matching is case
    // sensitive, so a stored "nta" leaves the box empty.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void addRow(QFormLayout *form, const QString &caption, QWidget *field)
{
    // The label gets the field's parent so it lives on the same page or group box, and the buddy
    // lets its mnemonic move focus to the field.
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

}  // namespace

double SysVarNumber(const QString &text, double defaultValue)
{
    return OptionNumber(text, defaultValue);
}

// Each entry holds the option name, the key of the account prefix used by the picker, and the
// caption. buildTicketPage, load and pickAccount all rely on this order by index.
const QList<SysVarAccount> &SysVarAccounts()
{
    // Built once, on the first call, and returned by reference, so the entries and their order
    // stay the same while the program runs.
    static const QList<SysVarAccount> accounts = {
        {QStringLiteral("COMMON_TICKETING_CASH"), QStringLiteral("PREFIX_KAS"),
         QStringLiteral("Perkiraan Kas Penjualan Tiket")},
        {QStringLiteral("COMMON_TICKETING_PIUTANG"), QStringLiteral("PREFIX_PIUTANG_CUSTOMER"),
         QStringLiteral("Perkiraan Piutang Kredit Penjualan Tiket")},
        {QStringLiteral("COMMON_RETUR_BELI"), QStringLiteral("PREFIX_RETUR_AGEN"),
         QStringLiteral("Perkiraan Retur Pembelian Tiket")},
        {QStringLiteral("COMMON_RETUR_JUAL"), QStringLiteral("PREFIX_RETUR_TIKET"),
         QStringLiteral("Perkiraan Retur Penjualan Tiket")},
        {QStringLiteral("COMMON_PENDAPATAN_ADMN_RETUR_JUAL"), QStringLiteral("PREFIX_PENDAPATAN_ADMINISTRASI"),
         QStringLiteral("Perkiraan Pendapatan Administrasi Retur Tiket")},
        {QStringLiteral("COMMON_RETURN_CASH"), QStringLiteral("PREFIX_KAS"),
         QStringLiteral("Perkiraan Kas Refund Tiket")},
    };
    return accounts;
}

// Only the pages and buttons are built here; the fields stay empty until load fills them.
TFSysVars::TFSysVars(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FSysVars"));
    setWindowTitle(QStringLiteral("Setup Variabel System"));
    resize(720, 460);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildIdentityPage(), QStringLiteral("Setup Identitas Perusahaan"));
    m_pages->addTab(new QWidget(m_pages), QStringLiteral("Setup Periode Fiskal"));
    m_pages->addTab(new QWidget(m_pages), QStringLiteral("Setup Akun-Akun Umum"));
    m_pages->addTab(buildTicketPage(), QStringLiteral("Parameter Tiket"));
    m_pages->setCurrentIndex(0);

    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    m_saveButton->setToolTip(QStringLiteral("Save (Ctrl+S)"));
    m_batalButton = new QPushButton(QStringLiteral("Batal"), this);
    m_batalButton->setObjectName(QStringLiteral("btnBatal"));
    m_batalButton->setToolTip(QStringLiteral("Batal (F4)"));
    connect(m_saveButton, &QPushButton::clicked, this, &TFSysVars::saveClicked);
    connect(m_batalButton, &QPushButton::clicked, this, &TFSysVars::batalClicked);
    // Ctrl+S and F4 call the same slots as the buttons, so the keyboard goes through the same
    // checks and the same question.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
            &TFSysVars::saveClicked);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, &TFSysVars::batalClicked);

    layOut({m_pages}, {}, {m_saveButton, m_batalButton});
}

QWidget *TFSysVars::buildIdentityPage()
{
    auto *page = new QWidget(this);
    m_nama = textEdit(page, "eNama", TUnitKerja::NamaSize);
    m_kota = textEdit(page, "eKota", TUnitKerja::KotaSize);
    m_alamat = textEdit(page, "eAlamat", TUnitKerja::AlamatSize);
    m_email = textEdit(page, "eEmail", TUnitKerja::EmailSize);
    m_telepon1 = textEdit(page, "eTelepon1", TUnitKerja::TeleponSize);
    m_telepon2 = textEdit(page, "eTelepon2", Telepon2Size);
    m_fax = textEdit(page, "eFax", FaxSize);
    m_tagline = textEdit(page, "eTagline", 0);
    m_tagline->setPlaceholderText(TaglineHint);

    auto *form = new QFormLayout;
    addRow(form, QStringLiteral("Nama Usaha"), m_nama);
    addRow(form, QStringLiteral("Kota (Lokasi) Usaha"), m_kota);
    addRow(form, QStringLiteral("Alamat"), m_alamat);
    addRow(form, QStringLiteral("E-Mail"), m_email);
    addRow(form, QStringLiteral("Telepon 1"), m_telepon1);
    addRow(form, QStringLiteral("Telepon 2"), m_telepon2);
    addRow(form, QStringLiteral("Fax."), m_fax);
    addRow(form, QStringLiteral("Semboyan/Tagline 1"), m_tagline);

    // The logo beside the fields; it is changed elsewhere, never here.
    m_logo = new QLabel(page);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setFixedSize(140, 140);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(form, 1);
    layout->addWidget(m_logo, 0, Qt::AlignTop);
    return page;
}

QWidget *TFSysVars::buildTicketPage()
{
    auto *page = new QWidget(this);

    auto *refund = new QGroupBox(QStringLiteral("Cancel && Refund"), page);
    m_refundValue = numberEdit(refund, "eRefundCustomerValue", 1, 100);
    m_refundFrom = listBox(refund, "cbRefundCustomerFrom", {QStringLiteral("NTC"), QStringLiteral("NTA")});
    m_potongan = numberEdit(refund, "eRefundCustomerPotongan", 0, 500000);
    m_agenTipe = listBox(refund, "cbRefundAgenTipe",
                         {QStringLiteral("Piutang"), QStringLiteral("Top Up Deposit"), QStringLiteral("Cash")});
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(m_refundValue);
    auto *dari = new QLabel(QStringLiteral("% dari"), refund);
    dari->setBuddy(m_refundFrom);
    percentRow->addWidget(dari);
    percentRow->addWidget(m_refundFrom);
    percentRow->addStretch();
    auto *percentLabel = new QLabel(QStringLiteral("Jumlah Pengembalian Customer"), refund);
    percentLabel->setBuddy(m_refundValue);
    auto *potonganRow = new QHBoxLayout;
    auto *rp = new QLabel(QStringLiteral("Rp"), refund);
    rp->setBuddy(m_potongan);
    potonganRow->addWidget(rp);
    potonganRow->addWidget(m_potongan);
    potonganRow->addStretch();
    auto *potonganLabel = new QLabel(QStringLiteral("Jumlah Potongan Refund Customer"), refund);
    potonganLabel->setBuddy(m_potongan);
    auto *refundForm = new QFormLayout(refund);
    refundForm->addRow(percentLabel, percentRow);
    refundForm->addRow(potonganLabel, potonganRow);
    auto *agenRow = new QHBoxLayout;
    agenRow->addWidget(m_agenTipe);
    agenRow->addStretch();
    auto *agenLabel = new QLabel(QStringLiteral("Jenis Refund Dari Agen"), refund);
    agenLabel->setBuddy(m_agenTipe);
    refundForm->addRow(agenLabel, agenRow);

    auto *ticketing = new QGroupBox(QStringLiteral("Ticketing"), page);
    auto *ticketingForm = new QFormLayout(ticketing);
    // A read-only edit for each entry: its text shows the account for the user, while its data
    // text holds the code that optionValues saves.
    for (const SysVarAccount &account : SysVarAccounts()) {
        auto *edit = new TButtonedEdit(ticketing);
        edit->setObjectName(QStringLiteral("e") + account.option);
        edit->setReadOnly(true);
        edit->rightButton()->setToolTip(QStringLiteral("Pilih rekening"));
        // The edit is captured so pickAccount can find its index and with it the entry's prefix
        // key.
        connect(edit, &TButtonedEdit::rightButtonClicked, this, [this, edit] { pickAccount(edit); });
        m_accounts.append(edit);
        addRow(ticketingForm, account.caption, edit);
    }

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(refund);
    layout->addWidget(ticketing);
    layout->addStretch();
    return page;
}

bool TFSysVars::load(const QString &unitCode)
{
    m_unitCode = unitCode;
    DbQuery unit(RequireKoneksi(), QStringLiteral("select * from sys_unit where kode = :kdunit"));
    unit.bind(QStringLiteral("kdunit"), unitCode);
    unit.open();
    // No row with that code: the error is shown and false keeps ShowSysVars from opening the
    // dialog.
    if (unit.eof()) {
        ShowError(QStringLiteral("Unit kerja %1 tidak ada di database.").arg(unitCode));
        return false;
    }
    // The whole row as read is kept and passed to CheckRowAsRead and WriteRowAsRead in save, so a
    // change made by another user since this read is detected.
    m_unitAsRead = RowValuesOf(unit);
    const auto text = [&unit](const char *field) { return unit.value(QString::fromLatin1(field)).toString(); };
    m_nama->setText(text("nama"));
    m_kota->setText(text("kota"));
    m_alamat->setText(text("alamat"));
    m_email->setText(text("email"));
    m_telepon1->setText(text("telepon"));
    m_telepon2->setText(text("telepon2"));
    m_fax->setText(text("fax"));
    m_tagline->setText(text("tagline"));
    const QImage logo = BlobToBitmap(unit.value(QStringLiteral("logo")).toByteArray());
    // A null image leaves the label empty. Otherwise the image is scaled into 136x136, 4 pixels
    // less than the 140x140 frame, keeping its aspect: a 272x136 logo becomes 136x68.
    if (!logo.isNull())
        m_logo->setPixmap(QPixmap::fromImage(
            logo.scaled(m_logo->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    unit.close();

    m_refundValue->setValue(SysVarNumber(GetOption(QStringLiteral("RefundCustomerValue"), false), DefaultRefundValue));
    selectItem(m_refundFrom, GetOption(QStringLiteral("RefundCustomerFrom"), false));
    m_potongan->setValue(SysVarNumber(GetOption(QStringLiteral("RefundCustomerPotongan"), false), DefaultPotongan));
    selectItem(m_agenTipe, GetOption(QStringLiteral("RefundAgenTipe"), false));
    // Index i of m_accounts is entry i of SysVarAccounts, as buildTicketPage created them.
    for (int i = 0; i < m_accounts.size(); ++i)
        showAccount(m_accounts.at(i), GetOption(SysVarAccounts().at(i).option, false));
    // The snapshot is taken from storage with GetOption and not from the fields, so a stored value
    // that the fields cannot show (a combo text with no matching item, say) is not taken for a
    // change. It covers exactly the options that optionValues writes.
    m_optionsAsRead.clear();
    for (const auto &option : optionValues())
        m_optionsAsRead.append({option.first, GetOption(option.first, false)});
    return true;
}

// Throws RowChangedMeanwhile at the first option whose stored value differs from the load
// snapshot.
void TFSysVars::checkOptionsAsRead() const
{
    for (const auto &[name, value] : m_optionsAsRead)
        if (GetOption(name, false) != value)
            throw RowChangedMeanwhile(false, QStringLiteral("options"));
}

void TFSysVars::showAccount(TButtonedEdit *edit, const QString &code)
{
    edit->setDataText(code);
    // An empty code clears the shown text and keeps the empty data text, which is later saved as
    // an empty option.
    if (code.isEmpty()) {
        edit->setText(QString());
        return;
    }
    // An id above 0 marks an account that GetAkun found; the text is then the formatted code, a
    // space and the account name.
    const TAkun akun = GetAkun(code);
    // A code that is no longer in the chart is still shown, so it can be seen and replaced.
    edit->setText(akun.id > 0 ? FormatKodeAkun(akun.kode) + QLatin1Char(' ') + akun.rekening : code);
}

void TFSysVars::pickAccount(TButtonedEdit *edit)
{
    // The position in m_accounts is also the index of the SysVarAccounts entry; -1 means the edit
    // is not one of them.
    const int index = int(m_accounts.indexOf(edit));
    if (index < 0)
        return;
    TAkun akun;
    // The picker is given the prefix that GeneralAccountPrefix returns for the entry's prefix key;
    // the cash sales and cash refund entries both use PREFIX_KAS.
    PilihAkun(GeneralAccountPrefix(SysVarAccounts().at(index).prefixKey), akun, this);
    // A cancelled picker empties the field: the way to take an account off its role (the
    // field takes no typing); "Batal" of the dialog still keeps what was stored.
    showAccount(edit, akun.id > 0 ? akun.kode : QString());
}

// Both the snapshot in load and the writes in save use this list, so it decides which options are
// checked and which are written.
QList<QPair<QString, QString>> TFSysVars::optionValues() const
{
    // The order in which the options are written.
    static const QStringList accountOrder = {QStringLiteral("COMMON_TICKETING_CASH"),
                                             QStringLiteral("COMMON_RETURN_CASH"),
                                             QStringLiteral("COMMON_TICKETING_PIUTANG"),
                                             QStringLiteral("COMMON_RETUR_BELI"),
                                             QStringLiteral("COMMON_RETUR_JUAL"),
                                             QStringLiteral("COMMON_PENDAPATAN_ADMN_RETUR_JUAL")};
    // The four refund parameters come first; PlainNumberText turns each spin box value into the
    // text that SysVarNumber reads back in load.
    QList<QPair<QString, QString>> values = {
        {QStringLiteral("RefundCustomerValue"), PlainNumberText(m_refundValue->value())},
        {QStringLiteral("RefundCustomerFrom"), m_refundFrom->currentText()},
        {QStringLiteral("RefundCustomerPotongan"), PlainNumberText(m_potongan->value())},
        {QStringLiteral("RefundAgenTipe"), m_agenTipe->currentText()},
    };
    // The account codes follow in accountOrder, which differs from the order on the page; a name
    // in accountOrder with no matching entry adds nothing.
    for (const QString &option : accountOrder) {
        for (int i = 0; i < m_accounts.size(); ++i)
            if (SysVarAccounts().at(i).option == option)
                values.append({option, m_accounts.at(i)->dataText()});
    }
    return values;
}

bool TFSysVars::save()
{
    // saved is false when runWhole does not complete, and showFailure then reports why, after the
    // dialog has already closed.
    CountedSave save;
    // The unchanged check is requested before any write; after the row, each option is written by
    // its own run call, in the order optionValues gives.
    const bool saved = save.runWhole([&] {
        // The unit's row is locked first, so two saves of the system variables follow each
        // other; neither writes over what another user changed since the dialog read it.
        save.requireUnchanged([this] {
            CheckRowAsRead(RequireKoneksi(), QStringLiteral("sys_unit"), {{QStringLiteral("kode"), m_unitCode}},
                           m_unitAsRead);
            // The options are checked in the same step as the row, so a change to either is found
            // before anything below is written.
            checkOptionsAsRead();
        });
        save.run([this] {
            // Only the eight identity columns are listed; the logo and the row's other columns are
            // not among the values written.
            WriteRowAsRead(RequireKoneksi(), QStringLiteral("sys_unit"), {{QStringLiteral("kode"), m_unitCode}},
                           m_unitAsRead,
                           {{QStringLiteral("nama"), m_nama->text()},
                            {QStringLiteral("kota"), m_kota->text()},
                            {QStringLiteral("alamat"), m_alamat->text()},
                            {QStringLiteral("email"), m_email->text()},
                            {QStringLiteral("telepon"), m_telepon1->text()},
                            {QStringLiteral("telepon2"), m_telepon2->text()},
                            {QStringLiteral("fax"), m_fax->text()},
                            {QStringLiteral("tagline"), m_tagline->text()}});
        });
        // The ten options in their order; none of them changed since it was read.
        for (const auto &[name, value] : optionValues())
            save.run([&name, &value] { SetOption(name, value, false); });
    });
    // True only when the whole save went through; ShowSysVars passes this result on.
    if (saved)
        return true;
    save.showFailure();
    return false;
}

void TFSysVars::saveClicked()
{
    // Only Nama Usaha and Kota are required. Accepting just closes the dialog; ShowSysVars saves
    // after ExecModal returns.
    ValidationList checks;
    checks.add([this] { return !IsBlank(m_nama->text()); }, m_nama, QStringLiteral("Nama Usaha masih kosong."));
    checks.add([this] { return !IsBlank(m_kota->text()); }, m_kota, QStringLiteral("Kota tempat usaha masih kosong."));
    if (checks.validate()) {
        done(TagAccepted);
        return;
    }
    // The blank (or blanks only) text is selected, so typing replaces it.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        edit->selectAll();
}

void TFSysVars::batalClicked()
{
    // Any answer other than mrTidak closes with TagCancelled, so ShowSysVars writes nothing.
    if (ShowKonfirmasi(QStringLiteral("Batalkan perubahan dan tutup?")) != mrTidak)
        done(TagCancelled);
}

void TFSysVars::keyPressEvent(QKeyEvent *event)
{
    // Escape asks like "Batal" does: the page may hold unsaved changes.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        batalClicked();
        return;
    }
    // Other keys, and Escape held with Shift, Ctrl or Alt, go to TagDialog.
    TagDialog::keyPressEvent(event);
}

bool ShowSysVars(const QString &unitCode, QWidget *parent)
{
    TFSysVars dialog(parent);
    // A DbError from load, the dialog or save is shown with ShowErrorOf and gives false; other
    // exceptions are not caught here.
    try {
        if (!dialog.load(unitCode))
            return false;
        if (ExecModal(dialog) != TagAccepted)
            return false;
        // The result tells VariabelSistem whether to log the user off.
        return dialog.save();
    } catch (const DbError &error) {
        ShowErrorOf(error);
        return false;
    }
}

void VariabelSistem(QWidget *parent)
{
    // Only the mrTidak answer stops here. The \r in the text puts the question on its own line.
    if (ShowKonfirmasi(QStringLiteral("Setelah Setup Variabel Sistem, Anda harus login ulang.\rLanjutkan?")) == mrTidak)
        return;
    // The work unit edited is that of the current session, and only a successful save ends the
    // session, as the message requires a new login.
    if (ShowSysVars(CurrentUnit().kode, parent))
        LogOffNow();
}
