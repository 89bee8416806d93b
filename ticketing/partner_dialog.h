#pragma once
// PartnerDialog: what the customer and supplier dialogs share. Enter moves to the next
// field like Tab, except on a button, where it presses the button; the red note over the
// account fields; "Daftar Akun...", which shows the chart of accounts; the question
// before the form is emptied; the row as it was read and its write; and the end of a
// save, whose write runs as a counted save (core/counted_save.h): "Data <partner> telah
// disimpan." and the dialog closed with 1, or on any failure "Error. Data <partner> gagal
// disimpan." with the dialog kept open, the reasons the user can act on beside it (the
// connection was lost) and the server's own text in the program's log. A partner that
// another user changed or deleted after the dialog read it is not written: the user is
// told so plainly (RowChangedMeanwhile) and the dialog stays open with the input.

#include "platform/data/row_as_read.h"
#include "platform/widgets/modal_dialog.h"

#include <functional>

class QLabel;
class QPushButton;

class PartnerDialog : public TagDialog
{
    Q_OBJECT
public:
    // partner: the word the save's messages use ("customer", "supplier").
    PartnerDialog(const QString &partner, QWidget *parent = nullptr);

    // Runs the write in a counted save. True, after the information box and with the
    // dialog closed (1), when it was committed; false after the error box, the dialog
    // open, when it threw or the commit was refused.
    bool finishSave(const std::function<void()> &write);

protected:
    // The partner's row as the dialog read it (edit mode).
    void rememberRow(const DbQuery &query) { m_asRead = RowValuesOf(query); }
    // Edit (id above 0): writes what the user changed to the row of the id, refused when
    // another user changed or deleted the row since it was read. Add (id 0): inserts the
    // row. Returns the row's id.
    int writeRow(const QString &table, int id, const ColumnValues &values);

    void keyPressEvent(QKeyEvent *event) override;

    QLabel *makeAccountWarning();
    QPushButton *makeDaftarAkunButton();
    // Asks "Kosongkan form?"; true unless the answer is "Tidak".
    static bool confirmClear();

private:
    QString m_partner;
    RowAsRead m_asRead;
};

// A label for the field, tied to it (its mnemonic focuses the field).
QLabel *BuddyLabel(const QString &text, QWidget *field, QWidget *parent);
