#include "accounting/u_ref_bank_account.h"

#include "core/akun.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/counted_save.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>

namespace {

const QString ListSql = QStringLiteral(
    "select b.nama, b.alamat, r.id, r.bank_id, r.no_rek, r.nama as atas_nama, r.akun as kode, "
    "concat(format_akun(r.akun), ' : ', s.rekening) as akun "
    "from ref_bank_account r left join ref_bank b on r.bank_id = b.id left join sys_akun s on s.kode = r.akun "
    "where r.master_table = 'own' order by b.nama asc");

const QString BanksSql = QStringLiteral("select id, nama, alamat from ref_bank order by nama asc");

constexpr int NoRekSize = 75;
constexpr int AtasNamaSize = 100;

}  // namespace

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

TFRefBankAccount::TFRefBankAccount(QWidget *parent)
    : ListWindow(QStringLiteral("gerek"), parent)
{
    setObjectName(QStringLiteral("FRefBankAccount"));
    setWindowTitle(QStringLiteral("Data Rekening Bank"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);
    buildList();
    buildPanel();
    qobject_cast<QBoxLayout *>(layout())->addWidget(m_panel);

    showPanel(PanelMode::Hidden);
    refresh();
}

SqlCondition TFRefBankAccount::listQuery() const
{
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
        if (shift & ~Qt::KeypadModifier)
            return;
        const int row = rows()->currentRow();
        if ((key == Qt::Key_Up && row <= 0) || (key == Qt::Key_Down && row >= rows()->rowCount() - 1))
            grid()->openSearchPanel();
    });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { grid()->openSearchPanel(); });

    // The six actions stand on the tool bar and in the grid's pop-up menu alike.
    addCloseAction(ToolBarAndPopup);
    addListAction(QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert),
                  [this] { addClicked(); });
    setDefaultAction(addListAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                                   [this] { editClicked(); }));
    addDeleteAction(QStringLiteral("ref_bank_account"), QStringLiteral("id"));
    addRefreshAction();
    addListAction(QStringLiteral("acPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                  {});  // there, and does nothing
}

void TFRefBankAccount::buildPanel()
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlEntry"));
    auto *grid = new QGridLayout(m_panel);

    m_eBank = new TButtonedEdit(m_panel);
    m_eBank->setObjectName(QStringLiteral("eBank"));
    m_eBank->setReadOnly(true);
    m_eBank->SetACEnabled(false);
    m_eBank->rightButton()->setText(QStringLiteral("Pilih Bank"));
    connect(m_eBank, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pilihBank(); }); });
    m_eAkun = new TButtonedEdit(m_panel);
    m_eAkun->setObjectName(QStringLiteral("eAkun"));
    m_eAkun->setReadOnly(true);
    m_eAkun->SetACEnabled(false);
    m_eAkun->rightButton()->setText(QStringLiteral("Pilih Akun"));
    connect(m_eAkun, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pilihAkun(); }); });
    m_eRekening = new TEdit(m_panel);
    m_eRekening->setObjectName(QStringLiteral("eRekening"));
    m_eRekening->setMaxLength(NoRekSize);
    m_eAtasNama = new TEdit(m_panel);
    m_eAtasNama->setObjectName(QStringLiteral("eAtasNama"));
    m_eAtasNama->setMaxLength(AtasNamaSize);

    const QList<QPair<QString, QWidget *>> fields = {{QStringLiteral("&Bank"), m_eBank},
                                                     {QStringLiteral("A&kun"), m_eAkun},
                                                     {QStringLiteral("&Rekening"), m_eRekening},
                                                     {QStringLiteral("Atas &Nama"), m_eAtasNama}};
    for (int i = 0; i < fields.size(); ++i) {
        auto *label = new QLabel(fields.at(i).first, m_panel);
        label->setBuddy(fields.at(i).second);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields.at(i).second, i, 1);
    }
    grid->setColumnStretch(1, 1);

    m_saveButton = new QPushButton(QStringLiteral("Save"), m_panel);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_panel);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { RunAction([this] { saveClicked(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &TFRefBankAccount::cancelClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, fields.size(), 0, 1, 2);
}

void TFRefBankAccount::showPanel(PanelMode mode)
{
    m_mode = mode;
    m_panel->setVisible(mode != PanelMode::Hidden);
}

void TFRefBankAccount::clearPanel()
{
    m_rowId = 0;
    m_bankId = 0;
    m_kodeAkun.clear();
    m_eBank->Clear();
    m_eAkun->Clear();
    m_eRekening->Clear();
    m_eAtasNama->Clear();
}

void TFRefBankAccount::addClicked()
{
    clearPanel();
    showPanel(PanelMode::Add);
    m_eBank->setFocus();
}

void TFRefBankAccount::editClicked()
{
    if (!rows()->isActive() || rows()->isEmpty() || rows()->currentRow() < 0)
        return;
    clearPanel();
    m_rowId = rows()->value(QStringLiteral("id")).toLongLong();
    m_bankId = rows()->value(QStringLiteral("bank_id")).toLongLong();
    m_kodeAkun = rows()->value(QStringLiteral("kode")).toString();
    m_eBank->setText(rows()->value(QStringLiteral("nama")).toString());
    m_eAkun->setText(rows()->value(QStringLiteral("akun")).toString());
    m_eRekening->setText(rows()->value(QStringLiteral("no_rek")).toString());
    m_eAtasNama->setText(rows()->value(QStringLiteral("atas_nama")).toString());
    // The row as the list read it, in the table's own column names.
    m_asRead = {{QStringLiteral("bank_id"), rows()->value(QStringLiteral("bank_id"))},
                {QStringLiteral("akun"), rows()->value(QStringLiteral("kode"))},
                {QStringLiteral("no_rek"), rows()->value(QStringLiteral("no_rek"))},
                {QStringLiteral("nama"), rows()->value(QStringLiteral("atas_nama"))}};
    showPanel(PanelMode::Edit);
    m_eAtasNama->setFocus();
}

void TFRefBankAccount::pilihBank()
{
    QStringList chosen;
    if (SelectKodeName(BanksSql, {QStringLiteral("nama"), QStringLiteral("alamat")},
                       {QStringLiteral("Nama Bank"), QStringLiteral("Alamat")}, {QStringLiteral("nama")},
                       {QStringLiteral("id"), QStringLiteral("nama")}, {200, 270}, chosen, 0, 0, {}, {}, {}, this)) {
        bool ok = false;
        m_bankId = chosen.at(0).toLongLong(&ok);
        if (!ok)
            m_bankId = 0;
        m_eBank->setText(chosen.at(1));
    }
    m_eBank->FocusAndSelect();
}

void TFRefBankAccount::pilihAkun()
{
    QStringList chosen;
    if (SelectKodeName(FreeBankAccountsSql(), {QStringLiteral("akun")}, {QStringLiteral("Akun/Perkiraan")},
                       {QStringLiteral("kode"), QStringLiteral("rekening")},
                       {QStringLiteral("kode"), QStringLiteral("akun")}, {350}, chosen, 400, 240,
                       QStringLiteral("Perkiraan Bank"), {}, {}, this)) {
        m_kodeAkun = chosen.at(0);
        m_eAkun->setText(chosen.at(1));
    }
    m_eAkun->FocusAndSelect();
}

bool TFRefBankAccount::saveClicked()
{
    if (m_mode == PanelMode::Hidden)
        return false;
    ValidationList checks;
    checks.addRequired(m_eAkun, QStringLiteral("Akun/Perkiraan masih kosong."))
        .addRequired(m_eBank, QStringLiteral("Bank masih kosong."))
        .addRequired(m_eRekening, QStringLiteral("No. Rekening Bank masih kosong."))
        .addRequired(m_eAtasNama, QStringLiteral("Nama Pemegang Rekening masih kosong."));
    if (!checks.validate())
        return false;
    CountedSave save;
    if (!save.runWhole([&] { save.run([this] { writeRow(); }); })) {
        // Another user changed or deleted the account meanwhile: said plainly. Otherwise the
        // server's own text goes to the log; the user reads what he can act on.
        const QString changed = save.changedMeanwhileText();
        ShowPeringatan(changed.isEmpty()
                           ? save.failureText(QStringLiteral("Maaf. Terjadi kesalahan dan data gagal disimpan."))
                           : changed);
        return false;
    }
    ShowInformasi(QStringLiteral("Data sudah disimpan."));
    cancelClicked();
    refresh();
    return true;
}

// One statement, with every value bound: the number and holder are stored as typed. An
// edit writes only what the user changed, and nothing over another user's change.
void TFRefBankAccount::writeRow()
{
    const QString number = m_eRekening->text().left(NoRekSize);
    const QString holder = m_eAtasNama->text().left(AtasNamaSize);
    if (m_mode == PanelMode::Edit) {
        WriteRowAsRead(RequireKoneksi(), QStringLiteral("ref_bank_account"), {{QStringLiteral("id"), m_rowId}},
                       m_asRead,
                       {{QStringLiteral("bank_id"), m_bankId},
                        {QStringLiteral("akun"), m_kodeAkun},
                        {QStringLiteral("no_rek"), number},
                        {QStringLiteral("nama"), holder}});
        return;
    }
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("insert into ref_bank_account (master_table, master_id, bank_id, no_rek, nama, akun) "
                                 "values ('own', 0, :bank, :norek, :nama, :akun)"));
    query.bind(QStringLiteral("bank"), m_bankId);
    query.bind(QStringLiteral("norek"), number);
    query.bind(QStringLiteral("nama"), holder);
    query.bind(QStringLiteral("akun"), m_kodeAkun);
    query.execute();
}

void TFRefBankAccount::cancelClicked()
{
    clearPanel();
    showPanel(PanelMode::Hidden);
}

TFRefBankAccount *OpenRefBankAccount()
{
    auto *window = OpenChild<TFRefBankAccount>();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}
