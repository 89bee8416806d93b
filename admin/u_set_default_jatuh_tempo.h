#pragma once
// TFDefaultJatuhTempo, "Default Jatuh Tempo": the default number of days until a
// purchase ("Pembelian", option default_due_date_b) and a sale ("Penjualan",
// default_due_date_j) fall due, whole days from 1 to 30. "Save" (default) writes both;
// "Batal" writes nothing.

#include "platform/widgets/modal_dialog.h"

class QPushButton;
class QSpinBox;

// The days an option holds, kept within 1-30; 3 when it is missing or not a number.
int DueDays(const QString &optionText);

class TFDefaultJatuhTempo : public TagDialog
{
    Q_OBJECT
public:
    explicit TFDefaultJatuhTempo(QWidget *parent = nullptr);

    // Read by ShowDefaultJatuhTempo once the dialog is accepted.
    QSpinBox *pembelianEdit() const { return m_pembelian; }
    QSpinBox *penjualanEdit() const { return m_penjualan; }

private:
    QSpinBox *m_pembelian = nullptr;
    QSpinBox *m_penjualan = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_batalButton = nullptr;
};

void ShowDefaultJatuhTempo(QWidget *parent = nullptr);
