#pragma once
// The rule a new password must pass in the change-password dialog. The checks run in a
// fixed order; the first that fails gives its message and the field to focus.
//
//   1. the current password is not the user's ("Password saat ini tidak sesuai!")
//   2. new and confirmation differ ("Kata sandi baru dan konfirmasi harus sama.")
//   3. the new password is the current one ("Password baru sama dengan yang lama.")
//   4. empty, only when a password is forced ("Password harus diisi")
//   5. shorter than the minimum ("Minimum password %d karakter")
//   6. the new password, lower-cased, occurs anywhere in "1234567890321654987test"
//      followed by the lower-cased display name and login ("Password baru tidak valid!"
//      with the three reasons)
//
// Passwords are compared through their hashes (the user's password is kept only as one),
// exactly: letter case matters.

#include <QString>

enum class PasswordField { None, Current, New, Confirmation };

struct PasswordChange
{
    QString current;  // as typed
    QString newPassword;
    QString confirmation;
};

struct PasswordRuleUser
{
    QString passwordHash;  // of the password the user has now
    QString userName;      // display name
    QString userLogin;
};

struct PasswordRuleSettings
{
    int minimumLength = 5;
    bool forcePassword = false;
};

struct PasswordCheck
{
    bool ok = true;
    QString message;
    PasswordField focus = PasswordField::None;
};

PasswordCheck CheckNewPassword(const PasswordChange &change, const PasswordRuleUser &user,
                               const PasswordRuleSettings &settings = {});

// The text rule 6 searches: the digit runs and "test", then the names, lower-cased.
QString ForbiddenPasswordText(const QString &userName, const QString &userLogin);
