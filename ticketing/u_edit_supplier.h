#pragma once
// TFEditSupplier (window name "FEditSupplier"), the dialog of one supplier (airline
// agent): its name and airline, address and city, phones, fax, e-mail and website, its
// six role accounts and its bank details. Each role account is chosen from the level-5
// accounts under the role's named account group; the bank, the city and the airline have
// lookups of their own (the city may also be typed). The airline edit shows the airline's
// zero-padded id, a blank and its name; the id is read back from the leading digits.
//
// "Save" checks, in this order, and stops at the first empty one (flagged "KOSONG!"):
// the name, the airline, and the deposit, purchase, sales, receivable, payable and bank
// accounts. It then updates the supplier (edit; its type and "akun" stay) or inserts it
// with type "S", "akun" "0000000" and country "ID" (add), with bound values; an edit
// writes only what the user changed. A supplier that another user changed or deleted
// since the dialog read it is refused with a message that says so; any other failure
// shows "Error. Data supplier gagal disimpan."; the dialog stays open either way. Editing
// a supplier that is no longer stored says that another user deleted it and opens
// nothing. "Clear" empties every field after asking. Enter moves to the next field like
// Tab, except on the buttons. (The shared steps: ticketing/partner_dialog.h.)

#include "ticketing/partner_dialog.h"

#include <memory>

class TFEditSupplier : public PartnerDialog
{
    Q_OBJECT
public:
    // The six role accounts, in the order the dialog shows them.
    enum Role { Deposit, Pembelian, Penjualan, Piutang, Hutang, Bank, RoleCount };

    explicit TFEditSupplier(QWidget *parent = nullptr);
    ~TFEditSupplier() override;

    int supplierId() const { return partnerId(); }
    // The chosen code of a role account (empty when none).
    QString roleCode(Role role) const;

    void pickRoleAccount(Role role);
    void pickBank();
    void pickKota();
    void pickMaskapai();

protected:
    void resetForAdd() override;
    void loadRow(const DbQuery &row) override;
    void addChecks(ValidationList &checks) override;
    ColumnValues rowValues(bool adding) const override;
    void clearChoices() override;

private:
    QWidget *buildFields();

    // The dialog's widgets and the chosen accounts (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// "Tambah Supplier": the new supplier's id when it was saved, else 0.
int AddSupplier(QWidget *parent = nullptr);
// "Edit Supplier": true when the supplier was saved.
bool EditSupplier(int supplierId, QWidget *parent = nullptr);
