#pragma once
// PartnerDialog: what the customer and supplier dialogs share. The name field first
// ("eNama", its button greyed: the name has no lookup); the red note over the account
// fields; under the fields "Daftar Akun...", which shows the chart of accounts, "Save"
// (Ctrl+S), "Clear" (Ctrl+N) and "Close"; Enter moves to the next field like Tab, except
// on a button, where it presses the button.
//
// "Tambah <Partner>" adds a partner, "Edit <Partner>" loads one from the database (a
// partner no longer stored opens nothing: another user deleted it). "Save" tests the
// dialog's checks in their order through a ValidationList (the first failure is shown and
// its field focused), then writes the row as a counted save (core/records/counted_save.h): an edit
// writes what the user changed, an add inserts the row, with bound values. Then
// "Data <partner> telah disimpan." and the dialog closed with 1, or on any failure
// "Error. Data <partner> gagal disimpan." with the dialog kept open, the reasons the user
// can act on beside it (the connection was lost) and the server's own text in the
// program's log. A partner that another user changed or deleted after the dialog read it
// is not written: the user is told so plainly (RowChangedMeanwhile) and the dialog stays
// open with the input. "Clear" empties the text fields after asking "Kosongkan form?".

#include "platform/data/row_as_read.h"
#include "platform/widgets/modal_dialog.h"
#include "ticketing/records/partner_writer.h"

#include <functional>

class DbQuery;
class QKeyEvent;
class QLabel;
class QPushButton;
class TButtonedEdit;
class TEdit;
class ValidationList;

class PartnerDialog : public TagDialog
{
    Q_OBJECT
public:
    enum Mode { ModeEdit = 6, ModeAdd = 7 };

    // What the dialog keeps: the word of its messages ("customer"), of its titles
    // ("Customer"), the table it writes and the statement that reads a partner (its id
    // bound as :id).
    struct Kind
    {
        QString word;
        QString caption;
        QString table;
        QString selectById;
    };

    explicit PartnerDialog(const Kind &kind, QWidget *parent = nullptr);

    // "Tambah <Partner>": an empty dialog that inserts.
    void prepareAdd();
    // "Edit <Partner>": loads the partner; false (the dialog empty) when it is not (any
    // more) stored.
    bool prepareEdit(int id);

    int mode() const { return m_mode; }
    // The partner's id: the one edited, or the new one once an add was saved; else 0.
    int partnerId() const { return m_id; }

    // "Save": true when the partner was written (the dialog then closes with 1).
    bool saveClicked();
    // "Clear", after asking.
    void clearClicked();

protected:
    // The dialog's own part, called by the shared steps above.
    // Resets what differs between adding and editing (prepareAdd; prepareEdit starts with it).
    virtual void resetForAdd() {}
    // Fills the fields from the partner's row of the view.
    virtual void loadRow(const DbQuery &row) = 0;
    // The checks of "Save", in their order.
    virtual void addChecks(ValidationList &checks) = 0;
    // The values "Save" writes; adding is true for a new partner.
    virtual ColumnValues rowValues(bool adding) const = 0;
    // What "Clear" empties besides the text fields.
    virtual void clearChoices() {}

    // The name field, made once by the dialog's field builder.
    TButtonedEdit *makeNameEdit(int maxLength, QWidget *parent);
    TButtonedEdit *nameEdit() const { return m_eNama; }
    // The buttons around the fields, and the dialog laid out (fields made first: the
    // focus chain follows the order of creation, and the form opens on its first field).
    void layOutAround(QWidget *fields);
    QLabel *makeAccountWarning();

    void keyPressEvent(QKeyEvent *event) override;
    // Something typed or chosen since the dialog was opened (Esc asks first then).
    bool hasUnsavedInput() const override;

private:
    // The partner as the dialog holds it, written by WritePartner (partner_writer.h): an
    // edit writes what the user changed over the row as read, an add inserts the row.
    PartnerRecord record() const;

    Kind m_kind;
    int m_mode = ModeAdd;
    int m_id = 0;
    RowAsRead m_asRead;
    ColumnValues m_asOpened;  // the fields as the dialog was opened, added or loaded
    TButtonedEdit *m_eNama = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_close = nullptr;
};

// Runs the dialog to add a partner: the new partner's id when it was saved, else 0.
int RunAddPartner(PartnerDialog &dialog);
// Runs the dialog to edit the partner: true when it was saved. A partner no longer
// stored is told as deleted by another user, and nothing opens.
bool RunEditPartner(PartnerDialog &dialog, int id);

// A label for the field, tied to it (its mnemonic focuses the field).
QLabel *BuddyLabel(const QString &text, QWidget *field, QWidget *parent);
// A plain text field of the dialogs, with its name and the width of its column.
TEdit *NewPartnerTextEdit(const char *name, int maxLength, QWidget *parent);
