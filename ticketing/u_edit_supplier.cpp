/*
 * Fills in the supplier dialog on the shared partner dialog, with six role accounts described by
 * one table, Roles, indexed by the Role values. buildFields makes a lookup edit for each Roles
 * entry. It lays the supplier out on the left and its accounts and bank on the right. The chosen
 * account codes live in Private::codes, apart from the edits' display text. loadRow and
 * pickRoleAccount set both, rowValues writes only the codes, and clearChoices forgets them. The
 * airline, city and bank are filled through lookups, and the airline's id is read back from its
 * edit's text when saving.
 */
#include "ticketing/u_edit_supplier.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/widgets/action_boundary.h"
#include "ticketing/partner_lookups.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace {

// The widths of the ref_agen_supplier columns the dialog writes.
constexpr int NamaSize = 150;
constexpr int AlamatSize = 255;
constexpr int KotaSize = 100;
// Phone and fax values are cut to 15 characters when written.
constexpr int TeleponSize = 15;
constexpr int EmailSize = 75;
constexpr int WebsiteSize = 75;
constexpr int BankNamaSize = 150;
constexpr int AtasNamaSize = 100;
constexpr int RekeningSize = 75;
// Account codes are cut to seven characters when written.
constexpr int AkunSize = 7;

// Each role account: its column, the view's display text of it, its edit, the named
// account group its lookup chooses under, and its label.
struct RoleDef
{
    const char *column;
    const char *displayField;
    const char *editName;
    const char *prefix;
    const char *label;
};
// The entries must follow the Role order. rowValues writes codes[Piutang] as akun_piutang, which
// is right only if Piutang indexes the akun_piutang row, and likewise for the other five. A list
// longer than RoleCount does not compile.
const RoleDef Roles[TFEditSupplier::RoleCount] = {
    {"akun_deposit", "rek_deposit", "eAKunDeposit", "PREFIX_JAMINAN_PEMBELIAN", "Akun Jaminan (Garansi)"},
    {"akun_transaksi", "rek_transaksi", "eAkunTrans", "PREFIX_PEMBELIAN", "Akun Pembelian"},
    {"akun_penjualan", "rek_penjualan", "eAkunJual", "PREFIX_PENJUALAN_TIKET", "Akun Penjualan"},
    {"akun_piutang", "rek_piutang", "eAkunPiutang", "PREFIX_PIUTANG_USAHA", "Akun Piutang"},
    {"akun_hutang", "rek_hutang", "eAkunHutang", "PREFIX_HUTANG_USAHA_SUPPLIER", "Akun Hutang"},
    {"akun_bank", "rek_bank", "eAkunBank", "PREFIX_BANK", "Akun Bank"},
};

// Sets the given maximum length and read-only state and turns autocomplete off; each caller adds
// its own button text and lookup.
TButtonedEdit *lookupEdit(const char *name, int maxLength, bool readOnly, QWidget *parent)
{
    auto *edit = new TButtonedEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setReadOnly(readOnly);
    edit->SetACEnabled(false);
    return edit;
}

}  // namespace

struct TFEditSupplier::Private
{
    std::array<QString, RoleCount> codes;  // the chosen account codes, beside the edits
    TButtonedEdit *eMaskapai = nullptr;
    TEdit *eAlamat = nullptr;
    TButtonedEdit *eKota = nullptr;
    TEdit *eTelp1 = nullptr;
    TEdit *eTelp2 = nullptr;
    TEdit *eFax = nullptr;
    TEdit *eEmail = nullptr;
    TEdit *eWebsite = nullptr;
    // One edit per Roles entry, at the same index; each stays null until buildFields fills it.
    std::array<TButtonedEdit *, RoleCount> roleEdits{};
    TButtonedEdit *eBank = nullptr;
    TEdit *eRekening = nullptr;
    TEdit *eAtasNama = nullptr;
    QLabel *namaLabel = nullptr;       // its text and the purchase account's are set back
    QLabel *pembelianLabel = nullptr;  // when the dialog is prepared to add
};

// The base gets the supplier's words, its table and the query that reads one supplier by :id.
TFEditSupplier::TFEditSupplier(QWidget *parent)
    : PartnerDialog({QStringLiteral("supplier"), QStringLiteral("Supplier"), QStringLiteral("ref_agen_supplier"),
                     QStringLiteral("select * from vw_supplier where id = :id")},
                    parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FEditSupplier"));
    layOutAround(buildFields());
    // Only the width is fixed; the height is the laid-out dialog's size hint.
    resize(880, sizeHint().height());
}

TFEditSupplier::~TFEditSupplier() = default;

// at() checks the index, so a value outside 0 to RoleCount-1 throws std::out_of_range instead of
// reading past the array.
QString TFEditSupplier::roleCode(Role role) const
{
    return d->codes.at(role);
}

QWidget *TFEditSupplier::buildFields()
{
    auto *fields = new QWidget(this);

    makeNameEdit(NamaSize, fields);
    // The airline edit is read-only, so its text comes only from loadRow or pickMaskapai, both of
    // which build it with MaskapaiText.
    d->eMaskapai = lookupEdit("eMaskapai", -1, true, fields);
    d->eMaskapai->rightButton()->setText(QStringLiteral("Pilih Maskapai"));
    connect(d->eMaskapai, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickMaskapai(); }); });
    d->eAlamat = NewPartnerTextEdit("eAlamat", AlamatSize, fields);
    // The city can be typed as well as chosen by lookup, capped at the column width.
    d->eKota = lookupEdit("eKota", KotaSize, false, fields);
    d->eKota->rightButton()->setText(QStringLiteral("Pilih Lokasi"));
    connect(d->eKota, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickKota(); }); });
    d->eTelp1 = NewPartnerTextEdit("eTelp1", TeleponSize, fields);
    d->eTelp2 = NewPartnerTextEdit("eTelp2", TeleponSize, fields);
    d->eFax = NewPartnerTextEdit("eFax", TeleponSize, fields);
    d->eEmail = NewPartnerTextEdit("eEmail", EmailSize, fields);
    d->eWebsite = NewPartnerTextEdit("eWebsite", WebsiteSize, fields);
    // role is captured by value, so each button's lookup works on its own entry.
    for (int role = 0; role < RoleCount; ++role) {
        TButtonedEdit *edit = lookupEdit(Roles[role].editName, -1, true, fields);
        edit->rightButton()->setText(QStringLiteral("Pilih Rekening"));
        connect(edit, &TButtonedEdit::rightButtonClicked, this,
                [this, role] { RunAction([this, role] { pickRoleAccount(Role(role)); }); });
        d->roleEdits[role] = edit;
    }
    d->eBank = lookupEdit("eBank", BankNamaSize, true, fields);
    d->eBank->rightButton()->setText(QStringLiteral("Pilih Bank"));
    connect(d->eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickBank(); }); });
    d->eRekening = NewPartnerTextEdit("eRekening", RekeningSize, fields);
    d->eAtasNama = NewPartnerTextEdit("eAtasNama", AtasNamaSize, fields);

    // Left: the supplier; right: its accounts and bank. Tab goes down the supplier, then
    // its accounts, then its bank.
    auto *supplier = new QWidget(fields);
    FormBuilder supplierForm(supplier);
    supplierForm.grid()->setContentsMargins(0, 0, 0, 0);
    // The row's label is kept so resetForAdd can restore its text.
    d->namaLabel = supplierForm.row(QStringLiteral("Nama Supplier"), {{.field = nameEdit()}});
    supplierForm.row(QStringLiteral("Maskapai "), {{.field = d->eMaskapai}});
    supplierForm.row(QStringLiteral("Alamat"), {{.field = d->eAlamat}});
    supplierForm.row(QStringLiteral("Lokasi/Kota"), {{.field = d->eKota}});
    supplierForm.row(QStringLiteral("Telp. 1/Telp. 2"),
                     {{.field = d->eTelp1}, {.field = d->eTelp2, .accessibleName = QStringLiteral("Telp. 2")}});
    supplierForm.row(QStringLiteral("Fax."), {{.field = d->eFax}});
    supplierForm.row(QStringLiteral("E-Mail"), {{.field = d->eEmail}});
    supplierForm.row(QStringLiteral("Website"), {{.field = d->eWebsite}});
    // An empty stretching row after the last one keeps the rows at the top when the right column
    // is taller.
    supplierForm.grid()->setRowStretch(supplierForm.grid()->rowCount(), 1);  // the rows stay at the top
    supplierForm.setFieldStretch(1);

    auto *accounts = new QGroupBox(QStringLiteral("Akun/Perkiraan"), fields);
    FormBuilder accountForm(accounts, d->eWebsite);
    for (int role = 0; role < RoleCount; ++role) {
        QLabel *label = accountForm.row(QString::fromLatin1(Roles[role].label), {{.field = d->roleEdits[role]}});
        // Only the purchase account's label is kept, for resetForAdd.
        if (role == Pembelian)
            d->pembelianLabel = label;
    }
    accountForm.note(makeAccountWarning());
    accountForm.setFieldStretch(1);

    auto *bank = new QGroupBox(QStringLiteral("Data Bank"), fields);
    FormBuilder bankForm(bank, d->roleEdits[Bank]);
    bankForm.row(QStringLiteral("Nama Bank"), {{.field = d->eBank}});
    bankForm.row(QStringLiteral("No. Rekening"), {{.field = d->eRekening}});
    bankForm.row(QStringLiteral("Atas Nama"), {{.field = d->eAtasNama}});
    bankForm.setFieldStretch(1);

    auto *right = new QVBoxLayout;
    right->addWidget(accounts);
    right->addWidget(bank);
    right->addStretch(1);

    auto *columns = new QHBoxLayout(fields);
    columns->setContentsMargins(0, 0, 0, 0);
    // Extra width is split 4 to 5 between the supplier column and the accounts-and-bank column.
    columns->addWidget(supplier, 4);
    columns->addLayout(right, 5);
    return fields;
}

// Restores the two kept labels' texts and enables the airline edit; the field contents are left
// alone.
void TFEditSupplier::resetForAdd()
{
    d->namaLabel->setText(QStringLiteral("Nama Supplier"));
    d->pembelianLabel->setText(QStringLiteral("Akun Pembelian"));
    d->eMaskapai->setEnabled(true);
}

void TFEditSupplier::loadRow(const DbQuery &query)
{
    auto text = [&query](const char *field) { return query.value(QString::fromLatin1(field)).toString(); };
    nameEdit()->setText(text("nama"));
    d->eAlamat->setText(text("alamat"));
    d->eKota->setText(text("kota"));
    d->eTelp1->setText(text("telepon_1"));
    d->eTelp2->setText(text("telepon_2"));
    d->eFax->setText(text("fax"));
    d->eEmail->setText(text("email"));
    d->eWebsite->setText(text("website"));
    d->eBank->setText(text("bank_nama"));
    d->eAtasNama->setText(text("bank_atas_nama"));
    d->eRekening->setText(text("bank_rekening"));
    // Each role's code and display text come from the view by the names in Roles, so the code that
    // is saved and the text that is shown stay paired.
    for (int role = 0; role < RoleCount; ++role) {
        d->codes[role] = text(Roles[role].column);
        d->roleEdits[role]->setText(text(Roles[role].displayField));
        d->roleEdits[role]->setCursorPosition(0);  // the code first, where the text is cut
    }
    // The text is built from the airline's id and name, in the form whose leading digits rowValues
    // reads back as id_maskapai.
    d->eMaskapai->setText(MaskapaiText(query.value(QStringLiteral("id_maskapai")).toLongLong(), text("nama_maskapai")));
}

// A cancelled lookup changes nothing; otherwise the code is kept in codes and the account text is
// shown from its start.
void TFEditSupplier::pickRoleAccount(Role role)
{
    QString kode;
    QString akun;
    if (!PilihAkunPeran(QString::fromLatin1(Roles[role].prefix), kode, akun, this))
        return;
    d->codes[role] = kode;
    d->roleEdits[role]->setText(akun);
    d->roleEdits[role]->setCursorPosition(0);
}

// Only the bank's name is kept; a cancelled lookup leaves the edit as it was.
void TFEditSupplier::pickBank()
{
    QString nama;
    if (PilihNamaBank(nama, this))
        d->eBank->setText(nama);
}

void TFEditSupplier::pickKota()
{
    QString kota;
    if (PilihKota(kota, this))
        d->eKota->setText(kota);
}

// The id and name end up only in the edit's text; no separate id is stored.
void TFEditSupplier::pickMaskapai()
{
    qint64 id = 0;
    QString nama;
    if (PilihMaskapai(id, nama, this))
        d->eMaskapai->setText(MaskapaiText(id, nama));
}

// Save needs the name, the airline and all six role accounts, in that order, and the checks look
// at the edits rather than at codes.
void TFEditSupplier::addChecks(ValidationList &checks)
{
    checks.addRequired(nameEdit()).addRequired(d->eMaskapai);
    for (TButtonedEdit *edit : d->roleEdits)
        checks.addRequired(edit);
}

// The six accounts are written from codes, not from the edits' display text, and negara is always
// written as "ID".
ColumnValues TFEditSupplier::rowValues(bool adding) const
{
    // The airline is read back from the leading digits of its edit's text.
    const qint64 idMaskapai = LeadingInt(d->eMaskapai->text());
    ColumnValues values = {
        {QStringLiteral("nama"), CutText(nameEdit()->text(), NamaSize)},
        {QStringLiteral("alamat"), CutText(d->eAlamat->text(), AlamatSize)},
        {QStringLiteral("kota"), CutText(d->eKota->text(), KotaSize)},
        {QStringLiteral("negara"), QStringLiteral("ID")},
        {QStringLiteral("telepon_1"), CutText(d->eTelp1->text(), TeleponSize)},
        {QStringLiteral("telepon_2"), CutText(d->eTelp2->text(), TeleponSize)},
        {QStringLiteral("fax"), CutText(d->eFax->text(), TeleponSize)},
        {QStringLiteral("email"), CutText(d->eEmail->text(), EmailSize)},
        {QStringLiteral("website"), CutText(d->eWebsite->text(), WebsiteSize)},
        {QStringLiteral("bank_nama"), CutText(d->eBank->text(), BankNamaSize)},
        {QStringLiteral("bank_atas_nama"), CutText(d->eAtasNama->text(), AtasNamaSize)},
        {QStringLiteral("bank_rekening"), CutText(d->eRekening->text(), RekeningSize)},
        {QStringLiteral("akun_piutang"), CutText(d->codes[Piutang], AkunSize)},
        {QStringLiteral("akun_hutang"), CutText(d->codes[Hutang], AkunSize)},
        {QStringLiteral("akun_deposit"), CutText(d->codes[Deposit], AkunSize)},
        {QStringLiteral("akun_bank"), CutText(d->codes[Bank], AkunSize)},
        {QStringLiteral("akun_transaksi"), CutText(d->codes[Pembelian], AkunSize)},
        {QStringLiteral("akun_penjualan"), CutText(d->codes[Penjualan], AkunSize)},
        {QStringLiteral("id_maskapai"), idMaskapai},
    };
    // Only an insert gets tipe and akun. Each prepend goes in front, so tipe, added last, ends up
    // first, followed by akun.
    if (adding) {
        values.prepend({QStringLiteral("akun"), QStringLiteral("0000000")});
        values.prepend({QStringLiteral("tipe"), QStringLiteral("S")});
    }
    return values;
}

// Only the codes are emptied; the edits' text is left as it is.
void TFEditSupplier::clearChoices()
{
    for (QString &code : d->codes)
        code.clear();
}

int AddSupplier(QWidget *parent)
{
    TFEditSupplier dialog(parent);
    return RunAddPartner(dialog);
}

bool EditSupplier(int supplierId, QWidget *parent)
{
    TFEditSupplier dialog(parent);
    return RunEditPartner(dialog, supplierId);
}
