#pragma once
// TFDaftarJurnal, "Daftar Jurnal": the journals of the current work unit booked in a
// period, each as a header row, its line rows and a total row, as the database's
// gen_jurnal_list lays them out. The user swaps the order of two journals (two ticked
// rows name their journals) and opens the journal entry windows from the "Jurnal"
// drop-down, which offers the main window's own "Transaksi" items: the same actions, so
// an item the user has no right to is disabled there too.
//
// gen_jurnal_list takes its dates as exclusive bounds: the window sends the day before
// the first date and the day after the last.

#include <QDate>
#include <QString>
#include <QWidget>

class DataSet;
class QAction;
class QDateEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TDBGridEh;

// What a cell of the list shows for a row of the kind (tipe, any case): a header leaves
// the amounts blank; a line shows its text indented by eight blanks, its account and
// amounts, and nothing else; a total shows "Transaksi by: <user>.      Jumlah: " with
// the account and amounts, and nothing else. `text` is the cell as the grid writes it.
QString DaftarJurnalCellText(const QString &tipe, const QString &field, const QString &text, const QString &user);

// The statement the list sends for the unit's journals booked from..to (both days
// included).
QString DaftarJurnalCall(const QString &unit, const QDate &from, const QDate &to);

class TFDaftarJurnal : public QWidget
{
    Q_OBJECT
public:
    explicit TFDaftarJurnal(QWidget *parent = nullptr);
    ~TFDaftarJurnal() override;

    // Re-reads the list for the current unit and dates, returning to the current row.
    void refresh();

    DataSet *mJurnal() const { return m_jurnal; }
    TDBGridEh *gGL() const { return m_grid; }
    QDateEdit *dp1() const { return m_dp1; }
    QDateEdit *dp2() const { return m_dp2; }
    QToolButton *jurnalButton() const { return m_jurnalButton; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *popupMenu() const { return m_popup; }

    // The window's actions by name: acClose, acRefresh, acDelete, acPrint, acGroup,
    // Action1.
    QAction *action(const QString &name) const;

signals:
    // Sent after every read of the list.
    void listLoaded();

private:
    void buildActions();
    void buildView();
    QAction *addFormAction(const QString &name, const QString &caption, const QKeySequence &shortcut);

    void swapJournals();
    void print();
    void closeForm();

    DataSet *m_jurnal = nullptr;
    TDBGridEh *m_grid = nullptr;
    QDateEdit *m_dp1 = nullptr;
    QDateEdit *m_dp2 = nullptr;
    QToolButton *m_jurnalButton = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
};
