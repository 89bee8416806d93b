// How long saving a booking of ten passengers through the new-issue form takes on a real
// database (the database writes the sale journal meanwhile). Measures only; the numbers
// are for comparing changes.
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/records/pax.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "ticketing/u_new_issued.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

// Times the save of the new-issue form over five rounds on one form object, and reports the median
// of the five.
class BenchNewIssued : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    // Row ids made once in initTestCase. Every round books against the same supplier and customer.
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
        // Sets the session's current unit code once, before the benchmark slot builds its form.
        CurrentUnit().kode = QStringLiteral("001");
    }

    void saveABookingOfTenPassengers()
    {
        // Lives for the whole slot, so the answer queued in each round is there when that round's
        // save runs.
        ScriptedAnswerer boxes;
        // One form serves all five rounds. newClicked(false) at the start of each round empties it
        // for the next booking.
        TFNewIssued form;
        QList<qint64> times;
        for (int round = 0; round < 5; ++round) {
            form.newClicked(false);
            form.setCustomer(m_customerId, QStringLiteral("PT Bench"), 0, QStringLiteral("021"));
            form.setAirline(m_supplierId, 1, QStringLiteral("GA"), QStringLiteral("Agen Bench"));
            // The booking code changes each round (BEN0 to BEN4), so no two saved bookings share
            // one.
            NamedChild<TEdit>(form, "eKdBooking")->setText(QStringLiteral("BEN%1").arg(round));
            NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA404"));
            form.setAirport(NamedChild<TButtonedEdit>(form, "eDep"), 1, QStringLiteral("Satu"));
            form.setAirport(NamedChild<TButtonedEdit>(form, "eArr"), 2, QStringLiteral("Dua"));
            for (int i = 0; i < 10; ++i) {
                TPax pax;
                pax.salutation = QStringLiteral("Mr.");
                pax.name = QStringLiteral("Penumpang %1").arg(i);
                pax.age = 30;
                // The ticket number holds both the round and the passenger: round 2, passenger 7
                // gets TB2-7. No number repeats across the fifty tickets saved.
                pax.no_tiket = QStringLiteral("TB%1-%2").arg(round).arg(i);
                pax.nta = 1000000;
                pax.ntc = 1100000;
                pax.paid = 1100000;
                form.appendPassenger(pax);
            }
            // Queues the answer "Tidak" before each save, so a question box raised during
            // saveClicked is answered without a user.
            boxes.queueTidak();
            QElapsedTimer timer;
            // Only saveClicked is timed. Filling the form and adding the ten passengers happen
            // before the timer starts.
            timer.start();
            QVERIFY(form.saveClicked());
            times << timer.elapsed();
        }
        // Five times sorted: 5 / 2 = 2 picks the third, the middle one, so a single slow round
        // does not move the result.
        std::sort(times.begin(), times.end());
        qInfo("saving a booking of ten passengers: median %lld ms (of %lld runs)", times.at(times.size() / 2),
              qlonglong(times.size()));
    }
};

QTEST_MAIN(BenchNewIssued)
#include "bench_new_issued.moc"
