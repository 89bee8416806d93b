#pragma once
// TFPrintSampulTiket (window name "FPrintSampulTiket"), "Print Sampul Tiket": the texts of
// a ticket envelope, shown for the user to confirm or edit before the envelope is
// printed: "Route/Date/Time", "Flight No." and "Check In Time " (large and bold).
// "Print" accepts (1), "Batal" or Esc cancels (2). Enter moves to the next box like Tab,
// except on a button, which it presses.

#include "platform/widgets/modal_dialog.h"

class QLineEdit;
class QPushButton;

class TFPrintSampulTiket : public TagDialog
{
    Q_OBJECT
public:
    explicit TFPrintSampulTiket(QWidget *parent = nullptr);

    void printClicked() { done(TagAccepted); }

    // The three texts, which ShowPrintSampulTiket fills and reads back.
    QLineEdit *eRoute() const { return m_eRoute; }
    QLineEdit *eFlightNo() const { return m_eFlightNo; }
    QLineEdit *eCheckin() const { return m_eCheckin; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_eRoute = nullptr;
    QLineEdit *m_eFlightNo = nullptr;
    QLineEdit *m_eCheckin = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_batalButton = nullptr;
};

// Shows the three texts for editing; true when the dialog ended with "Print", and the
// texts then hold what the boxes held. Otherwise they are left as they were.
bool ShowPrintSampulTiket(QString &routeDateTime, QString &flightNo, QString &checkin, QWidget *parent = nullptr);
