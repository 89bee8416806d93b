#pragma once
// One-line reads and statements of the tests on the program's shared connection
// (RequireKoneksi), where a test sets up rows or looks at what a window or routine
// wrote. The program itself reads with DbQuery; these are DbQuery in one call, values
// bound by name like everywhere else:
//
//   SharedExec("insert into ref_unit_user (uid, unit) values (:uid, '002')", {{"uid", "d'ewi"}});
//   QCOMPARE(SharedValue("select count(*) from sys_user where uid = :uid", {{"uid", login}}).toInt(), 1);

#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

using SharedSqlValues = QList<QPair<QString, QVariant>>;

// Runs one statement; server errors throw DbError.
inline void SharedExec(const QString &sql, const SharedSqlValues &values = {})
{
    DbQuery query(RequireKoneksi(), sql);
    for (const auto &[name, value] : values)
        query.bind(name, value);
    query.execute();
}

// The first column of the first row; an invalid QVariant when there is no row (NULL
// reads as a null QVariant). Server errors throw DbError.
inline QVariant SharedValue(const QString &sql, const SharedSqlValues &values = {})
{
    DbQuery query(RequireKoneksi(), sql);
    for (const auto &[name, value] : values)
        query.bind(name, value);
    query.open();
    return query.eof() || query.fieldCount() == 0 ? QVariant() : query.value(0);
}
