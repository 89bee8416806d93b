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
// every action works there as in the main window. (The shared part of the customer and
// supplier lists: ticketing/partner_list_window.h.)

#include "ticketing/partner_list_window.h"

class CollapsiblePanel;
class TButtonedEdit;

class TFCustomer : public PartnerListWindow
{
    Q_OBJECT
public:
    explicit TFCustomer(QWidget *parent = nullptr);

    void kategoriClicked();

protected:
    SqlCondition listQuery() const override;
    void addPartner() override;
    void editPartner(int id) override;

private:
    void buildPanel();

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
