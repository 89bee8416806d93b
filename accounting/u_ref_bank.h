#pragma once
// TFRefBank, "Daftar Master Data Bank": the banks, edited directly in the grid; each
// cell is written to ref_bank as soon as it is posted (a refused edit is dropped and
// shown in the "Error" box). "Add" writes a new empty row and puts its first cell into
// editing, "Edit" (F2) edits the current cell, "Delete" deletes the rows ticked in the
// grid after asking. The search edit above the grid lists the
// banks whose name holds its text (any case); a letter or digit typed in the grid starts
// a new search with it, Down in the search edit goes back to the grid. "Setup Rekening
// Bank" opens the bank accounts window.

#include <QString>
#include <QWidget>

class DataSet;
class QAction;
class QToolBar;
class TButtonedEdit;
class TDBGridEh;

// The list's statement: every bank, or (for a non-blank search) those whose name holds
// the text, bound as :cari (see BankSearchPattern), ordered by name.
QString RefBankSql(bool filtered);
// The LIKE pattern of a search text: "%text%" with "%", "_" and "!" in the text taken
// literally ("!" is the statement's escape character).
QString BankSearchPattern(const QString &text);

class TFRefBank : public QWidget
{
    Q_OBJECT
public:
    explicit TFRefBank(QWidget *parent = nullptr);

    // Re-reads the list with the search text, keeping the current row where it is still
    // listed.
    void refresh();
    void addClicked();
    void editClicked();
    void deleteClicked();
    void findClicked();

    TDBGridEh *grid() const { return m_grid; }
    DataSet *rows() const { return m_rows; }
    TButtonedEdit *searchEdit() const { return m_eCari; }
    QAction *action(const QString &caption) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();

    DataSet *m_rows = nullptr;
    TDBGridEh *m_grid = nullptr;
    QToolBar *m_toolBar = nullptr;
    TButtonedEdit *m_eCari = nullptr;
};

// The two windows as child windows of the main window, maximized.
TFRefBank *OpenRefBank();
