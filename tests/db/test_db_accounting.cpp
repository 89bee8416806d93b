// The balances and statements of the database over a small hand-made set of journals: a
// few accounts of every class, contra accounts (accumulated depreciation, sales returns,
// prive), accounts saved without a class, two units and dates on both sides of the
// period. Also the journal list, the journal swap, the units of a login and the columns
// that hold account codes. Procedures are called as plain text, as the program calls them.
#include "core/records/number_format.h"
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QCryptographicHash>
#include <QDate>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// One journal line for addJournal: an account code and its two amounts. Every line in these tests
// sets one side and leaves the other at 0, as in {"4110101", 0, 1500000}.
struct Line
{
    // An account code as sys_akun holds it, seven digits without dots; it goes into
    // acc_jurnal_detail.rekening unchanged.
    QString kode;
    double debet = 0;
    double kredit = 0;
};

// A text as an SQL literal: quotes doubled (the test connection, like the program's,
// keeps backslashes out of its texts).
QString lit(const QString &text)
{
    // Doubling each single quote keeps the text a single SQL literal: a'b becomes 'a''b', and an
    // empty text becomes '', which is how statement() fills the last argument of a call.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A session token as the login makes it: 32 lower-case hexadecimal digits.
QString token(const QString &seed)
{
    // The MD5 of the seed's UTF-8 bytes, hex-encoded, is always 32 lower-case digits. The
    // work-table rows build names around it that are one digit short, one digit long, of other
    // characters or with other suffixes.
    return QString::fromLatin1(QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The unit whose journals initTestCase collects in m_journals; the trial balance, balance sheet
// and profit and loss tests all read this unit.
const QString kUnit = QStringLiteral("001");
// Second unit, added in initTestCase. It gets one journal inside 001's period and one in 2022, so
// it checks both the unit filter and a book start earlier than 001's.
const QString kOtherUnit = QStringLiteral("U02");
// Third unit, added in initTestCase with no journals; the balance and book start rows expect it
// empty. Only journalsSwapTheirIds writes journals to it, and Qt Test runs that slot after those
// tests because it is declared later.
const QString kSwapUnit = QStringLiteral("U03");
// The 'from' of every ledger balance that should cover all of 001's books; a balance sheet date
// before it must show an empty sheet.
const QDate kBookStart(2023, 3, 1);  // the first journal of unit 001

}  // namespace

// Every private slot is a Qt Test case, run in declaration order against the one database built in
// initTestCase. A slot with a matching _data slot runs once per data row, so any writes it makes
// must be guarded or rolled back.
class TestDbAccounting : public QObject
{
    Q_OBJECT

    TestDatabase m_db;
    // addJournal returns 0 on failure, which initTestCase checks for. journalList_data names
    // journals by their index here: 0 is the capital of 2023-03-01, 13 the sale of 2024-07-01.
    QList<qint64> m_journals;  // of unit 001, in the order written

    // Each helper and test takes its own DbRows over the one shared connection; r.error() is then
    // read from the DbRows that ran the failing call.
    DbRows rows() { return DbRows(m_db.connection()); }

    // Writes a header with tgl_buku and tgl_bukti both set to the date, jenis JU0, user Penguji
    // and a bukti of BKT- plus the first 20 characters of keterangan. It then writes one
    // acc_jurnal_detail row per line under the header's new id and returns that id. It returns 0
    // when the header or any line fails, and rows written before the failing line stay in place.
    qint64 addJournal(const QString &unit, const QDate &date, const QString &keterangan, const QList<Line> &lines)
    {
        DbRows r = rows();
        if (!r.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, "
                                   "keterangan) values (?, ?, ?, 'JU0', 'Penguji', ?, ?)"),
                    {date, date, QStringLiteral("BKT-%1").arg(keterangan.left(20)), unit, keterangan})) {
            qWarning("%s", qPrintable(r.error()));
            return 0;
        }
        // The header's generated id ties every line to it through kode_jurnal, and it is the value
        // the tests keep.
        const qint64 id = r.lastInsertId();
        for (const Line &line : lines) {
            if (!r.exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, "
                                       "debet, kredit) values (?, ?, 0, ?, ?, ?)"),
                        {id, line.kode, QStringLiteral("Baris %1").arg(line.kode), line.debet, line.kredit})) {
                qWarning("%s", qPrintable(r.error()));
                return 0;
            }
        }
        return id;
    }

    // Runs a query that yields one value and returns it as a double. A failed query gives an
    // invalid QVariant, which is logged with its error and read as 0. The caller's compare then
    // fails on the number instead of the test stopping here.
    double number(const QString &sql, const QVariantList &values = {})
    {
        DbRows r = rows();
        const QVariant v = r.value(sql, values);
        if (!v.isValid())
            qWarning("%s", qPrintable(r.error()));
        return v.toDouble();
    }

    double saldo(const QString &kode, const QString &unit, const QDate &from, const QDate &to)
    {
        // get_saldo takes a code, a unit and a first and last day, both included. As the balance
        // rows show, the code may be of any level or written with dots.
        return number(QStringLiteral("select get_saldo(?, ?, ?, ?)"), {kode, unit, from, to});
    }

    double labaRugi(const QString &unit, const QDate &from, const QDate &to)
    {
        // The profit of a unit between two days, both included. For 001 from 2024-01-01 to
        // 2024-06-30 it is -375000, worked out in profitOfAPeriod_data.
        return number(QStringLiteral("select get_saldo_lr_kini(?, ?, ?)"), {unit, from, to});
    }

    // Calls a statement procedure with the work table of a fresh token, reads the table
    // as the window does (every row, in fake_kode order) and drops it.
    // A statement routine's rows, which it leaves in the session's tmp_statement_result.
    bool statement(const QString &procedureCall, QList<QVariantMap> *table, QStringList *columns)
    {
        // The caller fills %1 to %3, and the remaining %4 is filled here with the empty literal
        // ''. The procedure leaves its rows in a temporary table, which is read in fake_kode order
        // and then dropped. The && chain stops at the first failing call, and r.error() then holds
        // that call's error.
        DbRows r = rows();
        const bool ok = r.call(procedureCall.arg(lit(QString())))
            && r.call(QStringLiteral("select * from tmp_statement_result order by fake_kode asc"), table, columns)
            && r.call(QStringLiteral("drop temporary table if exists tmp_statement_result"));
        if (!ok)
            qWarning("%s", qPrintable(r.error()));
        return ok;
    }

    // The rows that make a summary row: the level-1 rows between the previous summary row
    // of levels 200 to 400 and this one.
    static qint64 levelOneCentsBefore(const QList<QVariantMap> &table, int index, const char *column)
    {
        // Walks upward from the row above index and stops at the first row of level 200 or more,
        // the previous summary row. Only level-1 rows are added, because rows of levels 2 and 3
        // are parts of them and would count twice. Example: rows of levels 1, 2 and 1 holding 500,
        // 300 and 200 above a total give 700.
        qint64 sum = 0;
        for (int i = index - 1; i >= 0 && table.at(i).value(QStringLiteral("level")).toInt() < 200; --i)
            if (table.at(i).value(QStringLiteral("level")).toInt() == 1)
                sum += Cents(table.at(i).value(QLatin1String(column)).toDouble());
        return sum;
    }

    // Returns the first row whose rekening equals the name, or an empty map. An empty map's values
    // read as 0 or empty, so the compares that follow fail instead of crashing.
    static QVariantMap rowNamed(const QList<QVariantMap> &table, const QString &rekening)
    {
        for (const QVariantMap &row : table)
            if (row.value(QStringLiteral("rekening")).toString() == rekening)
                return row;
        return {};
    }

    // The same lookup by kode, used for account rows such as 1220000 and 9000000.
    static QVariantMap rowOfCode(const QList<QVariantMap> &table, const QString &kode)
    {
        for (const QVariantMap &row : table)
            if (row.value(QStringLiteral("kode")).toString() == kode)
                return row;
        return {};
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        DbRows r = rows();
        // U02's name, Cabang Dua, is checked again in unitsALoginMayOpen.
        QVERIFY2(r.exec(
                     QStringLiteral("insert into sys_unit (kode, nama, kota, prefix) values "
                                    "('U02', 'Cabang Dua', 'Bandung', 'CD'), ('U03', 'Cabang Tiga', 'Medan', 'CT')")),
                 qPrintable(r.error()));
        // Accounts saved without a class (NN), as the account editor does by default: a
        // cash account under Kas, and a group of commission payments whose only class is
        // on its level-1 account.
        QVERIFY2(r.exec(QStringLiteral("insert into sys_akun (kode, rekening, level, tipe, prefix, no_urut) values "
                                       "('1110104', 'Kas Cabang', 5, 'D', 'NN', 45), "
                                       "('9000000', 'Pembayaran', 1, 'D', 'PY', 2000), "
                                       "('9100000', 'Pembayaran Komisi', 2, 'D', 'NN', 2010), "
                                       "('9110000', 'Komisi', 3, 'D', 'NN', 2020), "
                                       "('9110100', 'Komisi Agen', 4, 'D', 'NN', 2030), "
                                       "('9110101', 'Komisi Sub Agen', 5, 'D', 'NN', 2040)")),
                 qPrintable(r.error()));

        // Unit 001. Before the period: the capital, a vehicle, a sale and its purchase,
        // a year's depreciation.
        m_journals << addJournal(kUnit, QDate(2023, 3, 1), QStringLiteral("Setoran modal"),
                                 {{"1110101", 6000000, 0}, {"1120101", 4000000, 0}, {"3110101", 0, 10000000}});
        // The vehicle is paid from 1120101, which is back to 0 after the capital's 4,000,000 until
        // the 25,000 of 2024-05-05. The later 2023 sale nets 300,000 into cash, and after the
        // 500,000 depreciation the profit of 2023 is -200,000.
        m_journals << addJournal(kUnit, QDate(2023, 6, 15), QStringLiteral("Pembelian kendaraan"),
                                 {{"1210103", 4000000, 0}, {"1120101", 0, 4000000}});
        // The sale and its cost on one journal: 1110101 gets 1,500,000 on the debit and 1,200,000
        // on the credit, and the journal still balances at 2,700,000 a side.
        m_journals << addJournal(kUnit, QDate(2023, 11, 10), QStringLiteral("Penjualan 2023"),
                                 {{"1110101", 1500000, 0},
                                  {"4110101", 0, 1500000},
                                  {"5110101", 1200000, 0},
                                  {"1110101", 0, 1200000}});
        // The depreciation is dated on the last day of 2023, so it falls into the opening balance
        // of the half-year period and into the 'year before' profit.
        m_journals << addJournal(kUnit, QDate(2023, 12, 31), QStringLiteral("Penyusutan 2023"),
                                 {{"6130102", 500000, 0}, {"1220102", 0, 500000}});
        // The period 2024-01-01 .. 2024-06-30, its first and last day included.
        m_journals << addJournal(kUnit, QDate(2024, 1, 1), QStringLiteral("Penjualan Januari"),
                                 {{"1110101", 2000000, 0}, {"4110101", 0, 2000000}});
        // A credit purchase: the 1,600,000 goes to 2110101, the only liability with lines, and
        // becomes the 'credit account' balance row and the cost total in the profit and loss.
        m_journals << addJournal(kUnit, QDate(2024, 2, 10), QStringLiteral("Pembelian kredit"),
                                 {{"5110101", 1600000, 0}, {"2110101", 0, 1600000}});
        // The return is a debit on 4120101, a debit-side account in the revenue group. 4100000
        // therefore adds it on its own side, giving 2,100,000, while the profit and loss shows it
        // as -100,000.
        m_journals << addJournal(kUnit, QDate(2024, 3, 5), QStringLiteral("Retur penjualan"),
                                 {{"4120101", 100000, 0}, {"1110101", 0, 100000}});
        // Salary is one of the two class-6 figures that make the 550,000 of Jumlah Beban in the
        // half year.
        m_journals << addJournal(kUnit, QDate(2024, 4, 20), QStringLiteral("Gaji April"),
                                 {{"6110101", 300000, 0}, {"1110101", 0, 300000}});
        // The only line on 8110101, the 25,000 of other income in the period's profit.
        m_journals << addJournal(kUnit, QDate(2024, 5, 5), QStringLiteral("Jasa giro"),
                                 {{"1120101", 25000, 0}, {"8110101", 0, 25000}});
        // Prive is a debit-side account under equity. 3100000 adds 10,000,000 and 200,000 on their
        // own sides to 10,200,000, while the balance sheet shows 9,800,000.
        m_journals << addJournal(kUnit, QDate(2024, 6, 1), QStringLiteral("Prive Juni"),
                                 {{"3120101", 200000, 0}, {"1110101", 0, 200000}});
        // Cash moves to the unclassed 1110104, and the commission below is paid from it, leaving
        // 250,000 there. 1110101 ends the period at 7,300,000 and their level-4 parent at
        // 7,550,000.
        m_journals << addJournal(kUnit, QDate(2024, 6, 10), QStringLiteral("Kas ke cabang"),
                                 {{"1110104", 400000, 0}, {"1110101", 0, 400000}});
        // The commission is booked on the unclassed level-5 account 9110101, whose only classed
        // ancestor is 9000000 with prefix PY.
        m_journals << addJournal(kUnit, QDate(2024, 6, 15), QStringLiteral("Komisi sub agen"),
                                 {{"9110101", 150000, 0}, {"1110104", 0, 150000}});
        // On the last day of the period; the 'last day included' and 'days outside left out' rows
        // rest on this being the only 1220102 line in 2024.
        m_journals << addJournal(kUnit, QDate(2024, 6, 30), QStringLiteral("Penyusutan semester"),
                                 {{"6130102", 250000, 0}, {"1220102", 0, 250000}});
        // After the period.
        m_journals << addJournal(kUnit, QDate(2024, 7, 1), QStringLiteral("Penjualan Juli"),
                                 {{"1110101", 999000, 0}, {"4110101", 0, 999000}});
        // Unit U02: one journal inside the period of 001, one before 001 kept books.
        QVERIFY(addJournal(kOtherUnit, QDate(2024, 3, 1), QStringLiteral("Penjualan cabang"),
                           {{"1110101", 777000, 0}, {"4110101", 0, 777000}})
                > 0);
        // Dated before 001's first journal, this makes U02's book start 2022-01-01; its 50 reaches
        // no figure of 001.
        QVERIFY(addJournal(kOtherUnit, QDate(2022, 1, 1), QStringLiteral("Modal cabang"),
                           {{"1110101", 50, 0}, {"3110101", 0, 50}})
                > 0);
        // Any addJournal that failed for 001 left a 0 in the list.
        QVERIFY(!m_journals.contains(0));
    }

    // ------------------------------------------------------------------------------------
    // Balances
    // ------------------------------------------------------------------------------------

    void balanceOfAnAccountOrPrefix_data()
    {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("expected");
        const QDate start = kBookStart;
        const QDate d1(2024, 1, 1);
        const QDate d2(2024, 6, 30);
        // 1110101 from the book start, debit minus credit: 6,000,000 + 1,500,000 - 1,200,000 +
        // 2,000,000 - 100,000 - 300,000 - 200,000 - 400,000 = 7,300,000.
        QTest::newRow("debit account") << "1110101" << kUnit << start << d2 << 7300000.0;
        QTest::newRow("credit account") << "2110101" << kUnit << d1 << d2 << 1600000.0;
        // Accumulated depreciation is a credit-side account, so its 500,000 and 250,000 credits
        // give a positive 750,000 even though it sits under assets.
        QTest::newRow("credit-side account under assets") << "1220102" << kUnit << start << d2 << 750000.0;
        QTest::newRow("debit-side account under equity") << "3120101" << kUnit << start << d2 << 200000.0;
        // 1110101's 7,300,000 plus the unclassed 1110104's 400,000 - 150,000 = 250,000.
        QTest::newRow("level 4 sums its accounts") << "1110100" << kUnit << start << d2 << 7550000.0;
        QTest::newRow("level 3 sums its accounts") << "1110000" << kUnit << start << d2 << 7550000.0;
        // Capital's 10,000,000 credit and prive's 200,000 debit are each taken on their own side
        // and added, giving 10,200,000 and not a net 9,800,000.
        QTest::newRow("level 2, each line on its own side") << "3100000" << kUnit << start << d2 << 10200000.0;
        QTest::newRow("revenue and its return, own sides") << "4100000" << kUnit << d1 << d2 << 2100000.0;
        // Only the level-1 account 9000000 has a class, yet the 150,000 on its unclassed
        // descendant 9110101 is counted.
        QTest::newRow("level 1 of an unclassed branch") << "9000000" << kUnit << d1 << d2 << 150000.0;
        // The dotted form of 1110101 gives the same 7,300,000.
        QTest::newRow("dotted code") << "1.1.1.01.01" << kUnit << start << d2 << 7300000.0;
        QTest::newRow("first day included") << "1110101" << kUnit << d1 << d1 << 2000000.0;
        QTest::newRow("last day included") << "1220102" << kUnit << d2 << d2 << 250000.0;
        // The period without its last day holds no 1220102 line.
        QTest::newRow("days outside left out") << "1220102" << kUnit << d1 << d2.addDays(-1) << 0.0;
        // A from after to gives 0, not a negative movement.
        QTest::newRow("inverted range") << "1110101" << kUnit << d2 << d1 << 0.0;
        QTest::newRow("own unit only") << "4110101" << kUnit << d1 << d2 << 2000000.0;
        QTest::newRow("other unit") << "4110101" << kOtherUnit << d1 << d2 << 777000.0;
        // A unit without lines, and codes below that match no account, all give 0.
        QTest::newRow("unit without journals") << "1110101" << kSwapUnit << start << d2 << 0.0;
        QTest::newRow("root code") << "0000000" << kUnit << start << d2 << 0.0;
        QTest::newRow("blank code") << "" << kUnit << start << d2 << 0.0;
        QTest::newRow("code not in the chart") << "1190000" << kUnit << start << d2 << 0.0;
        QTest::newRow("level-5 code not in the chart") << "1110199" << kUnit << start << d2 << 0.0;
    }
    void balanceOfAnAccountOrPrefix()
    {
        QFETCH(QString, kode);
        QFETCH(QString, unit);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, expected);
        // Both sides go through Cents, so the amounts compare as whole cents and not as doubles.
        QCOMPARE(Cents(saldo(kode, unit, from, to)), Cents(expected));
    }

    void balanceOfNullCodeIsZero()
    {
        DbRows r = rows();
        // The NULL is written into the SQL text and not passed through saldo(), so the validity of
        // the result is checked here as well as its value of 0.
        const QVariant v = r.value(QStringLiteral("select get_saldo(null, '001', '2023-01-01', '2024-12-31')"));
        QVERIFY2(v.isValid(), qPrintable(r.error()));
        QCOMPARE(v.toDouble(), 0.0);
    }

    // The ledger's own rule: its opening balance from the book start plus the lines of
    // the period is the balance up to the period's end.
    void openingPlusMovementIsTheClosingBalance()
    {
        // Three levels are checked: the asset class, the depreciation group and the revenue group
        // with its return. The two ranges meet at 2024-01-01 with no gap or overlap. For 4100000:
        // 1,500,000 opening + 2,100,000 movement = 3,600,000.
        for (const QString &kode : {QStringLiteral("1000000"), QStringLiteral("1220000"), QStringLiteral("4100000")}) {
            const qint64 opening = Cents(saldo(kode, kUnit, kBookStart, QDate(2023, 12, 31)));
            const qint64 movement = Cents(saldo(kode, kUnit, QDate(2024, 1, 1), QDate(2024, 6, 30)));
            QCOMPARE(opening + movement, Cents(saldo(kode, kUnit, kBookStart, QDate(2024, 6, 30))));
        }
    }

    void bookStart_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("option");  // <unit>tglstart; empty: not set
        QTest::addColumn<QDate>("expected");
        QTest::newRow("earliest journal") << kUnit << "" << kBookStart;
        QTest::newRow("earliest journal of the unit") << kOtherUnit << "" << QDate(2022, 1, 1);
        // With neither a journal nor an option, the start is the day the test runs.
        QTest::newRow("no journal: today") << kSwapUnit << "" << QDate::currentDate();
        QTest::newRow("option yyyyMMdd") << kUnit << "20240101" << QDate(2024, 1, 1);
        QTest::newRow("option yyyy-MM-dd") << kUnit << "2022-07-01" << QDate(2022, 7, 1);
        QTest::newRow("option for a unit without journals") << kSwapUnit << "20200202" << QDate(2020, 2, 2);
        // 20230229 names no day, since 2023 is not a leap year, and 'mulai' is no date; both fall
        // back to the earliest journal.
        QTest::newRow("no such day") << kUnit << "20230229" << kBookStart;
        QTest::newRow("not a date") << kUnit << "mulai" << kBookStart;
    }
    void bookStart()
    {
        QFETCH(QString, unit);
        QFETCH(QString, option);
        QFETCH(QDate, expected);
        QSqlDatabase db = m_db.connection();
        DbRows r(db);
        // The option is written inside a transaction that is rolled back right after the read,
        // before the result is checked, so each data row starts with no option for the unit.
        QVERIFY(db.transaction());
        if (!option.isEmpty())
            QVERIFY2(r.exec(QStringLiteral("select set_option(?, ?)"), {unit + QStringLiteral("tglstart"), option}),
                     qPrintable(r.error()));
        const QVariant start = r.value(QStringLiteral("select get_tgl_start(?)"), {unit});
        QVERIFY(db.rollback());
        QVERIFY2(start.isValid(), qPrintable(r.error()));
        QCOMPARE(start.toDate(), expected);
    }

    void profitOfAPeriod_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("expected");
        // 1 900 000 net sales + 25 000 other income - 1 600 000 purchases - 300 000 salary
        // - 250 000 depreciation - 150 000 commission (an unclassed account of class PY).
        QTest::newRow("period") << kUnit << QDate(2024, 1, 1) << QDate(2024, 6, 30) << -375000.0;
        // 2023: 1,500,000 sales - 1,200,000 cost - 500,000 depreciation = -200,000.
        QTest::newRow("year before") << kUnit << QDate(2023, 1, 1) << QDate(2023, 12, 31) << -200000.0;
        // Only the July sale of 999,000 falls on 2024-07-01.
        QTest::newRow("one day") << kUnit << QDate(2024, 7, 1) << QDate(2024, 7, 1) << 999000.0;
        // U02's one sale of 777,000; its 2022 capital is equity, not profit.
        QTest::newRow("other unit") << kOtherUnit << QDate(2024, 1, 1) << QDate(2024, 6, 30) << 777000.0;
        QTest::newRow("no lines") << kUnit << QDate(2025, 1, 1) << QDate(2025, 12, 31) << 0.0;
    }
    void profitOfAPeriod()
    {
        QFETCH(QString, unit);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, expected);
        QCOMPARE(Cents(labaRugi(unit, from, to)), Cents(expected));
    }

    // ------------------------------------------------------------------------------------
    // Trial balance
    // ------------------------------------------------------------------------------------

    void trialBalance_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("half year") << QDate(2024, 1, 1) << QDate(2024, 6, 30);
        QTest::newRow("across the year end") << QDate(2023, 6, 15) << QDate(2024, 1, 1);
        // saldo_lalu is then taken to 2023-02-28, before any journal, so every row starts from 0.
        QTest::newRow("starting on the book start") << kBookStart << QDate(2023, 12, 31);
        // With from after to, the movement check is skipped, but both balances are still compared
        // with the ledger.
        QTest::newRow("dates the wrong way round") << QDate(2024, 6, 30) << QDate(2024, 1, 1);
    }
    void trialBalance()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        DbRows r = rows();
        QList<QVariantMap> table;
        QStringList columns;
        // The last argument is an empty literal, as the window passes it; rows and columns come
        // back directly from the call.
        QVERIFY2(r.call(QStringLiteral("call gen_neraca_saldo(%1, %2, %3, '')")
                            .arg(lit(kUnit), lit(from.toString(Qt::ISODate)), lit(to.toString(Qt::ISODate))),
                        &table, &columns),
                 qPrintable(r.error()));
        QCOMPARE(columns, (QStringList{"kode", "rekening", "vrek", "level", "no_urut", "saldo", "saldo_lalu", "tipe"}));
        // One row per account of levels 1 to 5, including accounts with no lines.
        QCOMPARE(table.size(),
                 int(number(QStringLiteral("select count(*) from sys_akun where level between 1 and 5"))));

        QString previous;
        qint64 debitSide = 0, creditSide = 0, debitSideBefore = 0, creditSideBefore = 0;
        for (const QVariantMap &row : table) {
            const QString kode = row.value(QStringLiteral("kode")).toString();
            // Codes are compared as strings; a strict > also rules out a repeated code.
            QVERIFY2(kode > previous, "rows in code order");
            previous = kode;
            QVERIFY(row.value(QStringLiteral("vrek"))
                        .toString()
                        .endsWith(QStringLiteral(" : ") + row.value(QStringLiteral("rekening")).toString()));
            // The balances are the ledger's: from the book start to the end, and to the
            // day before the start; their difference is the movement of the period.
            const qint64 atEnd = Cents(row.value(QStringLiteral("saldo")).toDouble());
            const qint64 atStart = Cents(row.value(QStringLiteral("saldo_lalu")).toDouble());
            QCOMPARE(atEnd, Cents(saldo(kode, kUnit, kBookStart, to)));
            QCOMPARE(atStart, Cents(saldo(kode, kUnit, kBookStart, from.addDays(-1))));
            // Checked only when from is not before the book start and not after to.
            if (from >= kBookStart && from <= to)
                QCOMPARE(atEnd - atStart, Cents(saldo(kode, kUnit, from, to)));
            // Level-5 accounts are the ones lines are booked on. Each balance is on its own side,
            // so the debit-side and credit-side totals are equal whenever every journal balances.
            // At 2024-06-30 both come to 15,875,000.
            if (row.value(QStringLiteral("level")).toInt() == 5) {
                const bool debit = row.value(QStringLiteral("tipe")).toString() == QLatin1String("D");
                (debit ? debitSide : creditSide) += atEnd;
                (debit ? debitSideBefore : creditSideBefore) += atStart;
            }
        }
        // Both sides of the accounts that take lines agree, at the end and at the start.
        QVERIFY(debitSide != 0);
        QCOMPARE(debitSide, creditSide);
        QCOMPARE(debitSideBefore, creditSideBefore);
    }

    // ------------------------------------------------------------------------------------
    // Balance sheet
    // ------------------------------------------------------------------------------------

    void balanceSheet_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("fiscalOption");  // 001tahunfiskal
        // saldo is the sheet at 2024-06-30, saldo_lalu the sheet at 2023-12-31.
        QTest::newRow("year end and half year") << QDate(2023, 12, 31) << QDate(2024, 6, 30) << "20000101";
        QTest::newRow("inside the year") << QDate(2024, 1, 1) << QDate(2024, 3, 31) << "20000101";
        // The from day is before any journal, so the saldo_lalu pass takes the empty-sheet branch
        // below.
        QTest::newRow("before and on the book start") << QDate(2022, 6, 30) << kBookStart << "20000101";
        QTest::newRow("after the last journal") << QDate(2024, 6, 30) << QDate(2025, 1, 1) << "20000101";
        // Fiscal year from 1 April: at 2024-03-31 the current year began 2023-04-01, and at
        // 2024-06-30 it began 2024-04-01.
        QTest::newRow("fiscal year from April") << QDate(2024, 3, 31) << QDate(2024, 6, 30) << "20000401";
        // Only the month and day of the option count. With a July start both dates lie in the year
        // that began 2023-07-01.
        QTest::newRow("fiscal year from July") << QDate(2023, 12, 31) << QDate(2024, 6, 30) << "19990701";
    }
    void balanceSheet()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, fiscalOption);
        DbRows r = rows();
        // The sheet splits the profit at the fiscal year set here, so it must be set before the
        // call.
        QVERIFY(r.exec(QStringLiteral("select set_option('001tahunfiskal', ?)"), {fiscalOption}));
        QList<QVariantMap> table;
        QStringList columns;
        const bool made =
            statement(QStringLiteral("call gen_neraca(%1, %2, %3, %4)")
                          .arg(lit(kUnit), lit(from.toString(Qt::ISODate)), lit(to.toString(Qt::ISODate))),
                      &table, &columns);
        // Set back to 20000101 before QVERIFY(made), which returns on failure, so a failing row
        // does not leave its fiscal year to the rows after it.
        QVERIFY(r.exec(QStringLiteral("select set_option('001tahunfiskal', '20000101')")));
        QVERIFY(made);
        QCOMPARE(columns,
                 (QStringList{"id", "kode", "fake_kode", "rekening", "vrek", "level", "no_urut", "saldo", "saldo_lalu",
                              "induk"}));

        // Rows come in the order of their ids; account rows of levels 1 to 3 carry
        // their code; summary rows sort after their section.
        for (int i = 0; i < table.size(); ++i) {
            const QVariantMap &row = table.at(i);
            // The ids run 1, 2, 3 and so on in fake_kode order, so the procedure numbers its rows
            // in the order it sorts them.
            QCOMPARE(row.value(QStringLiteral("id")).toInt(), i + 1);
            const int level = row.value(QStringLiteral("level")).toInt();
            // Only account rows of levels 1 to 3 and summary rows of levels 200, 300 and 400
            // appear; level-4 and level-5 figures show up only inside their parents, as 1110000's
            // 7,550,000 shows.
            QVERIFY2(QSet<int>({1, 2, 3, 200, 300, 400}).contains(level), qPrintable(QString::number(level)));
            if (level <= 3) {
                // For account rows the sort key is the code itself, so they come in chart order.
                QCOMPARE(row.value(QStringLiteral("fake_kode")), row.value(QStringLiteral("kode")));
                QVERIFY(QStringList({"1", "2", "3"}).contains(row.value(QStringLiteral("kode")).toString().left(1)));
            }
        }

        for (const char *column : {"saldo", "saldo_lalu"}) {
            // saldo is the sheet at to and saldo_lalu the sheet at from, not the day before as in
            // the trial balance.
            const QDate at = QLatin1String(column) == QLatin1String("saldo") ? to : from;
            const QString c = QLatin1String(column);
            const QVariantMap aktiva = rowNamed(table, QStringLiteral("Jumlah Aktiva"));
            const QVariantMap kewajiban = rowNamed(table, QStringLiteral("Jumlah Kewajiban"));
            const QVariantMap modal = rowNamed(table, QStringLiteral("Jumlah Modal"));
            const QVariantMap lalu = rowNamed(table, QStringLiteral("Laba (Rugi) Tahun Lalu"));
            const QVariantMap berjalan = rowNamed(table, QStringLiteral("Laba (Rugi) Tahun Berjalan"));
            const QVariantMap total = table.last();
            QCOMPARE(aktiva.value(QStringLiteral("level")).toInt(), 300);
            QCOMPARE(lalu.value(QStringLiteral("level")).toInt(), 200);
            QCOMPARE(total.value(QStringLiteral("rekening")).toString(), QStringLiteral("Jumlah Kewajiban dan Modal"));
            QCOMPARE(total.value(QStringLiteral("level")).toInt(), 400);

            // The sheet balances.
            QCOMPARE(Cents(aktiva.value(c).toDouble()), Cents(total.value(c).toDouble()));
            QCOMPARE(Cents(total.value(c).toDouble()),
                     Cents(kewajiban.value(c).toDouble()) + Cents(modal.value(c).toDouble()));
            // The totals are the sums of their rows: level-1 accounts, and in equity the
            // profit rows.
            for (int i = 0; i < table.size(); ++i) {
                if (table.at(i).value(QStringLiteral("level")).toInt() != 300)
                    continue;
                // A section total is, by default, the level-1 rows above it up to the previous
                // summary row.
                qint64 expected = levelOneCentsBefore(table, i, column);
                if (table.at(i).value(QStringLiteral("rekening")) == QStringLiteral("Jumlah Modal")) {
                    // In equity the two profit rows sit just above the total. The walk starts from
                    // index i - 3, past the row checked to be Tahun Berjalan and the row above it,
                    // because a row of level 200 would end it at once. The two profit figures are
                    // then added from their own rows.
                    const int lastProfitRow = i - 1;
                    QCOMPARE(table.at(lastProfitRow).value(QStringLiteral("rekening")).toString(),
                             QStringLiteral("Laba (Rugi) Tahun Berjalan"));
                    expected = levelOneCentsBefore(table, i - 2, column) + Cents(lalu.value(c).toDouble())
                        + Cents(berjalan.value(c).toDouble());
                }
                QCOMPARE(Cents(table.at(i).value(c).toDouble()), expected);
            }
            // The profit rows split the profit since the book start at the fiscal year.
            if (at >= kBookStart) {
                QCOMPARE(Cents(lalu.value(c).toDouble()) + Cents(berjalan.value(c).toDouble()),
                         Cents(labaRugi(kUnit, kBookStart, at)));
                // The month and day come from positions 4 and 6 of the yyyyMMdd option. With
                // 20000401 and an 'at' of 2024-03-31, the date 2024-04-01 is after 'at', so the
                // year steps back to 2023-04-01.
                QDate fiscal(at.year(), fiscalOption.mid(4, 2).toInt(), fiscalOption.mid(6, 2).toInt());
                if (fiscal > at)
                    fiscal = fiscal.addYears(-1);
                // The current year never starts before the book start: for an 'at' of 2023-03-01
                // and a January fiscal year, 2023-01-01 becomes 2023-03-01.
                QCOMPARE(Cents(berjalan.value(c).toDouble()), Cents(labaRugi(kUnit, std::max(fiscal, kBookStart), at)));
            } else {
                // At a date before the book start the sheet shows nothing.
                QCOMPARE(Cents(aktiva.value(c).toDouble()), 0);
                QCOMPARE(Cents(lalu.value(c).toDouble()) + Cents(berjalan.value(c).toDouble()), 0);
            }
            // An account row of a group whose accounts all keep the class's side is its
            // ledger balance at the date.
            for (const QVariantMap &row : table) {
                const QString kode = row.value(QStringLiteral("kode")).toString();
                // Only account rows whose whole group keeps one side are compared. A mixed group
                // such as 3100000, with credit capital and debit prive, has no single ledger
                // figure to compare with.
                if (row.value(QStringLiteral("level")).toInt() > 3
                    || number(QStringLiteral("select count(distinct tipe) from sys_akun where kode like "
                                             "concat(prefix_akun(?), '%')"),
                              {kode})
                        != 1)
                    continue;
                // The class's side is debit for class 1 and credit for classes 2 and 3. An account
                // on the other side shows its ledger balance negated: 1220000, credit-side under
                // assets, shows -750,000 at 2024-06-30.
                const bool classSide = number(QStringLiteral("select count(*) from sys_akun where kode = ? and "
                                                             "((left(kode, 1) = '1' and tipe = 'D') or "
                                                             "(left(kode, 1) in ('2', '3') and tipe = 'K'))"),
                                              {kode})
                    == 1;
                // Before the book start the ledger is taken as 0, instead of calling get_saldo
                // with from after to.
                const qint64 ledger = at >= kBookStart ? Cents(saldo(kode, kUnit, kBookStart, at)) : 0;
                QCOMPARE(Cents(row.value(c).toDouble()), classSide ? ledger : -ledger);
            }
        }

        // Contra accounts lower their groups.
        if (to == QDate(2024, 6, 30)) {
            QCOMPARE(Cents(rowOfCode(table, QStringLiteral("1220000")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(-750000.0));
            QCOMPARE(Cents(rowOfCode(table, QStringLiteral("1200000")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(3250000.0));
            QCOMPARE(Cents(rowOfCode(table, QStringLiteral("3100000")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(9800000.0));
            QCOMPARE(Cents(rowNamed(table, QStringLiteral("Jumlah Aktiva")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(10825000.0));
            // The cash account saved without a class is under Kas.
            QCOMPARE(Cents(rowOfCode(table, QStringLiteral("1110000")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(7550000.0));
        }
    }

    // ------------------------------------------------------------------------------------
    // Profit and loss
    // ------------------------------------------------------------------------------------

    void profitAndLoss_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("half year") << QDate(2024, 1, 1) << QDate(2024, 6, 30);
        QTest::newRow("year before") << QDate(2023, 1, 1) << QDate(2023, 12, 31);
        QTest::newRow("one day") << QDate(2024, 6, 30) << QDate(2024, 6, 30);
        QTest::newRow("no lines") << QDate(2025, 1, 1) << QDate(2025, 12, 31);
    }
    void profitAndLoss()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QList<QVariantMap> table;
        QStringList columns;
        // The 'N' is passed as it stands, and statement() fills %4 with ''.
        QVERIFY(statement(QStringLiteral("call gen_nrlr(%1, %2, %3, 'N', %4)")
                              .arg(lit(kUnit), lit(from.toString(Qt::ISODate)), lit(to.toString(Qt::ISODate))),
                          &table, &columns));
        QCOMPARE(columns,
                 (QStringList{"id", "kode", "fake_kode", "rekening", "vrek", "level", "no_urut", "saldo", "induk"}));

        QMap<QString, qint64> totals;
        for (int i = 0; i < table.size(); ++i) {
            const QVariantMap &row = table.at(i);
            QCOMPARE(row.value(QStringLiteral("id")).toInt(), i + 1);
            const int level = row.value(QStringLiteral("level")).toInt();
            QVERIFY(QSet<int>({1, 2, 3, 200, 300, 400}).contains(level));
            // Account rows belong to classes 4 to 9 only.
            if (level <= 3)
                QVERIFY(QStringList({"4", "5", "6", "7", "8", "9"})
                            .contains(row.value(QStringLiteral("kode")).toString().left(1)));
            if (level == 300) {
                // Each section total is the sum of its level-1 accounts.
                QCOMPARE(Cents(row.value(QStringLiteral("saldo")).toDouble()), levelOneCentsBefore(table, i, "saldo"));
                // Keyed by name. QMap keeps its keys sorted, so the compare below lists the five
                // totals alphabetically, not in statement order.
                totals.insert(row.value(QStringLiteral("rekening")).toString(),
                              Cents(row.value(QStringLiteral("saldo")).toDouble()));
            }
        }
        QCOMPARE(totals.keys(),
                 (QStringList{"Jumlah Beban", "Jumlah Harga Pokok Penjualan", "Jumlah Pembayaran", "Jumlah Pendapatan",
                              "Jumlah Pendapatan Lain-lain"}));
        const qint64 gross =
            Cents(rowNamed(table, QStringLiteral("Laba (Rugi) Kotor")).value(QStringLiteral("saldo")).toDouble());
        // Half year: 1,900,000 - 1,600,000 = 300,000.
        QCOMPARE(gross, totals.value("Jumlah Pendapatan") - totals.value("Jumlah Harga Pokok Penjualan"));

        // The net profit closes the statement and is the footer's figure.
        const QVariantMap net = table.last();
        QCOMPARE(net.value(QStringLiteral("rekening")).toString(), QStringLiteral("Laba (Rugi) Bersih"));
        QCOMPARE(net.value(QStringLiteral("level")).toInt(), 400);
        QCOMPARE(Cents(net.value(QStringLiteral("saldo")).toDouble()), Cents(labaRugi(kUnit, from, to)));
        // Half year: 300,000 + 25,000 - 550,000 - 150,000 = -375,000, with salary and depreciation
        // in Jumlah Beban and the commission in Jumlah Pembayaran.
        QCOMPARE(Cents(net.value(QStringLiteral("saldo")).toDouble()),
                 gross + totals.value("Jumlah Pendapatan Lain-lain") - totals.value("Jumlah Beban")
                     - totals.value("Jumlah Pembayaran"));

        if (from == QDate(2024, 1, 1)) {
            // Sales returns lower revenue; the commission account saved without a class
            // is counted as a payment under its group.
            QCOMPARE(Cents(rowOfCode(table, QStringLiteral("4110000")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(2000000.0));
            QCOMPARE(Cents(rowOfCode(table, QStringLiteral("4120000")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(-100000.0));
            QCOMPARE(totals.value("Jumlah Pendapatan"), Cents(1900000.0));
            QCOMPARE(Cents(rowOfCode(table, QStringLiteral("9000000")).value(QStringLiteral("saldo")).toDouble()),
                     Cents(150000.0));
            QCOMPARE(Cents(net.value(QStringLiteral("saldo")).toDouble()), Cents(-375000.0));
        }
    }

    // Amounts are stored in whole cents: lines of 0.10 and 0.20 against 0.30 leave no
    // float dust that the window's "saldo <> 0" filter would show as rows of 0,00.
    void amountsAreStoredInWholeCents()
    {
        // U05 has no sys_unit row; its journal is still written and read by its unit code.
        const QString unit = QStringLiteral("U05");
        QVERIFY(addJournal(unit, QDate(2024, 2, 1), QStringLiteral("Sen"),
                           {{"1110101", 0.1, 0}, {"1110101", 0.2, 0}, {"1110102", 0, 0.3}})
                > 0);
        DbRows r = rows();
        QList<QVariantMap> shown;
        // Read through the window's own filter instead of statement(), so any row holding a tiny
        // non-zero remainder would show up here.
        QVERIFY2(r.call(QStringLiteral("call gen_neraca('U05', '2024-01-01', '2024-12-31', '')"))
                     && r.call(QStringLiteral("select * from tmp_statement_result where  (saldo <> 0) and  "
                                              "(level <> 100) order by fake_kode asc"),
                               &shown)
                     && r.call(QStringLiteral("drop temporary table if exists tmp_statement_result")),
                 qPrintable(r.error()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).value(QStringLiteral("rekening")).toString()));
        // Compared as an exact double: 0.1 + 0.2 in binary floating point is not exactly 0.3, so
        // an exact 0.0 shows the amounts did not add up as doubles.
        QCOMPARE(saldo(QStringLiteral("1110000"), unit, QDate(2024, 1, 1), QDate(2024, 12, 31)), 0.0);
        // The two debits on 1110101 come to 30 cents.
        QCOMPARE(Cents(saldo(QStringLiteral("1110101"), unit, QDate(2024, 1, 1), QDate(2024, 12, 31))), 30);
    }

    // The last argument once named a work table written into the routine's statements; it
    // is not used any more, so no text in it makes, drops or changes a table.
    void theWorkTableArgumentIsNotUsed_data()
    {
        QTest::addColumn<QString>("name");
        // One fixed token; the other names are shaped around it.
        const QString t = token(QStringLiteral("nama"));
        QTest::newRow("empty") << "";
        QTest::newRow("a real table") << "sys_akun";
        QTest::newRow("token without suffix") << t;
        QTest::newRow("suffix without token") << "tbl_neraca";
        QTest::newRow("token too short") << t.left(31) + "_tbl_neraca";
        QTest::newRow("token too long") << t + "0_tbl_neraca";
        QTest::newRow("not hexadecimal") << QString(32, QLatin1Char('g')) + "_tbl_neraca";
        QTest::newRow("another suffix") << t + "_tbl_lain";
        // If the text reached a statement it would drop the chart; the last check of the test sees
        // that sys_akun still holds its rows.
        QTest::newRow("statement appended") << t + "_tbl_neraca`; drop table sys_akun; -- ";
        QTest::newRow("backquote") << t.left(31) + "`_tbl_neraca";
        QTest::newRow("line break at the end") << t + "_tbl_neraca\n";
        QTest::newRow("path") << "../" + t + "_tbl_neraca";
    }
    void theWorkTableArgumentIsNotUsed()
    {
        QFETCH(QString, name);
        DbRows r = rows();
        // Table count of the test schema before the calls; the same count afterwards means no
        // table was added or removed.
        const int tablesBefore = int(number(QStringLiteral("select count(*) from information_schema.tables "
                                                           "where table_schema = database()")));
        for (const QString &call : {QStringLiteral("call gen_neraca('001', '2024-01-01', '2024-06-30', %1)"),
                                    QStringLiteral("call gen_nrlr('001', '2024-01-01', '2024-06-30', 'N', %1)")}) {
            QList<QVariantMap> result;
            // The name goes in as a quoted literal through lit(), like any text the window could
            // pass.
            QVERIFY2(r.call(call.arg(lit(name))), qPrintable(r.error()));
            // Each call still leaves a non-empty result, so the name changes nothing in the
            // statement being made.
            QVERIFY2(r.call(QStringLiteral("select * from tmp_statement_result"), &result), qPrintable(r.error()));
            QVERIFY(!result.isEmpty());
        }
        QCOMPARE(int(number(QStringLiteral("select count(*) from information_schema.tables "
                                           "where table_schema = database()"))),
                 tablesBefore);
        // More than 100 accounts remain, so neither the 'sys_akun' row nor the appended drop
        // emptied or removed the chart.
        QVERIFY(number(QStringLiteral("select count(*) from sys_akun")) > 100);
    }

    // ------------------------------------------------------------------------------------
    // Journal list and swap
    // ------------------------------------------------------------------------------------

    void journalList_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QList<int>>("journals");  // indexes into m_journals
        QTest::newRow("one day") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << QList<int>{4};
        QTest::newRow("June") << QDate(2024, 6, 1) << QDate(2024, 6, 30) << QList<int>{9, 10, 11, 12};
        // 2023-12-31 and 2024-01-01, journals 3 and 4.
        QTest::newRow("year end") << QDate(2023, 12, 31) << QDate(2024, 1, 1) << QList<int>{3, 4};
        // The bounds passed are 2024-01-01 and 2024-02-10, days that both carry journals of 001.
        // An empty list therefore shows that the procedure leaves out its two bound days.
        QTest::newRow("nothing booked") << QDate(2024, 1, 2) << QDate(2024, 2, 9) << QList<int>{};
    }
    void journalList()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QList<int>, journals);
        DbRows r = rows();
        QList<QVariantMap> list;
        QStringList columns;
        // As the window calls it: the day before the first date and the day after the last.
        QVERIFY2(r.call(QStringLiteral("call gen_jurnal_list(%1, %2,%3);")
                            .arg(lit(kUnit), lit(first.addDays(-1).toString(Qt::ISODate)),
                                 lit(last.addDays(1).toString(Qt::ISODate))),
                        &list, &columns),
                 qPrintable(r.error()));
        QCOMPARE(columns,
                 (QStringList{"tipe", "idjurnal", "idjurnal_detail", "urut", "tgl_buku", "tgl_bukti", "bukti", "jenis",
                              "user", "unit", "det_table", "det_id", "keterangan", "crosscheks", "debet", "kredit",
                              "rekening", "rek_name"}));

        // Position in the list. Each expected journal takes a header, its lines and a total row,
        // in that order.
        int at = 0;
        for (int index : journals) {
            const qint64 id = m_journals.at(index);
            const QList<QVariantList> lines =
                r.rows(QStringLiteral(
                           "select d.id, d.rekening, d.uraian, d.debet, d.kredit, format_akun_name(d.rekening) "
                           "from acc_jurnal_detail d where d.kode_jurnal = ? order by d.id"),
                       {id});
            QVERIFY(!lines.isEmpty());
            // Checked before any list.at, so a short list fails here instead of reading past its
            // end.
            QVERIFY(at + lines.size() + 2 <= list.size());

            const QVariantMap header = list.at(at++);
            QCOMPARE(header.value(QStringLiteral("tipe")).toString(), QStringLiteral("jurnal"));
            QCOMPARE(header.value(QStringLiteral("idjurnal")).toLongLong(), id);
            QCOMPARE(header.value(QStringLiteral("urut")).toInt(), 0);
            QCOMPARE(header.value(QStringLiteral("unit")).toString(), kUnit);
            QCOMPARE(header.value(QStringLiteral("user")).toString(), QStringLiteral("Penguji"));
            QCOMPARE(header.value(QStringLiteral("keterangan")).toString(),
                     r.value(QStringLiteral("select keterangan from acc_jurnal where id = ?"), {id}).toString());
            const QDate booked = header.value(QStringLiteral("tgl_buku")).toDate();
            QVERIFY(booked >= first && booked <= last);

            qint64 debet = 0, kredit = 0;
            for (int n = 0; n < lines.size(); ++n) {
                const QVariantMap detail = list.at(at++);
                const QVariantList &line = lines.at(n);
                QCOMPARE(detail.value(QStringLiteral("tipe")).toString(), QStringLiteral("detail"));
                QCOMPARE(detail.value(QStringLiteral("idjurnal")).toLongLong(), id);
                QCOMPARE(detail.value(QStringLiteral("idjurnal_detail")).toLongLong(), line.at(0).toLongLong());
                // urut counts lines from 1 in the order of their detail ids; the header is 0.
                QCOMPARE(detail.value(QStringLiteral("urut")).toInt(), n + 1);
                QCOMPARE(detail.value(QStringLiteral("rekening")).toString(), line.at(1).toString());
                QCOMPARE(detail.value(QStringLiteral("keterangan")).toString(), line.at(2).toString());
                QCOMPARE(Cents(detail.value(QStringLiteral("debet")).toDouble()), Cents(line.at(3).toDouble()));
                QCOMPARE(Cents(detail.value(QStringLiteral("kredit")).toDouble()), Cents(line.at(4).toDouble()));
                // The expected name comes from format_akun_name on the same code, so it is the
                // database's own formatting and not a text fixed in the test.
                QCOMPARE(detail.value(QStringLiteral("rek_name")).toString(), line.at(5).toString());
                debet += Cents(line.at(3).toDouble());
                kredit += Cents(line.at(4).toDouble());
            }

            // The total row repeats the journal id and user and carries its lines' debit and
            // credit sums in cents.
            const QVariantMap total = list.at(at++);
            QCOMPARE(total.value(QStringLiteral("tipe")).toString(), QStringLiteral("jumlah"));
            QCOMPARE(total.value(QStringLiteral("idjurnal")).toLongLong(), id);
            QCOMPARE(total.value(QStringLiteral("user")).toString(), QStringLiteral("Penguji"));
            QCOMPARE(Cents(total.value(QStringLiteral("debet")).toDouble()), debet);
            QCOMPARE(Cents(total.value(QStringLiteral("kredit")).toDouble()), kredit);
        }
        // Nothing else: no other unit, no day outside.
        QCOMPARE(list.size(), at);
    }

    // Two journals exchange their ids: the list shows them the other way round and each
    // keeps its lines. A journal swapped with itself, or with one that does not exist,
    // changes nothing.
    void journalsSwapTheirIds()
    {
        // 2024-08-01 in U03 lies after every other journal of that unit. The list from 2024-07-31
        // to 2024-08-02, bounds left out, therefore holds these two only.
        const QDate day(2024, 8, 1);
        const qint64 a =
            addJournal(kSwapUnit, day, QStringLiteral("Jurnal A"), {{"1110101", 100, 0}, {"4110101", 0, 100}});
        // B has three lines against A's two, so lines that stayed with the old id would show up in
        // linesOf.
        const qint64 b = addJournal(kSwapUnit, day, QStringLiteral("Jurnal B"),
                                    {{"6110101", 70, 0}, {"1110101", 0, 50}, {"1110102", 0, 20}});
        // Ids follow insert order, so before the swap A is listed first.
        QVERIFY(a > 0 && b > a);
        QSqlDatabase db = m_db.connection();
        DbRows r(db);
        const auto headers = [&] {
            QList<QVariantMap> list;
            // The call's result is not checked; a failing call leaves the list empty, and the
            // compare that follows fails.
            r.call(QStringLiteral("call gen_jurnal_list('U03', '2024-07-31', '2024-08-02')"), &list);
            QStringList order;
            for (const QVariantMap &row : list)
                if (row.value(QStringLiteral("tipe")) == QStringLiteral("jurnal"))
                    order << row.value(QStringLiteral("keterangan")).toString();
            return order;
        };
        // Joins three columns of each line of an id into one text, so two journals' lines compare
        // line by line.
        const auto linesOf = [&](qint64 id) {
            QStringList lines;
            for (const QVariantList &line : r.linesOf(id))
                lines << line.at(0).toString() + QLatin1Char('/') + line.at(2).toString() + QLatin1Char('/')
                        + line.at(3).toString();
            return lines;
        };
        const QStringList linesOfA = linesOf(a);
        const QStringList linesOfB = linesOf(b);
        QCOMPARE(headers(), (QStringList{"Jurnal A", "Jurnal B"}));

        // As the program swaps: inside a transaction, committed when the call succeeds.
        QVERIFY(db.transaction());
        // The ids go into the SQL text as numbers.
        const QVariant swapped = r.value(QStringLiteral("select exchange_jurnal_id(%1,%2)").arg(a).arg(b));
        QVERIFY(db.commit());
        QVERIFY2(swapped.isValid(), qPrintable(r.error()));
        // 1 reports a swap that took place.
        QCOMPARE(swapped.toInt(), 1);
        QCOMPARE(headers(), (QStringList{"Jurnal B", "Jurnal A"}));
        QCOMPARE(r.value(QStringLiteral("select keterangan from acc_jurnal where id = ?"), {a}).toString(),
                 QStringLiteral("Jurnal B"));
        QCOMPARE(linesOf(a), linesOfB);
        QCOMPARE(linesOf(b), linesOfA);
        // No journal is left under a negative id after the swap.
        QCOMPARE(number(QStringLiteral("select count(*) from acc_jurnal where id < 0")), 0.0);

        // Swapping a journal with itself returns 0 and leaves both journals as they were.
        QCOMPARE(r.value(QStringLiteral("select exchange_jurnal_id(%1,%1)").arg(a)).toInt(), 0);
        QCOMPARE(headers(), (QStringList{"Jurnal B", "Jurnal A"}));
        QCOMPARE(linesOf(a), linesOfB);

        // An id 1000 past the highest id in the table names no journal.
        const qint64 missing = qint64(number(QStringLiteral("select max(id) + 1000 from acc_jurnal")));
        // The missing id is tried on each side; both calls fail with an error text containing
        // 'tidak ditemukan', and neither moves a journal.
        QVERIFY(!r.call(QStringLiteral("select exchange_jurnal_id(%1,%2)").arg(a).arg(missing)));
        QVERIFY2(r.error().contains(QLatin1String("tidak ditemukan")), qPrintable(r.error()));
        QVERIFY(!r.call(QStringLiteral("select exchange_jurnal_id(%1,%2)").arg(missing).arg(b)));
        QCOMPARE(headers(), (QStringList{"Jurnal B", "Jurnal A"}));
        QCOMPARE(linesOf(a), linesOfB);
        QCOMPARE(linesOf(b), linesOfA);
    }

    // ------------------------------------------------------------------------------------
    // Units of a login, columns that hold account codes
    // ------------------------------------------------------------------------------------

    void unitsALoginMayOpen_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("units");
        QTest::newRow("own unit and mapped units once each") << "uji1" << QStringList{"001", "U02"};
        QTest::newRow("login in another case") << "UJI1" << QStringList{"001", "U02"};
        QTest::newRow("mapped units only") << "uji2" << QStringList{"U03"};
        QTest::newRow("own unit only") << "Admin" << QStringList{"001"};
        QTest::newRow("unknown login") << "siapa" << QStringList{};
    }
    void unitsALoginMayOpen()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, units);
        DbRows r = rows();
        // Each data row runs the slot again, so the logins and their mappings are written only on
        // the first row.
        if (number(QStringLiteral("select count(*) from sys_user where uid = 'uji1'")) == 0) {
            // uji2 has an empty own unit, so its only unit is the mapped U03.
            QVERIFY2(r.exec(QStringLiteral("insert into sys_user (nama_depan, uid, pwd, uc_type_rec, unit) values "
                                           "('Uji Satu', 'uji1', md5('rahasia'), 'U', '001'), "
                                           "('Uji Dua', 'uji2', md5('rahasia'), 'U', '')")),
                     qPrintable(r.error()));
            // Equal rows are allowed; a unit without a sys_unit row is not offered.
            QVERIFY2(r.exec(QStringLiteral("insert into ref_unit_user (uid, unit) values ('uji1', 'U02'), "
                                           "('uji1', 'U02'), ('uji1', '001'), ('uji1', 'X99'), ('uji2', 'U03')")),
                     qPrintable(r.error()));
        }
        QList<QVariantMap> list;
        QStringList columns;
        // The login goes in as a quoted literal.
        QVERIFY2(r.call(QStringLiteral("call gen_accessible_unit(%1);").arg(lit(login)), &list, &columns),
                 qPrintable(r.error()));
        QCOMPARE(columns,
                 (QStringList{"kode", "nama", "kota", "alamat", "email", "telepon", "telepon2", "fax", "tagline",
                              "logo", "prefix", "mobile1", "mobile2"}));
        QStringList found;
        for (const QVariantMap &row : list)
            found << row.value(QStringLiteral("kode")).toString();
        // Compared in order: each unit appears once, with 001 before U02 for uji1, although
        // ref_unit_user holds U02 twice and 001 once more; X99 has no sys_unit row and is left
        // out.
        QCOMPARE(found, units);
        // found equals units, so a unit's index in units is its index in list.
        if (units.contains(QStringLiteral("U02")))
            QCOMPARE(list.at(units.indexOf(QStringLiteral("U02"))).value(QStringLiteral("nama")).toString(),
                     QStringLiteral("Cabang Dua"));
    }

    // The account usage check lists every column that holds account codes: the foreign
    // keys and the role accounts of partners and journal templates; the count it then
    // runs per row works on each.
    void columnsHoldingAccountCodes()
    {
        DbRows r = rows();
        QList<QVariantMap> list;
        QStringList columns;
        QVERIFY2(r.call(QStringLiteral("call check_column_dependants('sys_akun', 'kode');"), &list, &columns),
                 qPrintable(r.error()));
        QCOMPARE(columns,
                 (QStringList{"linking_schema", "linking_fk", "linking_table", "linking_table_comment",
                              "linking_column", "linked_table", "linked_column", "linked_table_comment"}));
        QSet<QString> found, withForeignKey;
        for (const QVariantMap &row : list) {
            // A table.column name for each listed column; listing the same column twice fails.
            const QString column = row.value(QStringLiteral("linking_table")).toString() + QLatin1Char('.')
                + row.value(QStringLiteral("linking_column")).toString();
            QVERIFY2(!found.contains(column), qPrintable(column));
            found << column;
            // A non-empty linking_fk marks a foreign key; the role-account columns come with it
            // empty.
            if (!row.value(QStringLiteral("linking_fk")).toString().isEmpty())
                withForeignKey << column;
            QCOMPARE(row.value(QStringLiteral("linking_schema")).toString(), m_db.name());
            QCOMPARE(row.value(QStringLiteral("linked_table")).toString(), QStringLiteral("sys_akun"));
            QCOMPARE(row.value(QStringLiteral("linked_column")).toString(), QStringLiteral("kode"));
            QCOMPARE(row.value(QStringLiteral("linked_table_comment")).toString(), QStringLiteral("Daftar perkiraan"));
            QVERIFY(!row.value(QStringLiteral("linking_table_comment")).toString().isEmpty());
            // Each listed table and column must exist: a count over it with a 111 prefix must run
            // without error.
            const QVariant count = r.value(QStringLiteral("select count(*) from %1 where %2 like '111%'")
                                               .arg(row.value(QStringLiteral("linking_table")).toString(),
                                                    row.value(QStringLiteral("linking_column")).toString()));
            QVERIFY2(count.isValid(), qPrintable(r.error()));
        }
        // Exactly three of the columns are foreign keys.
        QCOMPARE(withForeignKey,
                 (QSet<QString>{"acc_jurnal_detail.rekening", "ref_bank_account.akun",
                                "trans_issued_bayar.akun_bayar"}));
        for (const QString &soft :
             QStringList{"ref_customer.akun_piutang", "ref_customer.akun_hutang", "ref_customer.akun_deposit",
                         "ref_agen_supplier.akun_deposit", "ref_agen_supplier.akun_transaksi",
                         "ref_agen_supplier.akun_penjualan", "ref_agen_supplier.akun_piutang",
                         "ref_agen_supplier.akun_hutang", "ref_agen_supplier.akun_bank", "ref_jenis_jurnal_rek.rek"})
            QVERIFY2(found.contains(soft), qPrintable(soft));
        // 3 foreign keys plus 10 role-account columns make 13; nothing else is listed.
        QCOMPARE(found.size(), 13);

        // Another referenced column gets only its foreign keys.
        QVERIFY2(r.call(QStringLiteral("call check_column_dependants('acc_jurnal', 'id');"), &list),
                 qPrintable(r.error()));
        // acc_jurnal.id is referenced by one foreign key only.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().value(QStringLiteral("linking_table")).toString(), QStringLiteral("acc_jurnal_detail"));
        QCOMPARE(list.first().value(QStringLiteral("linking_column")).toString(), QStringLiteral("kode_jurnal"));
        QVERIFY2(r.call(QStringLiteral("call check_column_dependants('sys_akun', 'rekening');"), &list),
                 qPrintable(r.error()));
        // rekening holds the account names, and no column refers to it.
        QVERIFY(list.isEmpty());
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestDbAccounting)
#include "test_db_accounting.moc"
