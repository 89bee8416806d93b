/*
 * Adds or edits one account in a modal dialog. NewAkun calls prepareNew, which asks the database's
 * add_akun for a proposed code under the parent. Simpan then accepts only when the code has seven
 * digits, lies under the parent and is not yet used. EditAkun loads the account and a snapshot of
 * its row, calls prepareEdit, which locks the code, and saves over that snapshot. One of the two
 * prepare methods must run before the dialog is shown: they set m_newAccount, which decides
 * whether fillAccount writes the code and whether the code is checked. Both saves run whole in a
 * CountedSave and end in a warning on failure.
 */
#include "accounting/u_edit_akun.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/filter_combo_box.h"
#include "core/controls/plain_edit.h"
#include "core/forms/validation_list.h"
#include "core/messages.h"
#include "core/records/counted_save.h"
#include "core/records/db_lookups.h"
#include "core/records/list_utils.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Seven zeros: the code shown before one is proposed, and a code NewKodeAkunProblem always
// refuses.
const QString RootCode = QStringLiteral("0000000");

QStringList tipeItems()
{
    return {QStringLiteral("Debet"), QStringLiteral("Kredit")};
}

QStringList activeItems()
{
    return {QStringLiteral("Yes"), QStringLiteral("No")};
}

QStringList itemsOf(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

QChar firstLetter(const QComboBox &combo)
{
    const QString text = combo.currentText();
    return text.isEmpty() ? QChar() : text.at(0);
}

// The combo's item that begins with the letter; the first item when none does.
void selectByLetter(QComboBox &combo, QChar letter)
{
    // A null letter, which comes from an empty text, or an index below zero selects the first
    // item. For example, tipe K selects Kredit, and a letter matching no item falls back to Debet.
    const int index = letter.isNull() ? -1 : IndexOfPrefix(itemsOf(combo), QString(letter), false);
    combo.setCurrentIndex(qMax(index, 0));
}

QLabel *buddyLabel(const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

}  // namespace

// An empty text means the code is accepted. Beyond the digit rule, a parent whose AkunLevel is 1
// or more requires the code to start with the parent's prefix at that level and to have a deeper
// level. A parent below level 1 adds no rule.
QString NewKodeAkunProblem(const QString &code, const QString &parentCode)
{
    if (code.size() != TAkun::KodeSize || !IsDigitsOnly(code) || code == RootCode)
        return QStringLiteral("Kode akun harus 7 angka dan tidak boleh 0000000.");
    const int parentLevel = AkunLevel(parentCode);
    if (parentLevel < 1)
        return {};
    if (!code.startsWith(AkunPrefixOfLevel(parentCode, parentLevel)) || AkunLevel(code) <= parentLevel)
        return QStringLiteral("Kode akun harus berada di bawah akun induknya (%1).").arg(FormatKodeAkun(parentCode));
    return {};
}

TFEditAKun::TFEditAKun(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FEditAKun"));
    setWindowTitle(QStringLiteral("Data Akun"));

    m_eKode = new TButtonedEdit(this);
    m_eKode->setObjectName(QStringLiteral("eKode"));
    m_eKode->setMaxLength(TAkun::KodeSize);
    m_eKode->setText(RootCode);
    m_eKode->rightButton()->setText(QStringLiteral("Cari kode yang belum dipakai"));
    m_eKode->rightButton()->setToolTip(m_eKode->rightButton()->text());
    // The lens button proposes a code; proposeCode does nothing for an edited account, whose
    // button is hidden anyway.
    connect(m_eKode, &TButtonedEdit::rightButtonClicked, this, [this] { proposeCode(); });
    m_kodeNote =
        new QLabel(QStringLiteral("Bila Kode sudah ada, coba klik tombol lensa untuk mencari kode lain."), this);
    m_kodeNote->setWordWrap(true);

    m_eRek = new TEdit(this);
    m_eRek->setObjectName(QStringLiteral("eRek"));
    m_eRek->setMaxLength(TAkun::RekeningSize);
    m_eKet = new TEdit(this);
    m_eKet->setObjectName(QStringLiteral("eKet"));
    m_eKet->setMaxLength(TAkun::KeteranganSize);

    m_cbTipe = new QComboBox(this);
    m_cbTipe->setObjectName(QStringLiteral("cbTipe"));
    m_cbTipe->addItems(tipeItems());

    // The class is stored as the index in this list: fillAccount writes the index, and prepareEdit
    // falls back to 0 when a stored class lies past the end.
    m_ePrefix = new QComboBox(this);
    m_ePrefix->setObjectName(QStringLiteral("ePrefix"));
    QStringList classes;
    FillAccountTypes(classes);
    m_ePrefix->addItems(classes);

    m_eGrup = new TComboBox(this);
    m_eGrup->setObjectName(QStringLiteral("eGrup"));
    m_eGrup->setEditable(true);
    m_eGrup->lineEdit()->setMaxLength(TAkun::GrupSize);

    m_cbActive = new QComboBox(this);
    m_cbActive->setObjectName(QStringLiteral("cbActive"));
    m_cbActive->addItems(activeItems());
    m_cbActive->setEnabled(false);  // shown, never changed here

    m_simpan = new QPushButton(QStringLiteral("Simpan"), this);
    m_simpan->setObjectName(QStringLiteral("btnSimpan"));
    m_simpan->setDefault(true);
    m_batal = new QPushButton(QStringLiteral("Batal"), this);
    m_batal->setObjectName(QStringLiteral("btnBatal"));
    connect(m_simpan, &QPushButton::clicked, this, &TFEditAKun::simpanClicked);
    connect(m_batal, &QPushButton::clicked, this, &TFEditAKun::cancelClicked);

    auto *fields = new QWidget(this);
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(buddyLabel(QStringLiteral("Kode"), m_eKode, fields), m_eKode);
    form->addRow(QString(), m_kodeNote);
    form->addRow(buddyLabel(QStringLiteral("Rekening"), m_eRek, fields), m_eRek);
    form->addRow(buddyLabel(QStringLiteral("Keterangan"), m_eKet, fields), m_eKet);
    form->addRow(buddyLabel(QStringLiteral("Saldo Normal"), m_cbTipe, fields), m_cbTipe);
    form->addRow(buddyLabel(QStringLiteral("Kelompok Akun"), m_ePrefix, fields), m_ePrefix);
    form->addRow(buddyLabel(QStringLiteral("Grup (Opsional)"), m_eGrup, fields), m_eGrup);
    form->addRow(buddyLabel(QStringLiteral("Akun Ini Aktif?"), m_cbActive, fields), m_cbActive);
    layOut({fields}, {}, {m_simpan, m_batal});
    resize(460, sizeHint().height());
}

void TFEditAKun::fillGroups()
{
    QStringList groups;
    // The existing grup values of sys_akun, less the empty one, are the suggestions offered.
    FillPrefixList(groups, QStringLiteral("sys_akun"), QStringLiteral("grup"), false, 0, true, false);
    groups.removeAll(QString());
    // The full list is what the combo box filters while the user types.
    m_eGrup->SetFullList(groups);
    // No group is chosen at first; the user may type a new one.
    m_eGrup->setCurrentIndex(-1);
    m_eGrup->setEditText(QString());
}

void TFEditAKun::prepareNew(const QString &parentCode)
{
    m_newAccount = true;
    m_parentCode = parentCode;
    fillGroups();
    m_ePrefix->setCurrentIndex(0);
    proposeCode();
}

void TFEditAKun::proposeCode()
{
    if (!m_newAccount)
        return;
    // The proposal is the first column of the first row. With no row the field is left empty, and
    // CheckKosong then stops Simpan.
    DbQuery query(RequireKoneksi(), QStringLiteral("select add_akun(:parent, '')"));
    query.bind(QStringLiteral("parent"), m_parentCode);
    query.open();
    m_eKode->setText(query.eof() ? QString() : query.value(0).toString());
}

void TFEditAKun::prepareEdit(const TAkun &akun)
{
    m_newAccount = false;
    // The code cannot change when editing, and fillAccount leaves the loaded code in place.
    m_eKode->setEnabled(false);
    m_eKode->rightButton()->setVisible(false);
    m_eKode->setText(akun.kode);
    m_eRek->setText(akun.rekening);
    m_eKet->setText(akun.keterangan);
    selectByLetter(*m_cbTipe, akun.tipe);
    selectByLetter(*m_cbActive, akun.active);
    m_ePrefix->setCurrentIndex(akun.kelas < m_ePrefix->count() ? akun.kelas : 0);
    fillGroups();
    // A group missing from the list gets index -1, but setEditText still shows it, so the save
    // keeps it.
    m_eGrup->setCurrentIndex(m_eGrup->findText(akun.grup));
    m_eGrup->setEditText(akun.grup);
}

void TFEditAKun::fillAccount(TAkun &akun) const
{
    // Only a new account takes its code from the field. Texts are cut to the record sizes, and
    // tipe and active keep only their first letter, so Kredit is stored as K.
    if (m_newAccount)
        akun.kode = CutText(m_eKode->text().trimmed(), TAkun::KodeSize);
    akun.rekening = CutText(m_eRek->text(), TAkun::RekeningSize);
    akun.keterangan = CutText(m_eKet->text(), TAkun::KeteranganSize);
    akun.tipe = firstLetter(*m_cbTipe);
    akun.active = firstLetter(*m_cbActive);
    akun.grup = CutText(m_eGrup->currentText(), TAkun::GrupSize);
    // With no class selected, the index -1 is stored as class 0.
    akun.kelas = quint8(qMax(m_ePrefix->currentIndex(), 0));
}

bool TFEditAKun::codeRefused()
{
    const QString code = m_eKode->text().trimmed();
    const QString problem = NewKodeAkunProblem(code, m_parentCode);
    ValidationList checks;
    // Both checks point at the code field. problem is worked out once, before the list; the second
    // check refuses a code when GetAkun finds an account with a positive id.
    checks.add([&problem] { return problem.isEmpty(); }, m_eKode, problem);
    checks.add([&code] { return GetAkun(code).id <= 0; }, m_eKode,
               QStringLiteral("Kode akun %1 sudah ada.\rKlik tombol lensa untuk mencari kode lain.")
                   .arg(FormatKodeAkun(code)));
    if (checks.validate())
        return false;
    // The refused code is selected, so the user can type straight over it.
    m_eKode->selectAll();
    return true;
}

void TFEditAKun::simpanClicked()
{
    // An empty code or account name stops the save before the code checks run.
    if (m_eKode->CheckKosong() || m_eRek->CheckKosong())
        return;
    if (m_newAccount && codeRefused())
        return;
    done(TagAccepted);
}

bool NewAkun(const QString &parentCode, QString &newCode, QString &newName, QWidget *parent)
{
    TFEditAKun dialog(parent);
    dialog.prepareNew(parentCode);
    // Batal or any other close adds nothing and leaves newCode and newName untouched.
    if (ExecModal(dialog) != TagAccepted)
        return false;
    TAkun akun;
    dialog.fillAccount(akun);
    CountedSave save;
    if (!save.runWhole([&] { save.run([&] { SaveAkun(akun); }); })) {
        ShowPeringatan(QStringLiteral("Penambahan akun gagal. Terjadi Error!"));
        return false;
    }
    // The out values are set only after a successful save.
    newCode = akun.kode;
    newName = akun.rekening;
    return true;
}

bool EditAkun(const QString &code, QWidget *parent)
{
    // An id of 0 or less means no account has that code, and no dialog is shown.
    TAkun akun = GetAkun(code);
    if (akun.id <= 0) {
        ShowPeringatan(QStringLiteral("Kode akun tidak valid!"));
        return false;
    }
    // Read before the dialog opens, so the save is made over the row as it stood when editing
    // began.
    const RowAsRead asRead = AkunRowAsRead(code);
    TFEditAKun dialog(parent);
    dialog.prepareEdit(akun);
    if (ExecModal(dialog) != TagAccepted)
        return false;
    // The account keeps its loaded code and id; only the fields the dialog shows are copied over
    // it.
    dialog.fillAccount(akun);
    CountedSave save;
    if (!save.runWhole([&] { save.run([&] { SaveAkun(akun, asRead); }); })) {
        // What the user can act on: the account changed meanwhile, the connection lost, a
        // refusal of the database; else the count of what failed.
        QString reason = save.changedMeanwhileText();
        if (reason.isEmpty())
            reason = save.reasons().isEmpty() ? CountedSave::countText(save.errors()) : save.reasons().join(u'\r');
        ShowPeringatan(QStringLiteral("Pengeditan akun gagal. Terjadi Error!\r\r") + reason);
        return false;
    }
    return true;
}
