/*
 * Turns a password into lower-case md5 hex and compares typed passwords against stored hashes.
 */
#include "platform/login/password_hash.h"

#include <QCryptographicHash>

namespace {

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

}  // namespace

QString PasswordHash(const QString &password)
{
    return md5Hex(password);
}

bool PasswordMatches(const QString &typed, const QString &hash)
{
    // An empty stored hash never matches. The stored hash is lower-cased first, so one kept in
    // upper-case hex still matches.
    return !hash.isEmpty() && PasswordHash(typed) == hash.toLower();
}
