#pragma once
// TFRefBankAccount, "Data Rekening Bank": the firm's own bank accounts (ref_bank_account
// rows of master_table 'own'), each tied to a bank and to a posting account under the
// bank prefix. The list is read-only with its search panel; "Add" and "Edit" open the
// entry panel below it ("Bank" and "Akun" are chosen through their lookups, "Rekening"
// and "Atas Nama" typed), "Save" writes the row and "Cancel" closes the panel. "Delete"
// deletes the rows ticked in the grid after asking. An account code is offered only
// while no other own bank account uses it.

#include "core/forms/list_window.h"
#include "platform/data/row_as_read.h"

#include <QString>

class QAction;
class QPushButton;
class TButtonedEdit;
class TEdit;

// The lookup of the "Akun" field: the level-5 accounts under the bank prefix that no own
// bank account uses yet.
QString FreeBankAccountsSql();

class TFRefBankAccount : public ListWindow
{
    Q_OBJECT
public:
    enum class PanelMode { Hidden, Add, Edit };

    explicit TFRefBankAccount(QWidget *parent = nullptr);

    void addClicked();
    void editClicked();
    // Checks and writes the panel's row; true when it was saved (the panel is closed).
    bool saveClicked();
    void cancelClicked();
    // The lookups of "Bank" and "Akun" (the right button or Up).
    void pilihBank();
    void pilihAkun();

    PanelMode panelMode() const { return m_mode; }
    qint64 chosenBankId() const { return m_bankId; }
    QString chosenAkun() const { return m_kodeAkun; }

protected:
    SqlCondition listQuery() const override;

private:
    void buildList();
    void buildPanel();
    void showPanel(PanelMode mode);
    void clearPanel();
    void writeRow();

    QWidget *m_panel = nullptr;
    TButtonedEdit *m_eBank = nullptr;
    TButtonedEdit *m_eAkun = nullptr;
    TEdit *m_eRekening = nullptr;
    TEdit *m_eAtasNama = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    PanelMode m_mode = PanelMode::Hidden;
    qint64 m_rowId = 0;   // the row being edited
    RowAsRead m_asRead;   // and its columns as the list read them
    qint64 m_bankId = 0;  // the chosen bank
    QString m_kodeAkun;   // the chosen account code
};

// The window as a child window of the main window, maximized.
TFRefBankAccount *OpenRefBankAccount();
