#pragma once
// TFRefBank, "Daftar Master Data Bank": the banks, edited directly in the grid; each
// cell is written to ref_bank as soon as it is posted (a refused edit is dropped and
// shown in the "Error" box). "Add" shows a new empty row and puts its first cell into
// editing; the row is written when the user leaves it or starts another action, and
// Esc, or leaving it without typing, abandons it (nothing is written). "Edit" (F2)
// edits the current cell, "Delete" deletes the rows ticked in the grid after asking. The search edit above the grid
// lists the banks whose name holds its text (any case; "%" and "_" are taken as typed); a letter or digit typed in the
// grid starts a new search with it, Down in the search edit goes back to the grid. "Setup Rekening Bank" opens the bank
// accounts window.

#include "core/forms/list_window.h"

#include <QString>

class QAction;

class TFRefBank : public ListWindow
{
    Q_OBJECT
public:
    explicit TFRefBank(QWidget *parent = nullptr);

    void addClicked();
    void editClicked();
    void findClicked();

protected:
    SqlCondition listQuery() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The window as a child window of the main window, maximized.
TFRefBank *OpenRefBank();
