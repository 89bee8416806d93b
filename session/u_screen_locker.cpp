/*
 * Shows an application-modal password prompt that blocks the program until it is answered, and
 * reports how it ended as an integer result. The constructor builds the widgets and routes Enter
 * in the edit, the button face and the two drop-down actions to three handlers. The right password
 * ends the dialog with 1. A confirmed "Close Application" ends it with 2. ShowScreenLocker builds
 * the dialog on the stack and hands it to ExecModal, so each call makes a new lock.
 */
#include "session/u_screen_locker.h"

#include "core/messages.h"
#include "platform/login/password_edit.h"
#include "platform/login/password_hash.h"
#include "platform/widgets/modal_dialog.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TFScreenLocker::TFScreenLocker(const QString &userName, const QString &passwordHash, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
    , m_passwordHash(passwordHash)
{
    setObjectName(QStringLiteral("FScreenLocker"));
    setWindowTitle(QStringLiteral("Enter Password"));
    setWindowModality(Qt::ApplicationModal);
    buildWidgets(userName);
    // layout() is only set by buildWidgets, so this must follow it; the fixed size keeps the
    // dialog at its layout's size hint and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &TFScreenLocker::unlockClicked);
    connect(m_unlockButton, &QToolButton::clicked, this, &TFScreenLocker::unlockClicked);
    connect(m_closeApplication, &QAction::triggered, this, &TFScreenLocker::closeApplicationClicked);
    connect(m_minimize, &QAction::triggered, this, &TFScreenLocker::minimizeClicked);
    // Focus starts in the edit, so the user can type at once and press Enter.
    m_passwordEdit->setFocus();
}

void TFScreenLocker::buildWidgets(const QString &userName)
{
    auto *band = new QLabel(QStringLiteral("Application Locked By :"));
    auto *name = new QLabel(userName);
    name->setObjectName(QStringLiteral("lbUser"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);

    m_passwordEdit = new QLineEdit;
    m_passwordEdit->setObjectName(QStringLiteral("edPassword"));
    m_passwordEdit->setMinimumWidth(240);
    SetPasswordMask(m_passwordEdit);

    m_unlockButton = new QToolButton;
    m_unlockButton->setObjectName(QStringLiteral("btnUnlock"));
    m_unlockButton->setText(QStringLiteral("Unlock"));
    // With this mode the button's face runs the unlock and only its arrow opens the menu.
    m_unlockButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(m_unlockButton);
    m_closeApplication = menu->addAction(QStringLiteral("Close Application"));
    m_closeApplication->setObjectName(QStringLiteral("acCloseApplication"));
    m_minimize = menu->addAction(QStringLiteral("Minimize"));
    m_minimize->setObjectName(QStringLiteral("acMinimize"));
    m_unlockButton->setMenu(menu);

    // Giving the layout this dialog installs it and reparents every widget added below to the
    // dialog, which then owns them.
    auto *main = new QVBoxLayout(this);
    main->addWidget(band);
    main->addWidget(name);
    auto *prompt = new QLabel(QStringLiteral("Enter password to continue"));
    prompt->setBuddy(m_passwordEdit);
    main->addWidget(prompt);
    main->addWidget(m_passwordEdit);
    main->addWidget(m_unlockButton, 0, Qt::AlignRight);
}

void TFScreenLocker::unlockClicked()
{
    if (PasswordMatches(m_passwordEdit->text(), m_passwordHash)) {
        // Ends the dialog's event loop, and the exec result is 1.
        done(1);
        return;
    }
    ShowPeringatan(QStringLiteral("Password salah!"));
    m_passwordEdit->setFocus();
    // Selecting the wrong text lets the next keystroke replace it.
    m_passwordEdit->selectAll();
}

void TFScreenLocker::closeApplicationClicked()
{
    // Every answer other than mrTidak goes on to close.
    if (ShowKonfirmasi(QStringLiteral("Tutup aplikasi?\rPekerjaan yang belum di-save akan hilang.")) == mrTidak)
        return;
    done(2);
}

void TFScreenLocker::minimizeClicked()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Windows that have a parent widget are skipped here.
        if (window->isVisible() && !window->parentWidget())
            window->showMinimized();
    }
}

// Esc would close the lock as "closed" (0), which ends the program: it does nothing.
void TFScreenLocker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepting it here keeps the key from reaching QDialog's handler, which would reject the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int ShowScreenLocker(const QString &userName, const QString &passwordHash, QWidget *parent)
{
    TFScreenLocker locker(userName, passwordHash, parent);
    return ExecModal(locker);
}
