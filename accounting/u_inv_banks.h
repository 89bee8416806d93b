#pragma once
// TFInvBanks, "Pengecekan Dan Pemindahan Akun": marks which bank accounts the invoices
// print. Every bank account is listed with its bank; "Cetak Di Invoice" (the button and
// the grid's right-click menu) turns the current row's mark on or off, stored at once
// (opt_inv 1 or 0; accounting/records/bank_account_writer.h). A row counts as marked for any opt_inv other than 0 and
// is drawn on light blue; the report dataset "frxBanks" prints the same rows. "Save" and "Batal" only close: the marks
// are stored already.

#include "platform/widgets/modal_dialog.h"

#include <memory>

class DataSet;

class TFInvBanks : public TagDialog
{
    Q_OBJECT
public:
    explicit TFInvBanks(QWidget *parent = nullptr);
    ~TFInvBanks() override;

    // Re-reads the accounts, keeping the current row.
    void refresh();
    // Turns the current row's mark over and re-reads; nothing on an empty list.
    void toggleCetakDiInvoice();
    // Stores the current row's mark as given (nothing when it is so already) and re-reads.
    void storeCetakDiInvoice(bool marked);
    // Whether the current row is marked ("Y").
    bool currentRowMarked() const;

    DataSet *rows() const;

private:
    // The box was ticked or unticked (the action or its button): the mark is stored.
    void markTicked(bool marked);
    void followCurrentRow();

    struct Private;
    const std::unique_ptr<Private> d;
};

// Opens the dialog modally over the parent.
void ShowInvBanks(QWidget *parent = nullptr);
