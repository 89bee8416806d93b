/*
 * Opens, and at once closes, a MySQL connection under a connection name no other call uses. It
 * reports success or the server's error text. The connection is removed before returning.
 */
#include "session/connection_test.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>

namespace {
// Atomic, so calls from different threads still get distinct connection names.
QAtomicInt testCounter;
}

ConnectionTestResult TestProfileConnection(const TKoneksiProfile &profile, int timeoutSeconds)
{
    const QString name = QStringLiteral("kv_profile_test_%1").arg(testCounter.fetchAndAddRelaxed(1));
    ConnectionTestResult result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(profile.server);
        db.setPort(profile.port);
        db.setDatabaseName(profile.db);
        db.setUserName(profile.uid);
        db.setPassword(profile.pwd);
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeoutSeconds));
        if (db.open()) {
            result.connected = true;
            db.close();
        } else {
            const QSqlError error = db.lastError();
            // Prefers the server's own text and falls back to the driver's when the server gave
            // none.
            result.errorText = error.databaseText().trimmed();
            if (result.errorText.isEmpty())
                result.errorText = error.driverText().trimmed();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}
