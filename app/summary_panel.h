#pragma once
// The balance summary "Ringkasan": a small captioned panel in the lower left corner of
// the main window's work area, over the slideshow and behind the child windows, with the unit's "Kas", "Bank" and "L
// (R)" over the calendar year so far on the page "Saldo Umum" and its deposits at the airline agents on the page
// "Deposit". It is hidden at start; "Quick Menu" calls it back, its minimise button hides it. While it is shown its
// figures are read again every 6.5 seconds; a refresh never runs twice at once, and a failure that repeats at every
// tick is shown once (RefreshGuard). A refresh first reads what the figures rest on (the change mark of the unit's
// lines, the chart, the days: ReadSaldoRingkasanStamp); when that is as at the last read, the figures shown are still
// right and the books are not read again. It keeps its distance from the bottom of the main window when the window is
// resized.

#include "core/refresh_guard.h"

#include <QDate>
#include <QFrame>
#include <QTimer>
#include <QVariantList>

#include <optional>

class DataGrid;
class DataSet;
class DbConnection;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

class SummaryPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int RefreshMilliseconds = 6500;

    // parent: the viewport of the work area: the panel lies on its background, and the
    // child windows, its siblings, stay in front of it.
    explicit SummaryPanel(QWidget *parent);

    // Reads the three figures and the deposits of the current unit. Server errors throw
    // DbError.
    void refreshSaldo();
    // refreshSaldo through the guard: errors shown as the guard's setting says; false
    // when it did not run or failed.
    bool refreshGuarded(RefreshGuard::Errors errors);

    // At login: the figures (an error is shown, the login goes on) and the timer on.
    void startRefresh();
    // At log off: the timer off.
    void stopRefresh();

    // "Quick Menu": the figures, then the panel with its top left corner at the point of
    // its parent, on its page "Saldo Umum", shown behind the child windows.
    void callBack(const QPoint &topLeft);

    DataSet *depositDataSet() const { return m_deposit; }
    QTimer &refreshTimer() { return m_timer; }
    // How many refreshes read the figures from the books (those that found them unchanged
    // do not count).
    int figureReads() const { return m_figureReads; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCaption();
    QWidget *buildSaldoPage();
    QWidget *buildDepositPage();
    void attachMenu(QWidget *widget);
    void refreshDeposit(DbConnection &connection, const QString &unit);

    QLineEdit *m_kas = nullptr;
    QLineEdit *m_bank = nullptr;
    QLineEdit *m_labaRugi = nullptr;
    QTabWidget *m_pages = nullptr;
    DataGrid *m_depositGrid = nullptr;
    DataSet *m_deposit = nullptr;
    DbConnection *m_depositConnection = nullptr;  // the connection the deposit query is set on
    QToolButton *m_minimize = nullptr;
    QMenu *m_menu = nullptr;
    QTimer m_timer;
    RefreshGuard m_guard;

    // What the figures shown were read for: the connection, the unit, the day and the
    // stamp. Empty until a read succeeds, and emptied when one starts.
    struct ReadFor
    {
        DbConnection *connection = nullptr;
        QString unit;
        QDate day;
        QVariantList stamp;
        bool operator==(const ReadFor &) const = default;
    };
    std::optional<ReadFor> m_shown;
    int m_figureReads = 0;
};
