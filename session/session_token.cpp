/*
 * Joins the unit code, user name, time to the millisecond and a system random number into one
 * text, and hashes that text with Md5Hex into the session token.
 */
#include "session/session_token.h"

#include "core/file_utils.h"

#include <QRandomGenerator>

QString SessionTokenSource(const QString &unitCode, const QString &userName, const QDateTime &now, quint32 random)
{
    return unitCode + userName + now.toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QString::number(random);
}

QString NewSessionToken(const QString &unitCode, const QString &userName)
{
    const quint32 random = QRandomGenerator::system()->bounded(SessionTokenRandomBound);
    return Md5Hex(SessionTokenSource(unitCode, userName, QDateTime::currentDateTime(), random));
}
