#include "ticketing/u_edit_customer.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/forms/validation_list.h"
#include "core/sql_utils.h"
#include "core/text_utils.h"
#include "platform/widgets/action_boundary.h"
#include "ticketing/partner_lookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The widths of the ref_customer columns the dialog writes.
constexpr int NamaSize = 150;
constexpr int AlamatSize = 255;
constexpr int TeleponSize = 45;
constexpr int EmailSize = 75;
constexpr int AkunSize = 7;

// The named account group each account edit chooses under.
const char *const PrefixDeposit = "PREFIX_JAMINAN_PENJUALAN";
const char *const PrefixPiutang = "PREFIX_PIUTANG_CUSTOMER";
const char *const PrefixHutang = "PREFIX_HUTANG_USAHA_CUSTOMER";

}  // namespace

TFEditCustomer::TFEditCustomer(QWidget *parent)
    : PartnerDialog({QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("ref_customer"),
                     QStringLiteral("select * from vw_customer where id = :id")},
                    parent)
{
    setObjectName(QStringLiteral("FEditCustomer"));
    layOutAround(buildFields());
    resize(560, sizeHint().height());
    fillCategories();
}

QWidget *TFEditCustomer::buildFields()
{
    auto *fields = new QWidget(this);

    makeNameEdit(NamaSize, fields);
    m_cbCat = new QComboBox(fields);
    m_cbCat->setObjectName(QStringLiteral("cbCat"));
    m_eAlamat = NewPartnerTextEdit("eAlamat", AlamatSize, fields);
    m_eTelp1 = NewPartnerTextEdit("eTelp1", TeleponSize, fields);
    m_eTelp2 = NewPartnerTextEdit("eTelp2", TeleponSize, fields);
    m_eTelp2->setAccessibleName(QStringLiteral("Telp. 2"));  // behind eTelp1 under the label "Telp. 1/Telp. 2"
    m_eFax = NewPartnerTextEdit("eFax", TeleponSize, fields);
    m_eEmail = NewPartnerTextEdit("eEmail", EmailSize, fields);

    auto accountEdit = [this, fields](const char *name, const char *prefix) {
        auto *edit = new TButtonedEdit(fields);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->SetACEnabled(false);
        edit->setProperty("prefix", QString::fromLatin1(prefix));
        edit->rightButton()->setText(QStringLiteral("Pilih Rekening"));
        connect(edit, &TButtonedEdit::rightButtonClicked, this,
                [this, edit] { RunAction([this, edit] { pickAccount(edit); }); });
        return edit;
    };
    m_eAKunDeposit = accountEdit("eAKunDeposit", PrefixDeposit);
    m_eAkunPiutang = accountEdit("eAkunPiutang", PrefixPiutang);
    m_eAkunHutang = accountEdit("eAkunHutang", PrefixHutang);

    auto *phones = new QHBoxLayout;
    phones->setContentsMargins(0, 0, 0, 0);
    phones->addWidget(m_eTelp1);
    phones->addWidget(m_eTelp2);

    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto addRow = [&](const QString &caption, QWidget *field) {
        grid->addWidget(BuddyLabel(caption, field, fields), row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow(QStringLiteral("Nama Customer"), nameEdit());
    addRow(QStringLiteral("Kategori"), m_cbCat);
    addRow(QStringLiteral("Alamat"), m_eAlamat);
    grid->addWidget(BuddyLabel(QStringLiteral("Telp. 1/Telp. 2"), m_eTelp1, fields), row, 0);
    grid->addLayout(phones, row++, 1);
    addRow(QStringLiteral("Fax."), m_eFax);
    addRow(QStringLiteral("E-Mail"), m_eEmail);
    addRow(QStringLiteral("Akun Deposit"), m_eAKunDeposit);
    addRow(QStringLiteral("Akun Piutang"), m_eAkunPiutang);
    addRow(QStringLiteral("Akun Hutang"), m_eAkunHutang);
    grid->addWidget(makeAccountWarning(), row++, 1);
    grid->setColumnStretch(1, 1);
    return fields;
}

void TFEditCustomer::fillCategories()
{
    m_cbCat->clear();
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select id, kategori from ref_category_customer "
                                 "order by kategori asc"));
    for (query.open(); !query.eof(); query.next())
        m_cbCat->addItem(query.value(1).toString(), query.value(0).toInt());
    m_cbCat->setCurrentIndex(-1);
}

void TFEditCustomer::loadRow(const DbQuery &query)
{
    auto text = [&query](const char *field) { return query.value(QString::fromLatin1(field)).toString(); };
    nameEdit()->setText(text("nama"));
    m_eAlamat->setText(text("alamat"));
    m_eTelp1->setText(text("telepon_1"));
    m_eTelp2->setText(text("telepon_2"));
    m_eFax->setText(text("fax"));
    m_eEmail->setText(text("email"));
    m_eAkunPiutang->setText(text("rek_piutang"));
    m_eAkunPiutang->setDataText(text("akun_piutang"));
    m_eAkunHutang->setText(text("rek_hutang"));
    m_eAkunHutang->setDataText(text("akun_hutang"));
    m_eAKunDeposit->setText(text("rek_deposit"));
    m_eAKunDeposit->setDataText(text("akun_deposit"));
    m_cbCat->setCurrentIndex(m_cbCat->findData(query.value(QStringLiteral("category_id")).toInt()));
}

void TFEditCustomer::pickAccount(TButtonedEdit *edit)
{
    QString kode;
    QString akun;
    if (!PilihAkunPeran(edit->property("prefix").toString(), kode, akun, this))
        return;
    edit->setDataText(kode);
    edit->setText(akun);
}

void TFEditCustomer::addChecks(ValidationList &checks)
{
    checks.addRequired(nameEdit()).addRequired(m_eAKunDeposit).addRequired(m_eAkunPiutang).addRequired(m_eAkunHutang);
    checks.add([this] { return m_cbCat->currentData().toInt() != 0; }, m_cbCat,
               QStringLiteral("Kategori masih kosong!"));
}

ColumnValues TFEditCustomer::rowValues(bool) const
{
    return {
        {QStringLiteral("category_id"), m_cbCat->currentData().toInt()},
        {QStringLiteral("nama"), CutText(nameEdit()->text(), NamaSize)},
        {QStringLiteral("alamat"), CutText(m_eAlamat->text(), AlamatSize)},
        {QStringLiteral("telepon_1"), CutText(m_eTelp1->text(), TeleponSize)},
        {QStringLiteral("telepon_2"), CutText(m_eTelp2->text(), TeleponSize)},
        {QStringLiteral("fax"), CutText(m_eFax->text(), TeleponSize)},
        {QStringLiteral("email"), CutText(m_eEmail->text(), EmailSize)},
        {QStringLiteral("akun_piutang"), CutText(m_eAkunPiutang->dataText(), AkunSize)},
        {QStringLiteral("akun_hutang"), CutText(m_eAkunHutang->dataText(), AkunSize)},
        {QStringLiteral("akun_deposit"), CutText(m_eAKunDeposit->dataText(), AkunSize)},
    };
}

int AddCustomer(QWidget *parent)
{
    TFEditCustomer dialog(parent);
    return RunAddPartner(dialog);
}

bool EditCustomer(int customerId, QWidget *parent)
{
    TFEditCustomer dialog(parent);
    return RunEditPartner(dialog, customerId);
}
