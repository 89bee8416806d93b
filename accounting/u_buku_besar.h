#pragma once
// TFBukuBesar, "Buku Besar": the general ledger of one account and all its sub-accounts
// for the current work unit and a period, every journal line in booking order (booking
// date, voucher date, journal id, line id) with a running balance that starts from the
// account's balance on the day before the period. Beside it an account tree picks
// another account.
//
// The running balance is summed by a window function in that order, never by user
// variables inside the SELECT (the server evaluates those in storage order, not in the
// order asked for). Each line moves the balance by the normal side of its own account:
// debit minus credit for a D account, credit minus debit for a K account, so a
// credit-side sub-account under a debit-side group moves it its own way. The sum is kept
// exact; each row shows it rounded to cents.
//
// Callers create a window, hide the tree when they hand over the account
// (ShowCOA(false)), call LoadGL and register it (OpenBukuBesar does all three).

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class Report;

// The period every statement window opens on: from the start of the unit's fiscal year
// (its start in today's year, or one year earlier when that lies after today) to today.
struct LedgerPeriod
{
    QDate from;
    QDate to;
};
LedgerPeriod FiscalPeriodUpTo(const QDate &fiscalStartThisYear, const QDate &today);
LedgerPeriod CurrentFiscalPeriod(const QString &unit, const QDate &today = QDate::currentDate());

// The two statements the ledger sends: the balance before the period (bound :prefix,
// :kdunit, :t1) and the lines of the period with the running balance (also :opening and
// :t2). For the benchmark of large books and the tests.
QString LedgerOpeningSql();
QString LedgerLinesSql();

class TFBukuBesar : public QWidget
{
    Q_OBJECT
public:
    explicit TFBukuBesar(QWidget *parent = nullptr);
    ~TFBukuBesar() override;

    // Shows or hides the account tree with its splitter (the "Show COA" check follows).
    void ShowCOA(bool show);
    bool isCOAShown() const;

    // Loads the ledger of the account for the period. A blank code does nothing; a code the
    // chart does not hold keeps the window's previous account (none at first: an empty
    // ledger). The date pickers take the period without loading a second time.
    void LoadGL(const QString &code, const QDate &from, const QDate &to);

    // The account shown (empty: none yet), its dotted code and name, and the period.
    QString account() const;
    QString accountText() const;  // "1.1.1.00.00 - Kas"
    QDate periodStart() const;
    QDate periodEnd() const;
    // The balance on the day before the period, and the last running balance.
    double openingBalance() const;
    double closingBalance() const;

    // The window's actions by name: acClose, acRefresh, acShowCOA, acDetail, Action1,
    // acPrint, acJurnal, acDelete. Its widgets by object name: the ledger grid gGL, the
    // account tree gCOA with its search eCariCOA, the dates dp1 and dp2, ToolBar1 and
    // PopupMenu1.
    QAction *action(const QString &name) const;

    // Re-reads the chart of accounts into the tree, under the current search.
    void refreshTree();
    // The ledger report with this window's rows, texts and balances, ready to be shown,
    // printed or exported; after the same checks as Print. Null when a check stopped it
    // (the user was told why).
    Report *prepareLedgerReport();

signals:
    // Sent after every load of the ledger rows.
    void ledgerLoaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildActions();
    void buildView();
    QWidget *buildTree();
    QWidget *buildLedger();
    QAction *addFormAction(const QString &name, const QString &caption, const QKeySequence &shortcut);

    void readLedger();
    void applySearch();
    void pickTreeAccount();
    void datesChanged();
    void swapJournals();
    // Opens the journal of the current line; re-reads the ledger after a saved correction.
    void showJournal();
    void print();

    // The window's widgets and state (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// A new ledger window for the account and period, without the tree, registered with the
// main window (the chart of accounts, the trial balance and the statements open it so).
TFBukuBesar *OpenBukuBesar(const QString &code, const QDate &from, const QDate &to);

// The ledger of the cash accounts (the prefix PREFIX_KAS padded with "0" to seven
// characters) over the current fiscal year up to today, with the tree: "Buku Besar" of
// the main menu.
TFBukuBesar *OpenBukuBesarKas();
