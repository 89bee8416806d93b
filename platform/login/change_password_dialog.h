#pragma once
// TFChangePassword, "Sekuritas": the user's own password change ("Ganti Password").
// "Simpan" applies the password rule (password_rule.h): the first failing check shows
// its warning and focuses its field; when all pass, the new password is stored, "Password
// sukses diganti!" is shown and the dialog closes with 1. "Batal" closes with 2.

#include "platform/login/password_rule.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

class TFChangePassword : public QDialog
{
    Q_OBJECT
public:
    // Stores the new password (throws on a database error: the dialog stays open).
    using StorePassword = std::function<void(const QString &newPassword)>;

    TFChangePassword(const PasswordRuleUser &user, const PasswordRuleSettings &rule, StorePassword store,
                     QWidget *parent = nullptr);

    QLineEdit *currentEdit() const { return m_currentEdit; }
    QLineEdit *newEdit() const { return m_newEdit; }
    QLineEdit *confirmationEdit() const { return m_confirmationEdit; }
    QLineEdit *editOf(PasswordField field) const;

    void saveClicked();
    void cancelClicked();

private:
    void buildWidgets();

    PasswordRuleUser m_user;
    PasswordRuleSettings m_rule;
    StorePassword m_store;
    QLineEdit *m_currentEdit = nullptr;
    QLineEdit *m_newEdit = nullptr;
    QLineEdit *m_confirmationEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
