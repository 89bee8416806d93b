#pragma once
// TFSysAkun, "Daftar Rekening": the chart of accounts (sys_akun, shared by every work
// unit). The user browses and searches it, adds accounts beside or below the current
// one, edits and deletes them, and sees where an account is used.
//
// The list is re-read from the server whenever "Yang Aktif" is toggled or the search
// text changes; the name search ignores case. A letter or digit typed in the grid
// starts a new search with that character; Up or Down in the search edit go back to the
// grid. Rows can be ticked apart from the current row: deleting and the usage check
// refuse while any row is ticked, editing while more than one is.
//
// The window lives as a child window of the main window (OpenChild<TFSysAkun>()) or
// inside a modal dialog (ShowSysAkunModal); "Close" closes whichever holds it.

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class DataSet;
class QAction;
class QMenu;
class QToolBar;
class TButtonedEdit;
class TDBGridEh;

// The condition of the list: the active part and the name search, joined by " and ".
// The search text, when not blank, is bound as :cari ("%" + the text upper-cased + "%").
struct SysAkunFilter
{
    QString where;
    QVariant cari;  // null: no search
};
SysAkunFilter BuildSysAkunFilter(bool activeOnly, const QString &searchText);
QString SysAkunSql(const QString &where);

class TFSysAkun : public QWidget
{
    Q_OBJECT
public:
    explicit TFSysAkun(QWidget *parent = nullptr);
    ~TFSysAkun() override;

    // Re-reads the list under the current condition and returns to the current row
    // when it is still there.
    void refresh();

    DataSet *qAkun() const { return m_akun; }
    TDBGridEh *gep() const { return m_grid; }
    TButtonedEdit *searchEdit() const { return m_search; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *popupMenu() const { return m_popup; }

    // The window's actions by name: acClose, acActive, acNew, acInsertChild, acEdit,
    // acHapus, acRefresh, acFind, acGL, acInfoUsage, acCopy, acPaste, acViewBalance,
    // acNewJurnal.
    QAction *action(const QString &name) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildView();
    QAction *addFormAction(const QString &name, const QString &caption, const QKeySequence &shortcut);

    QString currentKode() const;
    void newAccount(bool belowCurrent);
    void editAccount();
    void deleteAccount();
    void showUsage();
    void openLedger();
    void findText();
    void closeForm();
    void guarded(const std::function<void()> &work);

    DataSet *m_akun = nullptr;
    TDBGridEh *m_grid = nullptr;
    TButtonedEdit *m_search = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
};

// The window as the partner editors show it: a modal dialog of 70 % of the screen's
// width and 60 % of its height, centred on the screen; nothing is handed back.
void ShowSysAkunModal(QWidget *parent = nullptr);
