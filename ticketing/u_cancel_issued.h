#pragma once
// TFCancelIssued (window name "FCancelIssued", caption "Pembatalan Tiket"): the
// cancellation of one issued ticket with its refunds. The ticket is marked "Cancel", the
// three refund amounts are stored on it (what the airline agent gives back, what the
// customer gets back, the administration fee the agency keeps), and a cancellation
// journal of kind "KCO" (series "Jurnal Cancel Tiket") is written, naming the booking as
// its source. Ticket update and journal are saved in one transaction, or not at all.
//
// The journal is proposed by "Generate Jurnal" (cancel_refund_journal.h) from the
// amounts, the two refund methods, the options holding the common accounts, the
// supplier's deposit or receivable account and the customer's payable account or the
// chosen bank account. It is proposed anew when a ticket is loaded, a method changes
// (the customer's "Bank" waits for the bank account), a bank account is chosen, or an
// amount field is left: lines changed by hand are then replaced. The user may change
// amounts (F2), add accounts (Ins) and delete lines before saving; the save refuses an
// unbalanced or empty journal.
//
// A ticket that is already cancelled is refused when it is loaded, and again at the
// save: the ticket's update only changes a ticket not cancelled yet, and a ticket
// cancelled meanwhile (another window, another user) counts as a failed statement, so
// nothing is written.
//
// The proposal is made from what the ticket had paid (and its NTC) when it was loaded.
// The save locks the ticket and compares: when another workstation paid it (or changed
// its NTC) since, nothing is written, the window loads the ticket anew, proposes the
// journal again from what is paid now, and tells the user (CancellationProposedAgainText)
// to look at it and save again.
//
// The same window serves as a child window of the main window ("Tiket" > "Cancel &
// Refund...", OpenCancelIssued) and as a modal dialog over the issued-ticket list
// (ShowCancelIssued).

#include "accounting/journal_entry_window.h"
#include "core/records/akun.h"
#include "ticketing/records/cancel_writer.h"

#include <array>
#include <memory>

class TFCancelIssued : public JournalEntryWindow
{
    Q_OBJECT
public:
    explicit TFCancelIssued(QWidget *parent = nullptr);
    ~TFCancelIssued() override;

    // Both dates today, the ticket and its fields emptied, description, refund amounts
    // (the fee keeps its value), methods and lines back to their start.
    void newEntry() override;
    // Loads the ticket whose id is in the ticket field's DataID and proposes the journal.
    void LoadTiketCancel();
    // Proposes the five lines of the journal anew.
    void generateJurnal();
    // The ticket lookup (the field's button, Up, Enter on a blank field).
    void pickTiket();
    // The bank-account lookup of the customer's "Bank" refund.
    void pickBank();
    // "Tambah Perkiraan": the picked account as a new debit line of the customer refund.
    void addLine() override;

    // The ticket field: ShowCancelIssued puts the ticket into it.
    TButtonedEdit *eTiket() const;

protected:
    // The ticket, the description and the three amounts, then the journal's checks with
    // the journal date not before the ticket's sale date; then the journal question.
    void addChecks(ValidationList &checks) override;
    QDate earliestBookDate() const override;
    QString earliestBookDateWhat() const override;
    bool validate() override;
    // The cancellation as the window holds it, written by WriteCancellation
    // (cancel_writer.h), which refuses a ticket cancelled or deleted meanwhile.
    CancellationRecord cancellation() const;
    void writeJournal(JournalWriter &writer) override;
    // The ticket's money changed since the proposal: loads it anew and tells the user.
    void saveRefused(const JournalWriter &writer) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFields();
    // Focuses the field, or, while the window is not shown yet (the list's dialog loads its
    // ticket first), once it is shown.
    void focusField(QWidget *field);
    // The shared entry's header without the rows this window does not use.
    void fitJournalHeader();
    QWidget *buildTicketBox();
    QWidget *buildRefundBox();
    // The line menu with "Generate Jurnal" first and without the general journal's extras.
    void fitLineMenu(QAction *generate);
    void showZeroAmountsBlank();
    void customerMethodChosen();
    // The accounts of the five lines; a code that is empty, unknown or no posting account
    // stays a cleared record.
    std::array<TAkun, 5> cancelAccounts() const;
    QString ticketAccount(const QString &sql, const QString &field) const;

    // The window's widgets and state (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// What the window says when it proposed the journal again because the ticket was paid
// (or its NTC changed) by another workstation since it was loaded: the changed-meanwhile
// text's first line, then that the journal was proposed anew.
QString CancellationProposedAgainText();

// "Cancel & Refund...": a new cancellation window in the main window, maximised, with
// the caption "Pembatalan/Cancel Tiket".
TFCancelIssued *OpenCancelIssued();
// The cancellation of one ticket as a modal dialog, maximised: the ticket is loaded
// before it shows. Returns the dialog's outcome.
int ShowCancelIssued(qint64 ticketId, const QString &noTiket, QWidget *parent = nullptr);
