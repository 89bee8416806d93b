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

#include "core/forms/list_window.h"

#include <QDate>
#include <QString>

// What a cell of the list shows for a row of the kind (tipe, any case): a header leaves
// the amounts blank; a line shows its text indented by eight blanks, its account and
// amounts, and nothing else; a total shows "Transaksi by: <user>.      Jumlah: " with
// the account and amounts, and nothing else. `text` is the cell as the grid writes it.
QString DaftarJurnalCellText(const QString &tipe, const QString &field, const QString &text, const QString &user);

// The statement the list sends for the unit's journals booked from..to (both days
// included), with its values.
SqlCondition DaftarJurnalCall(const QString &unit, const QDate &from, const QDate &to);

class TFDaftarJurnal : public ListWindow
{
    Q_OBJECT
public:
    // The list's actions (action(name)): acClose, acRefresh, acDelete, acPrint, acGroup,
    // Action1 ("Tukar Urutan"). Its grid is gGL, its dates dp1 and dp2, its drop-down
    // btnJurnal.
    explicit TFDaftarJurnal(QWidget *parent = nullptr);
    ~TFDaftarJurnal() override;

protected:
    SqlCondition listQuery() const override;

private:
    void buildActions();
    void buildColumns();
    void buildFilter();

    void swapJournals();
    void print();
};
