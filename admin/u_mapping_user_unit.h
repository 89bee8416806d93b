#pragma once
// TFMapingUserUnit, "Mapping Unit Kerja Per User": per user, the default work unit
// (sys_user.unit), the access to consolidated data (sys_user.kons_akses) and the work
// units he may choose at login (ref_unit_user, which the login's unit list reads).
//
// "Profil User" lists the profiles, "Nama User" the chosen profile's users ("Admin" is
// never listed). A change of "Unit Kerja Default" or "Akses Data Konsolidasi?" is written
// to the user's row when another user (or profile) is chosen or on "OK"; closing the
// window by its frame drops it. The access list's pop-up menu: "Add" (Insert) adds a unit
// picked from the units (the same unit may be added twice), "Delete Selected" (Ctrl+Del)
// removes the ticked rows and "Delete All" (Ctrl+Shift+Del) every row, both after a
// question. Each change of the access list is written at once, on its own
// (core/records/user_unit_writer.h).

#include "platform/widgets/modal_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DataSet;

class TFMapingUserUnit : public TagDialog
{
    Q_OBJECT
public:
    explicit TFMapingUserUnit(QWidget *parent = nullptr);
    ~TFMapingUserUnit() override;

    // Reads the profiles (only that one when profileId is not 0) and their users (only
    // that login when it is not empty), and shows the first user.
    void load(int profileId, const QString &login);

    // The user shown; an empty login when none.
    QString shownLogin() const;

    void addClicked();
    void deleteSelectedClicked();
    void deleteAllClicked();
    void okClicked();

    DataSet *accessRows() const;

private:
    struct UserRow;

    void buildWidgets();
    void loadUnits();
    void showProfileUsers();
    QStringList usersWithoutProfile() const;         // their logins, within the login filter
    int profileOfLogin(const QString &login) const;  // its profile's id, or the entry of none
    void showUser();
    void readAccess();
    // Writes the shown user's changed unit and access; false (the user told, his row
    // read again) when another user changed or deleted it meanwhile.
    bool writePendingUser();
    void readUserAgain(UserRow &user);
    void deleteAccessRows(const QList<int> &rows);  // rows of the access list
    const UserRow *currentUser() const;

    struct Private;
    const std::unique_ptr<Private> d;
};

// Shows the dialog: profile 0 and an empty login show every profile and user. Called
// from "Akses Unit Kerja..." and after the users dialog added a user (with his profile
// and login). Database errors are shown in the error box.
void ShowMapingUserUnit(int profileId, const QString &login, QWidget *parent = nullptr);
