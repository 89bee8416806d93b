#pragma once
// TFNrcSaldo, "Neraca Saldo": the trial balance of the current work unit between two
// dates, one row per account of the chart as the database's gen_neraca_saldo gives it:
// the balance before the first date, its change and the balance at the last date (each
// from the unit's book start, by the account's own side), so that a row's figures are
// the opening, movement and last running balance of the account's ledger for the same
// dates. Detail opens that ledger.
//
// The dates are sent as they stand, also when the first lies after the second. A list of
// two dates as the journal list is (ListWindow); when the database refuses, the grid
// stays empty and the error passes on to the user.

#include "core/forms/list_window.h"

class QCheckBox;

class TFNrcSaldo : public ListWindow
{
    Q_OBJECT
public:
    // The window's actions by name (action(name)): acClose, acRefresh, acDetail, acAdd,
    // acEdit, acDelete, acPrint. Its widgets by object name: the grid gerek, the dates dp1
    // and dp2, the check box cbKenaikan.
    explicit TFNrcSaldo(QWidget *parent = nullptr);
    ~TFNrcSaldo() override;

protected:
    SqlCondition listQuery() const override;

private:
    void buildActions();
    void buildColumns();
    void buildFilter();
    void applyChangeColumns();
    void showDetail();

    QCheckBox *m_showChange = nullptr;
};
