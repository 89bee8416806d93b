#pragma once
// PartnerDialog: what the customer and supplier dialogs share. Enter moves to the next
// field like Tab, except on a button, where it presses the button; the red note over the
// account fields; "Daftar Akun...", which shows the chart of accounts; the question
// before the form is emptied; the row as it was read and its write; and the end of a
// save: "Data <partner> telah disimpan." and the dialog closed with 1, or on a failure
// "Error. Data <partner> gagal disimpan." with the dialog kept open and the reason written
// to the program's log. A partner that another user changed or deleted after the dialog
// read it is not written: the user is told so plainly (RowChangedMeanwhile) and the
// dialog stays open with the input.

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

    // Runs the write. True, after the information box and with the dialog closed (1),
    // when it succeeded; false after the error box, the dialog open, when it threw.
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
