/*
 * Runs each lookup on the connection from RequireKoneksi through a DbQuery with named parameters,
 * passing text values through CutText(…, -1). Table and column names cannot be bound, so
 * FillPrefixList checks them with IsSqlIdentifier before putting them into the SQL text.
 * DropSessionTables first checks the token, then reads matching table names from
 * information_schema, closes that query, and only then runs one script of drops with each
 * read-back name quoted. GetSaldoAkun works out the fiscal year in code and leaves the four sums
 * to the database's get_saldo.
 */
#include "core/records/db_lookups.h"

#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/records/wait_notice.h"
#include "platform/data/sql_text.h"

#include <QRegularExpression>

namespace {

// Puts backticks around a name and doubles any backtick inside it, so a name read back from the
// server stays one identifier in the drop script: a`b becomes `a``b`.
QString quotedIdentifier(const QString &name)
{
    QString doubled = name;
    doubled.replace(u'`', QStringLiteral("``"));
    return u'`' + doubled + u'`';
}

}  // namespace

SaldoAkun GetSaldoAkun(const QString &unit, const QString &code, const QDate &periodStart, const QDate &periodEnd)
{
    SaldoAkun saldo;
    // The size test comes first; any refused code returns the zero-initialised struct and never
    // opens a query.
    if (code.size() != 7 || IsBlank(code) || code == QLatin1String("0000000"))
        return saldo;

    int year = periodStart.year();
    // Example: if the unit's year starts on 1 July, a periodStart of 15 March 2024 finds 1 July
    // 2024 after it, so year becomes 2023 and the range is 1 July 2023 to 30 June 2024.
    if (FiscalYearStart(unit, year) > periodStart)
        --year;
    const QDate yearStart = FiscalYearStart(unit, year);
    const QDate yearEnd = FiscalYearStart(unit, year + 1).addDays(-1);

    // Passing :fs as both bounds gives the balance on the first day. The four columns are read
    // back in select order into the four fields.
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select get_saldo(:kode, :unit, :fs, :fs), get_saldo(:kode, :unit, :fs, :d1), "
                                 "get_saldo(:kode, :unit, :d1, :d2), get_saldo(:kode, :unit, :fs, :fe)"));
    query.bind(QStringLiteral("kode"), code);
    query.bind(QStringLiteral("unit"), CutText(unit, -1));
    query.bind(QStringLiteral("fs"), yearStart);
    query.bind(QStringLiteral("fe"), yearEnd);
    query.bind(QStringLiteral("d1"), periodStart);
    query.bind(QStringLiteral("d2"), periodEnd);
    query.open();
    saldo.fiscalYearStart = query.value(0).toDouble();
    saldo.toPeriodStart = query.value(1).toDouble();
    saldo.period = query.value(2).toDouble();
    saldo.fiscalYear = query.value(3).toDouble();
    return saldo;
}

QString GeneralAccountPrefix(const QString &name)
{
    DbQuery query(RequireKoneksi(), QStringLiteral("select GetGeneralAccountPrefix(:nama)"));
    query.bind(QStringLiteral("nama"), CutText(name, -1));
    query.open();
    return query.value(0).toString();
}

QStringList ListSysVariables(const QString &kind)
{
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select nama from sys_variables where upper(tipe) = :tipe order by nama asc"));
    // The SQL upper-cases the column, so the kind is upper-cased here too; "kas" and "KAS" find
    // the same rows.
    query.bind(QStringLiteral("tipe"), CutText(kind.toUpper(), -1));
    QStringList names;
    for (query.open(); !query.eof(); query.next())
        names.append(query.value(0).toString());
    return names;
}

void FillPrefixList(QStringList &list, const QString &table, const QString &column, bool upperCase, int prefixLength,
                    bool ascending, bool addAll)
{
    list.clear();
    // The list is already cleared when this throws, so the caller never sees old items.
    if (!IsSqlIdentifier(table) || !IsSqlIdentifier(column))
        throw DbError(QStringLiteral("Nama tabel atau kolom tidak valid: %1.%2").arg(table, column));
    if (addAll)
        list.append(QStringLiteral("ALL"));
    // Example: prefixLength 2 on column kode with upperCase gives left(upper(kode),2). With 0 it
    // gives left(upper(kode),length(kode)), which is the whole text. Without upperCase, %1 is
    // empty and the column only gets plain parentheses.
    const QString length = prefixLength > 0 ? QString::number(prefixLength) : QStringLiteral("length(%1)").arg(column);
    const QString sql = QStringLiteral("select distinct left(%1(%2),%3) as pf from %4 order by %2 %5")
                            .arg(upperCase ? QStringLiteral("upper") : QString(), column, length, table,
                                 ascending ? QStringLiteral("asc") : QStringLiteral("desc"));
    DbQuery query(RequireKoneksi(), sql);
    for (query.open(); !query.eof(); query.next())
        list.append(query.value(0).toString());
}

bool DropSessionTables(const QString &token, bool withStatementTables)
{
    // Only hexadecimal digits are allowed, so the token cannot carry %, _ or ! into the LIKE
    // pattern and widen the match.
    static const QRegularExpression sessionToken(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!sessionToken.match(token).hasMatch())
        return false;

    // Held until the function returns, so it covers both the lookup and the drops.
    const WaitNotice wait;
    // "!" escapes the LIKE wildcards: the token is hexadecimal and "tbl_neraca" is meant
    // as it is written, "_" included.
    QString sql = QStringLiteral("select t.TABLE_NAME from information_schema.`TABLES` t "
                                 "where t.TABLE_SCHEMA = database() and upper(t.TABLE_TYPE) = 'BASE TABLE' "
                                 "and (t.TABLE_NAME like :token escape '!'");
    if (withStatementTables)
        sql += QStringLiteral(" or t.TABLE_NAME like 'tbl!_neraca%' escape '!'");
    sql += u')';
    QStringList script;
    {
        DbQuery query(RequireKoneksi(), sql);
        // The % on both sides matches the token anywhere in a table name.
        query.bind(QStringLiteral("token"), u'%' + token + u'%');
        for (query.open(); !query.eof(); query.next())
            script.append(QStringLiteral("drop table if exists %1;").arg(quotedIdentifier(query.value(0).toString())));
    }
    // When no table matches, no script runs and the result is still true.
    if (!script.isEmpty())
        RunScript(script);
    return true;
}
