#pragma once
// TFChangePassword, "Sekuritas": the user's own password change ("Ganti Password").
// "Simpan" applies the password rule (password_rule.h): the first failing check shows
// its warning and focuses its field; when all pass, the new password is stored, "Password
// sukses diganti!" is shown and the dialog closes with 1. "Batal" closes with 2.

#include "platform/login/password_rule.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;

class TFChangePassword : public QDialog
{
    Q_OBJECT
public:
    // Stores the new password (throws on a database error: the dialog stays open).
    using StorePassword = std::function<void(const QString &newPassword)>;

    TFChangePassword(const PasswordRuleUser &user, const PasswordRuleSettings &rule, StorePassword store,
                     QWidget *parent = nullptr);

    ~TFChangePassword() override;

    void saveClicked();
    void cancelClicked();

private:
    void buildWidgets();
    QLineEdit *editOf(PasswordField field) const;

    struct Private;
    const std::unique_ptr<Private> d;
};
