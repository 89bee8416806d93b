#pragma once
// TFPiutang, "Data Piutang": the receivables of one customer of the current work unit
// over a period, with the opening balance and a running balance, beside the customers
// grouped by category.
//
// The statement lists the customer's lines of vw_customer_piutang (receivable journals
// entered for the customer, the journals of his bookings and of their payments, on his
// receivable account) in booking order (date, journal, line). The opening balance is
// the sum of the same customer's lines from the unit's book start to the day before the
// first date, so two customers sharing one receivable account each see only their own.
// The running balance is worked out here over the ordered rows.
//
// Refresh (F5) follows the focus: in the customer list it reloads the list, elsewhere the
// statement of the current customer; a double click on a customer shows his statement.
// "Add" opens the receivable journal entry, "Detail..." (or a double click on a line) the
// journal of the line.

#include <QDate>
#include <QList>
#include <QPair>
#include <QWidget>

class DataSet;
class QAction;
class QDateEdit;
class QMenu;
class QTabWidget;
class QToolBar;
class TDBGridEh;

// The balance after each line: the opening plus the debits less the credits so far,
// added in whole cents.
QList<double> PiutangRunningBalance(double opening, const QList<QPair<double, double>> &debetKredit);

// The first date to keep when the last date is changed: the first date itself, or
// 1 January of the last date's year when the last date lies before it.
QDate PiutangStartForEnd(const QDate &start, const QDate &end);

class TFPiutang : public QWidget
{
    Q_OBJECT
public:
    explicit TFPiutang(QWidget *parent = nullptr);
    ~TFPiutang() override;

    // Reloads the customer list or the statement, as the focus says.
    void refresh();
    // Reloads the customers, returning to the current one when he is still there.
    void loadCustomers();
    // Reloads the statement of the current customer ("Tidak ada data customer..."
    // without one).
    void loadStatement();

    DataSet *customers() const { return m_customers; }
    DataSet *statement() const { return m_statement; }
    double openingBalance() const { return m_opening; }
    // acClose, acRefresh, acDelete, acAdd, acDetail, acPrint, acEdit, acSupp, acFind.
    QAction *action(const QString &name) const;

    // The double click on a customer: his statement, errors passed over silently.
    void customerDoubleClicked();
    // "Add": the receivable journal entry, when the user has the right of its menu item.
    void openReceivableEntry();
    // "Detail...": the journal of the current line; the statement is read again when a
    // correction was saved.
    void showJournal();

private:
    void buildActions();
    void buildView();
    void datesChanged(QDateEdit *changed);

    DataSet *m_customers = nullptr;
    DataSet *m_statement = nullptr;
    double m_opening = 0;
    TDBGridEh *m_customerGrid = nullptr;
    TDBGridEh *m_statementGrid = nullptr;
    TDBGridEh *m_umumGrid = nullptr;
    DataSet *m_umum = nullptr;
    QTabWidget *m_pages = nullptr;
    QDateEdit *m_dp1 = nullptr;
    QDateEdit *m_dp2 = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_statementMenu = nullptr;
    QMenu *m_customerMenu = nullptr;
};
