#pragma once
// TFUserEdit: one user's row in the users dialog, new or changed: "Nama", "Login",
// "Email", "Grup User", "Hak penuh" and a password with its confirmation (required for
// a new user; left empty on a change it keeps the password). The administrator's login,
// privilege and group cannot be changed.
//
// "Simpan" checks, in this order, and on the first failure warns and focuses the field:
// an empty login, a login another user has, a missing password (new user), a
// confirmation that differs, a password shorter than the minimum. Then it closes with 1;
// the caller stores the row. "Batal" closes with 2.

#include "platform/login/user_store.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFUserEdit : public QDialog
{
    Q_OBJECT
public:
    // record.id 0: a new user.
    TFUserEdit(UserStore &store, const UserRecord &record, const QList<UserRecord> &profiles, int minimumPasswordLength,
               QWidget *parent = nullptr);

    UserRecord record() const;  // the row as edited
    QString password() const;   // empty: unchanged (or none for a new user)

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *loginEdit() const { return m_loginEdit; }
    QLineEdit *emailEdit() const { return m_emailEdit; }
    QComboBox *profileBox() const { return m_profileBox; }
    QCheckBox *privilegedBox() const { return m_privilegedBox; }
    QLineEdit *passwordEdit() const { return m_passwordEdit; }
    QLineEdit *confirmationEdit() const { return m_confirmationEdit; }

    void saveClicked();
    void cancelClicked();

private:
    void buildWidgets(const QList<UserRecord> &profiles);

    UserStore &m_store;
    UserRecord m_record;
    int m_minimumPasswordLength;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_loginEdit = nullptr;
    QLineEdit *m_emailEdit = nullptr;
    QComboBox *m_profileBox = nullptr;
    QCheckBox *m_privilegedBox = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_confirmationEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
