#pragma once
// TFPilihAKun, "Pilih Rekening": picks one posting account of the chart of accounts (an
// active account of level 5), optionally only among given code prefixes.
//
// The grid shows "Kode" (the dotted code), "Rekening" and "Tipe Saldo Normal" ("Debet"
// or "Kredit"), with its search panel (a letter or digit typed in the grid opens it) and
// sort markers. "OK", Enter in the grid or a double click on a row accepts; "Batal" or
// Escape cancels.

#include "core/records/akun.h"
#include "platform/data/sql_condition.h"
#include "platform/widgets/modal_dialog.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class DataSet;
class QPushButton;
class TDBGridEh;

// The prefix condition of the account query, with its values bound: for "111,112"
// the text "( (a.kode like :pfx0) or (a.kode like :pfx1)) and " with pfx0 = "111%" and
// pfx1 = "112%". Each item is trimmed and loses one trailing "%"; empty items are
// skipped (they would match every account). No prefix gives an empty condition.
using PrefixCondition = SqlCondition;
PrefixCondition BuildPrefixCondition(const QString &prefixes);

// The account query with the condition in place of its "%pfx%".
QString PilihAkunSql(const QString &condition);

class TFPilihAKun : public TagDialog
{
    Q_OBJECT
public:
    explicit TFPilihAKun(QWidget *parent = nullptr);

    // Reads the accounts the prefixes allow; false when there is none.
    bool load(const QString &prefixes);

    DataSet *accounts() const { return m_accounts; }

    void okClicked() { done(TagAccepted); }
    // The current row as an account record; a cleared record when there is no row.
    TAkun chosenAccount() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataSet *m_accounts = nullptr;
    TDBGridEh *m_grid = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Clears the record; shows the accounts the comma-separated prefixes allow ("111,112";
// empty for all posting accounts) and fills the record with the one chosen. Callers
// test id > 0. Without any such account: the information "Belum ada rekening. Silahkan
// atur rekening dulu." and no dialog.
void PilihAkun(const QString &prefixes, TAkun &akun, QWidget *parent = nullptr);
