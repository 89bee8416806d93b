#pragma once
// TFScreenLocker, "Enter Password": locks the program over every window until the user
// enters his password again. Only a minimise button in its title bar.
//
// - "Unlock" or Enter in the edit: the exact password (letter case matters) closes the
//   lock with 1; any other text says "Password salah!" and selects the text for a new
//   try, without limit.
// - The drop-down of "Unlock": "Close Application" asks "Tutup aplikasi?\rPekerjaan yang
//   belum di-save akan hilang."; unless "Tidak", the lock closes with 2. "Minimize"
//   minimises the program.
// - Closed any other way (the window frame): 0. Esc does not close it.
// The caller ends the program on any result but 1.

#include <QDialog>

class QAction;
class QLineEdit;
class QToolButton;

class TFScreenLocker : public QDialog
{
    Q_OBJECT
public:
    // passwordHash: the md5 hex of the user's password (the password is not kept).
    TFScreenLocker(const QString &userName, const QString &passwordHash, QWidget *parent = nullptr);

    void unlockClicked();
    void closeApplicationClicked();
    void minimizeClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWidgets(const QString &userName);

    QString m_passwordHash;
    QLineEdit *m_passwordEdit = nullptr;
    QToolButton *m_unlockButton = nullptr;
    QAction *m_closeApplication = nullptr;
    QAction *m_minimize = nullptr;
};

// Shows the lock, application-modal, and returns 1 unlocked, 2 close the application,
// 0 otherwise.
int ShowScreenLocker(const QString &userName, const QString &passwordHash, QWidget *parent = nullptr);
