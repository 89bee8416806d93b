#pragma once
// TFCatCustomer (window name "FCatCustomer"), "Kategori Customer": the customer
// categories with the number of customers in each (and their sum under the grid). A
// category's name is edited in its cell and written when the cell is left; "&Insert"
// adds a row whose name is typed in place and written the same way, "&Refresh" reads
// the list again. A name the server refuses, or a blank one, is not written: the user is
// told why and the row shows what is stored. Categories are not deleted here (customers
// keep their category); "Pindahkan && Hapus" is there and does nothing.

#include "platform/data/data_set.h"
#include "platform/widgets/modal_dialog.h"

class QMenu;
class QPushButton;
class TDBGridEh;

class TFCatCustomer : public TagDialog
{
    Q_OBJECT
public:
    explicit TFCatCustomer(QWidget *parent = nullptr);

    void refreshClicked();
    // "&Insert": a new row, its name cell in editing.
    void insertClicked();

private:
    void rowPosted();
    void writePending();
    void dropAbandonedRow();

    DataSet *m_rows = nullptr;
    TDBGridEh *m_grid = nullptr;
    QMenu *m_popup = nullptr;
    QPushButton *m_moveDelete = nullptr;
    bool m_inserting = false;    // the empty row of "&Insert" is being posted
    bool m_postedBlank = false;  // the row the user posted last has no name
    Bookmark m_newRow;           // the row of "&Insert" until its name is written
};

void ShowCatCustomer(QWidget *parent = nullptr);
