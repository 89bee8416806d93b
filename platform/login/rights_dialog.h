#pragma once
// TFRights, the rights editor of one user or profile: the menu items and actions of the
// program as a tree, each with a check box. "Simpan" stores the ticked items as the
// rights rows of the user or profile and closes with 1; "Batal" closes with 2. Rights
// rows for items the tree does not list are kept.

#include "platform/login/rights.h"

#include <QDialog>
#include <QSet>

class DbConnection;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFRights : public QDialog
{
    Q_OBJECT
public:
    TFRights(DbConnection &connection, const QString &module, int id, const QString &name,
             const QList<RightItem> &items, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    // The item of a right by its name; nullptr when the tree does not list it.
    QTreeWidgetItem *itemOf(const QString &name) const;
    QSet<QString> tickedNames() const;

    void saveClicked();
    void cancelClicked();

private:
    void buildWidgets();
    void fillTree(const QList<RightItem> &items, const QSet<QString> &granted);

    DbConnection &m_connection;
    QString m_module;
    int m_id = 0;
    QSet<QString> m_listed;
    QSet<QString> m_stored;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
