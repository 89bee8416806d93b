/*
 * Fills in the customer dialog on the shared partner dialog. buildFields makes and lays out the
 * widgets, and fillCategories loads the category choices. loadRow copies a stored customer into
 * the fields, addChecks lists what Save requires, and rowValues turns the fields into column
 * values. Each account edit is read-only. Its visible text is the account's display text, and its
 * data text is the code that gets written, set by loadRow or by pickAccount's lookup. AddCustomer
 * and EditCustomer each build a fresh dialog and hand it to the shared add or edit run.
 */
#include "ticketing/u_edit_customer.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/widgets/action_boundary.h"
#include "ticketing/partner_lookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The widths of the ref_customer columns the dialog writes.
constexpr int NamaSize = 150;
constexpr int AlamatSize = 255;
constexpr int TeleponSize = 45;
constexpr int EmailSize = 75;
// Account codes are cut to seven characters when written.
constexpr int AkunSize = 7;

// The named account group each account edit chooses under.
const char *const PrefixDeposit = "PREFIX_JAMINAN_PENJUALAN";
const char *const PrefixPiutang = "PREFIX_PIUTANG_CUSTOMER";
const char *const PrefixHutang = "PREFIX_HUTANG_USAHA_CUSTOMER";

}  // namespace

// Holds only pointers: the widgets are children of the fields widget, which buildFields parents to
// the dialog, so Qt deletes them rather than Private.
struct TFEditCustomer::Private
{
    QComboBox *cbCat = nullptr;
    TEdit *eAlamat = nullptr;
    TEdit *eTelp1 = nullptr;
    TEdit *eTelp2 = nullptr;
    TEdit *eFax = nullptr;
    TEdit *eEmail = nullptr;
    TButtonedEdit *eAKunDeposit = nullptr;
    TButtonedEdit *eAkunPiutang = nullptr;
    TButtonedEdit *eAkunHutang = nullptr;
};

// The base gets the words it uses for this partner, its table and the query that reads one
// customer by :id.
TFEditCustomer::TFEditCustomer(QWidget *parent)
    : PartnerDialog({QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("ref_customer"),
                     QStringLiteral("select * from vw_customer where id = :id")},
                    parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FEditCustomer"));
    // buildFields must run first because it creates cbCat, which fillCategories fills; swapping
    // the two calls would use a null combo.
    layOutAround(buildFields());
    // Only the width is fixed; the height is the laid-out dialog's size hint.
    resize(560, sizeHint().height());
    fillCategories();
}

TFEditCustomer::~TFEditCustomer() = default;

QWidget *TFEditCustomer::buildFields()
{
    auto *fields = new QWidget(this);

    makeNameEdit(NamaSize, fields);
    d->cbCat = new QComboBox(fields);
    d->eAlamat = NewPartnerTextEdit("eAlamat", AlamatSize, fields);
    d->eTelp1 = NewPartnerTextEdit("eTelp1", TeleponSize, fields);
    d->eTelp2 = NewPartnerTextEdit("eTelp2", TeleponSize, fields);
    d->eFax = NewPartnerTextEdit("eFax", TeleponSize, fields);
    d->eEmail = NewPartnerTextEdit("eEmail", EmailSize, fields);

    // Each account edit is read-only, so its text and code change only through loadRow or the
    // lookup. The prefix property is what pickAccount reads back to choose the account group.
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
    d->eAKunDeposit = accountEdit("eAKunDeposit", PrefixDeposit);
    d->eAkunPiutang = accountEdit("eAkunPiutang", PrefixPiutang);
    d->eAkunHutang = accountEdit("eAkunHutang", PrefixHutang);

    FormBuilder form(fields);
    form.grid()->setContentsMargins(0, 0, 0, 0);
    form.row(QStringLiteral("Nama Customer"), {{.field = nameEdit()}});
    form.row(QStringLiteral("Kategori"), {{.field = d->cbCat, .name = "cbCat"}});
    form.row(QStringLiteral("Alamat"), {{.field = d->eAlamat}});
    form.row(QStringLiteral("Telp. 1/Telp. 2"),
             {{.field = d->eTelp1}, {.field = d->eTelp2, .accessibleName = QStringLiteral("Telp. 2")}});
    form.row(QStringLiteral("Fax."), {{.field = d->eFax}});
    form.row(QStringLiteral("E-Mail"), {{.field = d->eEmail}});
    form.row(QStringLiteral("Akun Deposit"), {{.field = d->eAKunDeposit}});
    form.row(QStringLiteral("Akun Piutang"), {{.field = d->eAkunPiutang}});
    form.row(QStringLiteral("Akun Hutang"), {{.field = d->eAkunHutang}});
    form.row(QString(), {{.field = makeAccountWarning()}});  // under the accounts, in their column
    form.setFieldStretch(1);
    return fields;
}

void TFEditCustomer::fillCategories()
{
    // Cleared first, so a second call does not add every category twice.
    d->cbCat->clear();
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select id, kategori from ref_category_customer "
                                 "order by kategori asc"));
    for (query.open(); !query.eof(); query.next())
        d->cbCat->addItem(query.value(1).toString(), query.value(0).toInt());
    // No category is selected at start. A new customer's currentData is then invalid and reads as
    // 0, so the category check stops Save until one is chosen.
    d->cbCat->setCurrentIndex(-1);
}

void TFEditCustomer::loadRow(const DbQuery &query)
{
    auto text = [&query](const char *field) { return query.value(QString::fromLatin1(field)).toString(); };
    nameEdit()->setText(text("nama"));
    d->eAlamat->setText(text("alamat"));
    d->eTelp1->setText(text("telepon_1"));
    d->eTelp2->setText(text("telepon_2"));
    d->eFax->setText(text("fax"));
    d->eEmail->setText(text("email"));
    d->eAkunPiutang->setText(text("rek_piutang"));
    d->eAkunPiutang->setDataText(text("akun_piutang"));
    d->eAkunHutang->setText(text("rek_hutang"));
    d->eAkunHutang->setDataText(text("akun_hutang"));
    d->eAKunDeposit->setText(text("rek_deposit"));
    d->eAKunDeposit->setDataText(text("akun_deposit"));
    // findData gives -1 when the stored category id is not in the list. That leaves the combo
    // empty, so saving then fails the category check.
    d->cbCat->setCurrentIndex(d->cbCat->findData(query.value(QStringLiteral("category_id")).toInt()));
}

// A cancelled lookup leaves the edit as it was; otherwise the code goes to the data text and the
// account's text is shown.
void TFEditCustomer::pickAccount(TButtonedEdit *edit)
{
    QString kode;
    QString akun;
    if (!PilihAkunPeran(edit->property("prefix").toString(), kode, akun, this))
        return;
    edit->setDataText(kode);
    edit->setText(akun);
}

// The required checks come in this order and Save stops at the first failure, so the category is
// checked last.
void TFEditCustomer::addChecks(ValidationList &checks)
{
    checks.addRequired(nameEdit())
        .addRequired(d->eAKunDeposit)
        .addRequired(d->eAkunPiutang)
        .addRequired(d->eAkunHutang);
    // Zero means no category: either nothing is selected or the item's id is 0.
    checks.add([this] { return d->cbCat->currentData().toInt() != 0; }, d->cbCat,
               QStringLiteral("Kategori masih kosong!"));
}

// The adding flag is unused, so adding and editing write the same columns. Each text is cut to its
// column width, and the accounts' codes are taken from their data text.
ColumnValues TFEditCustomer::rowValues(bool) const
{
    return {
        {QStringLiteral("category_id"), d->cbCat->currentData().toInt()},
        {QStringLiteral("nama"), CutText(nameEdit()->text(), NamaSize)},
        {QStringLiteral("alamat"), CutText(d->eAlamat->text(), AlamatSize)},
        {QStringLiteral("telepon_1"), CutText(d->eTelp1->text(), TeleponSize)},
        {QStringLiteral("telepon_2"), CutText(d->eTelp2->text(), TeleponSize)},
        {QStringLiteral("fax"), CutText(d->eFax->text(), TeleponSize)},
        {QStringLiteral("email"), CutText(d->eEmail->text(), EmailSize)},
        {QStringLiteral("akun_piutang"), CutText(d->eAkunPiutang->dataText(), AkunSize)},
        {QStringLiteral("akun_hutang"), CutText(d->eAkunHutang->dataText(), AkunSize)},
        {QStringLiteral("akun_deposit"), CutText(d->eAKunDeposit->dataText(), AkunSize)},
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
