// Times the statements of the books on generated books, as the windows send them, against
// the floor of one full scan of the journal lines, and checks first that every statement
// gives the same rows as the plain computation (tests/db/books_reference.sql).
//
//   kv_bench [--reps N] [--no-check] [--writes-only | --no-writes] LINES...
//
// Each LINES names two databases that scripts/bench prepared on the server of
// KV_TEST_DB_HOST, _PORT, _USER, _PASSWORD: kv_bench_<LINES> (journals on days drawn at
// random) and kv_bench_<LINES>_dated (the same journals appended in date order, as a real
// book grows, whose sampled index statistics differ). Prints, per kind of book, a table of
// medians in milliseconds, each with its ratio to the floor of the same book, and the
// growth between the first and the last size; then the writes of 10,000 journals against
// the same book without the lines' copied unit and date.
//
// On a shared machine the wall time of a statement mostly says how busy the machine was.
// When KV_BENCH_SERVER_PID names the server's process (a private server that only this
// program uses, on this machine), the table also gives the processor time the server
// spent per run, which does not depend on the other load.
#include "accounting/u_buku_besar.h"
#include "accounting/u_daftar_jurnal.h"
#include "core/records/saldo_ringkasan.h"
#include "platform/data/data_set.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"
#include "platform/data/sql_text.h"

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

#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

QTextStream out(stdout);

// The session's table the statement routines leave their rows in.
const QString kResultTable = QStringLiteral("tmp_statement_result");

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

// A statement as a window sends it: without values as plain text, with them prepared
// (a CALL as DbQuery sends it: its values in one prepared SET, then the CALL as plain
// text naming them).
struct Statement
{
    QString sql;
    QVariantMap values;
};

Statement statementOf(const SqlCondition &condition)
{
    Statement statement{condition.text, {}};
    for (const auto &[name, value] : condition.values)
        statement.values.insert(name, value);
    return statement;
}

bool run(QSqlDatabase &db, const Statement &statement, QList<QStringList> *rows = nullptr)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok;
    if (statement.values.isEmpty()) {
        ok = query.exec(statement.sql);
    } else if (LeadingSqlKeyword(statement.sql) == QLatin1String("CALL")) {
        QStringList assignments;
        for (auto it = statement.values.cbegin(); it != statement.values.cend(); ++it)
            assignments << DbQuery::callArgumentVariable(it.key()) + QStringLiteral(" = :") + it.key();
        QSqlQuery set(db);
        ok = set.prepare(QStringLiteral("set ") + assignments.join(QStringLiteral(", ")));
        for (auto it = statement.values.cbegin(); ok && it != statement.values.cend(); ++it)
            set.bindValue(QLatin1Char(':') + it.key(), it.value());
        ok = ok && set.exec();
        set.clear();
        QString text = statement.sql;
        const QList<SqlPlaceholder> placeholders = FindSqlPlaceholders(text);
        for (qsizetype i = placeholders.size() - 1; i >= 0; --i)
            text.replace(placeholders.at(i).position, placeholders.at(i).length,
                         DbQuery::callArgumentVariable(placeholders.at(i).name));
        ok = ok && query.exec(text);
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
    QString readTable;            // the session's table the statements fill
    QList<Statement> checked;     // the statements whose rows are checked; empty: statements
    bool check = true;            // false: no figures to check (a change stamp)
};

const QList<Statement> &checkedOf(const Operation &op)
{
    return op.checked.isEmpty() ? op.statements : op.checked;
}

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
    for (const Statement &statement : checkedOf(op))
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
         {{QStringLiteral("CALL gen_neraca(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(", '')"), {}}},
         {},
         kResultTable},
        {QStringLiteral("profit and loss with its footer"),
         {{QStringLiteral("CALL gen_nrlr(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(", 'N', '')"), {}},
          {QStringLiteral("select get_saldo_lr_kini(") + unit + QStringLiteral(", ") + toQ3 + QStringLiteral(")"), {}}},
         {},
         kResultTable},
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
         {statementOf(DaftarJurnalCall(QStringLiteral("001"), QDate(2025, 3, 1), QDate(2025, 3, 31)))},
         {},
         {}},
        // The summary beside the work area (app/summary_panel, core/records/saldo_ringkasan): every
        // refresh reads the stamp of what the figures rest on; only when it changed, the
        // figures of the year and the deposits.
        {QStringLiteral("summary refresh, book unchanged (the stamp)"),
         {{SaldoRingkasanStampSql(), depositValues}},
         {},
         {},
         {},
         false},
        {QStringLiteral("summary refresh, book changed (stamp, both statements)"),
         {{SaldoRingkasanStampSql(), depositValues},
          {SaldoRingkasanSql(), summaryValues},
          {SaldoDepositSql(), depositValues}},
         {},
         {},
         {{SaldoRingkasanSql(), summaryValues}, {SaldoDepositSql(), depositValues}}},
        {QStringLiteral("one-account balance, a quarter"),
         {{QStringLiteral("select get_saldo('1140102', ") + unit + QStringLiteral(", ") + q2 + QStringLiteral(")"),
           {}}},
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

// What the journal list's window waits for before it shows a row, read as the window
// reads it (DataSet::open on the program's connection): the statement until all its rows
// have arrived (the driver takes the whole result before the first row can be read), then
// the rows read into the list's dataset, with this program's processor time for that.
struct ListWait
{
    double receivedMs = NAN;  // medians
    double readMs = NAN;
    double readCpuMs = NAN;
    int rows = 0;
};

double programCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

ListWait measureJournalListWait(const QString &database, int reps)
{
    ListWait wait;
    DbConnection connection;
    try {
        connection.open({.server = qEnvironmentVariable("KV_TEST_DB_HOST"),
                         .port = qEnvironmentVariableIntValue("KV_TEST_DB_PORT"),
                         .database = database,
                         .user = qEnvironmentVariable("KV_TEST_DB_USER"),
                         .password = qEnvironmentVariable("KV_TEST_DB_PASSWORD")});
        QList<double> received, read, readCpu;
        for (int i = 0; i < reps; ++i) {
            DataSet rows;
            QElapsedTimer timer;
            timer.start();
            const SqlCondition call = DaftarJurnalCall(QStringLiteral("001"), QDate(2025, 3, 1), QDate(2025, 3, 31));
            DbQuery query(connection, call.text);
            call.bindTo(query);
            query.open();
            received << timer.nsecsElapsed() / 1e6;
            const double cpu = programCpuMs();
            timer.restart();
            rows.loadFrom(query);
            read << timer.nsecsElapsed() / 1e6;
            readCpu << programCpuMs() - cpu;
            query.close();
            wait.rows = rows.rowCount();
        }
        auto median = [](QList<double> times) {
            std::sort(times.begin(), times.end());
            return times.at(times.size() / 2);
        };
        wait.receivedMs = median(received);
        wait.readMs = median(read);
        wait.readCpuMs = median(readCpu);
    } catch (const DbError &error) {
        out << "journal list in its dataset: " << error.message() << Qt::endl;
    }
    return wait;
}

// The writes, against the same book as it was before the lines carried their journal's
// unit and date: bench_plain_jurnal and bench_plain_detail hold the same rows, without the
// two columns, the books index and the triggers that copy them. Made once per book.
bool preparePlainCopies(QSqlDatabase &db)
{
    if (!run(db, QStringLiteral("create table if not exists bench_plain_jurnal like acc_jurnal"))
        || !run(db,
                QStringLiteral(
                    "create table if not exists bench_plain_detail ("
                    " id bigint not null auto_increment, kode_jurnal bigint not null, rekening char(7) not null,"
                    " detail bigint not null default 0, uraian varchar(200) not null default '',"
                    " debet double not null default 0, kredit double not null default 0, primary key (id),"
                    " key ix_plain_jurnal (kode_jurnal, rekening, debet, kredit), key ix_plain_rekening (rekening),"
                    " key ix_plain_detail (detail),"
                    " constraint fk_plain_jurnal foreign key (kode_jurnal) references bench_plain_jurnal (id)"
                    "  on delete cascade on update cascade,"
                    " constraint fk_plain_akun foreign key (rekening) references sys_akun (kode)"
                    ") engine=InnoDB default charset=utf8mb4 collate=utf8mb4_unicode_ci")))
        return false;
    QList<QStringList> count;
    if (!run(db, QStringLiteral("select count(*) from bench_plain_jurnal"), &count))
        return false;
    if (count.value(0).value(0).toLongLong() > 0)
        return true;
    out << "  copying the book into bench_plain_jurnal and bench_plain_detail" << Qt::endl;
    return run(db, QStringLiteral("insert into bench_plain_jurnal select * from acc_jurnal"))
        && run(db,
               QStringLiteral("insert into bench_plain_detail (id, kode_jurnal, rekening, detail, uraian, debet, "
                              "kredit) select id, kode_jurnal, rekening, detail, uraian, debet, kredit "
                              "from acc_jurnal_detail"))
        && run(db, QStringLiteral("analyze table bench_plain_jurnal, bench_plain_detail"));
}

struct WriteTimings
{
    Timing insertBook, insertPlain, moveBook, movePlain;              // statements of many rows
    Timing oneInsertBook, oneInsertPlain, oneMoveBook, oneMovePlain;  // a statement per row
};

// Inside a transaction that is rolled back: 10,000 journals of 4 lines written, then all
// moved to the next day; into the book and into its plain copy, alternately. Twice: as
// statements of many rows (the headers, then the lines, then one update), and as the
// journal window sends them: each journal's header, then each of its lines, a prepared
// statement each, and each journal's new date a statement of its own.
WriteTimings measureWrites(QSqlDatabase &db, int reps)
{
    const QString base = QStringLiteral("1000000000");
    auto insertHeaders = [&](const QString &table) {
        return QStringLiteral("insert into %1 (id, tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, keterangan) "
                              "select %2 + seq, date'2025-03-01' + interval seq %% 28 day, "
                              "date'2025-03-01' + interval seq %% 28 day, concat('BW-', seq), 'JU', 'bench', "
                              "if(seq %% 5 < 3, '001', '002'), concat('Jurnal tulis ', seq) from seq_1_to_10000")
            .arg(table, base)
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    };
    auto insertLines = [&](const QString &table) {
        return QStringLiteral("insert into %1 (kode_jurnal, rekening, uraian, debet, kredit) "
                              "select %2 + j.seq, elt(1 + (j.seq + k.seq) %% 4, '1110101', '1120101', '1140101', "
                              "'4110101'), concat('Baris ', k.seq), if(k.seq %% 2 = 1, 1000 + j.seq, 0), "
                              "if(k.seq %% 2 = 0, 1000 + j.seq, 0) from seq_1_to_10000 j join seq_1_to_4 k")
            .arg(table, base)
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    };
    auto move = [&](const QString &table) {
        return QStringLiteral("update %1 set tgl_buku = tgl_buku + interval 1 day, tgl_bukti = tgl_bukti + interval 1 "
                              "day where id > %2")
            .arg(table, base);
    };
    struct Variant
    {
        QString headers, lines;
        QList<double> insertWall, moveWall, oneInsertWall, oneMoveWall;
        double insertCpu = 0, moveCpu = 0, oneInsertCpu = 0, oneMoveCpu = 0;
    };
    Variant variants[2] = {{QStringLiteral("acc_jurnal"), QStringLiteral("acc_jurnal_detail")},
                           {QStringLiteral("bench_plain_jurnal"), QStringLiteral("bench_plain_detail")}};
    auto timed = [&](const QStringList &sqls, QList<double> &wall, double &cpu) {
        const double cpuBefore = serverCpuMs();
        QElapsedTimer timer;
        timer.start();
        for (const QString &sql : sqls)
            if (!run(db, sql))
                return false;
        wall << timer.nsecsElapsed() / 1e6;
        cpu += serverCpuMs() - cpuBefore;
        return true;
    };
    // A statement a row, each prepared anew with its values bound, as core/records/jurnal's
    // SaveJurnal and SaveJurnalDetail and a window's date change send them.
    const char *const accounts[] = {"1110101", "1120101", "1140101", "4110101"};
    auto bound = [&](const QString &sql, const QVariantList &values) {
        QSqlQuery query(db);
        if (!query.prepare(sql))
            return false;
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values.at(i));
        if (!query.exec()) {
            out << "failed: " << sql << "\n  " << query.lastError().text() << Qt::endl;
            return false;
        }
        return true;
    };
    auto timedOneByOne = [&](const std::function<bool(int)> &write, QList<double> &wall, double &cpu) {
        const double cpuBefore = serverCpuMs();
        QElapsedTimer timer;
        timer.start();
        for (int seq = 1; seq <= 10000; ++seq)
            if (!write(seq))
                return false;
        wall << timer.nsecsElapsed() / 1e6;
        cpu += serverCpuMs() - cpuBefore;
        return true;
    };
    auto writeJournal = [&](const Variant &v, int seq) {
        const qint64 id = base.toLongLong() + seq;
        const QDate day = QDate(2025, 3, 1).addDays(seq % 28);
        if (!bound(QStringLiteral("insert into %1 (id, tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, keterangan) "
                                  "values (?, ?, ?, ?, 'JU', 'bench', ?, ?)")
                       .arg(v.headers),
                   {id, day, day, QStringLiteral("BW-%1").arg(seq), seq % 5 < 3 ? "001" : "002",
                    QStringLiteral("Jurnal tulis %1").arg(seq)}))
            return false;
        for (int k = 1; k <= 4; ++k)
            if (!bound(QStringLiteral("insert into %1 (kode_jurnal, rekening, detail, uraian, debet, kredit) "
                                      "values (?, ?, 0, ?, ?, ?)")
                           .arg(v.lines),
                       {id, accounts[(seq + k) % 4], QStringLiteral("Baris %1").arg(k), k % 2 == 1 ? 1000 + seq : 0,
                        k % 2 == 0 ? 1000 + seq : 0}))
                return false;
        return true;
    };
    auto moveJournal = [&](const Variant &v, int seq) {
        const QDate day = QDate(2025, 3, 2).addDays(seq % 28);
        return bound(QStringLiteral("update %1 set tgl_buku = ?, tgl_bukti = ? where id = ?").arg(v.headers),
                     {day, day, base.toLongLong() + seq});
    };
    for (int i = 0; i < reps; ++i) {
        for (Variant &v : variants) {
            if (!run(db, QStringLiteral("start transaction"))
                || !timed({insertHeaders(v.headers), insertLines(v.lines)}, v.insertWall, v.insertCpu)
                || !timed({move(v.headers)}, v.moveWall, v.moveCpu)) {
                run(db, QStringLiteral("rollback"));
                return {};
            }
            run(db, QStringLiteral("rollback"));
            if (!run(db, QStringLiteral("start transaction"))
                || !timedOneByOne([&](int seq) { return writeJournal(v, seq); }, v.oneInsertWall, v.oneInsertCpu)
                || !timedOneByOne([&](int seq) { return moveJournal(v, seq); }, v.oneMoveWall, v.oneMoveCpu)) {
                run(db, QStringLiteral("rollback"));
                return {};
            }
            run(db, QStringLiteral("rollback"));
        }
    }
    auto timing = [&](QList<double> wall, double cpu) {
        std::sort(wall.begin(), wall.end());
        Timing t;
        t.wallMs = wall.at(wall.size() / 2);
        t.cpuMs = serverCpuMs() >= 0 ? cpu / reps : NAN;
        return t;
    };
    return {timing(variants[0].insertWall, variants[0].insertCpu),
            timing(variants[1].insertWall, variants[1].insertCpu),
            timing(variants[0].moveWall, variants[0].moveCpu),
            timing(variants[1].moveWall, variants[1].moveCpu),
            timing(variants[0].oneInsertWall, variants[0].oneInsertCpu),
            timing(variants[1].oneInsertWall, variants[1].oneInsertCpu),
            timing(variants[0].oneMoveWall, variants[0].oneMoveCpu),
            timing(variants[1].oneMoveWall, variants[1].oneMoveCpu)};
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int reps = 5;
    bool check = true;
    bool writesOnly = false;  // the writes alone, while their triggers are worked on
    bool writes = true;       // false: the statements alone, while they are worked on
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        if (args.first() == QLatin1String("--reps") && args.size() >= 2) {
            reps = std::max(1, args.at(1).toInt());
            args = args.mid(2);
        } else if (args.first() == QLatin1String("--no-check")) {
            check = false;
            args = args.mid(1);
        } else if (args.first() == QLatin1String("--no-writes")) {
            writes = false;
            args = args.mid(1);
        } else if (args.first() == QLatin1String("--writes-only")) {
            writesOnly = true;
            check = false;
            args = args.mid(1);
        } else {
            break;
        }
    }
    if (args.isEmpty()) {
        out << "usage: kv_bench [--reps N] [--no-check] [--writes-only | --no-writes] LINES..." << Qt::endl;
        return 2;
    }

    const QList<Operation> ops = operations();
    // Two books of each size: the generated one and the same journals appended in date
    // order (scripts/bench makes both).
    const QList<std::pair<QString, QString>>
        kinds{{QString(), QStringLiteral("the generated book (journals on days drawn at random)")},
              {QStringLiteral("_dated"), QStringLiteral("the book appended in date order")}};
    std::map<QString, std::map<QString, Timing>> timings;  // book -> operation
    std::map<QString, WriteTimings> writeTimings;          // book -> writes
    std::map<QString, ListWait> listWaits;                 // book -> the journal list's wait
    bool allSame = true;
    for (const QString &size : args) {
        for (const auto &kind : kinds) {
            const QString book = size + kind.first;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), book);
            db.setHostName(qEnvironmentVariable("KV_TEST_DB_HOST"));
            db.setPort(qEnvironmentVariableIntValue("KV_TEST_DB_PORT"));
            db.setUserName(qEnvironmentVariable("KV_TEST_DB_USER"));
            db.setPassword(qEnvironmentVariable("KV_TEST_DB_PASSWORD"));
            db.setDatabaseName(QStringLiteral("kv_bench_") + book);
            if (!db.open()) {
                out << "cannot open kv_bench_" << book << ": " << db.lastError().text() << Qt::endl;
                return 1;
            }
            run(db, QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
            QList<QStringList> count;
            run(db, QStringLiteral("select count(*) from acc_jurnal_detail"), &count);
            out << "book kv_bench_" << book << ": " << count.value(0).value(0) << " journal lines" << Qt::endl;

            for (const Operation &op : ops) {
                if (!check || !op.check || op.name.startsWith(QLatin1String("floor")))
                    continue;
                QList<QStringList> actual, expected;
                const bool ok = rowsOf(db, checkedOf(op), op.readTable, &actual)
                    && rowsOf(db, referenceOf(op), op.readTable, &expected);
                // A plain computation written as the statement itself would prove nothing.
                bool distinct = true;
                for (qsizetype i = 0; i < op.reference.size() && i < checkedOf(op).size(); ++i)
                    distinct = distinct && op.reference.at(i).sql != checkedOf(op).at(i).sql;
                const bool same = ok && distinct && actual == expected && !actual.isEmpty();
                allSame = allSame && same;
                out << "  same rows as the plain computation: " << (same ? "yes" : "NO ") << "  " << op.name << " ("
                    << actual.size() << " rows)" << Qt::endl;
            }
            run(db, QStringLiteral("select sum(debet - kredit) from acc_jurnal_detail"));  // warm the pages once
            for (const Operation &op : ops)
                if (!writesOnly)
                    timings[book][op.name] = measure(db, op, reps);
            if (!writesOnly)
                listWaits[book] = measureJournalListWait(db.databaseName(), reps);
            if (writes && preparePlainCopies(db))
                writeTimings[book] = measureWrites(db, std::min(reps, 2));
            db.close();
        }
    }

    const QString floorName = ops.first().name;
    const bool withCpu = !std::isnan(timings[args.first()][floorName].cpuMs);
    for (const auto &kind : kinds) {
        out << "\n## " << kind.second << "\n";
        // One table of wall-time medians, and one of the server's processor time when known.
        for (int table = 0; table < (withCpu ? 2 : 1); ++table) {
            auto figure = [&](const QString &size, const QString &name) {
                const Timing &t = timings[size + kind.first][name];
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
                    line +=
                        QStringLiteral(" %1 | %2 |").arg(ms, 0, 'f', 1).arg(ms / figure(size, floorName), 0, 'f', 2);
                }
                if (args.size() > 1)
                    line += QStringLiteral(" %1 |").arg(figure(args.last(), op.name) / figure(args.first(), op.name), 0,
                                                        'f', 1);
                out << line << "\n";
            }
        }
        if (!writesOnly) {
            out << "\nThe journal list of one month as its window reads it, medians in ms: the statement until "
                   "all rows have arrived, then the rows read into the list's dataset (wall / this program's "
                   "processor time):\n\n";
            for (const QString &size : args) {
                const ListWait &w = listWaits[size + kind.first];
                out << "  " << size << " lines: " << w.rows << " rows, received "
                    << QString::number(w.receivedMs, 'f', 0) << ", read " << QString::number(w.readMs, 'f', 0) << " / "
                    << QString::number(w.readCpuMs, 'f', 0) << "\n";
            }
        }
        // The writes: x = ratio to the same writes on the plain copy.
        out << "\nWrites of 10,000 journals of 4 lines, in ms (wall median / server processor mean); x = ratio "
               "to the book without the lines' unit and date:\n\n";
        QString header = QStringLiteral("| write |");
        QString rule = QStringLiteral("|---|");
        for (const QString &size : args) {
            header += QStringLiteral(" %1: book | plain | x (processor) | x (wall) |").arg(size);
            rule += QStringLiteral("---:|---:|---:|---:|");
        }
        out << header << "\n" << rule << "\n";
        const QString rowNames[] = {QStringLiteral("insert: one statement of headers, one of lines"),
                                    QStringLiteral("every journal to the next day in one statement"),
                                    QStringLiteral("insert: a statement per header and per line"),
                                    QStringLiteral("a journal's date changed, a statement per journal")};
        for (int row = 0; row < 4; ++row) {
            QString line = QStringLiteral("| %1 |").arg(rowNames[row]);
            for (const QString &size : args) {
                const WriteTimings &w = writeTimings[size + kind.first];
                const Timing *books[] = {&w.insertBook, &w.moveBook, &w.oneInsertBook, &w.oneMoveBook};
                const Timing *plains[] = {&w.insertPlain, &w.movePlain, &w.oneInsertPlain, &w.oneMovePlain};
                const Timing &book = *books[row];
                const Timing &plain = *plains[row];
                line += QStringLiteral(" %1 / %2 | %3 / %4 | %5 | %6 |")
                            .arg(book.wallMs, 0, 'f', 0)
                            .arg(book.cpuMs, 0, 'f', 0)
                            .arg(plain.wallMs, 0, 'f', 0)
                            .arg(plain.cpuMs, 0, 'f', 0)
                            .arg(book.cpuMs / plain.cpuMs, 0, 'f', 2)
                            .arg(book.wallMs / plain.wallMs, 0, 'f', 2);
            }
            out << line << "\n";
        }
    }
    out << Qt::endl;
    if (!allSame)
        out << "SOME STATEMENTS DIFFER FROM THE PLAIN COMPUTATION" << Qt::endl;
    return allSame ? 0 : 1;
}
