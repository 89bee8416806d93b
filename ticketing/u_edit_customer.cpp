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

    eNama = makeNameEdit(NamaSize, fields);
    cbCat = new QComboBox(fields);
    cbCat->setObjectName(QStringLiteral("cbCat"));
    eAlamat = NewPartnerTextEdit("eAlamat", AlamatSize, fields);
    eTelp1 = NewPartnerTextEdit("eTelp1", TeleponSize, fields);
    eTelp2 = NewPartnerTextEdit("eTelp2", TeleponSize, fields);
    eTelp2->setAccessibleName(QStringLiteral("Telp. 2"));  // behind eTelp1 under the label "Telp. 1/Telp. 2"
    eFax = NewPartnerTextEdit("eFax", TeleponSize, fields);
    eEmail = NewPartnerTextEdit("eEmail", EmailSize, fields);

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
    eAKunDeposit = accountEdit("eAKunDeposit", PrefixDeposit);
    eAkunPiutang = accountEdit("eAkunPiutang", PrefixPiutang);
    eAkunHutang = accountEdit("eAkunHutang", PrefixHutang);

    auto *phones = new QHBoxLayout;
    phones->setContentsMargins(0, 0, 0, 0);
    phones->addWidget(eTelp1);
    phones->addWidget(eTelp2);

    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto addRow = [&](const QString &caption, QWidget *field) {
        grid->addWidget(BuddyLabel(caption, field, fields), row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow(QStringLiteral("Nama Customer"), eNama);
    addRow(QStringLiteral("Kategori"), cbCat);
    addRow(QStringLiteral("Alamat"), eAlamat);
    grid->addWidget(BuddyLabel(QStringLiteral("Telp. 1/Telp. 2"), eTelp1, fields), row, 0);
    grid->addLayout(phones, row++, 1);
    addRow(QStringLiteral("Fax."), eFax);
    addRow(QStringLiteral("E-Mail"), eEmail);
    addRow(QStringLiteral("Akun Deposit"), eAKunDeposit);
    addRow(QStringLiteral("Akun Piutang"), eAkunPiutang);
    addRow(QStringLiteral("Akun Hutang"), eAkunHutang);
    grid->addWidget(makeAccountWarning(), row++, 1);
    grid->setColumnStretch(1, 1);
    return fields;
}

void TFEditCustomer::fillCategories()
{
    cbCat->clear();
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select id, kategori from ref_category_customer "
                                 "order by kategori asc"));
    for (query.open(); !query.eof(); query.next())
        cbCat->addItem(query.value(1).toString(), query.value(0).toInt());
    cbCat->setCurrentIndex(-1);
}

void TFEditCustomer::loadRow(const DbQuery &query)
{
    auto text = [&query](const char *field) { return query.value(QString::fromLatin1(field)).toString(); };
    eNama->setText(text("nama"));
    eAlamat->setText(text("alamat"));
    eTelp1->setText(text("telepon_1"));
    eTelp2->setText(text("telepon_2"));
    eFax->setText(text("fax"));
    eEmail->setText(text("email"));
    eAkunPiutang->setText(text("rek_piutang"));
    eAkunPiutang->setDataText(text("akun_piutang"));
    eAkunHutang->setText(text("rek_hutang"));
    eAkunHutang->setDataText(text("akun_hutang"));
    eAKunDeposit->setText(text("rek_deposit"));
    eAKunDeposit->setDataText(text("akun_deposit"));
    cbCat->setCurrentIndex(cbCat->findData(query.value(QStringLiteral("category_id")).toInt()));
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
    checks.addRequired(eNama).addRequired(eAKunDeposit).addRequired(eAkunPiutang).addRequired(eAkunHutang);
    checks.add([this] { return cbCat->currentData().toInt() != 0; }, cbCat, QStringLiteral("Kategori masih kosong!"));
}

ColumnValues TFEditCustomer::rowValues(bool) const
{
    return {
        {QStringLiteral("category_id"), cbCat->currentData().toInt()},
        {QStringLiteral("nama"), CutText(eNama->text(), NamaSize)},
        {QStringLiteral("alamat"), CutText(eAlamat->text(), AlamatSize)},
        {QStringLiteral("telepon_1"), CutText(eTelp1->text(), TeleponSize)},
        {QStringLiteral("telepon_2"), CutText(eTelp2->text(), TeleponSize)},
        {QStringLiteral("fax"), CutText(eFax->text(), TeleponSize)},
        {QStringLiteral("email"), CutText(eEmail->text(), EmailSize)},
        {QStringLiteral("akun_piutang"), CutText(eAkunPiutang->dataText(), AkunSize)},
        {QStringLiteral("akun_hutang"), CutText(eAkunHutang->dataText(), AkunSize)},
        {QStringLiteral("akun_deposit"), CutText(eAKunDeposit->dataText(), AkunSize)},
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
