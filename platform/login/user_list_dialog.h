#pragma once
// The common frame of the users and the profiles dialogs: a list of sys_user rows and
// the buttons "Tambah", "Ubah", "Hapus", "Hak Akses" and "Tutup". The concrete dialog
// reads its rows, says what a row shows, and handles adding, changing and deleting;
// "Hak Akses" opens the rights editor for the current row (a privileged row has every
// right and is not edited).

#include "platform/login/user_admin.h"
#include "platform/login/user_store.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

class UserListDialog : public QDialog
{
    Q_OBJECT
public:
    QTableWidget *table() const { return m_table; }
    const QList<UserRecord> &rows() const { return m_rows; }  // in table order
    int currentId() const;                                    // 0 without a row
    bool selectId(int id);

    // Reads the rows again, keeping the current row when it is still there.
    void refresh();

    virtual void addClicked() = 0;
    virtual void editClicked() = 0;
    virtual void deleteClicked() = 0;
    void rightsClicked();

protected:
    UserListDialog(const UserAdminContext &context, const QString &objectName, const QString &caption,
                   const QStringList &headers, QWidget *parent);

    virtual QList<UserRecord> readRows() = 0;
    virtual QStringList cellsOf(const UserRecord &row) const = 0;

    const UserRecord *current() const;

    UserAdminContext m_context;
    UserStore m_store;

private:
    void buildWidgets(const QStringList &headers);

    QList<UserRecord> m_rows;
    QTableWidget *m_table = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_rightsButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
