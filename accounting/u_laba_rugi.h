#pragma once
// TFLabaRugi, "Laba (Rugi)": the profit and loss statement of the current work unit from
// "Dari Tanggal" to "Sampai Tanggal". The rows come from the database's gen_nrlr; the
// profit or loss of the period, from get_saldo_lr_kini, stands under both amount columns
// (the closing row of the statement equals it). Printed with the template ak_lr.

#include "accounting/statement_window.h"

class TFLabaRugi : public StatementWindow
{
    Q_OBJECT
public:
    explicit TFLabaRugi(QWidget *parent = nullptr);

    Report &prepareReport() override;

protected:
    void readRows(bool showEmpty) override;
};
