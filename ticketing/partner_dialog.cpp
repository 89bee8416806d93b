/*
 * Shared steps of the partner dialogs, with each dialog's fields, loading, checks and values
 * supplied through the virtual hooks. prepareAdd and prepareEdit store a snapshot,
 * rowValues(true), that hasUnsavedInput compares against. prepareEdit also keeps the row as read,
 * which record() hands to WritePartner so that an edit is written over that row. saveClicked runs
 * the checks, then a counted save, then closes with TagAccepted, and RunAddPartner and
 * RunEditPartner read that result after the modal run.
 */
#include "ticketing/partner_dialog.h"

#include "accounting/u_sys_akun.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/forms/validation_list.h"
#include "core/messages.h"
#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/db_query.h"
#include "platform/widgets/action_boundary.h"
#include "ticketing/records/partner_writer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

PartnerDialog::PartnerDialog(const Kind &kind, QWidget *parent)
    : TagDialog(parent)
    , m_kind(kind)
{
    setWindowTitle(QStringLiteral("Tambah ") + m_kind.caption);
}

TButtonedEdit *PartnerDialog::makeNameEdit(int maxLength, QWidget *parent)
{
    m_eNama = new TButtonedEdit(parent);
    m_eNama->rightButton()->setEnabled(false);  // the name has no lookup: its button is shown greyed
    m_eNama->setObjectName(QStringLiteral("eNama"));
    m_eNama->setMaxLength(maxLength);
    m_eNama->SetACEnabled(false);
    return m_eNama;
}

void PartnerDialog::layOutAround(QWidget *fields)
{
    auto *daftarAkun = new QPushButton(QStringLiteral("Daftar Akun..."), this);
    daftarAkun->setObjectName(QStringLiteral("btnDaftarAkun"));
    connect(daftarAkun, &QPushButton::clicked, this, [this] { RunAction([this] { ShowSysAkunModal(this); }); });
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    connect(m_save, &QPushButton::clicked, this, [this] { RunAction([this] { saveClicked(); }); });
    connect(m_clear, &QPushButton::clicked, this, &PartnerDialog::clearClicked);
    connect(m_close, &QPushButton::clicked, this, &PartnerDialog::cancelClicked);
    // Three groups: the fields, the account-list button, and the save, clear and close buttons.
    layOut({fields}, {daftarAkun}, {m_save, m_clear, m_close});
}

void PartnerDialog::prepareAdd()
{
    m_mode = ModeAdd;
    m_id = 0;
    setWindowTitle(QStringLiteral("Tambah ") + m_kind.caption);
    resetForAdd();
    // Taken after resetForAdd, so the add defaults do not count as unsaved input.
    m_asOpened = rowValues(true);
}

bool PartnerDialog::prepareEdit(int id)
{
    // Starts from the add state so the fields are reset before loading, then overrides mode, id
    // and title. When the id finds no row, false is returned with the fields left empty.
    prepareAdd();
    m_mode = ModeEdit;
    m_id = id;
    setWindowTitle(QStringLiteral("Edit ") + m_kind.caption);
    DbQuery query(RequireKoneksi(), m_kind.selectById);
    query.bind(QStringLiteral("id"), id);
    query.open();
    if (query.eof())
        return false;
    m_asRead = RowValuesOf(query);
    loadRow(query);
    // Taken after loadRow, so the loaded values are the baseline. Both this snapshot and
    // hasUnsavedInput use rowValues(true), which keeps the comparison consistent.
    m_asOpened = rowValues(true);
    return true;
}

bool PartnerDialog::hasUnsavedInput() const
{
    return rowValues(true) != m_asOpened;
}

bool PartnerDialog::saveClicked()
{
    ValidationList checks;
    addChecks(checks);
    // The ValidationList reports the first failure, and nothing is written.
    if (!checks.validate())
        return false;
    const PartnerRecord partner = record();
    CountedSave save;
    qint64 id = 0;
    // id is captured by reference and is set only once WritePartner returns inside the whole save.
    if (!save.runWhole([&] { id = WritePartner(save, partner); })) {
        // The dialog's own text for the user, with what the user can act on (the
        // connection was lost); a row another user changed or deleted meanwhile is told
        // plainly. The server's own text goes to the log.
        save.showFailure(QStringLiteral("Error. Data %1 gagal disimpan.").arg(m_kind.word));
        return false;
    }
    m_id = int(id);
    ShowInformasi(QStringLiteral("Data %1 telah disimpan.").arg(m_kind.word));
    // ExecModal then returns TagAccepted, which is what the Run helpers test; m_id already holds
    // the written id.
    done(TagAccepted);
    return true;
}

PartnerRecord PartnerDialog::record() const
{
    // An edit carries its id and the row as read. An add carries id 0 and an empty RowAsRead, and
    // its values are built with adding set to true.
    const bool editing = m_mode == ModeEdit;
    return {.table = m_kind.table,
            .id = editing ? m_id : 0,
            .asRead = editing ? m_asRead : RowAsRead(),
            .values = rowValues(!editing)};
}

void PartnerDialog::clearClicked()
{
    // Only an explicit mrTidak cancels the clear.
    if (ShowKonfirmasi(QStringLiteral("Kosongkan form?")) == mrTidak)
        return;
    clearChoices();
    // Every DataLineEdit child is emptied. makeNameEdit must have run before this, because m_eNama
    // is focused afterwards.
    for (DataLineEdit *edit : findChildren<DataLineEdit *>())
        edit->Clear();
    m_eNama->FocusAndSelect();
}

void PartnerDialog::keyPressEvent(QKeyEvent *event)
{
    // Keys that MoveOnWithEnter does not handle go to the base dialog.
    if (!MoveOnWithEnter(this, event))
        TagDialog::keyPressEvent(event);
}

QLabel *PartnerDialog::makeAccountWarning()
{
    auto *note =
        new QLabel(QStringLiteral("* Warning! Harap perhatikan isi jurnal/transaksi sebelum mengubah akun."), this);
    note->setObjectName(QStringLiteral("lbWarning"));
    note->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    note->setWordWrap(true);
    return note;
}

int RunAddPartner(PartnerDialog &dialog)
{
    dialog.prepareAdd();
    // On a cancel the result is 0, not any id the dialog held.
    return ExecModal(dialog) == TagAccepted ? dialog.partnerId() : 0;
}

bool RunEditPartner(PartnerDialog &dialog, int id)
{
    // A failed load is reported as a deletion by someone else, and the dialog is never shown.
    if (!dialog.prepareEdit(id)) {
        ShowError(RowChangedMeanwhile::deletedText());
        return false;
    }
    return ExecModal(dialog) == TagAccepted;
}

QLabel *BuddyLabel(const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

TEdit *NewPartnerTextEdit(const char *name, int maxLength, QWidget *parent)
{
    auto *edit = new TEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}
