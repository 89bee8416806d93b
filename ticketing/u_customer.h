#pragma once
// TFCustomer (window name "FCustomer"), "Data Customer": the customers grouped by their
// category (bold group rows, expanded), with row numbers, ticking of rows, the grid's
// search panel (a letter or digit typed in the grid opens it) and sort markers. "Add",
// "Edit" (also a double click) and "Delete" keep the customers, "Kategori..." (Ctrl+K)
// their categories; "Topup Saldo" and "Print" are there and do nothing. The panel "Data
// Perkiraan" under the grid shows the three accounts of the current customer; its
// caption button folds it up.
//
// The same window serves the new-issue form as its customer picker (PilihCustomer):
// every action works there as in the main window.

#include "core/forms/list_window.h"

class CollapsiblePanel;
class QAction;
class TButtonedEdit;

class TFCustomer : public ListWindow
{
    Q_OBJECT
public:
    explicit TFCustomer(QWidget *parent = nullptr);

    // "Add": the list is read again and stands on the row that was current before.
    void addClicked();
    // "Edit": the current customer, when there is one.
    void editClicked();
    void kategoriClicked();

    CollapsiblePanel *accountPanel() const { return m_panel; }
    TButtonedEdit *depositBox() const { return m_deposit; }
    TButtonedEdit *piutangBox() const { return m_piutang; }
    TButtonedEdit *hutangBox() const { return m_hutang; }

protected:
    SqlCondition listQuery() const override;

private:
    void buildPanel();
    void showAccounts();

    CollapsiblePanel *m_panel = nullptr;
    TButtonedEdit *m_deposit = nullptr;
    TButtonedEdit *m_piutang = nullptr;
    TButtonedEdit *m_hutang = nullptr;
};

// The window as a child window of the main window, maximised.
TFCustomer *OpenCustomer();

// The customer the picker hands over.
struct CustomerChoice
{
    int id = 0;
    QString nama;
    int categoryId = 0;
    QString telepon1;
};

// The customer list as a modal picker (600 by 450, centred on the screen). However it
// is closed, the customer current at that moment is handed over: true with the choice
// filled; false, the choice untouched, when the list is empty.
bool PilihCustomer(CustomerChoice &choice, QWidget *parent = nullptr);
