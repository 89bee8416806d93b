// Times the statements of the books on generated books, as the windows send them, against
// the floor of one full scan of the journal lines, and checks first that every statement
// gives the same rows as the plain computation (tests/db/books_reference.sql).
//
//   kv_bench [--reps N] [--no-check] LINES...
//
// Each LINES names the database kv_bench_<LINES> that scripts/bench prepared on the server
// of KV_TEST_DB_HOST, _PORT, _USER, _PASSWORD. Prints a table of medians in milliseconds,
// each with its ratio to the floor of the same book, and the growth between the first and
// the last book.
//
// On a shared machine the wall time of a statement mostly says how busy the machine was.
// When KV_BENCH_SERVER_PID names the server's process (a private server that only this
// program uses, on this machine), the table also gives the processor time the server
// spent per run, which does not depend on the other load.
#include "accounting/u_buku_besar.h"
#include "accounting/u_daftar_jurnal.h"
#include "core/saldo_ringkasan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

QTextStream out(stdout);

const QString kTable = QStringLiteral("0123456789abcdef0123456789abcdef_tbl_neraca");
const QString kTableLr = QStringLiteral("0123456789abcdef0123456789abcdef_tbl_laba_rugi");

// Reads every row of every result set of an executed query, as a window would; the rows
// of the first result set when asked.
void readRows(QSqlQuery &query, QList<QStringList> *rows)
{
    bool first = true;
    do {
        while (query.next()) {
            if (first && rows) {
                QStringList row;
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i) {
                    const QVariant v = query.value(i);
                    // Amounts to the cent: the order of a sum may differ in the last bits.
                    row << (v.typeId() == QMetaType::Double ? QString::number(std::llround(v.toDouble() * 100))
                                                            : v.toString());
                }
                rows->append(row);
            }
        }
        first = false;
    } while (query.nextResult());
    query.finish();
}

// A statement as a window sends it: a CALL as plain text (it cannot be prepared), any
// other with its named values bound, prepared.
struct Statement
{
    QString sql;
    QVariantMap values;
};

bool run(QSqlDatabase &db, const Statement &statement, QList<QStringList> *rows = nullptr)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok;
    if (statement.values.isEmpty()) {
        ok = query.exec(statement.sql);
    } else {
        ok = query.prepare(statement.sql);
        for (auto it = statement.values.cbegin(); ok && it != statement.values.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        ok = ok && query.exec();
    }
    if (!ok) {
        out << "failed: " << statement.sql << "\n  " << query.lastError().text() << Qt::endl;
        return false;
    }
    readRows(query, rows);
    return true;
}

bool run(QSqlDatabase &db, const QString &sql, QList<QStringList> *rows = nullptr)
{
    return run(db, Statement{sql, {}}, rows);
}

// Processor time (user and system) the server process has used so far, in ms; -1 when
// unknown.
double serverCpuMs()
{
    const QString pid = qEnvironmentVariable("KV_BENCH_SERVER_PID");
    if (pid.isEmpty())
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();  // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Timing
{
    double wallMs = NAN;  // median
    double cpuMs = NAN;   // server processor time per run
};

struct Operation
{
    QString name;
    QList<Statement> statements;  // as the window sends them
    QList<Statement> reference;   // the plain computation; empty: the same with the ref_ routines
    QString readTable;            // a work table the statements fill
};

// A statement with the routines of the books replaced by the plain computation of
// tests/db/books_reference.sql (ref_get_saldo, ref_gen_neraca, ...).
Statement withReferenceRoutines(Statement statement)
{
    static const QRegularExpression routine(QStringLiteral("\\b(get_saldo|get_saldo_lr_kini|gen_[a-z_]+)\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    statement.sql.replace(routine, QStringLiteral("ref_\\1("));
    return statement;
}

QList<Statement> referenceOf(const Operation &op)
{
    if (!op.reference.isEmpty())
        return op.reference;
    QList<Statement> reference;
    for (const Statement &statement : op.statements)
        reference << withReferenceRoutines(statement);
    return reference;
}

QList<Operation> operations()
{
    const QString unit = QStringLiteral("'001'");
    const QString q2 = QStringLiteral("'2025-04-01', '2025-06-30'");
    const QString toQ3 = QStringLiteral("'2025-01-01', '2025-09-30'");
    const QVariantMap ledgerValues{{QStringLiteral("prefix"), QStringLiteral("1120101")},
                                   {QStringLiteral("kdunit"), QStringLiteral("001")},
                                   {QStringLiteral("t1"), QDate(2025, 4, 1)},
                                   {QStringLiteral("t2"), QDate(2025, 6, 30)}};
    // The ledger's lines need the opening balance bound; the benchmark binds the one the
    // books give (checked against the plain computation with the opening statement).
    QVariantMap ledgerLineValues = ledgerValues;
    ledgerLineValues.insert(QStringLiteral("opening"), 0.0);
    const QVariantMap summaryValues{{QStringLiteral("kdunit"), QStringLiteral("001")},
                                    {QStringLiteral("dari"), QDate(2025, 1, 1)},
                                    {QStringLiteral("sampai"), QDate(2025, 12, 31)}};
    const QVariantMap depositValues{{QStringLiteral("kdunit"), QStringLiteral("001")}};
    return {
        {QStringLiteral("floor: SUM over every line"),
         {{QStringLiteral("select sum(debet - kredit) from acc_jurnal_detail"), {}}},
         {},
         {}},
        {QStringLiteral("trial balance, one unit, a quarter"),
         {{QStringLiteral("CALL gen_neraca_saldo(") + unit + QStringLiteral(", ") + q2 + QStringLiteral(", '')"), {}}},
         {},
         {}},
        {QStringLiteral("balance sheet, Jan to quarter end"),
         {{QStringLiteral("CALL gen_neraca(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(", '") + kTable +
               QStringLiteral("')"),
           {}}},
         {},
         kTable},
        {QStringLiteral("profit and loss with its footer"),
         {{QStringLiteral("CALL gen_nrlr(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(", 'N', '") + kTableLr +
               QStringLiteral("')"),
           {}},
          {QStringLiteral("select get_saldo_lr_kini(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(")"), {}}},
         {},
         kTableLr},
        // The window's own two statements (accounting/u_buku_besar); the plain computation
        // filters on the header's unit and date, as the window did before the lines
        // carried them.
        {QStringLiteral("ledger of a busy account, a quarter (both statements)"),
         {{LedgerOpeningSql(), ledgerValues}, {LedgerLinesSql(), ledgerLineValues}},
         {{QStringLiteral("select ref_get_saldo(rpad(:prefix, 7, '0'), :kdunit, get_tgl_start(:kdunit), "
                          "date_sub(:t1, interval 1 day))"),
           ledgerValues},
          {QString(LedgerLinesSql())
               .replace(QStringLiteral("d.unit = :kdunit"), QStringLiteral("j.unit = :kdunit"))
               .replace(QStringLiteral("d.tgl_buku >= :t1"), QStringLiteral("j.tgl_buku >= :t1"))
               .replace(QStringLiteral("d.tgl_buku <= :t2"), QStringLiteral("j.tgl_buku <= :t2")),
           ledgerLineValues}},
         {}},
        // accounting/u_daftar_jurnal, March.
        {QStringLiteral("journal list of one month"),
         {{DaftarJurnalCall(QStringLiteral("001"), QDate(2025, 3, 1), QDate(2025, 3, 31)), {}}},
         {},
         {}},
        // The summary beside the work area (core/saldo_ringkasan): its figures of the year,
        // then the deposits.
        {QStringLiteral("front-page summary (both statements)"),
         {{SaldoRingkasanSql(), summaryValues}, {SaldoDepositSql(), depositValues}},
         {},
         {}},
        {QStringLiteral("one-account balance, a quarter"),
         {{QStringLiteral("select get_saldo('1140102', ") + unit + QStringLiteral(", ") + q2 + QStringLiteral(")"), {}}},
         {},
         {}},
    };
}

// The statements, then the work table they filled, as rows.
bool rowsOf(QSqlDatabase &db, const QList<Statement> &statements, const QString &readTable, QList<QStringList> *rows)
{
    for (const Statement &statement : statements)
        if (!run(db, statement, rows))
            return false;
    if (!readTable.isEmpty() && !run(db, QStringLiteral("select * from `%1` order by id").arg(readTable), rows))
        return false;
    return true;
}

Timing measure(QSqlDatabase &db, const Operation &op, int reps)
{
    QList<double> times;
    const double cpuBefore = serverCpuMs();
    for (int i = 0; i < reps; ++i) {
        QElapsedTimer timer;
        timer.start();
        for (const Statement &statement : op.statements)
            if (!run(db, statement))
                return {};
        if (!op.readTable.isEmpty())
            run(db, QStringLiteral("select * from `%1` order by id").arg(op.readTable));
        times << timer.nsecsElapsed() / 1e6;
    }
    const double cpuAfter = serverCpuMs();
    std::sort(times.begin(), times.end());
    Timing timing;
    timing.wallMs = times.at(times.size() / 2);
    if (cpuBefore >= 0 && cpuAfter >= 0)
        timing.cpuMs = (cpuAfter - cpuBefore) / reps;
    return timing;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int reps = 5;
    bool check = true;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        if (args.first() == QLatin1String("--reps") && args.size() >= 2) {
            reps = std::max(1, args.at(1).toInt());
            args = args.mid(2);
        } else if (args.first() == QLatin1String("--no-check")) {
            check = false;
            args = args.mid(1);
        } else {
            break;
        }
    }
    if (args.isEmpty()) {
        out << "usage: kv_bench [--reps N] [--no-check] LINES..." << Qt::endl;
        return 2;
    }

    const QList<Operation> ops = operations();
    std::map<QString, std::map<QString, Timing>> timings;  // size -> operation
    bool allSame = true;
    for (const QString &size : args) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), size);
        db.setHostName(qEnvironmentVariable("KV_TEST_DB_HOST"));
        db.setPort(qEnvironmentVariableIntValue("KV_TEST_DB_PORT"));
        db.setUserName(qEnvironmentVariable("KV_TEST_DB_USER"));
        db.setPassword(qEnvironmentVariable("KV_TEST_DB_PASSWORD"));
        db.setDatabaseName(QStringLiteral("kv_bench_") + size);
        if (!db.open()) {
            out << "cannot open kv_bench_" << size << ": " << db.lastError().text() << Qt::endl;
            return 1;
        }
        run(db, QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        QList<QStringList> count;
        run(db, QStringLiteral("select count(*) from acc_jurnal_detail"), &count);
        out << "book kv_bench_" << size << ": " << count.value(0).value(0) << " journal lines" << Qt::endl;

        for (const Operation &op : ops) {
            if (!check || op.name.startsWith(QLatin1String("floor")))
                continue;
            QList<QStringList> actual, expected;
            const bool ok = rowsOf(db, op.statements, op.readTable, &actual) &&
                            rowsOf(db, referenceOf(op), op.readTable, &expected);
            // A plain computation written as the statement itself would prove nothing.
            bool distinct = true;
            for (qsizetype i = 0; i < op.reference.size() && i < op.statements.size(); ++i)
                distinct = distinct && op.reference.at(i).sql != op.statements.at(i).sql;
            const bool same = ok && distinct && actual == expected && !actual.isEmpty();
            allSame = allSame && same;
            out << "  same rows as the plain computation: " << (same ? "yes" : "NO ") << "  " << op.name << " ("
                << actual.size() << " rows)" << Qt::endl;
        }
        run(db, QStringLiteral("select sum(debet - kredit) from acc_jurnal_detail"));  // warm the pages once
        for (const Operation &op : ops)
            timings[size][op.name] = measure(db, op, reps);
        db.close();
    }

    const QString floorName = ops.first().name;
    const bool withCpu = !std::isnan(timings[args.first()][floorName].cpuMs);
    // One table of wall-time medians, and one of the server's processor time when known.
    for (int table = 0; table < (withCpu ? 2 : 1); ++table) {
        auto figure = [&](const QString &size, const QString &name) {
            const Timing &t = timings[size][name];
            return table == 0 ? t.wallMs : t.cpuMs;
        };
        out << "\n"
            << (table == 0 ? QStringLiteral("Wall time, median of %1 runs").arg(reps)
                           : QStringLiteral("Server processor time, mean of %1 runs").arg(reps))
            << ", in ms; x = ratio to the floor of the same book.\n\n";
        QString header = QStringLiteral("| operation |");
        QString rule = QStringLiteral("|---|");
        for (const QString &size : args) {
            header += QStringLiteral(" %1 lines | x |").arg(size);
            rule += QStringLiteral("---:|---:|");
        }
        if (args.size() > 1) {
            header += QStringLiteral(" growth |");
            rule += QStringLiteral("---:|");
        }
        out << header << "\n" << rule << "\n";
        for (const Operation &op : ops) {
            QString line = QStringLiteral("| %1 |").arg(op.name);
            for (const QString &size : args) {
                const double ms = figure(size, op.name);
                line += QStringLiteral(" %1 | %2 |").arg(ms, 0, 'f', 1).arg(ms / figure(size, floorName), 0, 'f', 2);
            }
            if (args.size() > 1)
                line += QStringLiteral(" %1 |").arg(figure(args.last(), op.name) / figure(args.first(), op.name), 0, 'f', 1);
            out << line << "\n";
        }
    }
    out << Qt::endl;
    if (!allSame)
        out << "SOME STATEMENTS DIFFER FROM THE PLAIN COMPUTATION" << Qt::endl;
    return allSame ? 0 : 1;
}
