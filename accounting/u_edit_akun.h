#pragma once
// TFEditAKun, "Data Akun": the account editor of the chart of accounts. NewAkun adds an
// account under a parent code, EditAkun changes an existing one; both write through the
// account record (SaveAkun).
//
// A new account's code is proposed by the database (add_akun: the next free code under
// the parent); the lens button of "Kode" (or its Up key) asks again. "Simpan" checks
// "Kode" and then "Rekening" for text; for a new account it also refuses a code that is
// not seven digits, is "0000000", does not lie below the parent, or is already in the
// chart, so that an existing account is never overwritten. The dialog stays open after a
// refusal. In an edit the code is shown and cannot be changed.

#include "core/records/akun.h"
#include "platform/widgets/modal_dialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TButtonedEdit;
class TComboBox;
class TEdit;

class TFEditAKun : public TagDialog
{
    Q_OBJECT
public:
    explicit TFEditAKun(QWidget *parent = nullptr);

    // A new account under the parent: the group list is filled, the class is "None" and
    // the code the database proposes stands in "Kode".
    void prepareNew(const QString &parentCode);
    // The account's values in the controls; "Kode" is disabled and its lens is off.
    void prepareEdit(const TAkun &akun);
    // The proposal of the database for the parent; empty text when it has none.
    void proposeCode();

    // The dialog's values written into the record (code only for a new account).
    void fillAccount(TAkun &akun) const;

    QString parentCode() const { return m_parentCode; }
    bool isNewAccount() const { return m_newAccount; }

    // "Simpan": closes with 1 when the values may be saved.
    void simpanClicked();

private:
    bool codeRefused();
    void fillGroups();

    QString m_parentCode;
    bool m_newAccount = true;

    TButtonedEdit *m_eKode = nullptr;
    QLabel *m_kodeNote = nullptr;
    TEdit *m_eRek = nullptr;
    TEdit *m_eKet = nullptr;
    QComboBox *m_cbTipe = nullptr;
    QComboBox *m_ePrefix = nullptr;
    TComboBox *m_eGrup = nullptr;
    QComboBox *m_cbActive = nullptr;
    QPushButton *m_simpan = nullptr;
    QPushButton *m_batal = nullptr;
};

// Why a code typed for a new account under the parent cannot be taken; empty text when
// it can (only the form is checked here, not whether the chart holds it already): seven
// digits, not "0000000", and below the parent (its significant digits first, a deeper
// level). The root parent "0000000" takes any valid code.
QString NewKodeAkunProblem(const QString &code, const QString &parentCode);

// Shows the editor for a new account under the parent. True when an account was saved,
// with its code and name. A failed save shows "Penambahan akun gagal. Terjadi Error!".
bool NewAkun(const QString &parentCode, QString &newCode, QString &newName, QWidget *parent = nullptr);

// Shows the editor for the account of the code. True when it was saved. A failed save
// shows "Pengeditan akun gagal. Terjadi Error!" with the reason; an account that is no
// longer in the chart is reported as "Kode akun tidak valid!" and not shown.
bool EditAkun(const QString &code, QWidget *parent = nullptr);
