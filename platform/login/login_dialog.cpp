/*
 * Builds the login dialog, fills it from the remembered login file, and on OK records the login
 * and the tick before running the injected check inside RunAction. A good check closes the dialog
 * with 1. An empty or rejected login shows a warning and selects the password for another try.
 * Cancel closes with 2.
 */
#include "platform/login/login_dialog.h"

#include "platform/login/password_edit.h"
#include "platform/login/remembered_login.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFLogin::TFLogin(const QString &rememberedLoginFile, LoginCheck check, QWidget *parent)
    : QDialog(parent)
    , m_rememberedLoginFile(rememberedLoginFile)
    , m_check(std::move(check))
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);
    buildWidgets();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // A missing file, a file of the wrong size or one with a flag other than "Y" decodes as not
    // remembered, so only the login field gets focus.
    const RememberedLogin remembered = ReadRememberedLogin(m_rememberedLoginFile);
    if (remembered.remember) {
        m_loginEdit->setText(remembered.login);
        m_rememberBox->setChecked(true);
        // With the login already filled in, focus goes straight to the password.
        m_passwordEdit->setFocus();
    } else {
        m_loginEdit->setFocus();
    }

    connect(m_okButton, &QPushButton::clicked, this, &TFLogin::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFLogin::cancelClicked);
}

void TFLogin::buildWidgets()
{
    m_loginEdit = new QLineEdit;
    m_loginEdit->setObjectName(QStringLiteral("edLogin"));
    m_loginEdit->setMinimumWidth(200);
    m_passwordEdit = new QLineEdit;
    m_passwordEdit->setObjectName(QStringLiteral("edPassword"));
    SetPasswordMask(m_passwordEdit);
    m_rememberBox = new QCheckBox(QStringLiteral("Remember"));
    m_rememberBox->setObjectName(QStringLiteral("cbRemember"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Username "), m_loginEdit);
    fields->addRow(QStringLiteral("Password : "), m_passwordEdit);
    // The empty label places the box under the fields, in the field column.
    fields->addRow(QString(), m_rememberBox);

    m_okButton = new QPushButton(QStringLiteral("OK"));
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, so Enter in either field submits; Batal is kept from becoming the
    // default when it takes focus.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Batal"));
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addLayout(buttons);
}

void TFLogin::okClicked()
{
    const QString login = m_loginEdit->text();
    const QString password = m_passwordEdit->text();
    // Written before the check, also for a failed login; a file that cannot be written
    // does not stop the login.
    WriteRememberedLogin(m_rememberedLoginFile, RememberedLogin{login, m_rememberBox->isChecked()});
    // A blank or all-space login never reaches the check and falls through to the same warning a
    // wrong password gets.
    if (!login.trimmed().isEmpty()) {
        // valid stays false unless the check ran and returned true. When RunAction reports
        // failure, the method returns without the invalid-login warning and the dialog stays open.
        bool valid = false;
        // Like an action: a lost connection is opened again first, and a failing check
        // (no connection) is shown as such, not as a wrong password.
        if (!RunAction([&] { valid = m_check(login, password); }))
            return;
        if (valid) {
            done(1);
            return;
        }
    }
    // Selecting the password lets the next attempt overwrite it at once; the login text is kept.
    ShowPeringatan(InvalidLoginText);
    m_passwordEdit->setFocus();
    m_passwordEdit->selectAll();
}

void TFLogin::cancelClicked()
{
    done(2);
}
