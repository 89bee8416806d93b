#pragma once
// What the live tests that open every window of the menu share: which items they open,
// the buttons pressed inside those windows to open their dialogs, and the pressing.
//
//     for (const QString &item : MenuWindowItems(program.window()))
//         ... MenuAction(program.window(), item)->trigger();
//         for (const QString &text : MenuWindowPresses().value(item))
//             PressNamed(child, text) ...

#include "app/main_menu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

// A caption without its Alt-key marks, as it is read.
inline QString StrippedText(QString text)
{
    text.remove(u'&');
    return text.trimmed();
}

// The caption of a window (of the MDI frame it sits in), else its class.
inline QString WindowCaption(QWidget *window)
{
    QString caption = window->windowTitle();
    if (caption.isEmpty() && window->parentWidget())
        caption = window->parentWidget()->windowTitle();
    return caption.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : caption;
}

// The menu items, by object name, that open a window and can be opened in a test run: left
// out are "Backup Data " and "Restore Data " (they run the client tools and a file dialog of
// the system), "Log Off", "Exit" and "Lock Screen" (they end or lock the session the test
// works in), the items that do nothing by design, and those the logged-in user may not use.
inline QStringList MenuWindowItems(const QWidget *mainWindow)
{
    const QSet<QString> leftOut = {QStringLiteral("BackupData1"), QStringLiteral("RestoreData1"),
                                   QStringLiteral("LogOff1"), QStringLiteral("Exit1"), QStringLiteral("LockScreen1")};
    QStringList items;
    for (const MainMenuItem &entry : MainMenuItems()) {
        if (entry.submenu || leftOut.contains(entry.name) || entry.state == MenuItemState::Inert
            || entry.state == MenuItemState::Hidden)
            continue;
        const QAction *action = MenuAction(mainWindow, entry.name);
        if (action && action->isEnabled())
            items.append(entry.name);
    }
    return items;
}

// The presses (see PressNamed) inside the window of a menu item that open its dialogs and
// child windows, in order: the ticket's new, edit, payment, history, journals, cancellation
// and date change; the customer's, supplier's and account's editors; the ledger's and trial
// balance's detail; the statement of a customer with receivables; the unit's set-up panel;
// the account and journal-type pickers of the journal windows; the ticket picker of the
// cancel window.
inline QHash<QString, QStringList> MenuWindowPresses()
{
    return {
        {QStringLiteral("TiketPesawat1"),
         {QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("row:LNX8KQ"), QStringLiteral("Bayar..."),
          QStringLiteral("Riwayat Pembayaran"), QStringLiteral("Cek Jurnal"), QStringLiteral("Cancel"),
          QStringLiteral("Ubah Tanggal...")}},
        {QStringLiteral("DataCustomer1"),
         {QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Kategori...")}},
        {QStringLiteral("DataSupplier1"),
         {QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Topup Saldo")}},
        {QStringLiteral("DaftarRekening1"), {QStringLiteral("Tambah Akun"), QStringLiteral("Info Penggunaan...")}},
        {QStringLiteral("BukuBesar1"), {QStringLiteral("Detail...")}},
        {QStringLiteral("NeracaSaldo1"), {QStringLiteral("Detail...")}},
        {QStringLiteral("DataPiutang1"),
         {QStringLiteral("row:Sinar Jaya Tour"), QStringLiteral("Refresh"), QStringLiteral("Add")}},
        {QStringLiteral("UnitKerjaCabang1"), {QStringLiteral("Add")}},
        {QStringLiteral("JurnalUmum1"), {QStringLiteral("Tambah Rekening"), QStringLiteral("Jenis Jurnal...")}},
        {QStringLiteral("CancelRefund1"), {QStringLiteral("Pilih...")}},
    };
}

// Makes the row of the window's first shown list that shows `text` the current one; false
// when no row shows it.
inline bool SelectRowShowing(QWidget *window, const QString &text)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisible() || !view->model())
            continue;
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndexList hits =
                view->model()->match(view->model()->index(0, column), Qt::DisplayRole, text, 1, Qt::MatchExactly);
            if (!hits.isEmpty()) {
                view->setCurrentIndex(hits.first());
                return true;
            }
        }
    }
    return false;
}

// Presses the enabled action, or the shown and enabled button, of the window whose text,
// accessible name (a button) or object name is `text`; "row:<text>" selects the row that
// shows the text (SelectRowShowing). False when there is nothing so named to press.
inline bool PressNamed(QWidget *window, const QString &text)
{
    if (text.startsWith(QStringLiteral("row:")))
        return SelectRowShowing(window, text.mid(4));
    QList<QAction *> actions = window->findChildren<QAction *>();
    actions += window->actions();
    for (QAction *action : actions) {
        if (action->isEnabled() && (StrippedText(action->text()) == text || action->objectName() == text)) {
            action->trigger();
            return true;
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->isEnabled()
            && (StrippedText(button->text()) == text || button->accessibleName() == text
                || button->objectName() == text)) {
            button->click();
            return true;
        }
    }
    return false;
}
