#include "ticketing/u_edit_supplier.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/forms/validation_list.h"
#include "core/sql_utils.h"
#include "core/text_utils.h"
#include "platform/widgets/action_boundary.h"
#include "ticketing/partner_lookups.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The widths of the ref_agen_supplier columns the dialog writes.
constexpr int NamaSize = 150;
constexpr int AlamatSize = 255;
constexpr int KotaSize = 100;
constexpr int TeleponSize = 15;
constexpr int EmailSize = 75;
constexpr int WebsiteSize = 75;
constexpr int BankNamaSize = 150;
constexpr int AtasNamaSize = 100;
constexpr int RekeningSize = 75;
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
const RoleDef Roles[TFEditSupplier::RoleCount] = {
    {"akun_deposit", "rek_deposit", "eAKunDeposit", "PREFIX_JAMINAN_PEMBELIAN", "Akun Jaminan (Garansi)"},
    {"akun_transaksi", "rek_transaksi", "eAkunTrans", "PREFIX_PEMBELIAN", "Akun Pembelian"},
    {"akun_penjualan", "rek_penjualan", "eAkunJual", "PREFIX_PENJUALAN_TIKET", "Akun Penjualan"},
    {"akun_piutang", "rek_piutang", "eAkunPiutang", "PREFIX_PIUTANG_USAHA", "Akun Piutang"},
    {"akun_hutang", "rek_hutang", "eAkunHutang", "PREFIX_HUTANG_USAHA_SUPPLIER", "Akun Hutang"},
    {"akun_bank", "rek_bank", "eAkunBank", "PREFIX_BANK", "Akun Bank"},
};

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

TFEditSupplier::TFEditSupplier(QWidget *parent)
    : PartnerDialog({QStringLiteral("supplier"), QStringLiteral("Supplier"), QStringLiteral("ref_agen_supplier"),
                     QStringLiteral("select * from vw_supplier where id = :id")},
                    parent)
{
    setObjectName(QStringLiteral("FEditSupplier"));
    layOutAround(buildFields());
    resize(880, sizeHint().height());
}

QWidget *TFEditSupplier::buildFields()
{
    auto *fields = new QWidget(this);

    makeNameEdit(NamaSize, fields);
    m_eMaskapai = lookupEdit("eMaskapai", -1, true, fields);
    m_eMaskapai->rightButton()->setText(QStringLiteral("Pilih Maskapai"));
    connect(m_eMaskapai, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickMaskapai(); }); });
    m_eAlamat = NewPartnerTextEdit("eAlamat", AlamatSize, fields);
    m_eKota = lookupEdit("eKota", KotaSize, false, fields);
    m_eKota->rightButton()->setText(QStringLiteral("Pilih Lokasi"));
    connect(m_eKota, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickKota(); }); });
    m_eTelp1 = NewPartnerTextEdit("eTelp1", TeleponSize, fields);
    m_eTelp2 = NewPartnerTextEdit("eTelp2", TeleponSize, fields);
    m_eTelp2->setAccessibleName(QStringLiteral("Telp. 2"));  // behind eTelp1 under the label "Telp. 1/Telp. 2"
    m_eFax = NewPartnerTextEdit("eFax", TeleponSize, fields);
    m_eEmail = NewPartnerTextEdit("eEmail", EmailSize, fields);
    m_eWebsite = NewPartnerTextEdit("eWebsite", WebsiteSize, fields);
    for (int role = 0; role < RoleCount; ++role) {
        TButtonedEdit *edit = lookupEdit(Roles[role].editName, -1, true, fields);
        edit->rightButton()->setText(QStringLiteral("Pilih Rekening"));
        connect(edit, &TButtonedEdit::rightButtonClicked, this,
                [this, role] { RunAction([this, role] { pickRoleAccount(Role(role)); }); });
        m_roleEdits[role] = edit;
    }
    m_eBank = lookupEdit("eBank", BankNamaSize, true, fields);
    m_eBank->rightButton()->setText(QStringLiteral("Pilih Bank"));
    connect(m_eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickBank(); }); });
    m_eRekening = NewPartnerTextEdit("eRekening", RekeningSize, fields);
    m_eAtasNama = NewPartnerTextEdit("eAtasNama", AtasNamaSize, fields);

    // Left: the supplier; right: its accounts and bank.
    auto *left = new QGridLayout;
    int row = 0;
    auto addRow = [](QGridLayout *grid, int &at, QLabel *label, QWidget *field) {
        label->setBuddy(field);
        grid->addWidget(label, at, 0);
        grid->addWidget(field, at++, 1);
    };
    m_namaLabel = new QLabel(QStringLiteral("Nama Supplier"), fields);
    addRow(left, row, m_namaLabel, nameEdit());
    addRow(left, row, new QLabel(QStringLiteral("Maskapai "), fields), m_eMaskapai);
    addRow(left, row, new QLabel(QStringLiteral("Alamat"), fields), m_eAlamat);
    addRow(left, row, new QLabel(QStringLiteral("Lokasi/Kota"), fields), m_eKota);
    auto *phones = new QHBoxLayout;
    phones->addWidget(m_eTelp1);
    phones->addWidget(m_eTelp2);
    left->addWidget(BuddyLabel(QStringLiteral("Telp. 1/Telp. 2"), m_eTelp1, fields), row, 0);
    left->addLayout(phones, row++, 1);
    addRow(left, row, new QLabel(QStringLiteral("Fax."), fields), m_eFax);
    addRow(left, row, new QLabel(QStringLiteral("E-Mail"), fields), m_eEmail);
    addRow(left, row, new QLabel(QStringLiteral("Website"), fields), m_eWebsite);
    left->setRowStretch(row, 1);
    left->setColumnStretch(1, 1);

    auto *accounts = new QGroupBox(QStringLiteral("Akun/Perkiraan"), fields);
    auto *accountGrid = new QGridLayout(accounts);
    row = 0;
    for (int role = 0; role < RoleCount; ++role) {
        auto *label = new QLabel(QString::fromLatin1(Roles[role].label), accounts);
        if (role == Pembelian)
            m_pembelianLabel = label;
        addRow(accountGrid, row, label, m_roleEdits[role]);
    }
    accountGrid->addWidget(makeAccountWarning(), row++, 0, 1, 2);
    accountGrid->setColumnStretch(1, 1);

    auto *bank = new QGroupBox(QStringLiteral("Data Bank"), fields);
    auto *bankGrid = new QGridLayout(bank);
    row = 0;
    addRow(bankGrid, row, new QLabel(QStringLiteral("Nama Bank"), bank), m_eBank);
    addRow(bankGrid, row, new QLabel(QStringLiteral("No. Rekening"), bank), m_eRekening);
    addRow(bankGrid, row, new QLabel(QStringLiteral("Atas Nama"), bank), m_eAtasNama);
    bankGrid->setColumnStretch(1, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(accounts);
    right->addWidget(bank);
    right->addStretch(1);

    auto *columns = new QHBoxLayout(fields);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left, 4);
    columns->addLayout(right, 5);

    // Tab order of meaning: the supplier, then its accounts, then its bank.
    QList<QWidget *> order = {nameEdit(), m_eMaskapai, m_eAlamat, m_eKota,   m_eTelp1,
                              m_eTelp2,   m_eFax,      m_eEmail,  m_eWebsite};
    for (TButtonedEdit *edit : m_roleEdits)
        order.append(edit);
    order << m_eBank << m_eRekening << m_eAtasNama;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    return fields;
}

void TFEditSupplier::resetForAdd()
{
    m_namaLabel->setText(QStringLiteral("Nama Supplier"));
    m_pembelianLabel->setText(QStringLiteral("Akun Pembelian"));
    m_eMaskapai->setEnabled(true);
}

void TFEditSupplier::loadRow(const DbQuery &query)
{
    auto text = [&query](const char *field) { return query.value(QString::fromLatin1(field)).toString(); };
    nameEdit()->setText(text("nama"));
    m_eAlamat->setText(text("alamat"));
    m_eKota->setText(text("kota"));
    m_eTelp1->setText(text("telepon_1"));
    m_eTelp2->setText(text("telepon_2"));
    m_eFax->setText(text("fax"));
    m_eEmail->setText(text("email"));
    m_eWebsite->setText(text("website"));
    m_eBank->setText(text("bank_nama"));
    m_eAtasNama->setText(text("bank_atas_nama"));
    m_eRekening->setText(text("bank_rekening"));
    for (int role = 0; role < RoleCount; ++role) {
        m_codes[role] = text(Roles[role].column);
        m_roleEdits[role]->setText(text(Roles[role].displayField));
        m_roleEdits[role]->setCursorPosition(0);  // the code first, where the text is cut
    }
    m_eMaskapai->setText(MaskapaiText(query.value(QStringLiteral("id_maskapai")).toLongLong(), text("nama_maskapai")));
}

void TFEditSupplier::pickRoleAccount(Role role)
{
    QString kode;
    QString akun;
    if (!PilihAkunPeran(QString::fromLatin1(Roles[role].prefix), kode, akun, this))
        return;
    m_codes[role] = kode;
    m_roleEdits[role]->setText(akun);
    m_roleEdits[role]->setCursorPosition(0);
}

void TFEditSupplier::pickBank()
{
    QString nama;
    if (PilihNamaBank(nama, this))
        m_eBank->setText(nama);
}

void TFEditSupplier::pickKota()
{
    QString kota;
    if (PilihKota(kota, this))
        m_eKota->setText(kota);
}

void TFEditSupplier::pickMaskapai()
{
    qint64 id = 0;
    QString nama;
    if (PilihMaskapai(id, nama, this))
        m_eMaskapai->setText(MaskapaiText(id, nama));
}

void TFEditSupplier::addChecks(ValidationList &checks)
{
    checks.addRequired(nameEdit()).addRequired(m_eMaskapai);
    for (TButtonedEdit *edit : m_roleEdits)
        checks.addRequired(edit);
}

ColumnValues TFEditSupplier::rowValues(bool adding) const
{
    // The airline is read back from the leading digits of its edit's text.
    const qint64 idMaskapai = LeadingInt(m_eMaskapai->text());
    ColumnValues values = {
        {QStringLiteral("nama"), CutText(nameEdit()->text(), NamaSize)},
        {QStringLiteral("alamat"), CutText(m_eAlamat->text(), AlamatSize)},
        {QStringLiteral("kota"), CutText(m_eKota->text(), KotaSize)},
        {QStringLiteral("negara"), QStringLiteral("ID")},
        {QStringLiteral("telepon_1"), CutText(m_eTelp1->text(), TeleponSize)},
        {QStringLiteral("telepon_2"), CutText(m_eTelp2->text(), TeleponSize)},
        {QStringLiteral("fax"), CutText(m_eFax->text(), TeleponSize)},
        {QStringLiteral("email"), CutText(m_eEmail->text(), EmailSize)},
        {QStringLiteral("website"), CutText(m_eWebsite->text(), WebsiteSize)},
        {QStringLiteral("bank_nama"), CutText(m_eBank->text(), BankNamaSize)},
        {QStringLiteral("bank_atas_nama"), CutText(m_eAtasNama->text(), AtasNamaSize)},
        {QStringLiteral("bank_rekening"), CutText(m_eRekening->text(), RekeningSize)},
        {QStringLiteral("akun_piutang"), CutText(m_codes[Piutang], AkunSize)},
        {QStringLiteral("akun_hutang"), CutText(m_codes[Hutang], AkunSize)},
        {QStringLiteral("akun_deposit"), CutText(m_codes[Deposit], AkunSize)},
        {QStringLiteral("akun_bank"), CutText(m_codes[Bank], AkunSize)},
        {QStringLiteral("akun_transaksi"), CutText(m_codes[Pembelian], AkunSize)},
        {QStringLiteral("akun_penjualan"), CutText(m_codes[Penjualan], AkunSize)},
        {QStringLiteral("id_maskapai"), idMaskapai},
    };
    if (adding) {
        values.prepend({QStringLiteral("akun"), QStringLiteral("0000000")});
        values.prepend({QStringLiteral("tipe"), QStringLiteral("S")});
    }
    return values;
}

void TFEditSupplier::clearChoices()
{
    for (QString &code : m_codes)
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
