#pragma once
// TFNrcSaldo, "Neraca Saldo": the trial balance of the current work unit between two
// dates, one row per account of the chart as the database's gen_neraca_saldo gives it:
// the balance before the first date, its change and the balance at the last date (each
// from the unit's book start, by the account's own side), so that a row's figures are
// the opening, movement and last running balance of the account's ledger for the same
// dates. Detail opens that ledger.
//
// The dates are sent as they stand, also when the first lies after the second.

#include <QWidget>

class DataSet;
class QAction;
class QCheckBox;
class QDateEdit;
class QMenu;
class QToolBar;
class TDBGridEh;

class TFNrcSaldo : public QWidget
{
    Q_OBJECT
public:
    explicit TFNrcSaldo(QWidget *parent = nullptr);
    ~TFNrcSaldo() override;

    // Re-reads the trial balance for the current unit and dates. When the database
    // refuses, the grid stays empty and the error passes on to the user.
    void refresh();

    // The window's actions by name: acClose, acRefresh, acDetail, acAdd, acEdit,
    // acDelete, acPrint. Its widgets by object name: the grid gerek, the dates dp1 and
    // dp2, the check box cbKenaikan.
    QAction *action(const QString &name) const;

private:
    void buildActions();
    void buildView();
    QAction *addFormAction(const QString &name, const QString &caption, const QKeySequence &shortcut);
    void applyChangeColumns();
    void showDetail();

    DataSet *m_rows = nullptr;
    TDBGridEh *m_grid = nullptr;
    QDateEdit *m_dp1 = nullptr;
    QDateEdit *m_dp2 = nullptr;
    QCheckBox *m_showChange = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
};
