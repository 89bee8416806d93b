#pragma once
// TFSupplier (window name "FSupplier"), "Data Supplier": the airline agents of one party
// type (SetTipe; the main menu lists type "S"), by name, with their airline, address and
// contacts; row numbers, ticking of rows, the grid's search panel (a letter or digit
// typed in the grid opens it) and sort markers. "Add", "Edit" (also a double click) and
// "Delete" keep them; "Topup Saldo" (F7) opens the deposit top-up of the current supplier
// as a dialog. "Print" is there and does nothing; "Find" opens the grid's search panel,
// as Ctrl+F does. The panel "Data Perkiraan Dan Bank" under the grid shows the current
// supplier's six accounts and bank details; its caption button folds it up. (The shared
// part of the customer and supplier lists: ticketing/partner_list_window.h.)

#include "ticketing/partner_list_window.h"

#include <array>

class CollapsiblePanel;
class QLabel;
class TButtonedEdit;

class TFSupplier : public PartnerListWindow
{
    Q_OBJECT
public:
    explicit TFSupplier(QWidget *parent = nullptr);

    // Lists the suppliers of the type: reads them, sets the caption "Data Supplier", the
    // panel's label "Pembelian" and the first column's title "Supplier".
    void SetTipe(const QString &tipe);
    QString tipe() const { return m_tipe; }

    // "Topup Saldo": the top-up of the current supplier, when there is one.
    void topupClicked();

protected:
    SqlCondition listQuery() const override;
    void addPartner() override;
    void editPartner(int id) override;

private:
    void buildPanel();

    QString m_tipe;
    CollapsiblePanel *m_panel = nullptr;
    QLabel *m_pembelianLabel = nullptr;
    std::array<TButtonedEdit *, 9> m_boxes{};
};

// The supplier list of type "S" as a child window of the main window, maximised.
TFSupplier *OpenSupplier();
