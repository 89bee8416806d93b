/*
 * Fills the users list and handles its buttons through UserStore. readRows loads the profiles
 * before the users, so cellsOf can show each user's group name from m_profiles, and the edit
 * dialog gets that same list. Edits and deletes hand the store the row as it was read; afterwards
 * the list is reloaded whether the store accepted the change or refused it.
 */
#include "platform/login/users_dialog.h"

#include "platform/login/user_edit_dialog.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/modal_dialog.h"

#include <QScopeGuard>

TFUsers::TFUsers(const UserAdminContext &context, QWidget *parent)
    : UserListDialog(context, QStringLiteral("FUsers"), QStringLiteral("Data User"),
                     {QStringLiteral("Login"), QStringLiteral("Nama"), QStringLiteral("Email"),
                      QStringLiteral("Grup User"), QStringLiteral("Hak Penuh")},
                     parent)
{
    // refresh() runs here rather than in the base constructor, because only here does it reach
    // this class's readRows and cellsOf overrides.
    refresh();
}

QList<UserRecord> TFUsers::readRows()
{
    m_profiles = m_store.profiles();
    return m_store.users();
}

QStringList TFUsers::cellsOf(const UserRecord &row) const
{
    QString group;
    // A user whose profileId matches no profile shows an empty group.
    for (const UserRecord &profile : m_profiles) {
        if (profile.id == row.profileId)
            group = profile.name;
    }
    return {row.login, row.name, row.email, group, row.privileged ? QStringLiteral("Ya") : QString()};
}

bool TFUsers::selectLogin(const QString &login)
{
    for (const UserRecord &row : rows()) {
        // The comparison is exact, so letter case must match.
        if (row.login == login)
            return selectId(row.id);
    }
    return false;
}

void TFUsers::addClicked()
{
    TFUserEdit edit(m_store, UserRecord(), m_profiles, m_context.passwordRule.minimumLength, this);
    if (ExecModal(edit) != TagAccepted)
        return;
    const UserRecord row = edit.record();
    const int id = m_store.addUser(row, edit.password());
    // The list is rebuilt before selecting, so the new id can be found among the rows.
    refresh();
    selectId(id);
    // The hook runs only after the row was stored, and with the values as entered.
    if (m_context.onAddUser)
        m_context.onAddUser(row.profileId, row.login);
}

void TFUsers::editClicked()
{
    const UserRecord *row = current();
    if (!row)
        return;
    TFUserEdit edit(m_store, *row, m_profiles, m_context.passwordRule.minimumLength, this);
    if (ExecModal(edit) != TagAccepted)
        return;
    // A copy is needed because row points into the list, which refresh() replaces.
    const UserRecord asRead = *row;
    // Refreshed whatever the outcome: after a refusal the list shows the row as it now is.
    auto reload = qScopeGuard([this] { refresh(); });
    RunAction([&] { m_store.updateUser(edit.record(), asRead, edit.password()); });
}

void TFUsers::deleteClicked()
{
    const UserRecord *row = current();
    if (!row)
        return;
    // isAdmin ignores letter case, so "admin" is protected too.
    if (row->isAdmin()) {
        ShowPeringatan(QStringLiteral("User %1 tidak dapat dihapus.").arg(row->login));
        return;
    }
    if (ShowKonfirmasi(QStringLiteral("Hapus user %1?").arg(row->login)) != mrYa)
        return;
    const UserRecord asRead = *row;
    auto reload = qScopeGuard([this] { refresh(); });
    RunAction([&] { m_store.deleteUser(asRead); });
}
