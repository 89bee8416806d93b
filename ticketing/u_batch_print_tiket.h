#pragma once
// TFBatchPrintTiket (window name "FBatchPrintTiket"), "Batch Print Tiket": the batch print
// of a list of tickets from "gm_batch_print_tiket.fr3": one block per booking
// ("frxDBBatchPrintMaster") with its tickets under it ("frxDBBatchPrintDetail", tied by
// the booking id), bookings and tickets in the order of the ids given (the list's display
// order). "Preview" (Ctrl+F2) shows it, "Print" (Ctrl+P, the default button) prints it
// after the print dialog, "Close" (Esc) closes. Each run reads the rows afresh and takes
// the next number of "PRINT_BATCH_TIKET"/"BAT"; the dialog stays open for further runs.
// When neither bookings nor tickets are found: "Tidak ada transaksi dengan kriteria
// tersebut." and no number is taken.

#include "platform/widgets/modal_dialog.h"

#include <QList>

#include <memory>

class TFBatchPrintTiket : public TagDialog
{
    Q_OBJECT
public:
    explicit TFBatchPrintTiket(QWidget *parent = nullptr);
    ~TFBatchPrintTiket() override;

    void setTicketIds(const QList<qint64> &ids);
    QList<qint64> ticketIds() const;

    // One run: prepares the report and previews or prints it; false when nothing was found.
    bool run(bool print);
    void previewClicked();
    void printClicked();

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

// Shows the dialog for a copy of the ids; it returns when the dialog is closed.
void ShowBatchPrintTiket(const QList<qint64> &ticketIds, QWidget *parent = nullptr);
