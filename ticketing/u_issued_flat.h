#pragma once
// TFIssuedFlat (window name "FIssuedFlat", caption "Data Tiket Issued"), the list of
// issued tickets: one row per ticket (a passenger of a booking) of the current work unit
// for the month chosen in the period picker, read from vw_issued_flat with the payment
// state, margins and remaining amounts the database computes. Every ticket action starts
// here; the list itself writes nothing, and reloads its month after each action that
// changed rows, keeping the current ticket.
//
// The month is read once into memory: sorting by the column titles, the search panel,
// the filter row (F3) and grouping (Ctrl+G, or the "Group" box) work on that copy.
// Credit bookings are drawn on a pink ground, cancelled tickets on a sand one, and the
// tickets whose money moved after the sale (payments, a cancellation) in bold. A click on
// a payment cell shows its details in a balloon; the cell's info button lists them.

#include "core/forms/list_window.h"
#include "ticketing/records/issued_targets.h"

#include <QVariant>

class QCheckBox;
struct PaymentInfo;

class TFIssuedFlat : public ListWindow
{
    Q_OBJECT
public:
    explicit TFIssuedFlat(QWidget *parent = nullptr);

    // Reloads the month and keeps the current ticket (the first row when it is gone).
    void RefreshList();

    // "Add": the new-issue form, then the month again.
    void addClicked();
    // The payment cell of the current row: its balloon text and its information lines.
    PaymentInfo currentPaymentInfo() const;
    void showPaymentInfo();
    void paymentCellClicked(const QPoint &globalPosition);

    // The actions that change tickets (u_issued_flat_actions.cpp): each asks what its
    // rule needs (the journal question first where money or fares are touched), writes
    // with bound values and reloads.
    void bayarClicked();
    void deleteClicked();
    void editClicked();
    void ntcNtaClicked();
    void ubahTanggalClicked();
    void riwayatClicked();
    // "Cancel" (F7): the cancellation window of one ticket, as a dialog.
    void cancelClicked();

    // The journals of the current row's booking and the prints (u_issued_flat_prints.cpp).
    void jurnalClicked();
    void printInvoiceClicked();
    void batchPrintClicked();
    void printSampulClicked();

protected:
    SqlCondition listQuery() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildColumns();
    void buildActions();
    void setUpPeriod();
    // The rows marked in the grid, in marking order.
    QList<int> markedRows() const;
    // The targets of a rule; several tickets where one is wanted are refused with the
    // error box, and a single marked row becomes current.
    ActionTargets targets(TargetRule rule);
    QVariant rowValue(int row, const QString &field) const;

    QAction *m_addAction = nullptr;
    QAction *m_bayarAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_editAction = nullptr;
    QAction *m_ntcNtaAction = nullptr;
    QAction *m_ubahTanggalAction = nullptr;
    QAction *m_riwayatAction = nullptr;
    QAction *m_cancelAction = nullptr;
    QAction *m_filterAction = nullptr;
    QAction *m_groupAction = nullptr;
    QCheckBox *m_groupBox = nullptr;
    QAction *m_jurnalAction = nullptr;
    QAction *m_printInvoiceAction = nullptr;
    QAction *m_batchPrintAction = nullptr;
    QAction *m_printSampulAction = nullptr;
};

// "Tiket Pesawat": a new list in the main window, maximised (every use opens another).
TFIssuedFlat *OpenIssuedFlat();
