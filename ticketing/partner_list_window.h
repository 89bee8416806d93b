#pragma once
// PartnerListWindow: what the customer and supplier lists share. Their key is the id;
// their actions come in one order: "Close", the list's own (the customers'
// "Kategori..."), "Add" (Insert), "Edit" (F2, also a double click), "Delete" (Ctrl+Del),
// "Topup Saldo" (F7), "Refresh" (F5) and "Print" (Ctrl+P, there and doing nothing) on the
// tool bar; the pop-up menu holds Add, Edit, Topup Saldo, a line, then "Find" (Ctrl+F:
// the grid's search panel), Print, Refresh and Delete. "Add" reads the list again and
// stands on the row that was current before; "Edit" edits the current partner, when there
// is one, and reads the list again. The panel under the grid (its caption button folds it
// up) shows fields of the current row in read-only boxes.

#include "core/forms/list_window.h"

#include <QList>
#include <QPair>

class CollapsiblePanel;
class QAction;
class TButtonedEdit;

class PartnerListWindow : public ListWindow
{
    Q_OBJECT
public:
    // "Add": the list is read again and stands on the row that was current before.
    void addClicked();
    // "Edit": the current partner, when there is one.
    void editClicked();

protected:
    // table: what "Delete" deletes the selected rows from, by their id.
    PartnerListWindow(const QString &table, QWidget *parent);

    // The shared actions from "Add" on, after the list's own; topup is what "Topup
    // Saldo" does (nothing when empty).
    void addPartnerActions(std::function<void()> topup);
    // The partner's dialog, to add one or edit the one of the id.
    virtual void addPartner() = 0;
    virtual void editPartner(int id) = 0;
    // The id of the current row; 0 when the list stands on none.
    int currentId() const;

    // The panel under the grid ("pnlPerkiraan"), and a read-only box on it that shows
    // the field of the current row.
    CollapsiblePanel *addPanel(const QString &caption, int height);
    TButtonedEdit *addPanelBox(const QString &objectName, const QString &field, QWidget *parent);

private:
    void showPanelBoxes();

    QString m_table;
    QList<QPair<TButtonedEdit *, QString>> m_panelBoxes;
};
