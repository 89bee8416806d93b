#pragma once
// TFLogin, the login dialog: "Username ", "Password : ", the check box "Remember", and
// "OK" / "Batal".
//
// When it is made, a remembered login (flag "Y" in the remembered-login file) fills the
// login field and ticks the box. Every OK first writes the file anew (the login and the
// flag; never the password), then checks the login: a good one closes the dialog with
// result 1, a wrong one (or an empty login) says "Login tidak valid!" and lets the user
// try again, without limit. "Batal" closes with 2, the window frame with 0.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFLogin : public QDialog
{
    Q_OBJECT
public:
    // True when the login and password are good.
    using LoginCheck = std::function<bool(const QString &login, const QString &password)>;

    TFLogin(const QString &rememberedLoginFile, LoginCheck check, QWidget *parent = nullptr);

    QLineEdit *loginEdit() const { return m_loginEdit; }
    QLineEdit *passwordEdit() const { return m_passwordEdit; }
    QCheckBox *rememberBox() const { return m_rememberBox; }

    void okClicked();
    void cancelClicked();

private:
    void buildWidgets();

    QString m_rememberedLoginFile;
    LoginCheck m_check;
    QLineEdit *m_loginEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_rememberBox = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

inline const QString InvalidLoginText = QStringLiteral("Login tidak valid!");
