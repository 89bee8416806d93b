#pragma once
// TFNeraca, "Neraca": the balance sheet of the current work unit at "Dan Tanggal", or with
// "Bandingkan Dengan Periode Sebelumnya" beside the balance sheet at "Periode Tanggal",
// with the change and the change in percent. The rows come from the database's
// gen_neraca; printed with the templates ak_nr (one date) and ak_nr_2 (two dates).
//
// Grid columns: 0 the account; 1 and 2 the balance (accounts and subtotals, totals); in
// the comparison view 1 and 2 hold the earlier balance, 3 and 4 the later one, 5 the
// change and 6 the percentage. Switching the view does not read the database again.

#include "accounting/statement_window.h"

class TFNeraca : public StatementWindow
{
    Q_OBJECT
public:
    explicit TFNeraca(QWidget *parent = nullptr);

    bool isComparison() const;
    Report &prepareReport() override;

protected:
    void readRows(bool showEmpty) override;
    void applyView() override;

private:
    void addAmountColumn(const QString &name, int width, const std::function<QString(const DataSet &, int)> &text);

    QCheckBox *m_ckDual = nullptr;
};
