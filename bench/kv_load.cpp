// A busy day on one server: N workstations, each a process of its own with its own
// connection and login, save the mix of bookings, ticket payments and journals through
// the program's own writers for a given time, all at once, on a few shared units and a
// few hot tickets and customers, so that they meet on the same rows. Every save runs
// whole through CountedSave::runWhole, which runs it again after a collision.
//
//   kv_load --database DB [--workers N] [--seconds S] [--units U] [--log-dir DIR]
//           [--only OPERATION]
//
// The database is a fresh one made from db/ and bench/load_rows.sql (scripts/bench-load
// makes it) on the server of KV_TEST_DB_HOST, _PORT, _USER, _PASSWORD. The run writes a
// few bookings on credit of each unit first (the tickets the payments pick from), starts
// the workstations (this program again, with --worker), waits for them, and prints per
// operation the saves per second, the 50th, 95th and 99th percentile of a save's time,
// the saves that had to run again, the refusals by the user's text and the errors. Then
// it checks the books on its own connection and prints each check with the number of
// its violations; it ends with 1 when one of them found any, or a workstation failed.
//
// Each workstation also records every save it tried, with what it was told (saved,
// refused, not known) and what finds the save again, in DIR/workstation-<i>.saves; the
// run checks each against the database (bench/load_outcomes.h). The server may be
// restarted during the run (scripts/bench-load --restart-at): a workstation finds its
// connection lost, opens it again before its next operation as the program does before
// the next user action, and waits while the server does not answer.
//
// --only runs one operation of the mix alone (the cost of the journals' change mark is
// measured so).
//
// It measures; it is not a test. Workstation i works in unit (i mod U) + 1 as login
// kasir<i>; what the program logs of each workstation goes to DIR/workstation-<i>.log.
//
// KV_LOAD_PORTS (comma-separated ports on KV_TEST_DB_HOST, the nodes of a cluster of
// scripts/dev-db cluster) spreads the workstations over several servers, workstation i on
// the (i mod n)th; the run writes its first bookings through the first, and checks the
// books on each of them.
#include "bench/load_checks.h"
#include "bench/load_operations.h"
#include "bench/load_outcomes.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <exception>
#include <memory>

namespace {

QTextStream out(stdout);

// How many bookings on credit of three tickets each unit gets before the workstations
// start, for the payments to pick from (the workstations sell more as they go).
constexpr int CreditBookingsPerUnit = 4;

struct Options
{
    bool worker = false;
    int index = 0;  // the workstation's number (worker)
    int workers = 2;
    int seconds = 120;
    int units = 2;
    QString database;
    QString logDir;
    QString resultFile;  // where a workstation writes its tally (worker)
    QString savesFile;   // where a workstation records each save (worker)
    QString only;        // the one operation run, when not the whole mix
};

bool parse(const QStringList &args, Options &options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const QString value = args.value(i + 1);
        if (arg == QLatin1String("--worker")) {
            options.worker = true;
            options.index = value.toInt();
        } else if (arg == QLatin1String("--workers")) {
            options.workers = value.toInt();
        } else if (arg == QLatin1String("--seconds")) {
            options.seconds = value.toInt();
        } else if (arg == QLatin1String("--units")) {
            options.units = value.toInt();
        } else if (arg == QLatin1String("--database")) {
            options.database = value;
        } else if (arg == QLatin1String("--log-dir")) {
            options.logDir = value;
        } else if (arg == QLatin1String("--result")) {
            options.resultFile = value;
        } else if (arg == QLatin1String("--saves")) {
            options.savesFile = value;
        } else if (arg == QLatin1String("--only")) {
            options.only = value;
        } else {
            return false;
        }
        ++i;
    }
    // The units are those of bench/load_rows.sql: 001 to 009.
    return !options.database.isEmpty() && options.workers >= 1 && options.seconds >= 1 && options.units >= 1
        && options.units <= 9;
}

// The servers' ports: those of KV_LOAD_PORTS, else the one of KV_TEST_DB_PORT.
QList<int> serverPorts()
{
    QList<int> ports;
    for (const QString &port : qEnvironmentVariable("KV_LOAD_PORTS").split(u',', Qt::SkipEmptyParts))
        ports << port.trimmed().toInt();
    if (ports.isEmpty())
        ports << qEnvironmentVariableIntValue("KV_TEST_DB_PORT");
    return ports;
}

// Workstation i works on the (i mod n)th server; the run itself on the first.
ConnectionSettings settingsOf(const Options &options, int port)
{
    ConnectionSettings settings;
    settings.server = qEnvironmentVariable("KV_TEST_DB_HOST");
    settings.port = port;
    settings.user = qEnvironmentVariable("KV_TEST_DB_USER");
    settings.password = qEnvironmentVariable("KV_TEST_DB_PASSWORD");
    settings.database = options.database;
    settings.connectTimeoutSeconds = 10;
    // The checks of the books read the whole book at once, longer than any window's
    // statement may wait for its answer.
    settings.serverTimeoutSeconds = 3600;
    return settings;
}

// The program's connection, as the program has it after a login. The writers take the
// user and the unit from their records, which the workstation fills.
class Session
{
public:
    explicit Session(const Options &options)
    {
        const QList<int> ports = serverPorts();
        const ConnectionSettings settings =
            settingsOf(options, ports.at(options.worker ? options.index % ports.size() : 0));
        m_connection.open(settings);
        // What the next action does after the server went away: open it again.
        m_connection.setReopenSource([settings] { return std::optional(settings); });
        SetKoneksi(&m_connection);
    }
    ~Session() { SetKoneksi(nullptr); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    DbConnection &connection() { return m_connection; }

private:
    DbConnection m_connection;
};

std::unique_ptr<Workstation> workstation(int index, int units)
{
    auto station = std::make_unique<Workstation>();
    station->index = index;
    station->unit = QStringLiteral("%1").arg(index % units + 1, 3, 10, QLatin1Char('0'));
    station->login = QStringLiteral("kasir%1").arg(index);
    station->userName = QStringLiteral("Kasir %1").arg(index);
    station->random.seed(quint32(7919 * (index + 1)));
    station->rows = LoadRows::read();
    return station;
}

// The mix, or its one operation named by --only.
QList<LoadOperation> operationsOf(const Options &options)
{
    QList<LoadOperation> operations = LoadOperations();
    if (!options.only.isEmpty())
        operations.removeIf([&](const LoadOperation &operation) { return operation.name != options.only; });
    return operations;
}

// ------------------------------------------------------------------------ workstation

int runWorkstation(const Options &options)
{
    Session session(options);
    const std::unique_ptr<Workstation> station = workstation(options.index, options.units);
    const QList<LoadOperation> operations = operationsOf(options);
    QFile saves(options.savesFile);
    if (operations.isEmpty() || !saves.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    int totalWeight = 0;
    for (const LoadOperation &operation : operations)
        totalWeight += operation.weight;
    QList<OperationTally> tallies(operations.size());

    int waitsForServer = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(options.seconds) * 1000) {
        int draw = int(station->random.bounded(quint32(totalWeight)));
        int chosen = 0;
        while (draw >= operations.at(chosen).weight)
            draw -= operations.at(chosen++).weight;
        // What every user action does first. While the server does not answer (it is
        // restarting), the user waits and tries again.
        if (!session.connection().reopenIfLost()) {
            ++waitsForServer;
            QThread::msleep(200);
            continue;
        }
        SaveAttempt attempt;
        try {
            attempt = operations.at(chosen).run(*station);
        } catch (const std::exception &error) {
            attempt = SaveAttempt();
            attempt.error = QString::fromUtf8(error.what());
        }
        tallies[chosen].add(attempt);
        if (!attempt.skipped && attempt.error.isEmpty() && (!attempt.record.key.isEmpty() || attempt.record.row != 0)) {
            SaveRecord record = attempt.record;
            record.operation = operations.at(chosen).name;
            record.outcome = attempt.outcome();
            // Written at once: what the workstation was told must not be lost with it.
            saves.write(QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact) + '\n');
            saves.flush();
        }
    }

    QJsonObject result;
    for (int i = 0; i < operations.size(); ++i)
        result.insert(operations.at(i).name, tallies.at(i).toJson());
    result.insert(QStringLiteral("waitsForServer"), waitsForServer);
    QFile file(options.resultFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(result).toJson(QJsonDocument::Compact)) < 0)
        return 1;
    return 0;
}

// ----------------------------------------------------------------------------- the run

QString fixed(double value, int width, int decimals = 1)
{
    return QStringLiteral("%1").arg(value, width, 'f', decimals);
}

void printTallies(const QList<LoadOperation> &operations, const QList<OperationTally> &tallies, int seconds)
{
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
               .arg(QStringLiteral("operation"), -15)
               .arg(QStringLiteral("saves"), 7)
               .arg(QStringLiteral("per s"), 7)
               .arg(QStringLiteral("p50 ms"), 8)
               .arg(QStringLiteral("p95 ms"), 8)
               .arg(QStringLiteral("p99 ms"), 8)
               .arg(QStringLiteral("retried"), 8)
               .arg(QStringLiteral("gave up"), 8)
               .arg(QStringLiteral("refused"), 8)
               .arg(QStringLiteral("errors"), 7)
        << Qt::endl;
    for (int i = 0; i < operations.size(); ++i) {
        const OperationTally &t = tallies.at(i);
        int errors = 0;
        for (int n : t.errors)
            errors += n;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                   .arg(operations.at(i).name, -15)
                   .arg(t.saves, 7)
                   .arg(fixed(double(t.saves) / seconds, 7))
                   .arg(fixed(t.percentile(0.50), 8))
                   .arg(fixed(t.percentile(0.95), 8))
                   .arg(fixed(t.percentile(0.99), 8))
                   .arg(t.untracedTries > 0 ? QStringLiteral("-") : QString::number(t.retriedSaves), 8)
                   .arg(t.gaveUpAfterConflicts, 8)
                   .arg(t.failures - errors, 8)
                   .arg(errors, 7)
            << Qt::endl;
    }
    out << "(retried: saves that ran more than once after a collision, - where the writer does not tell; gave up: "
           "refused after "
        << CountedSave::maxTries << " collisions, counted among the refused)" << Qt::endl;
    for (int i = 0; i < operations.size(); ++i) {
        const OperationTally &t = tallies.at(i);
        if (t.retriedSaves > 0)
            out << "  " << operations.at(i).name << ": " << t.extraTries << " runs again in all" << Qt::endl;
        for (auto it = t.refusals.begin(); it != t.refusals.end(); ++it)
            out << "  " << operations.at(i).name << " refused " << it.value()
                << " x: " << QString(it.key()).replace(u'\r', u' ') << Qt::endl;
        for (auto it = t.errors.begin(); it != t.errors.end(); ++it)
            out << "  " << operations.at(i).name << " error " << it.value() << " x: " << it.key() << Qt::endl;
        if (t.unknownOutcomes > 0)
            out << "  " << operations.at(i).name << ": " << t.unknownOutcomes
                << " told it is not known whether they were written" << Qt::endl;
        if (t.skipped > 0)
            out << "  " << operations.at(i).name << ": " << t.skipped << " times nothing to do" << Qt::endl;
    }
}

// Opens the connection once the server serves again: a cluster's node stopped during the
// run may still be starting, or catching up with the others (it answers 1047 until it is
// synced), when the run ends. The books are judged, not how long that took; after a
// quarter of an hour the last failure is thrown.
void openWhenServing(DbConnection &connection, const ConnectionSettings &settings)
{
    QDeadlineTimer deadline(15 * 60 * 1000);
    bool told = false;
    for (;;) {
        try {
            connection.open(settings);
            DbQuery(connection, QStringLiteral("select 1")).execute();
            return;
        } catch (const std::exception &error) {
            if (deadline.hasExpired())
                throw;
            if (!told)
                out << "kv_load: waiting for the server on port " << settings.port
                    << " to serve again before its checks: " << error.what() << Qt::endl;
            told = true;
            QThread::sleep(1);
        }
    }
}

int runLoad(const Options &options)
{
    Session session(options);
    out << "kv_load: " << options.workers << " workstations on " << options.units << " units for " << options.seconds
        << " s, database " << options.database << Qt::endl;

    // The tickets the payments start from, written as the workstations write bookings.
    AcknowledgedSaves acknowledged;
    for (int unit = 0; unit < options.units; ++unit) {
        const std::unique_ptr<Workstation> station = workstation(100 + unit, options.units);
        station->unit = QStringLiteral("%1").arg(unit + 1, 3, 10, QLatin1Char('0'));
        for (int i = 0; i < CreditBookingsPerUnit; ++i) {
            const SaveAttempt attempt = SaveCreditBooking(*station);
            if (!attempt.saved) {
                out << "kv_load: a booking before the run was not saved: " << attempt.refusal << attempt.error
                    << Qt::endl;
                return 1;
            }
            ++acknowledged.bookings;
        }
    }

    std::unique_ptr<QTemporaryDir> ownLogDir;
    QString logDir = options.logDir;
    if (logDir.isEmpty()) {
        ownLogDir = std::make_unique<QTemporaryDir>();
        logDir = ownLogDir->path();
    }
    QDir().mkpath(logDir);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < options.workers; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(QStringLiteral("%1/workstation-%2.log").arg(logDir).arg(i));
        QStringList arguments =
            {QStringLiteral("--worker"),   QString::number(i),
             QStringLiteral("--units"),    QString::number(options.units),
             QStringLiteral("--seconds"),  QString::number(options.seconds),
             QStringLiteral("--database"), options.database,
             QStringLiteral("--result"),   QStringLiteral("%1/workstation-%2.json").arg(logDir).arg(i),
             QStringLiteral("--saves"),    QStringLiteral("%1/workstation-%2.saves").arg(logDir).arg(i)};
        if (!options.only.isEmpty())
            arguments << QStringLiteral("--only") << options.only;
        process->start(QCoreApplication::applicationFilePath(), arguments);
        processes.push_back(std::move(process));
    }

    const QList<LoadOperation> operations = operationsOf(options);
    QList<OperationTally> tallies(operations.size());
    QList<SaveRecord> records;
    int waitsForServer = 0;
    int failedWorkstations = 0;
    for (int i = 0; i < options.workers; ++i) {
        QProcess &process = *processes.at(size_t(i));
        const bool ended = process.waitForFinished((options.seconds + 600) * 1000);
        QFile result(QStringLiteral("%1/workstation-%2.json").arg(logDir).arg(i));
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
            || !result.open(QIODevice::ReadOnly)) {
            if (!ended)
                process.kill();
            out << "kv_load: workstation " << i << " failed (see " << logDir << "/workstation-" << i << ".log)"
                << Qt::endl;
            ++failedWorkstations;
            continue;
        }
        const QJsonObject json = QJsonDocument::fromJson(result.readAll()).object();
        for (int op = 0; op < operations.size(); ++op)
            tallies[op].merge(OperationTally::fromJson(json.value(operations.at(op).name).toObject()));
        waitsForServer += json.value(QStringLiteral("waitsForServer")).toInt();
        QFile saves(QStringLiteral("%1/workstation-%2.saves").arg(logDir).arg(i));
        if (saves.open(QIODevice::ReadOnly))
            while (!saves.atEnd()) {
                const QByteArray line = saves.readLine().trimmed();
                if (!line.isEmpty())
                    records.append(SaveRecord::fromJson(QJsonDocument::fromJson(line).object()));
            }
    }
    out << Qt::endl;
    printTallies(operations, tallies, options.seconds);
    if (waitsForServer > 0)
        out << "The workstations waited " << waitsForServer << " times 200 ms for the server to answer again"
            << Qt::endl;

    for (int op = 0; op < operations.size(); ++op) {
        if (operations.at(op).name == QLatin1String("booking"))
            acknowledged.bookings += tallies.at(op).saves;
        else if (operations.at(op).name == QLatin1String("ticket payment"))
            acknowledged.payments += tallies.at(op).saves;
        else if (operations.at(op).name == QLatin1String("journal"))
            acknowledged.journals += tallies.at(op).saves;
        else if (operations.at(op).name == QLatin1String("cancellation"))
            acknowledged.cancellations += tallies.at(op).saves;
        acknowledged.unknown += tallies.at(op).unknownOutcomes;
    }
    // The server may have been restarted under the run's own connection too: a statement
    // finds the connection lost, and it is opened again.
    try {
        DbQuery probe(session.connection(), QStringLiteral("select 1"));
        probe.open();
    } catch (const std::exception &) {
        session.connection().reopenIfLost();
    }
    bool booksRight = true;
    const QList<int> ports = serverPorts();
    for (int port : ports) {
        // Each server as its own workstations see it; a cluster's node first applies
        // what the others wrote before it answers (wsrep_sync_wait).
        DbConnection own;
        DbConnection &connection = port == ports.first() ? session.connection() : own;
        if (&connection == &own)
            openWhenServing(own, settingsOf(options, port));
        if (ports.size() > 1)
            DbQuery(connection, QStringLiteral("set session wsrep_sync_wait = 1")).execute();
        out << Qt::endl << "Checks of the books";
        if (ports.size() > 1)
            out << " on port " << port;
        out << " (violations):" << Qt::endl;
        QList<BookCheckResult> checks = CheckBooks(connection, acknowledged);
        checks += CheckSaveOutcomes(connection, records);
        for (const BookCheckResult &check : checks) {
            out << QStringLiteral("  %1  %2  %3")
                       .arg(check.violations, 6)
                       .arg(check.violations == 0 ? "ok  " : "FAIL", check.what)
                << Qt::endl;
            booksRight = booksRight && check.violations == 0;
        }
    }
    if (failedWorkstations > 0)
        out << "kv_load: " << failedWorkstations << " workstations failed" << Qt::endl;
    return booksRight && failedWorkstations == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments().mid(1), options)) {
        out << "usage: kv_load --database DB [--workers N] [--seconds S] [--units U (1-9)] [--log-dir DIR] "
               "[--only OPERATION]"
            << Qt::endl;
        return 2;
    }
    try {
        return options.worker ? runWorkstation(options) : runLoad(options);
    } catch (const std::exception &error) {
        out << "kv_load: " << error.what() << Qt::endl;
        return 1;
    }
}
