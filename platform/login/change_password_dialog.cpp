#include "platform/login/change_password_dialog.h"
#include "platform/login/save_cancel_row.h"

#include "platform/login/password_edit.h"
#include "platform/widgets/message_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *makePasswordEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(180);
    SetPasswordMask(edit);
    return edit;
}

}  // namespace

TFChangePassword::TFChangePassword(const PasswordRuleUser &user, const PasswordRuleSettings &rule, StorePassword store,
                                   QWidget *parent)
    : QDialog(parent)
    , m_user(user)
    , m_rule(rule)
    , m_store(std::move(store))
{
    setObjectName(QStringLiteral("FChangePassword"));
    setWindowTitle(QStringLiteral("Sekuritas"));
    setModal(true);
    buildWidgets();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_saveButton, &QPushButton::clicked, this, &TFChangePassword::saveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFChangePassword::cancelClicked);
    m_currentEdit->setFocus();
}

void TFChangePassword::buildWidgets()
{
    auto *header = new QLabel(QStringLiteral("Ganti Password"));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    header->setFont(headerFont);

    m_currentEdit = makePasswordEdit(QStringLiteral("edCurrent"));
    m_newEdit = makePasswordEdit(QStringLiteral("edNew"));
    m_confirmationEdit = makePasswordEdit(QStringLiteral("edConfirmation"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Password Kini :"), m_currentEdit);
    fields->addRow(QStringLiteral("Password Baru : "), m_newEdit);
    fields->addRow(QStringLiteral("Konfirmasi : "), m_confirmationEdit);

    QHBoxLayout *buttons = MakeSaveCancelRow(m_saveButton, m_cancelButton);

    auto *main = new QVBoxLayout(this);
    main->addWidget(header);
    main->addLayout(fields);
    main->addLayout(buttons);
}

QLineEdit *TFChangePassword::editOf(PasswordField field) const
{
    switch (field) {
    case PasswordField::Current: return m_currentEdit;
    case PasswordField::New: return m_newEdit;
    case PasswordField::Confirmation: return m_confirmationEdit;
    case PasswordField::None: break;
    }
    return nullptr;
}

void TFChangePassword::saveClicked()
{
    const PasswordChange change{m_currentEdit->text(), m_newEdit->text(), m_confirmationEdit->text()};
    const PasswordCheck check = CheckNewPassword(change, m_user, m_rule);
    if (!check.ok) {
        ShowPeringatan(check.message);
        if (QLineEdit *edit = editOf(check.focus))
            edit->setFocus();
        return;
    }
    m_store(change.newPassword);
    ShowInformasi(QStringLiteral("Password sukses diganti!"));
    done(1);
}

void TFChangePassword::cancelClicked()
{
    done(2);
}
