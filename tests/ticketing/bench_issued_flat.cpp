// How long the issued-ticket list takes to open, reload, sort, filter and group a month
// of 10,000 tickets on a real database. Measures only; the numbers are for comparing
// changes.
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "ticketing/u_issued_flat.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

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

        QElapsedTimer timer;
        timer.start();
        TFIssuedFlat list;
        const qint64 openMs = timer.restart();
        QVERIFY(list.rows()->rowCount() >= 10000);
        list.RefreshList();
        const qint64 reloadMs = timer.restart();
        TDBGridEh *grid = list.grid();
        grid->setSortMarker(grid->columnIndex(QStringLiteral("pass_name")), SortMarker::Down);
        grid->ApplySortMarkers();
        const qint64 sortMs = timer.restart();
        grid->setFilterRowVisible(true);
        grid->setFilterText(grid->columnIndex(QStringLiteral("pass_name")), QStringLiteral("Penumpang 12"));
        const int filtered = list.rows()->rowCount();
        const qint64 filterMs = timer.restart();
        grid->setGrouping(true);
        grid->setGroupColumns({QStringLiteral("payment_type")});
        const qint64 groupMs = timer.restart();
        QVERIFY(filtered > 0 && filtered < 10000);
        qInfo("10,000 tickets: open %lld ms, reload %lld ms, sort %lld ms, filter %lld ms (%d rows), group %lld ms",
              openMs, reloadMs, sortMs, filterMs, filtered, groupMs);
    }
};

QTEST_MAIN(BenchIssuedFlat)
#include "bench_issued_flat.moc"
