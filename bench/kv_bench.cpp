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
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>

#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

QTextStream out(stdout);

const QString kTable = QStringLiteral("0123456789abcdef0123456789abcdef_tbl_neraca");
const QString kTableLr = QStringLiteral("0123456789abcdef0123456789abcdef_tbl_laba_rugi");

// Runs a statement as plain text (a CALL cannot be prepared) and reads every row of every
// result set, as a window would; the rows of the first result set when asked.
bool run(QSqlDatabase &db, const QString &sql, QList<QStringList> *rows = nullptr)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        out << "failed: " << sql << "\n  " << query.lastError().text() << Qt::endl;
        return false;
    }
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
    return true;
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
    QStringList statements;  // %1 stands for the routine prefix: empty, or ref_ for the plain computation
    QString readTable;       // a work table the statements fill
};

// %2 stands for the table whose unit and booking date a statement filters on: the lines'
// own copies, or the header for the plain computation.
QString withPrefix(QString sql, const QString &prefix)
{
    sql.replace(QStringLiteral("%2"), prefix.isEmpty() ? QStringLiteral("d") : QStringLiteral("j"));
    return sql.replace(QStringLiteral("%1"), prefix);
}

QList<Operation> operations()
{
    const QString unit = QStringLiteral("'001'");
    const QString q2 = QStringLiteral("'2025-04-01', '2025-06-30'");
    const QString toQ3 = QStringLiteral("'2025-01-01', '2025-09-30'");
    return {
        {QStringLiteral("floor: SUM over every line"),
         {QStringLiteral("select sum(debet - kredit) from acc_jurnal_detail")}, {}},
        {QStringLiteral("trial balance, one unit, a quarter"),
         {QStringLiteral("CALL %1gen_neraca_saldo(") + unit + QStringLiteral(", ") + q2 + QStringLiteral(", '')")}, {}},
        {QStringLiteral("balance sheet, Jan to quarter end"),
         {QStringLiteral("CALL %1gen_neraca(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(", '") + kTable +
          QStringLiteral("')")},
         kTable},
        {QStringLiteral("profit and loss with its footer"),
         {QStringLiteral("CALL %1gen_nrlr(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(", 'N', '") + kTableLr +
              QStringLiteral("')"),
          QStringLiteral("select %1get_saldo_lr_kini(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(")")},
         kTableLr},
        {QStringLiteral("ledger of a busy account, a quarter (both statements)"),
         {QStringLiteral("select %1get_saldo(rpad(prefix_akun('1120101'), 7, '0'), ") + unit +
              QStringLiteral(", get_tgl_start(") + unit + QStringLiteral("), date_sub('2025-04-01', interval 1 day))"),
          QStringLiteral(
              "select j.id, j.tgl_buku, j.tgl_bukti, j.bukti, r.ref, coalesce(r.jenis, '') jenis_ket, "
              "left(concat(format_akun(a.kode), ' : ', a.rekening), 255) rekening, "
              "concat(d.uraian, ', ', j.keterangan) uraian, d.debet, d.kredit, a.tipe "
              "from acc_jurnal_detail d "
              "join acc_jurnal j on j.id = d.kode_jurnal "
              "join sys_akun a on a.kode = d.rekening "
              "left join ref_jenis_jurnal r on r.ref = j.jenis "
              "where %2.unit = ") +
              unit +
              QStringLiteral(" and d.rekening like concat(prefix_akun('1120101'), '%') "
                             "and %2.tgl_buku between '2025-04-01' and '2025-06-30' "
                             "order by j.tgl_buku, j.tgl_bukti, j.id, d.id")},
         {}},
        {QStringLiteral("journal list of one month"),
         {QStringLiteral("CALL %1gen_jurnal_list(") + unit + QStringLiteral(", '2025-02-28', '2025-04-01')")}, {}},
        {QStringLiteral("front-page summary (both statements)"),
         {QStringLiteral("select %1get_saldo(RPAD(GetGeneralAccountPrefix('PREFIX_KAS'),7,'0'), ") + unit +
              QStringLiteral(", '2025-01-01', '2025-12-31'), "
                             "%1get_saldo(RPAD(GetGeneralAccountPrefix('PREFIX_BANK'),7,'0'), ") +
              unit + QStringLiteral(", '2025-01-01', '2025-12-31'), %1get_saldo_lr_kini(") + unit +
              QStringLiteral(", '2025-01-01', '2025-12-31')"),
          QStringLiteral("select s.rekening, %1get_saldo(s.kode, ") + unit + QStringLiteral(", get_tgl_start(") + unit +
              QStringLiteral("), CURRENT_DATE()) as saldo from sys_akun s "
                             "inner join ref_general_account_akun_prefix r on s.kode like concat(r.akun,'%') "
                             "where r.nama = 'PREFIX_JAMINAN_PEMBELIAN' and s.level = 5")},
         {}},
        {QStringLiteral("one-account balance, a quarter"),
         {QStringLiteral("select %1get_saldo('1140102', ") + unit + QStringLiteral(", ") + q2 + QStringLiteral(")")}, {}},
    };
}

// Every statement of the operation, then the work table it filled, as rows.
bool rowsOf(QSqlDatabase &db, const Operation &op, const QString &prefix, QList<QStringList> *rows)
{
    for (const QString &sql : op.statements)
        if (!run(db, withPrefix(sql, prefix), rows))
            return false;
    if (!op.readTable.isEmpty() && !run(db, QStringLiteral("select * from `%1` order by id").arg(op.readTable), rows))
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
        for (const QString &sql : op.statements)
            if (!run(db, withPrefix(sql, QString())))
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
            const bool ok = rowsOf(db, op, QString(), &actual) && rowsOf(db, op, QStringLiteral("ref_"), &expected);
            const bool same = ok && actual == expected && !actual.isEmpty();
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
