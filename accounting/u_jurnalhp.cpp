/*
 * A journal entry window for customer receivables: a Terima/Bayar combo takes the journal field,
 * and a customer edit with a lookup button sits under the voucher row. A pick fills a
 * PiutangCustomer and links it; linking runs choiceChanged, which sets kind, caption and label
 * from PiutangChoiceFor and, with a customer linked, clears the lines and adds the receivable line
 * when sys_akun holds the account. m_customerChangeHeld is up while the code itself writes the
 * edit, so only typing reaches customerTextChanged, which unlinks. journalHeader names the linked
 * customer as the journal's source.
 */
#include "accounting/u_jurnalhp.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/dataset_utils.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/widgets/action_boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>

const QString JurnalHPMenuItem = QStringLiteral("Piutang1");

namespace {

constexpr int NamaSize = 100;  // the customer edit
const QString CustomerSql = QStringLiteral("select id, kategori, nama, alamat, akun_hutang, akun_piutang, akun_deposit "
                                           "from vw_customer order by kategori asc, nama asc");

}  // namespace

// Index 1 ("Bayar") gives kind PU2 with the receivable line on "K"; any other index gives PU1 on
// "D".
PiutangChoice PiutangChoiceFor(bool bayar)
{
    if (bayar)
        return {QStringLiteral("PU2"), QStringLiteral("Pembayaran Piutang Usaha"), QStringLiteral("Dari"),
                QStringLiteral("Pembayaran piutang usaha."), QStringLiteral("K")};
    return {QStringLiteral("PU1"), QStringLiteral("Pengakuan Piutang Usaha"), QStringLiteral("Penerima"),
            QStringLiteral("Pengakuan piutang usaha."), QStringLiteral("D")};
}

// "1101001" passes; "110100" and "11010a1" fail. Only the ASCII digits 0 to 9 count.
bool IsKodeAkunLengkap(const QString &code)
{
    if (code.size() != 7)
        return false;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

TFJurnalHP::TFJurnalHP(QWidget *parent)
    : JournalEntryWindow(parent)
{
    setObjectName(QStringLiteral("FJurnalHP"));
    setWindowTitle(QStringLiteral("Jurnal Hutang Piutang"));  // the opener gives the caption
    // PU1 matches the combo's first item, "Terima".
    setJenisJurnal(QStringLiteral("PU1"));

    m_customerEdit = new TButtonedEdit(this);
    m_customerEdit->setObjectName(QStringLiteral("eNama"));
    m_customerEdit->setMaxLength(NamaSize);
    m_customerEdit->SetACEnabled(false);
    m_customerEdit->rightButton()->setToolTip(QStringLiteral("Data Customer"));
    connect(m_customerEdit, &TButtonedEdit::rightButtonClicked, this,
            [this] { RunAction([this] { pickCustomer(); }); });
    connect(m_customerEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_customerChangeHeld)
            customerTextChanged(text);
    });
    m_targetLabel = insertHeaderRow(VoucherRow, QStringLiteral("Penerima"), m_customerEdit);
    m_targetLabel->setObjectName(QStringLiteral("LbTarget"));

    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("cbTB"));
    m_choice->addItems({QStringLiteral("Terima"), QStringLiteral("Bayar")});
    replaceJournalField(m_choice);
    // Connected after the items are added, so filling the combo does not run choiceChanged.
    connect(m_choice, &QComboBox::currentIndexChanged, this, [this] { RunAction([this] { choiceChanged(); }); });

    // Left blank so that choiceChanged fills in the choice's description.
    keteranganEdit()->clear();
    setUraianEditable(true);
    setUnbalancedMessage(QStringLiteral("Jumlah Debet/Kredit belum balance."));

    RunAction([this] { newEntry(); });
}

void TFJurnalHP::setTargetCaption(const QString &caption)
{
    m_targetLabel->setText(caption);
}

void TFJurnalHP::newEntry()
{
    {
        // Held so that clearing the edit does not reach customerTextChanged.
        const QScopedValueRollback held(m_customerChangeHeld, true);
        m_customerEdit->Clear();
        m_customer = PiutangCustomer();
    }
    // The kind stays with the "Terima"/"Bayar" choice: a series of payments goes on as
    // payments.
    const QString kind = jenisJurnal();
    JournalEntryWindow::newEntry();
    setJenisJurnal(kind);
}

void TFJurnalHP::pickCustomer()
{
    const QScopedValueRollback held(m_customerChangeHeld, true);
    SelectKodeNameOptions lookup;
    lookup.sql = CustomerSql;
    lookup.displayFields = {QStringLiteral("kategori"), QStringLiteral("nama"), QStringLiteral("alamat")};
    lookup.titles = {QStringLiteral("Kategori"), QStringLiteral("Nama"), QStringLiteral("Alamat")};
    lookup.widths = {70, 200, 200};
    lookup.searchFields = {QStringLiteral("nama"), QStringLiteral("alamat")};
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("nama"), QStringLiteral("akun_hutang"),
                           QStringLiteral("akun_piutang"), QStringLiteral("akun_deposit")};
    QStringList chosen;
    // A cancelled lookup, or one not giving all five fields, leaves the current customer as it is.
    if (!SelectKodeName(lookup, chosen, this) || chosen.size() != 5)
        return;
    PiutangCustomer customer;
    customer.id = chosen.at(0).toLongLong();
    customer.nama = chosen.at(1);
    // Trimmed so that a code with trailing blanks still passes IsKodeAkunLengkap.
    customer.akunHutang = chosen.at(2).trimmed();
    customer.akunPiutang = chosen.at(3).trimmed();
    customer.akunDeposit = chosen.at(4).trimmed();
    linkCustomer(customer);
}

void TFJurnalHP::linkCustomer(const PiutangCustomer &customer)
{
    {
        const QScopedValueRollback held(m_customerChangeHeld, true);
        m_customerEdit->setText(customer.nama);
        m_customer = customer;
        m_customer.nama = m_customerEdit->text();  // as the edit holds it (cut to its width)
        m_customerEdit->setDataId(customer.id);
        m_customerEdit->setDataText(m_customer.nama);
        m_customerEdit->setDataValue(0);
    }
    // Run after the hold ends, so the linked customer gets his receivable line at once.
    choiceChanged();
}

void TFJurnalHP::choiceChanged()
{
    const PiutangChoice choice = PiutangChoiceFor(m_choice->currentIndex() == 1);
    // Only a blank description is replaced, so a typed one survives switching between Terima and
    // Bayar.
    if (keteranganEdit()->IsKosong())
        keteranganEdit()->setText(choice.keterangan);
    setJenisJurnal(choice.jenis);
    setWindowTitle(choice.caption);
    setTargetCaption(choice.target);
    if (!m_customer.linked())
        return;

    // The customer's receivable line replaces every line entered so far.
    ClearDataSet(*lines());
    // The lines are already cleared, so a missing account leaves the list empty with the warning.
    if (!receivableAccountSet()) {
        ShowPeringatan(QStringLiteral("Akun piutang customer belum diatur."));
        return;
    }
    // Amount 0 and the choice's side: under "Bayar" the line is on "K".
    lines()->appendLine(0, m_customer.akunPiutang, FormatKodeAkun(m_customer.akunPiutang),
                        QStringLiteral("Piutang a.n. ") + m_customerEdit->text(), choice.posx);
}

bool TFJurnalHP::receivableAccountSet() const
{
    // A code not of seven digits cannot be in the chart, so the query is skipped.
    if (!IsKodeAkunLengkap(m_customer.akunPiutang))
        return false;
    DbQuery account(RequireKoneksi(), QStringLiteral("select 1 from sys_akun where kode = :kode"));
    account.bind(QStringLiteral("kode"), m_customer.akunPiutang);
    account.open();
    return !account.eof();
}

void TFJurnalHP::customerTextChanged(const QString &text)
{
    // Typing over the picked name drops the customer; the lines stay as they are.
    if (!m_customer.linked() || text == m_customer.nama)
        return;
    // A picked name with one letter added unlinks the customer, so the journal is written with an
    // empty det_table and det_id 0.
    m_customer = PiutangCustomer();
    m_customerEdit->setDataText(QString());
    m_customerEdit->setDataValue(0);
    m_customerEdit->setDataId(0);
}

void TFJurnalHP::addChecks(ValidationList &checks)
{
    // No journal type check: the combo always sets the kind.
    checks.addRequired(m_customerEdit, QStringLiteral("Nama masih kosong."));
    addVoucherCheck(checks);
    addBalanceCheck(checks);
    addLinesCheck(checks);
    addEntryChecks(checks);
}

TJurnal TFJurnalHP::journalHeader() const
{
    TJurnal header = JournalEntryWindow::journalHeader();
    // Unlinked, det_id is the reset id 0 and det_table is empty.
    header.det_table = m_customer.linked() ? QStringLiteral("ref_customer") : QString();
    header.det_id = m_customer.id;
    return header;
}

TFJurnalHP *OpenJurnalHP()
{
    auto *window = new TFJurnalHP;
    window->setJenisJurnal(QStringLiteral("PU1"));
    window->setWindowTitle(QStringLiteral("Piutang Usaha"));
    window->setTargetCaption(QStringLiteral("Penerima"));
    RegisterChild(window);
    return window;
}
