/*
 * Runs the new-password checks in order and returns the first failure with its message and field.
 * When all checks pass, it returns a default PasswordCheck, which is ok.
 */
#include "platform/login/password_rule.h"

#include "platform/login/password_hash.h"

namespace {

PasswordCheck failure(const QString &message, PasswordField focus)
{
    return PasswordCheck{false, message, focus};
}

}  // namespace

QString ForbiddenPasswordText(const QString &userName, const QString &userLogin)
{
    return QStringLiteral("1234567890321654987test") + userName.toLower() + userLogin.toLower();
}

PasswordCheck CheckNewPassword(const PasswordChange &change, const PasswordRuleUser &user,
                               const PasswordRuleSettings &settings)
{
    // A user whose stored hash is empty fails this check every time, because PasswordMatches never
    // accepts an empty hash.
    if (!PasswordMatches(change.current, user.passwordHash))
        return failure(QStringLiteral("Password saat ini tidak sesuai!"), PasswordField::Current);
    if (change.newPassword != change.confirmation)
        return failure(QStringLiteral("Kata sandi baru dan konfirmasi harus sama."), PasswordField::New);
    if (PasswordMatches(change.newPassword, user.passwordHash))
        return failure(QStringLiteral("Password baru sama dengan yang lama."), PasswordField::New);
    if (settings.forcePassword && change.newPassword.isEmpty())
        return failure(QStringLiteral("Password harus diisi"), PasswordField::New);
    // size counts UTF-16 code units; with the default minimum of 5, "abcd" fails.
    if (change.newPassword.size() < settings.minimumLength)
        return failure(QStringLiteral("Minimum password %1 karakter").arg(settings.minimumLength), PasswordField::New);
    // This is a substring test on the lower-cased password. "321", "Test", or "Budi" for a user
    // with the login "budi" all fail here. "12345x" passes unless the names contain it.
    if (ForbiddenPasswordText(user.userName, user.userLogin).contains(change.newPassword.toLower()))
        return failure(QStringLiteral("Password baru tidak valid!"
                                      "\rPassword tidak boleh sama dengan username/nama Anda."
                                      "\rPassword tidak boleh kata \"test\"."
                                      "\rPassword tidak boleh angka berurutan."),
                       PasswordField::New);
    return {};
}
