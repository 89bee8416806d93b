#pragma once
// TFRefBankAccount, "Data Rekening Bank": the firm's own bank accounts (ref_bank_account
// rows of master_table 'own'), each tied to a bank and to a posting account under the
// bank prefix. The list is read-only with its search panel; "Add" and "Edit" open the
// entry panel below it ("Bank" and "Akun" are chosen through their lookups, "Rekening"
// and "Atas Nama" typed), "Save" writes the row (accounting/records/bank_account_writer.h) and
// "Cancel" closes the panel. "Delete" deletes the rows ticked in the grid after asking.
// An account code is offered only while no other own bank account uses it.

#include "core/forms/list_window.h"

#include <QString>

#include <memory>

// The lookup of the "Akun" field: the level-5 accounts under the bank prefix that no own
// bank account uses yet.
QString FreeBankAccountsSql();

class TFRefBankAccount : public ListWindow
{
    Q_OBJECT
public:
    explicit TFRefBankAccount(QWidget *parent = nullptr);
    ~TFRefBankAccount() override;

    void addClicked();
    void editClicked();
    // Checks and writes the panel's row; true when it was saved (the panel is closed).
    bool saveClicked();
    void cancelClicked();
    // The lookups of "Bank" and "Akun" (the right button or Up).
    void pilihBank();
    void pilihAkun();

protected:
    SqlCondition listQuery() const override;

private:
    enum class PanelMode { Hidden, Add, Edit };
    void buildList();
    void buildPanel();
    void showPanel(PanelMode mode);
    void clearPanel();

    struct Private;
    const std::unique_ptr<Private> d;
};

// The window as a child window of the main window, maximized.
TFRefBankAccount *OpenRefBankAccount();
