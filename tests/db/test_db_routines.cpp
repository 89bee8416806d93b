// The small routines of the database: account codes (level, owned digits, parent, the
// dotted forms, the next free code), named account groups, options, and document numbers
// (their form, their order, and no number given twice, also to two connections at once).
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <thread>

namespace {
// The counter part of a document number.
int counterOf(const QString &number)
{
    // Takes everything after the second dash, so for "X99JU0-<yyyyMMdd>-00001" it reads "00001"
    // and returns 1. A text with fewer than two dashes gives an empty section, and toInt turns
    // that into 0.
    return number.section(QLatin1Char('-'), 2).toInt();
}

QString today()
{
    // Gives today's date as eight digits, which is the middle part of every document number the
    // tests expect.
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}
}  // namespace

// Each private slot is one test, and all of them share m_db. That is why each document-number test
// uses its own series prefix ('TPO', 'BIG', 'RBK', 'PAR', 'HLD') and its own option names, so one
// test's counters and values do not disturb another's.
class TestDbRoutines : public QObject
{
    Q_OBJECT

    TestDatabase m_db;

    // Runs a one-value query on the shared connection and returns the value as text. An invalid
    // result prints the DbRows error as a warning but still goes through toString, so a failed
    // query and a NULL both reach the caller as an empty string. Tests that must tell NULL from
    // empty text call rows.value directly.
    QString text(const QString &sql, const QVariantList &values = {})
    {
        DbRows rows(m_db.connection());
        const QVariant v = rows.value(sql, values);
        if (!v.isValid())
            qWarning("%s", qPrintable(rows.error()));
        return v.toString();
    }

private slots:
    // Creates the shared database once, before the first test runs.
    void initTestCase() { KV_CREATE_TEST_DATABASE(m_db); }

    // Codes have seven digits in groups of 1, 1, 1, 2 and 2, one group per level. The level is the
    // last group that is not zero, owned is the code up to the end of that group, parent zeroes
    // that group, and dotted puts a dot between groups. Example: 1110100 splits as 1|1|1|01|00;
    // the last non-zero group is the fourth, so the level is 4, owned is 11101 and the parent is
    // 1110000.
    void accountCodeRoutines_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("owned");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("dotted");
        QTest::newRow("level 1") << "1000000" << 1 << "1"
                                 << "0000000"
                                 << "1.0.0.00.00";
        QTest::newRow("level 2") << "1100000" << 2 << "11"
                                 << "1000000"
                                 << "1.1.0.00.00";
        QTest::newRow("level 3") << "1110000" << 3 << "111"
                                 << "1100000"
                                 << "1.1.1.00.00";
        QTest::newRow("level 4") << "1110100" << 4 << "11101"
                                 << "1110000"
                                 << "1.1.1.01.00";
        QTest::newRow("level 5") << "1110101" << 5 << "1110101"
                                 << "1110100"
                                 << "1.1.1.01.01";
        // A zero group in the middle does not end the code: 7230012 is level 5, and its parent
        // drops straight to the level-3 code 7230000.
        QTest::newRow("level 5, 4 skipped") << "7230012" << 5 << "7230012"
                                            << "7230000"
                                            << "7.2.3.00.12";
        // All zeros has no level (-1), owns nothing and is its own parent.
        QTest::newRow("root") << "0000000" << -1 << ""
                              << "0000000"
                              << "0.0.0.00.00";
        // Empty input gives -1 and an empty dotted form, yet its parent is still all zeros.
        QTest::newRow("empty") << "" << -1 << ""
                               << "0000000"
                               << "";
        // Input is normalised first: short codes are padded with zeros to seven digits, dots are
        // removed, and digits past the seventh are dropped, as this row and the next ones show.
        QTest::newRow("short code padded") << "1" << 1 << "1"
                                           << "0000000"
                                           << "1.0.0.00.00";
        QTest::newRow("dotted code") << "1.1.1.01" << 4 << "11101"
                                     << "1110000"
                                     << "1.1.1.01.00";
        // A zero first group still counts when a later group is non-zero: 0100000 is level 2 and
        // owns "01".
        QTest::newRow("leading zero") << "0100000" << 2 << "01"
                                      << "0000000"
                                      << "0.1.0.00.00";
        QTest::newRow("longer code cut") << "111010199" << 5 << "1110101"
                                         << "1110100"
                                         << "1.1.1.01.01";
    }
    void accountCodeRoutines()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        QFETCH(QString, owned);
        QFETCH(QString, parent);
        QFETCH(QString, dotted);
        DbRows rows(m_db.connection());
        // All four routines get the same code in one select, so one row comes back with the
        // results in the order of the data columns.
        const QList<QVariantList> r =
            rows.rows(QStringLiteral("select level_akun(?), prefix_akun(?), induk_akun(?), format_akun(?)"),
                      {code, code, code, code});
        // No row means the query failed, so the DbRows error is shown instead of a bare size
        // mismatch.
        QVERIFY2(r.size() == 1, qPrintable(rows.error()));
        QCOMPARE(r.first().at(0).toInt(), level);
        QCOMPARE(r.first().at(1).toString(), owned);
        QCOMPARE(r.first().at(2).toString(), parent);
        QCOMPARE(r.first().at(3).toString(), dotted);
    }

    void formatAkunOfNullIsNull()
    {
        DbRows rows(m_db.connection());
        // format_akun passes NULL through as NULL, unlike the empty-string row above, which gives
        // empty text.
        QVERIFY(rows.value(QStringLiteral("select format_akun(null)")).isNull());
    }

    void accountNameFollowsTheDottedCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        // A known code gets " : " and the account name after its dotted form; an unknown one gets
        // the dotted form alone.
        QTest::newRow("known") << "1110103"
                               << "1.1.1.01.03 : Kas Penjualan Tiket";
        QTest::newRow("heading") << "1000000"
                                 << "1.0.0.00.00 : Aktiva";
        QTest::newRow("unknown") << "9990101"
                                 << "9.9.9.01.01";
    }
    void accountNameFollowsTheDottedCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(text(QStringLiteral("select format_akun_name(?)"), {code}), expected);
    }

    // The next free code one level down; extra accounts are added inside a transaction
    // that is rolled back, so the chart stays as loaded.
    void nextFreeChildCode_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("expected");
        // The rows show the rule add_akun follows: the highest existing child plus one, so adding
        // 1110107 gives 1110108 and the gap below it is ignored. When the group's top value is
        // taken, it proposes the lowest free value instead. It proposes empty text when nothing is
        // free or the parent is level 5.
        QTest::newRow("first level") << "0000000" << QStringList{} << "9000000";
        QTest::newRow("under level 1") << "1000000" << QStringList{} << "1300000";
        QTest::newRow("under level 3") << "1110000" << QStringList{} << "1110200";
        QTest::newRow("under level 4") << "1110100" << QStringList{} << "1110104";
        QTest::newRow("after a gap the highest counts") << "1110100" << QStringList{"1110107"} << "1110108";
        QTest::newRow("another branch does not count") << "1150100" << QStringList{"1150200"} << "1150102";
        // A parent with no children starts its group at 1, not 0: 1150200 gives 1150201.
        QTest::newRow("no child yet") << "1150200" << QStringList{"1150200"} << "1150201";
        QTest::newRow("level 5 has no children") << "1110101" << QStringList{} << "";
        // The top value is 9 for a one-digit group and 99 for a two-digit one. With 8900000 taken
        // the proposal falls back to 8200000; with 1110199 taken it falls back to 1110104.
        QTest::newRow("last number taken, lowest free") << "8000000" << QStringList{"8900000"} << "8200000";
        // With 8200000 to 8900000 all taken, no value is left under 8000000 and the result is
        // empty.
        QTest::newRow("every number taken")
            << "8000000"
            << QStringList{"8200000", "8300000", "8400000", "8500000", "8600000", "8700000", "8800000", "8900000"}
            << "";
        QTest::newRow("two-digit level, last taken") << "1110100" << QStringList{"1110199"} << "1110104";
    }
    void nextFreeChildCode()
    {
        QFETCH(QString, parent);
        QFETCH(QStringList, added);
        QFETCH(QString, expected);
        QSqlDatabase db = m_db.connection();
        DbRows rows(db);
        // The added codes go into a transaction, so the rollback below removes them and each data
        // row starts from the loaded chart.
        QVERIFY(db.transaction());
        // Each added row gets its level from level_akun, matching how the test expects the chart's
        // own rows to be levelled.
        for (const QString &code : added)
            QVERIFY2(rows.exec(QStringLiteral("insert into sys_akun (kode, rekening, level) "
                                              "values (?, 'Tambahan', level_akun(?))"),
                               {code, code}),
                     qPrintable(rows.error()));
        const QVariant proposed = rows.value(QStringLiteral("select add_akun(?, '')"), {parent});
        // The rollback runs before the proposal is checked, so a wrong proposal still leaves the
        // chart as it was.
        QVERIFY(db.rollback());
        QVERIFY2(proposed.isValid(), qPrintable(rows.error()));
        QCOMPARE(proposed.toString(), expected);
    }

    void accountGroupPrefixByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("prefix");
        QTest::newRow("cash") << "PREFIX_KAS" << QVariant(QStringLiteral("111"));
        QTest::newRow("bank") << "PREFIX_BANK" << QVariant(QStringLiteral("112"));
        QTest::newRow("any case") << "prefix_bank" << QVariant(QStringLiteral("112"));
        QTest::newRow("deposits") << "PREFIX_JAMINAN_PEMBELIAN" << QVariant(QStringLiteral("114"));
        QTest::newRow("unknown") << "PREFIX_TIDAK_ADA" << QVariant();
    }
    void accountGroupPrefixByName()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, prefix);
        DbRows rows(m_db.connection());
        // A select of a function always returns one row, so an unknown name shows up as a NULL
        // value, not as an empty result.
        const QList<QVariantList> r = rows.rows(QStringLiteral("select GetGeneralAccountPrefix(?)"), {name});
        QCOMPARE(r.size(), 1);
        // Null-ness is compared first; text is compared only when a prefix is expected.
        QCOMPARE(r.first().first().isNull(), prefix.isNull());
        if (!prefix.isNull())
            QCOMPARE(r.first().first().toString(), prefix.toString());
    }

    void optionsAreStoredAndReadBack()
    {
        DbRows rows(m_db.connection());
        // An option never set reads as NULL. This is checked through rows.value because text would
        // turn NULL into an empty string.
        QVERIFY(rows.value(QStringLiteral("select get_option('UjiBelumAda')")).isNull());
        // set_option returns the value it stored, so each set is checked directly and then read
        // back with get_option.
        QCOMPARE(text(QStringLiteral("select set_option('UjiOpsi', 'satu')")), QStringLiteral("satu"));
        QCOMPARE(text(QStringLiteral("select get_option('UjiOpsi')")), QStringLiteral("satu"));
        // Names compare without regard to case; a second set replaces the value.
        QCOMPARE(text(QStringLiteral("select set_option('UJIOPSI', 'dua')")), QStringLiteral("dua"));
        QCOMPARE(text(QStringLiteral("select get_option('ujiopsi')")), QStringLiteral("dua"));
        // One row for the name after two sets proves the second set replaced the first instead of
        // adding a row under the upper-case spelling.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from sys_option where nama = 'UjiOpsi'")).toInt(), 1);
        // An empty value is stored as empty text; NULL likewise.
        QCOMPARE(text(QStringLiteral("select set_option('UjiOpsi', '')")), QString());
        // Read with rows.value so that stored empty text is told apart from NULL.
        QVERIFY(!rows.value(QStringLiteral("select get_option('UjiOpsi')")).isNull());
        // After setting NULL, text only shows that the value reads as empty; it cannot tell empty
        // text from NULL.
        QCOMPARE(text(QStringLiteral("select set_option('UjiOpsi', null)")), QString());
        QCOMPARE(text(QStringLiteral("select get_option('UjiOpsi')")), QString());
        // Quotes and text outside Latin-1 are kept as they are.
        const QString awkward = QStringLiteral("O'Brien \"; drop table x; -- Zoë 😀");
        // The value holds quotes, a statement separator and a comment marker, and its last
        // character takes four bytes in UTF-8. It is bound as a parameter and must come back
        // unchanged, both from set_option and from a later get_option.
        QCOMPARE(rows.value(QStringLiteral("select set_option('UjiTeks', ?)"), {awkward}).toString(), awkward);
        QCOMPARE(text(QStringLiteral("select get_option('UjiTeks')")), awkward);
    }

    void documentNumberHasItsForm()
    {
        // The unit 001 has a row, so the number starts with a unit prefix ahead of the unit code
        // and series code. Only the counter's five-digit shape is checked, since its value depends
        // on earlier calls.
        const QString number = text(QStringLiteral("select gen_trans_num('Jurnal Umum', '001', 'JU0', 'Y')"));
        QVERIFY2(QRegularExpression(QStringLiteral("^KP001JU0-%1-\\d{5}$").arg(today())).match(number).hasMatch(),
                 qPrintable(number));
        // A unit without a row has no unit prefix.
        const QString other = text(QStringLiteral("select gen_trans_num('Jurnal Umum', 'X99', 'JU0', 'Y')"));
        // X99 has never been numbered in this series, so its counter starts at 00001 and nothing
        // comes before the unit code.
        QCOMPARE(other, QStringLiteral("X99JU0-%1-00001").arg(today()));
    }

    // Each call gives the next number; units and series prefixes count apart.
    void documentNumbersFollowEachOther()
    {
        // Every call passes the same first argument; only unit and prefix vary, which shows the
        // counter is kept per unit and prefix.
        const auto next = [this](const QString &unit, const QString &prefix) {
            return counterOf(text(QStringLiteral("select gen_trans_num('Seri Uji', ?, ?, 'Y')"), {unit, prefix}));
        };
        const int first = next(QStringLiteral("001"), QStringLiteral("TPO"));
        // The first value is not assumed to be 1; only the steps after it are checked.
        QVERIFY(first >= 1);
        QCOMPARE(next(QStringLiteral("001"), QStringLiteral("TPO")), first + 1);
        QCOMPARE(next(QStringLiteral("001"), QStringLiteral("TPO")), first + 2);
        // A new unit or a new prefix starts from 1 and leaves the 001/TPO series untouched, as the
        // last call confirms with first + 3.
        QCOMPARE(next(QStringLiteral("U02"), QStringLiteral("TPO")), 1);
        QCOMPARE(next(QStringLiteral("001"), QStringLiteral("INV")), 1);
        QCOMPARE(next(QStringLiteral("001"), QStringLiteral("TPO")), first + 3);
    }

    void documentCounterGoesPastFiveDigits()
    {
        DbRows rows(m_db.connection());
        // The first call creates the counter row for 001/BIG, so the update below has a row to
        // change.
        QVERIFY(rows.exec(QStringLiteral("select gen_trans_num('Besar', '001', 'BIG', 'Y')")));
        QVERIFY(rows.exec(QStringLiteral("update sys_trans_counter set nomor = 99999 "
                                         "where unit = '001' and prefix = 'BIG'")));
        // 99999 plus one gives six digits: the five-digit padding is a minimum width, not a limit.
        QCOMPARE(text(QStringLiteral("select gen_trans_num('Besar', '001', 'BIG', 'Y')")),
                 QStringLiteral("KP001BIG-%1-100000").arg(today()));
    }

    // A number taken inside a transaction that is rolled back is given again.
    void rolledBackNumberIsGivenAgain()
    {
        QSqlDatabase db = m_db.connection();
        // The number is taken inside a transaction that is then rolled back, which undoes the
        // counter step; the next call, outside any transaction, gets the same number.
        QVERIFY(db.transaction());
        const QString taken = text(QStringLiteral("select gen_trans_num('Batal', '001', 'RBK', 'Y')"));
        QVERIFY(db.rollback());
        QCOMPARE(text(QStringLiteral("select gen_trans_num('Batal', '001', 'RBK', 'Y')")), taken);
    }

    // Two connections taking numbers at the same time never get the same one: together
    // they use every counter value once, each number of the documented form.
    void twoConnectionsNeverShareANumber()
    {
        // The series 001/PAR is used only here, so together the two connections must get exactly
        // the counters 1 to 80.
        constexpr int perConnection = 40;
        QStringList numbers[2];
        QString errors[2];
        // Each thread opens its own named connection, because a Qt database connection may only be
        // used in the thread that created it. numbers and errors are indexed by thread, so no slot
        // is written by both threads.
        auto worker = [&](int index) {
            const QString name = QStringLiteral("numbers_%1").arg(index);
            {
                QSqlDatabase db = openConnection(m_db, name);
                QSqlQuery q(db);
                // A connection that failed to open skips the loop; its error is recorded just
                // after it.
                for (int i = 0; db.isOpen() && i < perConnection; ++i) {
                    // A failed exec or a missing row stops only this thread's loop and keeps the
                    // driver's error text.
                    if (!q.exec(QStringLiteral("select gen_trans_num('Paralel', '001', 'PAR', 'Y')")) || !q.next()) {
                        errors[index] = q.lastError().text();
                        break;
                    }
                    numbers[index] << q.value(0).toString();
                }
                if (!db.isOpen())
                    errors[index] = db.lastError().text();
                // The query and the connection end inside the inner block, so no QSqlDatabase or
                // QSqlQuery for this name is alive when removeDatabase runs; Qt warns when a
                // connection still in use is removed.
                q.clear();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        std::thread a(worker, 0);
        std::thread b(worker, 1);
        // Both threads are joined before their arrays are read, so the results are complete and
        // visible here.
        a.join();
        b.join();
        QVERIFY2(errors[0].isEmpty(), qPrintable(errors[0]));
        QVERIFY2(errors[1].isEmpty(), qPrintable(errors[1]));

        const QRegularExpression form(QStringLiteral("^KP001PAR-%1-\\d{5}$").arg(today()));
        QSet<int> counters;
        for (const QStringList &list : numbers) {
            // A short list means that connection stopped early.
            QCOMPARE(list.size(), perConnection);
            int previous = 0;
            for (const QString &n : list) {
                QVERIFY2(form.match(n).hasMatch(), qPrintable(n));
                const int c = counterOf(n);
                // Within one connection the counters must rise; across the two connections they
                // interleave.
                QVERIFY2(c > previous, "each connection sees its numbers rise");
                previous = c;
                counters.insert(c);
            }
        }
        // A set of 80 values that contains every number from 1 to 80 means no counter was given
        // twice or skipped.
        QCOMPARE(counters.size(), 2 * perConnection);
        for (int c = 1; c <= 2 * perConnection; ++c)
            QVERIFY(counters.contains(c));
    }

    // A connection that holds a number in an open transaction makes the other wait for
    // it, and the other then gets the next number.
    void openTransactionHoldsTheCounter()
    {
        QSqlDatabase first = m_db.connection();
        QVERIFY(first.transaction());
        // The first connection's transaction stays open, so this counter step stays uncommitted
        // until the commit below.
        const int held = counterOf(text(QStringLiteral("select gen_trans_num('Tahan', '001', 'HLD', 'Y')")));

        int second = 0;
        QString error;
        // otherId and finished are atomics because this thread polls them while the other thread
        // writes them. second and error are plain values, read only after join.
        std::atomic<qlonglong> otherId = 0;  // the other connection's id on the server
        std::atomic<bool> finished = false;
        std::thread other([&] {
            {
                QSqlDatabase db = openConnection(m_db, QStringLiteral("holder"));
                QSqlQuery q(db);
                // The chain stops at the first failure and records its error. otherId is set after
                // connection_id has returned and just before the numbering call, so once it is
                // non-zero, a 'Query' entry for that id can only be the numbering call.
                if (!db.isOpen())
                    error = db.lastError().text();
                else if (!q.exec(QStringLiteral("select connection_id()")) || !q.next())
                    error = q.lastError().text();
                else if (otherId = q.value(0).toLongLong();
                         !q.exec(QStringLiteral("select gen_trans_num('Tahan', '001', 'HLD', 'Y')")) || !q.next())
                    error = q.lastError().text();
                else
                    second = counterOf(q.value(0).toString());
                q.clear();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("holder"));
            // finished is set only after the connection is removed, so seeing it means the other
            // call has already returned.
            finished = true;
        });
        // The other connection's call is running on the server, where it waits for the
        // counter row this transaction holds (it cannot end before the commit). The limit
        // is generous: a slow machine only takes longer to get there.
        auto otherCallRuns = [&first, &otherId] {
            QSqlQuery q(first);
            q.prepare(QStringLiteral("select count(*) from information_schema.processlist "
                                     "where id = ? and command = 'Query'"));
            q.addBindValue(otherId.load());
            // While otherId is still 0 the check is false, whatever the query returns.
            return otherId != 0 && q.exec() && q.next() && q.value(0).toInt() > 0;
        };
        // The macro repeats the check until it holds or 60 s pass. finished also ends the wait, so
        // a call that did not block is reported by the waited check below rather than as a
        // timeout.
        QTRY_VERIFY_WITH_TIMEOUT(otherCallRuns() || finished, 60000);
        // Read before the commit, because after it the other call may finish at once.
        const bool waited = !finished;
        QVERIFY(first.commit());
        other.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(waited, "the other connection did not wait for the held counter");
        // The waiting call gets the number after the held one, so it saw the committed step.
        QCOMPARE(second, held + 1);
    }
};

// Runs the tests under a core application with no GUI. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDbRoutines)
#include "test_db_routines.moc"
