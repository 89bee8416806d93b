#pragma once
// Password hashes as the users table keeps them: the md5 of the password's UTF-8 bytes
// as 32 lower-case hex digits, the same text the server's md5() gives on a utf8mb4
// connection. The form is fixed by existing user tables; it is unsalted and weak, which
// is accepted for compatibility.

#include <QString>

QString PasswordHash(const QString &password);

// Whether the typed password is the one of the hash (exact: letter case matters).
bool PasswordMatches(const QString &typed, const QString &hash);
