#pragma once
// The session token: 32 lower-case hex digits that name the session's work tables
// (older versions named their statement tables <token>_tbl_neraca and
// <token>_tbl_laba_rugi; leftovers of those are dropped at log off). It is the md5 of the unit code (always
// "000" when it is made), the display name, the time as yyyyMMddHHmmsszzz and a random
// number from 0 up to, not including, 10241024, taken from the system's strong random
// source.

#include <QDateTime>
#include <QString>

constexpr quint32 SessionTokenRandomBound = 10241024;

QString SessionTokenSource(const QString &unitCode, const QString &userName, const QDateTime &now, quint32 random);
QString NewSessionToken(const QString &unitCode, const QString &userName);
