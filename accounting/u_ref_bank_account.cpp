/*
 * The bank account window: a read-only list of the unit's own accounts (ListSql), with an entry
 * panel below it that adds or edits one account at a time. Private holds the panel's widgets, its
 * mode and a BankAccountRecord that the panel fills in step by step. addClicked starts an empty
 * record with id 0, and editClicked copies the current row into the record and the edits. The
 * pickers set the bank id and account code, and saveClicked checks the four edits and copies in
 * the typed number and holder. It then writes the record through WriteBankAccount inside a
 * CountedSave, and on success hides the panel and reloads the list.
 */
#include "accounting/u_ref_bank_account.h"

#include "accounting/records/bank_account_writer.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>

namespace {

// Only own accounts are listed; the left joins keep an account whose bank or ledger row is
// missing, with null name or text. editClicked reads the aliases: kode is the raw account code,
// akun the shown text, nama the bank's name and atas_nama the holder.
const QString ListSql = QStringLiteral(
    "select b.nama, b.alamat, r.id, r.bank_id, r.no_rek, r.nama as atas_nama, r.akun as kode, "
    "concat(format_akun(r.akun), ' : ', s.rekening) as akun "
    "from ref_bank_account r left join ref_bank b on r.bank_id = b.id left join sys_akun s on s.kode = r.akun "
    "where r.master_table = 'own' order by b.nama asc");

// The source of the bank picker, which returns the id and name of the chosen bank.
const QString BanksSql = QStringLiteral("select id, nama, alamat from ref_bank order by nama asc");

}  // namespace

struct TFRefBankAccount::Private
{
    QWidget *panel = nullptr;
    TButtonedEdit *eBank = nullptr;
    TButtonedEdit *eAkun = nullptr;
    TEdit *eRekening = nullptr;
    TEdit *eAtasNama = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Hidden means the panel is not shown and saveClicked does nothing; Add and Edit are set by
    // addClicked and editClicked.
    PanelMode mode = PanelMode::Hidden;
    // What the panel saves: the row edited (0 for an add) as the list read it, the bank
    // and account chosen; the window fills in the number and holder as typed.
    BankAccountRecord account;
};

// Offers the leaf accounts whose code starts with the bank prefix and that no own bank account
// uses yet; during an edit this also hides the account the edited row already has, which stays in
// the record unless another is picked.
QString FreeBankAccountsSql()
{
    // NOT EXISTS rather than NOT IN: one account without a code would otherwise hide
    // every account.
    return QStringLiteral(
               "select s.kode, s.rekening, concat(format_akun(s.kode), ' : ', s.rekening) as akun from sys_akun s "
               "where s.kode like concat(GetGeneralAccountPrefix('PREFIX_BANK'), '%') and s.`level` = %1 "
               "and not exists (select 1 from ref_bank_account r where r.master_table = 'own' and r.akun = s.kode) "
               "order by s.kode asc")
        .arg(TAkun::LeafLevel);
}

// d is created before buildPanel runs, since building fills its widgets.
TFRefBankAccount::TFRefBankAccount(QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FRefBankAccount"));
    setWindowTitle(QStringLiteral("Data Rekening Bank"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);
    buildList();
    buildPanel();
    // The panel is added to the window's box layout under the list.
    qobject_cast<QBoxLayout *>(layout())->addWidget(d->panel);

    showPanel(PanelMode::Hidden);
    refresh();
}

TFRefBankAccount::~TFRefBankAccount() = default;

SqlCondition TFRefBankAccount::listQuery() const
{
    // The query takes no parameters and no keyword.
    return {ListSql, {}};
}

void TFRefBankAccount::buildList()
{
    setKeyFields({QStringLiteral("id")});
    grid()->addColumn({.field = QStringLiteral("nama"), .title = QStringLiteral("Bank"), .width = 170});
    grid()->addColumn({.field = QStringLiteral("no_rek"), .title = QStringLiteral("No. Rekening"), .width = 140});
    grid()->addColumn({.field = QStringLiteral("atas_nama"), .title = QStringLiteral("Atas Nama"), .width = 190});
    grid()->addColumn({.field = QStringLiteral("akun"), .title = QStringLiteral("Kode Akun"), .width = 230});
    grid()->addColumn({.field = QStringLiteral("alamat"), .title = QStringLiteral("Alamat"), .width = 260});
    // Up on the first row and Down on the last cannot move: they open the search panel.
    connect(grid(), &TDBGridEh::keyPressed, this, [this](int key, Qt::KeyboardModifiers shift) {
        // Any modifier other than the keypad returns at once, so Shift+Up and the like keep their
        // usual meaning.
        if (shift & ~Qt::KeypadModifier)
            return;
        const int row = rows()->currentRow();
        // row <= 0 also covers no current row (-1); with 5 rows, Down on row 4 opens the search
        // panel.
        if ((key == Qt::Key_Up && row <= 0) || (key == Qt::Key_Down && row >= rows()->rowCount() - 1))
            grid()->openSearchPanel();
    });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 fires only while the focus is inside this window.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { grid()->openSearchPanel(); });

    // The six actions stand on the tool bar and in the grid's pop-up menu alike.
    addCloseAction(ToolBarAndPopup);
    addListAction(QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert),
                  [this] { addClicked(); });
    setDefaultAction(addListAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                                   [this] { editClicked(); }));
    // Deletes from ref_bank_account by the rows' id.
    addDeleteAction(QStringLiteral("ref_bank_account"), QStringLiteral("id"));
    addRefreshAction();
    addListAction(QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                  {});  // there, and does nothing
}

void TFRefBankAccount::buildPanel()
{
    d->panel = new QWidget(this);
    d->panel->setObjectName(QStringLiteral("pnlEntry"));
    auto *grid = new QGridLayout(d->panel);

    d->eBank = new TButtonedEdit(d->panel);
    d->eBank->setObjectName(QStringLiteral("eBank"));
    // The bank and account edits take text only from the pickers, so the shown text and the ids in
    // the record stay in step.
    d->eBank->setReadOnly(true);
    d->eBank->SetACEnabled(false);
    d->eBank->rightButton()->setText(QStringLiteral("Pilih Bank"));
    connect(d->eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pilihBank(); }); });
    d->eAkun = new TButtonedEdit(d->panel);
    d->eAkun->setObjectName(QStringLiteral("eAkun"));
    d->eAkun->setReadOnly(true);
    d->eAkun->SetACEnabled(false);
    d->eAkun->rightButton()->setText(QStringLiteral("Pilih Akun"));
    connect(d->eAkun, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pilihAkun(); }); });
    d->eRekening = new TEdit(d->panel);
    d->eRekening->setObjectName(QStringLiteral("eRekening"));
    // The number and holder lengths come from the writer's sizes, so typed text fits its columns.
    d->eRekening->setMaxLength(BankAccountNoRekSize);
    d->eAtasNama = new TEdit(d->panel);
    d->eAtasNama->setObjectName(QStringLiteral("eAtasNama"));
    d->eAtasNama->setMaxLength(BankAccountAtasNamaSize);

    const QList<QPair<QString, QWidget *>> fields = {{QStringLiteral("&Bank"), d->eBank},
                                                     {QStringLiteral("A&kun"), d->eAkun},
                                                     {QStringLiteral("&Rekening"), d->eRekening},
                                                     {QStringLiteral("Atas &Nama"), d->eAtasNama}};
    for (int i = 0; i < fields.size(); ++i) {
        auto *label = new QLabel(fields.at(i).first, d->panel);
        // The buddy lets the label's Alt mnemonic move the focus to its field.
        label->setBuddy(fields.at(i).second);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields.at(i).second, i, 1);
    }
    grid->setColumnStretch(1, 1);

    d->saveButton = new QPushButton(QStringLiteral("Save"), d->panel);
    d->saveButton->setObjectName(QStringLiteral("btnSave"));
    d->cancelButton = new QPushButton(QStringLiteral("Cancel"), d->panel);
    d->cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(d->saveButton, &QPushButton::clicked, this, [this] { RunAction([this] { saveClicked(); }); });
    connect(d->cancelButton, &QPushButton::clicked, this, &TFRefBankAccount::cancelClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(d->saveButton);
    buttons->addWidget(d->cancelButton);
    // The button row spans both columns under the last field.
    grid->addLayout(buttons, fields.size(), 0, 1, 2);
}

void TFRefBankAccount::showPanel(PanelMode mode)
{
    d->mode = mode;
    d->panel->setVisible(mode != PanelMode::Hidden);
}

void TFRefBankAccount::clearPanel()
{
    // An empty record has id 0, which marks the next save as an add.
    d->account = BankAccountRecord();
    d->eBank->Clear();
    d->eAkun->Clear();
    d->eRekening->Clear();
    d->eAtasNama->Clear();
}

void TFRefBankAccount::addClicked()
{
    clearPanel();
    showPanel(PanelMode::Add);
    d->eBank->setFocus();
}

void TFRefBankAccount::editClicked()
{
    // Without an active, non-empty set and a current row there is nothing to edit, and the panel
    // stays as it was.
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return;
    clearPanel();
    // The key, bank id and account code go into the record; the shown texts go into the edits.
    d->account.id = rows()->value(QStringLiteral("id")).toLongLong();
    d->account.bankId = rows()->value(QStringLiteral("bank_id")).toLongLong();
    d->account.akun = rows()->value(QStringLiteral("kode")).toString();
    d->eBank->setText(rows()->value(QStringLiteral("nama")).toString());
    d->eAkun->setText(rows()->value(QStringLiteral("akun")).toString());
    d->eRekening->setText(rows()->value(QStringLiteral("no_rek")).toString());
    d->eAtasNama->setText(rows()->value(QStringLiteral("atas_nama")).toString());
    // The row as the list read it, in the table's own column names.
    d->account.asRead = {{QStringLiteral("bank_id"), rows()->value(QStringLiteral("bank_id"))},
                         {QStringLiteral("akun"), rows()->value(QStringLiteral("kode"))},
                         {QStringLiteral("no_rek"), rows()->value(QStringLiteral("no_rek"))},
                         {QStringLiteral("nama"), rows()->value(QStringLiteral("atas_nama"))}};
    showPanel(PanelMode::Edit);
    // The bank and account are read-only, so the focus starts on the holder.
    d->eAtasNama->setFocus();
}

void TFRefBankAccount::pilihBank()
{
    QStringList chosen;
    if (SelectKodeName(BanksSql, {QStringLiteral("nama"), QStringLiteral("alamat")},
                       {QStringLiteral("Nama Bank"), QStringLiteral("Alamat")}, {QStringLiteral("nama")},
                       {QStringLiteral("id"), QStringLiteral("nama")}, {200, 270}, chosen, 0, 0, {}, {}, {}, this)) {
        // chosen holds the id then the name, in the order of the return fields; an id that does
        // not parse leaves bankId at 0.
        bool ok = false;
        d->account.bankId = chosen.at(0).toLongLong(&ok);
        if (!ok)
            d->account.bankId = 0;
        d->eBank->setText(chosen.at(1));
    }
    // The focus returns to the bank edit whether or not a bank was chosen; a cancelled pick keeps
    // the earlier choice.
    d->eBank->FocusAndSelect();
}

void TFRefBankAccount::pilihAkun()
{
    QStringList chosen;
    if (SelectKodeName(FreeBankAccountsSql(), {QStringLiteral("akun")}, {QStringLiteral("Akun/Perkiraan")},
                       {QStringLiteral("kode"), QStringLiteral("rekening")},
                       {QStringLiteral("kode"), QStringLiteral("akun")}, {350}, chosen, 400, 240,
                       QStringLiteral("Perkiraan Bank"), {}, {}, this)) {
        // The code goes to the record and the formatted "code : name" text to the edit.
        d->account.akun = chosen.at(0);
        d->eAkun->setText(chosen.at(1));
    }
    d->eAkun->FocusAndSelect();
}

bool TFRefBankAccount::saveClicked()
{
    // Save does nothing unless Add or Edit opened the panel.
    if (d->mode == PanelMode::Hidden)
        return false;
    ValidationList checks;
    checks.addRequired(d->eAkun, QStringLiteral("Akun/Perkiraan masih kosong."))
        .addRequired(d->eBank, QStringLiteral("Bank masih kosong."))
        .addRequired(d->eRekening, QStringLiteral("No. Rekening Bank masih kosong."))
        .addRequired(d->eAtasNama, QStringLiteral("Nama Pemegang Rekening masih kosong."));
    if (!checks.validate())
        return false;
    // The number and holder as typed; an edit writes only what the user changed, and
    // nothing over another user's change.
    BankAccountRecord account = d->account;
    account.noRek = d->eRekening->text();
    account.atasNama = d->eAtasNama->text();
    CountedSave save;
    if (!save.runWhole([&] { WriteBankAccount(save, account); })) {
        // Another user changed or deleted the account meanwhile: said plainly. Otherwise the
        // server's own text goes to the log; the user reads what he can act on.
        const QString changed = save.changedMeanwhileText();
        ShowPeringatan(changed.isEmpty()
                           ? save.failureText(QStringLiteral("Maaf. Terjadi kesalahan dan data gagal disimpan."))
                           : changed);
        return false;
    }
    // After a save the panel is cleared and hidden before the list reloads, so the new or changed
    // row shows.
    ShowInformasi(QStringLiteral("Data sudah disimpan."));
    cancelClicked();
    refresh();
    return true;
}

void TFRefBankAccount::cancelClicked()
{
    // Cancel drops the record and the typed text without writing anything.
    clearPanel();
    showPanel(PanelMode::Hidden);
}

TFRefBankAccount *OpenRefBankAccount()
{
    // As with the bank list, the window is maximized only inside an MDI sub-window.
    auto *window = OpenChild<TFRefBankAccount>();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}
