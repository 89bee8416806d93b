#pragma once
// TFShowIssuedJurnal (window name "FShowIssuedJurnal"): the journals of one booking, on
// its tab "Jurnal Penjualan Tiket": the sale journal and the cancellation journals the
// booking is the source of, and the journals of the payments of its tickets, by booking
// date. Below them, the lines of the current journal with their debit and credit sums.
// The window writes nothing: "Detail..." (the default of the pop-up menu, and a double
// click) opens the current journal in the journal view, where it can be corrected; a
// saved correction re-reads the list, keeping the same journal current. With two or more
// journals ticked it only says "Pilih satu baris saja untuk dilihat detailnya.".
// "Refresh" (F5) re-reads both lists, "Close" (Ctrl+F4) closes.

#include "platform/widgets/modal_dialog.h"

#include <QString>

class DataSet;
class QAction;
class QTabWidget;
class TDBGridEh;

class TFShowIssuedJurnal : public TagDialog
{
    Q_OBJECT
public:
    explicit TFShowIssuedJurnal(QWidget *parent = nullptr);

    // Reads the journals of the booking and stands on the first.
    void loadBooking(qint64 bookingId);
    qint64 bookingId() const { return m_bookingId; }

    void detailClicked();
    void refreshClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void followJournal();

    qint64 m_bookingId = 0;
    qint64 m_linesJournal = -1;  // the journal whose lines QD holds; -1: none read
    bool m_loading = false;      // loadBooking is re-reading the list
    DataSet *m_qGL = nullptr;
    DataSet *m_QD = nullptr;
    TDBGridEh *m_gGL = nullptr;
    TDBGridEh *m_gep = nullptr;
    QTabWidget *m_tabs = nullptr;
    QAction *m_detailAction = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_closeAction = nullptr;
};

// Shows the journals of the booking in a modal dialog with the caption given; returns
// true.
bool ShowIssuedJurnal(const QString &caption, qint64 bookingId, QWidget *parent = nullptr);
