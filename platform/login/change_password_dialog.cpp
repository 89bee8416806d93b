/*
 * Builds the password change dialog with three masked fields and a save/cancel row. On save it
 * gathers the typed texts into a PasswordChange, and CheckNewPassword judges it against the user
 * and rule given at construction. A failure warns and focuses the field the check names. A pass
 * hands the new password to the store callback, reports success and closes with 1; cancel closes
 * with 2.
 */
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

// Kept behind d so the header needs no widget includes. buildWidgets fills the edit and button
// pointers, and the widgets belong to the dialog's layout tree.
struct TFChangePassword::Private
{
    PasswordRuleUser user;
    PasswordRuleSettings rule;
    StorePassword store;
    QLineEdit *currentEdit = nullptr;
    QLineEdit *newEdit = nullptr;
    QLineEdit *confirmationEdit = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;
};

TFChangePassword::TFChangePassword(const PasswordRuleUser &user, const PasswordRuleSettings &rule, StorePassword store,
                                   QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(Private{.user = user, .rule = rule, .store = std::move(store)}))
{
    setObjectName(QStringLiteral("FChangePassword"));
    setWindowTitle(QStringLiteral("Sekuritas"));
    setModal(true);
    buildWidgets();
    // This must follow buildWidgets, which gives the dialog its layout; the fixed constraint keeps
    // the dialog at its layout's size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // These connections use the button pointers that buildWidgets takes from MakeSaveCancelRow, so
    // they must come after it.
    connect(d->saveButton, &QPushButton::clicked, this, &TFChangePassword::saveClicked);
    connect(d->cancelButton, &QPushButton::clicked, this, &TFChangePassword::cancelClicked);
    d->currentEdit->setFocus();
}

TFChangePassword::~TFChangePassword() = default;

void TFChangePassword::buildWidgets()
{
    auto *header = new QLabel(QStringLiteral("Ganti Password"));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    header->setFont(headerFont);

    d->currentEdit = makePasswordEdit(QStringLiteral("edCurrent"));
    d->newEdit = makePasswordEdit(QStringLiteral("edNew"));
    d->confirmationEdit = makePasswordEdit(QStringLiteral("edConfirmation"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Password Kini :"), d->currentEdit);
    fields->addRow(QStringLiteral("Password Baru : "), d->newEdit);
    fields->addRow(QStringLiteral("Konfirmasi : "), d->confirmationEdit);

    QHBoxLayout *buttons = MakeSaveCancelRow(d->saveButton, d->cancelButton);

    auto *main = new QVBoxLayout(this);
    main->addWidget(header);
    main->addLayout(fields);
    main->addLayout(buttons);
}

// Maps the field a failed check names to its edit. None gives null, and saveClicked then leaves
// the focus where it was.
QLineEdit *TFChangePassword::editOf(PasswordField field) const
{
    switch (field) {
    case PasswordField::Current: return d->currentEdit;
    case PasswordField::New: return d->newEdit;
    case PasswordField::Confirmation: return d->confirmationEdit;
    case PasswordField::None: break;
    }
    return nullptr;
}

void TFChangePassword::saveClicked()
{
    const PasswordChange change{d->currentEdit->text(), d->newEdit->text(), d->confirmationEdit->text()};
    const PasswordCheck check = CheckNewPassword(change, d->user, d->rule);
    if (!check.ok) {
        ShowPeringatan(check.message);
        // Focus moves only on failure; for example, a confirmation that differs focuses the
        // new-password field, not the confirmation field.
        if (QLineEdit *edit = editOf(check.focus))
            edit->setFocus();
        return;
    }
    // If the store throws, the success notice and done(1) are skipped, and the dialog stays open
    // with the typed texts.
    d->store(change.newPassword);
    ShowInformasi(QStringLiteral("Password sukses diganti!"));
    done(1);
}

void TFChangePassword::cancelClicked()
{
    done(2);
}
