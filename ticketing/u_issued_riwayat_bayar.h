#pragma once
// TFRiwayatBayar (window name "FRiwayatBayar", caption "Riwayat Pembayaran"): the
// payments of one ticket after issue, with its NTC, what is paid so far and the
// receivable left. "Bayar..." (F6) adds a payment, "Edit..." (F2) corrects the current
// one (at most what is still owed once it is taken out), "Hapus" (Ctrl+Del) deletes it;
// each asks the journal question first, since the database writes the payment journals.
// The dialog reports whether any payment changed, so that the list reloads only then.
// A payment that another user changed or deleted since the dialog read it is neither
// corrected nor deleted: the warning says so. A cancelled ticket's payments stay as the
// cancellation found them: each action refuses it, with "Tiket ini [<kode booking>]
// sudah dibatalkan.", before its payment dialog and before writing anything.

#include "platform/data/row_as_read.h"
#include "platform/widgets/modal_dialog.h"

#include <memory>

struct TicketBalance;

class TFRiwayatBayar : public TagDialog
{
    Q_OBJECT
public:
    explicit TFRiwayatBayar(qint64 ticketId, QWidget *parent = nullptr);
    ~TFRiwayatBayar() override;

    void refresh();
    void bayarClicked();
    void editClicked();
    void hapusClicked();

    bool changed() const;
    qint64 ticketId() const;

private:
    QWidget *buildHeader(qint64 ticketId);
    RowAsRead paymentAsRead() const;  // the current payment as the grid read it
    // Tells the user and returns true when the ticket is cancelled (as it stands now).
    bool refuseCancelled(const TicketBalance &balance) const;

    // The window's widgets and state (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// Shows the payments of the ticket; true when any payment was added, corrected or deleted.
bool ShowRiwayatBayar(qint64 ticketId, QWidget *parent = nullptr);
