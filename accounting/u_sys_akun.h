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

#include "core/forms/list_window.h"

#include <QString>

class TFSysAkun : public ListWindow
{
    Q_OBJECT
public:
    // The list's actions (action(name)): acClose, acActive, acNew, acInsertChild, acEdit,
    // acHapus, acRefresh, acFind, acGL, acInfoUsage, acCopy, acPaste, acViewBalance,
    // acNewJurnal. Its grid is gep, its search edit ButtonedEdit1.
    explicit TFSysAkun(QWidget *parent = nullptr);
    ~TFSysAkun() override;

protected:
    SqlCondition listQuery() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildView();

    QString currentKode() const;
    void newAccount(bool belowCurrent);
    void editAccount();
    void deleteAccount();
    void showUsage();
    void openLedger();
    void findText();
};

// The window as the partner editors show it: a modal dialog of 70 % of the screen's
// width and 60 % of its height, centred on the screen; nothing is handed back.
void ShowSysAkunModal(QWidget *parent = nullptr);
