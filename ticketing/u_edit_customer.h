#pragma once
// TFEditCustomer (window name "FEditCustomer"), the dialog of one customer: its name,
// category, address, phones, fax and e-mail, and its three accounts (deposit, receivable,
// payable), each chosen from the level-5 accounts under its named account group.
//
// "Save" checks, in this order, and stops at the first failure: the name, the deposit,
// receivable and payable accounts (each flagged "KOSONG!"), then the category ("Kategori
// masih kosong!"). It then writes what the user changed (edit) or inserts the customer
// (add), with bound values, and says "Data customer telah disimpan.". A customer that
// another user changed or deleted since the dialog read it is refused with a message that
// says so; any other failure shows "Error. Data customer gagal disimpan." (the server's
// message goes to the program's log). Either way the dialog stays open with the input.
// Editing a customer that is no longer stored says that another user deleted it and
// opens nothing. "Clear" empties every field but the category after asking. "Daftar
// Akun..." shows the chart of accounts. Enter moves to the next field like Tab, except
// on the buttons, where it presses them. (The shared steps: ticketing/partner_dialog.h.)

#include "ticketing/partner_dialog.h"

#include <memory>

class TButtonedEdit;

class TFEditCustomer : public PartnerDialog
{
    Q_OBJECT
public:
    explicit TFEditCustomer(QWidget *parent = nullptr);
    ~TFEditCustomer() override;

    int customerId() const { return partnerId(); }

    // The account lookup of one of the three account edits.
    void pickAccount(TButtonedEdit *edit);

protected:
    void loadRow(const DbQuery &row) override;
    void addChecks(ValidationList &checks) override;
    ColumnValues rowValues(bool adding) const override;

private:
    QWidget *buildFields();
    void fillCategories();

    // The dialog's widgets (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// "Tambah Customer": the new customer's id when it was saved, else 0.
int AddCustomer(QWidget *parent = nullptr);
// "Edit Customer": true when the customer was saved.
bool EditCustomer(int customerId, QWidget *parent = nullptr);
