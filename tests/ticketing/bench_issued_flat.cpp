// How long the issued-ticket list takes to open, reload, sort, filter and group a month
// of 10,000 tickets on a real database. Measures only; the numbers are for comparing
// changes.
//
// Beside the wall time it gives the processor time this program spent, and, when
// KV_BENCH_SERVER_PID names the database server's process (a private server on this
// machine, as scripts/bench starts), the server's: on a machine shared with other work
// the wall time mostly measures that work, the two processor times do not.
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "ticketing/u_issued_flat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Processor time of this program, all threads, in ms.
double ProgramCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Processor time of the server named by KV_BENCH_SERVER_PID, in ms (10 ms ticks); -1 when
// it is not named or cannot be read.
double ServerCpuMs()
{
    const QString pid = qEnvironmentVariable("KV_BENCH_SERVER_PID");
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Pages this program was given (minor faults): memory it touched for the first time.
double ProgramPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

// Wall, program and server time of one step, and the pages the program was given.
struct Spent
{
    double wallMs = 0;
    double programMs = 0;
    double serverMs = 0;
    double pageFaults = 0;
};

class Stopwatch
{
public:
    Stopwatch() { restart(); }
    Spent restart()
    {
        const double program = ProgramCpuMs();
        const double server = ServerCpuMs();
        const double faults = ProgramPageFaults();
        const Spent spent{double(m_wall.nsecsElapsed()) / 1e6, program - m_program, server < 0 ? -1 : server - m_server,
                          faults - m_faults};
        m_wall.start();
        m_program = program;
        m_server = server;
        m_faults = faults;
        return spent;
    }

private:
    QElapsedTimer m_wall;
    double m_program = 0;
    double m_server = 0;
    double m_faults = 0;
};

QByteArray Describe(const Spent &spent)
{
    QByteArray text = QByteArray::number(qRound(spent.wallMs)) + " ms (program "
        + QByteArray::number(qRound(spent.programMs)) + " ms";
    if (spent.serverMs >= 0)
        text += ", server " + QByteArray::number(qRound(spent.serverMs)) + " ms";
    return text + ", " + QByteArray::number(qRound(spent.pageFaults)) + " pages)";
}

// Each time's median on its own.
Spent Median(const QList<Spent> &runs)
{
    auto median = [&runs](double Spent::*time) {
        QList<double> times;
        for (const Spent &run : runs)
            times.append(run.*time);
        std::sort(times.begin(), times.end());
        return times.at(times.size() / 2);
    };
    return {median(&Spent::wallMs), median(&Spent::programMs), median(&Spent::serverMs), median(&Spent::pageFaults)};
}

}  // namespace

class BenchIssuedFlat : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    int m_supplierId = 0;
    int m_customerId = 0;

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        DbRows rows(m_db.connection());
        m_supplierId = rows.insertSupplier(QStringLiteral("Agen Bench"), {}, 1);
        m_customerId = rows.insertCustomer(QStringLiteral("PT Bench"), QStringLiteral("1130101"));
        QVERIFY2(m_supplierId > 0 && m_customerId > 0, qPrintable(rows.error()));
        CurrentUnit().kode = QStringLiteral("001");
    }

    void loadSortAndFilterAMonthOfTenThousandTickets()
    {
        QSqlQuery q(m_db.connection());
        const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM-"));
        // Bookings of two tickets each, made in bulk with the triggers off.
        for (const QString &sql :
             {QStringLiteral("set @trigger_disabled = 1"),
              QStringLiteral("insert into trans_issued (id, no_po, nama, kontak, tanggal, kode_booking, departure_id, "
                             "arrival_id, transit_ids, airline_id, id_supp, id_cust, flight_no, status, payment_type, "
                             "payment_date, user_id, unit) select 100000 + seq, concat('TPO-', seq), "
                             "concat('Kontak ', seq), '0812', concat('%1', lpad(1 + seq mod 28, 2, '0')), "
                             "concat('BK', seq), 1, 2, if(seq mod 3 = 0, '3,4', ''), 1, %2, %3, "
                             "concat('GA', seq mod 900), if(seq mod 4 = 0, 'Kredit', 'Lunas'), "
                             "if(seq mod 4 = 0, 'Kredit', 'Cash'), curdate(), 'Admin', '001' "
                             "from seq_1_to_5000")
                  .arg(month)
                  .arg(m_supplierId)
                  .arg(m_customerId),
              QStringLiteral("insert into trans_issued_detail (issue_id, pass_salutation, pass_name, sex, age, "
                             "no_tiket, nta, ntc, paid) select 100000 + b.seq, 'Mr.', concat('Penumpang ', b.seq, "
                             "'-', t.seq), 'Laki-Laki', 30, concat('T', b.seq, '-', t.seq), 1000000 + b.seq, "
                             "1100000 + b.seq, if(b.seq mod 4 = 0, 0, 1100000 + b.seq) "
                             "from seq_1_to_5000 b join seq_1_to_2 t"),
              QStringLiteral("set @trigger_disabled = null")})
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));

        Stopwatch timer;
        Spent open;
        Spent shown;
        {
            TFIssuedFlat list;
            open = timer.restart();
            QVERIFY(list.rows()->rowCount() >= 10000);
            // Then shown, the size of a small screen, and painted once with its rows.
            list.resize(1366, 768);
            list.show();
            QVERIFY(!list.grab().isNull());
            shown = timer.restart();
        }
        // Opened again, as a user opens it again later: the median of five, each step
        // timed on its own.
        QList<Spent> again;
        for (int i = 0; i < 5; ++i) {
            timer.restart();
            TFIssuedFlat list;
            again.append(timer.restart());
            QCOMPARE(list.rows()->rowCount(), 10000);
        }

        TFIssuedFlat list;
        timer.restart();
        list.RefreshList();
        const Spent reload = timer.restart();
        TDBGridEh *grid = list.grid();
        grid->setSortMarker(grid->columnIndex(QStringLiteral("pass_name")), SortMarker::Down);
        grid->ApplySortMarkers();
        const Spent sort = timer.restart();
        grid->setFilterRowVisible(true);
        grid->setFilterText(grid->columnIndex(QStringLiteral("pass_name")), QStringLiteral("Penumpang 12"));
        const int filtered = list.rows()->rowCount();
        const Spent filter = timer.restart();
        grid->setGrouping(true);
        grid->setGroupColumns({QStringLiteral("payment_type")});
        const Spent group = timer.restart();
        QVERIFY(filtered > 0 && filtered < 10000);
        qInfo("10,000 tickets: open %s, then shown and painted %s, open again (median of 5) %s, reload %s, sort %s, "
              "filter %s (%d rows), group %s",
              Describe(open).constData(), Describe(shown).constData(), Describe(Median(again)).constData(),
              Describe(reload).constData(), Describe(sort).constData(), Describe(filter).constData(), filtered,
              Describe(group).constData());
    }
};

QTEST_MAIN(BenchIssuedFlat)
#include "bench_issued_flat.moc"
