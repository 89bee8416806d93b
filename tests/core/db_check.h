#pragma once
// Small helpers of the core tests: look at the test database on the fixture's own
// connection (not the program's), and catch the message of a DbError.

#include "platform/data/db_error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include <functional>

// Runs a statement; false (with the server's message as a warning) when it fails.
inline bool ExecOn(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qWarning("%s", qPrintable(q.lastError().text()));
    return false;
}

// The first row of a query by column name; empty when it fails or has no row.
inline QVariantMap RowOn(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVariantMap values;
    if (!q.exec(sql)) {
        qWarning("%s", qPrintable(q.lastError().text()));
        return values;
    }
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            values.insert(q.record().fieldName(i), q.value(i));
    return values;
}

// The first column of the first row; an invalid QVariant when it fails or has no row.
inline QVariant ValueOn(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qWarning("%s", qPrintable(q.lastError().text()));
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

// The message of the error (DbError or AppError) the action throws; empty text when none.
inline QString DbErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &e) {  // a database error or a refusal of the program's own
        return e.message();
    }
    return {};
}
