/*
 * Edits one UserRecord for the users dialog. The constructor fills the fields from the record,
 * record() reads them back over a copy, and saveClicked runs the checks and closes with 1 only
 * when all of them pass. The dialog never writes the row or the password itself; it uses the
 * UserStore only to ask whether a login is taken. For the administrator, the login, group and
 * privilege come from the original record whatever the disabled widgets show.
 */
#include "platform/login/user_edit_dialog.h"
#include "platform/login/save_cancel_row.h"

#include "platform/login/password_edit.h"
#include "platform/widgets/input_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every edit gets the same minimum width, so the form's field column lines up.
QLineEdit *makeEdit(const QString &name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(220);
    return edit;
}

}  // namespace

TFUserEdit::TFUserEdit(UserStore &store, const UserRecord &record, const QList<UserRecord> &profiles,
                       int minimumPasswordLength, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_record(record)
    , m_minimumPasswordLength(minimumPasswordLength)
{
    setObjectName(QStringLiteral("FUserEdit"));
    setWindowTitle(record.id == 0 ? QStringLiteral("Tambah User") : QStringLiteral("Ubah User"));
    setModal(true);
    buildWidgets(profiles);
    // With a fixed-size constraint, the dialog takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_nameEdit->setText(record.name);
    m_loginEdit->setText(record.login);
    m_emailEdit->setText(record.email);
    // findData gives -1 for a profile id that is not in the list, and qMax turns that into index
    // 0, "(tanpa grup)". For example, a record with profile 7 shows no group when only 3 and 5 are
    // listed.
    m_profileBox->setCurrentIndex(qMax(0, m_profileBox->findData(record.profileId)));
    m_privilegedBox->setChecked(record.privileged);
    if (record.isAdmin()) {  // protected: always privileged, no group, the same login
        m_loginEdit->setEnabled(false);
        m_profileBox->setEnabled(false);
        m_privilegedBox->setEnabled(false);
    }
    connect(m_saveButton, &QPushButton::clicked, this, &TFUserEdit::saveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFUserEdit::cancelClicked);
}

void TFUserEdit::buildWidgets(const QList<UserRecord> &profiles)
{
    m_nameEdit = makeEdit(QStringLiteral("edName"), UserNameWidth);
    m_loginEdit = makeEdit(QStringLiteral("edLogin"), UserLoginWidth);
    m_emailEdit = makeEdit(QStringLiteral("edEmail"), UserEmailWidth);
    m_profileBox = new QComboBox;
    m_profileBox->setObjectName(QStringLiteral("cbProfile"));
    // This entry carries 0, the profileId that means no profile.
    m_profileBox->addItem(QStringLiteral("(tanpa grup)"), 0);
    for (const UserRecord &profile : profiles)
        m_profileBox->addItem(profile.name, profile.id);
    m_privilegedBox = new QCheckBox(QStringLiteral("Hak penuh (semua menu)"));
    m_privilegedBox->setObjectName(QStringLiteral("cbPrivileged"));
    m_passwordEdit = makeEdit(QStringLiteral("edPassword"), 100);
    SetPasswordMask(m_passwordEdit);
    m_confirmationEdit = makeEdit(QStringLiteral("edConfirmation"), 100);
    SetPasswordMask(m_confirmationEdit);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nama"), m_nameEdit);
    fields->addRow(QStringLiteral("Login"), m_loginEdit);
    fields->addRow(QStringLiteral("Email"), m_emailEdit);
    fields->addRow(QStringLiteral("Grup User"), m_profileBox);
    fields->addRow(QString(), m_privilegedBox);
    fields->addRow(QStringLiteral("Password"), m_passwordEdit);
    fields->addRow(QStringLiteral("Konfirmasi"), m_confirmationEdit);

    QHBoxLayout *buttons = MakeSaveCancelRow(m_saveButton, m_cancelButton);

    auto *main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addLayout(buttons);
}

UserRecord TFUserEdit::record() const
{
    UserRecord row = m_record;
    // Name, email and login are trimmed, but the password is taken as typed.
    row.name = m_nameEdit->text().trimmed();
    row.email = m_emailEdit->text().trimmed();
    // For the administrator, the original login, group and privilege are kept.
    if (!m_record.isAdmin()) {
        row.login = m_loginEdit->text().trimmed();
        row.profileId = m_profileBox->currentData().toInt();
        row.privileged = m_privilegedBox->isChecked();
    }
    return row;
}

QString TFUserEdit::password() const
{
    return m_passwordEdit->text();
}

void TFUserEdit::saveClicked()
{
    // The row and the password are read once; the lambdas capture them by reference, and
    // InputChecks runs the checks in the order they are added.
    const UserRecord row = record();
    const QString newPassword = password();
    InputChecks checks;
    checks.add([&] { return !row.login.isEmpty(); }, m_loginEdit, QStringLiteral("Login harus diisi."))
        .add([&] { return !m_store.loginTaken(row.login, row.id); }, m_loginEdit,
             QStringLiteral("Login sudah dipakai user lain."))
        .add([&] { return row.id != 0 || !newPassword.isEmpty(); }, m_passwordEdit,
             QStringLiteral("Password harus diisi"))
        .add([&] { return newPassword == m_confirmationEdit->text(); }, m_passwordEdit,
             QStringLiteral("Kata sandi baru dan konfirmasi harus sama."))
        .add([&] { return newPassword.isEmpty() || newPassword.size() >= m_minimumPasswordLength; }, m_passwordEdit,
             QStringLiteral("Minimum password %1 karakter").arg(m_minimumPasswordLength));
    // When a check fails the dialog stays open; the caller stores the row only after the result 1.
    if (checks.validate())
        done(1);
}

void TFUserEdit::cancelClicked()
{
    done(2);
}
