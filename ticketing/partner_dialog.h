#pragma once
// PartnerDialog: what the customer and supplier dialogs share. Enter moves to the next
// field like Tab, except on a button, where it presses the button; the red note over the
// account fields; "Daftar Akun...", which shows the chart of accounts; the question
// before the form is emptied; and the end of a save, whose write runs as a counted save
// (core/counted_save.h): "Data supplier telah disimpan." and the dialog closed with 1, or
// on any failure "Error. Data supplier gagal disimpan." with the dialog kept open, the
// reasons the user can act on beside it (another user deleted the row, the connection
// was lost) and the server's own text in the program's log (the texts name the supplier
// in both dialogs).

#include "platform/widgets/modal_dialog.h"

#include <functional>

class QLabel;
class QPushButton;

class PartnerDialog : public TagDialog
{
    Q_OBJECT
public:
    explicit PartnerDialog(QWidget *parent = nullptr);

    // Runs the write in a counted save. True, after the information box and with the
    // dialog closed (1), when it was committed; false after the error box, the dialog
    // open, when it threw or the commit was refused.
    bool finishSave(const std::function<void()> &write);

protected:
    void keyPressEvent(QKeyEvent *event) override;

    QLabel *makeAccountWarning();
    QPushButton *makeDaftarAkunButton();
    // Asks "Kosongkan form?"; true unless the answer is "Tidak".
    static bool confirmClear();
};

// A label for the field, tied to it (its mnemonic focuses the field).
QLabel *BuddyLabel(const QString &text, QWidget *field, QWidget *parent);
