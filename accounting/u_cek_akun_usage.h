#pragma once
// TFCekAkunUsage, "Cek Perkiraan": per column of the database that holds account codes
// (the foreign keys to sys_akun.kode and the role accounts of partners and journal
// types, as check_column_dependants lists them), how many rows use the account or any
// account below it.

#include "core/records/akun.h"
#include "platform/widgets/modal_dialog.h"

#include <QString>

class DataSet;
class QLabel;
class QPushButton;
class TButtonedEdit;
class TDBGridEh;

// The count statement of one using column: the table (qualified by its schema) and the
// column quoted as identifiers, the code prefix bound as :prefix.
QString UsageCountSql(const QString &schema, const QString &table, const QString &column);

class TFCekAkunUsage : public TagDialog
{
    Q_OBJECT
public:
    explicit TFCekAkunUsage(QWidget *parent = nullptr);

    // Shows the account and counts its use.
    void showAccount(const TAkun &akun);
    // Counts the rows of every using column whose code begins with the account's
    // significant digits (its code prefix of its level).
    void countUsage();

    DataSet *usage() const { return m_usage; }

private:
    TAkun m_akun;
    TButtonedEdit *m_eAkun = nullptr;
    QLabel *m_label = nullptr;
    DataSet *m_usage = nullptr;
    TDBGridEh *m_grid = nullptr;
    QPushButton *m_ok = nullptr;
};

// Shows where the account of the code is used. An unknown code shows "Kode akun tidak
// valid!" and no dialog.
void ShowAkunUsage(const QString &code, QWidget *parent = nullptr);
