/*
 * Specialises the shared user list dialog to profiles. It supplies the rows and their single name
 * column, and it asks for names in an input box before adding, renaming or deleting through the
 * store.
 */
#include "platform/login/profiles_dialog.h"

#include "platform/widgets/input_box.h"
#include "platform/widgets/message_box.h"

TFProfiles::TFProfiles(const UserAdminContext &context, QWidget *parent)
    : UserListDialog(context, QStringLiteral("FProfiles"), QStringLiteral("Data Grup User"),
                     {QStringLiteral("Nama Grup")}, parent)
{
    refresh();
}

QList<UserRecord> TFProfiles::readRows()
{
    return m_store.profiles();
}

QStringList TFProfiles::cellsOf(const UserRecord &row) const
{
    return {row.name};
}

// Selects the first profile whose name matches exactly, letter case included; returns false when
// none does.
bool TFProfiles::selectName(const QString &name)
{
    for (const UserRecord &row : rows()) {
        if (row.name == name)
            return selectId(row.id);
    }
    return false;
}

bool TFProfiles::askName(QString &name)
{
    if (!InputQuery(QStringLiteral("Grup User"), QStringLiteral("Nama grup user:"), name))
        return false;
    // Names are trimmed and an empty result is rejected, so a name of spaces alone counts as no
    // name.
    name = name.trimmed();
    if (name.isEmpty()) {
        ShowPeringatan(QStringLiteral("Nama grup harus diisi."));
        return false;
    }
    return true;
}

void TFProfiles::addClicked()
{
    QString name;
    if (!askName(name))
        return;
    const int id = m_store.addProfile(name);
    refresh();
    // The list is reread first so that the new id is among the rows selectId searches.
    selectId(id);
}

void TFProfiles::editClicked()
{
    const UserRecord *row = current();
    if (!row)
        return;
    QString name = row->name;
    if (!askName(name))
        return;
    m_store.renameProfile(row->id, name);
    // After a rename, the list is reread but the renamed row is not selected again here.
    refresh();
}

void TFProfiles::deleteClicked()
{
    const UserRecord *row = current();
    if (!row)
        return;
    if (ShowKonfirmasi(
            QStringLiteral("Hapus grup user %1?\rUser dalam grup ini tidak lagi memiliki grup.").arg(row->name))
        != mrYa)
        return;
    m_store.deleteProfile(row->id);
    refresh();
}
