// Options in the database (per-unit names, a missing name), the fiscal-year start read
// from its option, document numbers for two series in two units and their failures, and
// the lookups: account-group prefixes, value lists, column prefixes and the airport list.
#include "core/records/airport_list.h"
#include "core/records/counted_save.h"
#include "core/records/db_lookups.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/trans_num.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/transaction.h"
#include "tests/core/db_check.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The date as it appears inside a document number, for example 20240131.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

// All slots share one test database, so options and document numbers written by one slot stay
// visible to the slots after it.
class TestOptionsDb : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

    // Runs a statement on the admin connection of the test database and reports whether it
    // succeeded.
    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    // Looks up an airport's id by its IATA code, giving -1 when no row matches. The code is pasted
    // into the query, so only fixed codes are passed.
    qint64 airportId(const QString &iata)
    {
        const QVariant id =
            ValueOn(m_db.connection(), QStringLiteral("select id from sys_airport where iata = '%1'").arg(iata));
        return id.isValid() ? id.toLongLong() : -1;
    }

private slots:
    // Adds unit 002 with prefix BD next to the reference data. The numbering and fiscal-year slots
    // use it as the second unit.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        QVERIFY(
            exec(QStringLiteral("insert into sys_unit (kode, nama, prefix) values ('002', 'Cabang Bandung', 'BD')")));
    }
    // Some slots open a database of their own, so before every slot the code under test is pointed
    // back at this database's shared connection.
    void init() { SetKoneksi(&m_shared.connection()); }
    // Releases the cached airport list once all slots have run.
    void cleanupTestCase() { FreeAirportList(); }

    // `SetOption` returns the value it stored. Quotes and backslashes survive the round trip, each
    // unit's name keeps its own value, and a name with no row reads as a null string.
    void databaseOptions()
    {
        QCOMPARE(SetOption(QStringLiteral("001_catatan"), QStringLiteral("O'Brien \\ 'x'"), false),
                 QStringLiteral("O'Brien \\ 'x'"));
        QCOMPARE(SetOption(QStringLiteral("002_catatan"), QStringLiteral("Bandung"), false), QStringLiteral("Bandung"));
        QCOMPARE(GetOption(QStringLiteral("001_catatan"), false), QStringLiteral("O'Brien \\ 'x'"));
        QCOMPARE(GetOption(QStringLiteral("002_catatan"), false), QStringLiteral("Bandung"));
        QCOMPARE(GetOption(QStringLiteral("003_catatan"), false), QString());
        // An option set to empty text reads as empty text.
        QCOMPARE(SetOption(QStringLiteral("002_catatan"), QString(), false), QString());
        QCOMPARE(GetOption(QStringLiteral("002_catatan"), false), QString());
        // Reference rows are there.
        QCOMPARE(GetOption(QStringLiteral("COMMON_TICKETING_CASH"), false), QStringLiteral("1110103"));
    }

    void fiscalYearStart_data()
    {
        // "-" stands for no option row at all, which is different from a row holding empty text.
        QTest::addColumn<QString>("option");  // "-": no option at all
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("start");
        // Only the month and day of the option are used; the year comes from the argument.
        QTest::newRow("July, year of the option ignored") << "20130701" << 2014 << QDate(2014, 7, 1);
        QTest::newRow("January") << "20000101" << 2024 << QDate(2024, 1, 1);
        QTest::newRow("29 February in a leap year") << "20120229" << 2016 << QDate(2016, 2, 29);
        // Anything missing, of the wrong length, not numeric or not a real day falls back to 1
        // January of the year.
        QTest::newRow("missing") << "-" << 2014 << QDate(2014, 1, 1);
        QTest::newRow("empty") << "" << 2014 << QDate(2014, 1, 1);
        QTest::newRow("seven characters") << "2013070" << 2014 << QDate(2014, 1, 1);
        QTest::newRow("nine characters") << "201307011" << 2014 << QDate(2014, 1, 1);
        QTest::newRow("month 13") << "20131301" << 2014 << QDate(2014, 1, 1);
        QTest::newRow("letters") << "2013ab01" << 2014 << QDate(2014, 1, 1);
        QTest::newRow("day 0") << "20130700" << 2014 << QDate(2014, 1, 1);
        // 29 February exists in 2016 but not in 2015, so 2015 falls back to 1 January.
        QTest::newRow("29 February in 2015") << "20120229" << 2015 << QDate(2015, 1, 1);
    }
    void fiscalYearStart()
    {
        QFETCH(QString, option);
        QFETCH(int, year);
        QFETCH(QDate, start);
        // The row is deleted first, so an option left by the previous data row cannot decide this
        // one.
        QVERIFY(exec(QStringLiteral("delete from sys_option where nama = '002tahunfiskal'")));
        if (option != QLatin1String("-"))
            SetOption(QStringLiteral("002tahunfiskal"), option, false);
        QCOMPARE(FiscalYearStart(QStringLiteral("002"), year), start);
        // The option is per unit: the head office keeps its own.
        QCOMPARE(FiscalYearStart(QStringLiteral("001"), year), QDate(year, 1, 1));
    }

    // A number is the unit's prefix and code, the series prefix, "-", the date, "-" and a
    // five-digit counter. Each series in each unit counts on its own: JU0 in unit 001 reaches
    // 00002, while KTS in 001 and JU0 in 002 each start at 00001. The purchase-order number uses
    // the series prefix TPO.
    void transNumbersPerSeriesAndUnit()
    {
        const QString day = today();
        const QString ju1 =
            GenTransNum(QStringLiteral("001"), QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), true);
        const QString ju2 =
            GenTransNum(QStringLiteral("001"), QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), true);
        const QString kts =
            GenTransNum(QStringLiteral("001"), QStringLiteral("Topup Saldo"), QStringLiteral("KTS"), true);
        const QString bdg =
            GenTransNum(QStringLiteral("002"), QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), false);
        const QString po = GenNomorPOTiket(QStringLiteral("002"));
        // If midnight passed while the numbers were taken, their dates would not match, so the
        // slot is skipped rather than failed.
        if (today() != day)
            QSKIP("the day changed while numbering");
        QCOMPARE(ju1, QStringLiteral("KP001JU0-%1-00001").arg(day));
        QCOMPARE(ju2, QStringLiteral("KP001JU0-%1-00002").arg(day));
        QCOMPARE(kts, QStringLiteral("KP001KTS-%1-00001").arg(day));
        QCOMPARE(bdg, QStringLiteral("BD002JU0-%1-00001").arg(day));
        QCOMPARE(po, QStringLiteral("BD002TPO-%1-00001").arg(day));
    }

    // The arguments are checked in a fixed order: unit, then prefix, then series. The rows with
    // two bad arguments show which message wins, and the other rows probe each length limit.
    void transNumArgumentsInOrder_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("message");
        const QString unitMessage = QStringLiteral("Kode unit harus 3 digit.");
        const QString prefixMessage = QStringLiteral("Prefix nomor harus 3 digit.");
        const QString seriesMessage = QStringLiteral("Nama Kode Transaksi tidak valid, harus 1-40 karakter.");
        QTest::newRow("unit before prefix") << "01"
                                            << ""
                                            << "JU" << unitMessage;
        QTest::newRow("unit of four") << "0011"
                                      << "Jurnal Umum"
                                      << "JU0" << unitMessage;
        QTest::newRow("prefix before series") << "001"
                                              << ""
                                              << "JU" << prefixMessage;
        QTest::newRow("prefix of four") << "001"
                                        << "Jurnal Umum"
                                        << "JU00" << prefixMessage;
        QTest::newRow("empty series") << "001"
                                      << ""
                                      << "JU0" << seriesMessage;
        QTest::newRow("series of 41") << "001" << QString(41, u's') << "JU0" << seriesMessage;
    }
    void transNumArgumentsInOrder()
    {
        QFETCH(QString, unit);
        QFETCH(QString, series);
        QFETCH(QString, prefix);
        QFETCH(QString, message);
        // `DbErrorOf` yields the message of the DbError thrown inside the lambda.
        QCOMPARE(DbErrorOf([&] { GenTransNum(unit, series, prefix, true); }), message);
    }

    // 40 characters is the longest series name that is accepted.
    void transNumSeriesOf40Characters()
    {
        const QString number = GenTransNum(QStringLiteral("001"), QString(40, u's'), QStringLiteral("XYZ"), true);
        QVERIFY2(number.startsWith(QStringLiteral("KP001XYZ-")), qPrintable(number));
        // The purchase-order number hides its argument errors as empty text.
        QCOMPARE(GenNomorPOTiket(QStringLiteral("01")), QString());
    }

    // A database of its own lets the numbering routine be broken without harming the shared one.
    // Both a missing routine and one returning NULL must end in an error, never in an empty
    // number.
    void transNumFailureIsNeverAnEmptyNumber()
    {
        // A database of its own, whose numbering routine is broken on purpose.
        TestDatabase broken;
        KV_CREATE_TEST_DATABASE(broken);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, broken);
        QSqlQuery admin(broken.connection());

        // With the routine gone, the database error itself reaches the caller, while the
        // purchase-order number turns it into empty text.
        QVERIFY(admin.exec(QStringLiteral("drop function gen_trans_num")));
        QVERIFY(!DbErrorOf([] {
                     GenTransNum(QStringLiteral("001"), QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), true);
                 }).isEmpty());
        QCOMPARE(GenNomorPOTiket(QStringLiteral("001")), QString());

        // The new routine has the same signature and returns NULL for every call. The caller must
        // turn that into its own message.
        QVERIFY(admin.exec(QStringLiteral("create function gen_trans_num(a varchar(40), b varchar(3), c varchar(3), "
                                          "d varchar(1)) returns varchar(30) deterministic no sql return null")));
        QCOMPARE(DbErrorOf([] {
                     GenTransNum(QStringLiteral("001"), QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), true);
                 }),
                 QStringLiteral("Nomor transaksi tidak dapat dibuat."));
        QCOMPARE(GenNomorPOTiket(QStringLiteral("001")), QString());
    }

    // A number whose statement collided with another session (a deadlock, or a cluster's
    // certification conflict at its commit: 1213) is taken again, up to the counted
    // save's number of tries; inside a transaction the collision ended the transaction,
    // so it is not taken again there.
    void transNumIsTakenAgainAfterACollision_data()
    {
        QTest::addColumn<int>("collisions");
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("none") << 0 << false << 1 << true;
        QTest::newRow("two, then a number") << 2 << false << 3 << true;
        QTest::newRow("one fewer than the tries")
            << CountedSave::maxTries - 1 << false << CountedSave::maxTries << true;
        QTest::newRow("as many as the tries: refused")
            << CountedSave::maxTries << false << CountedSave::maxTries << false;
        QTest::newRow("inside a transaction: refused at once") << 1 << true << 1 << false;
    }
    void transNumIsTakenAgainAfterACollision()
    {
        QFETCH(int, collisions);
        QFETCH(bool, inTransaction);
        QFETCH(int, calls);
        QFETCH(bool, numbered);
        // A database of its own whose numbering collides the given number of times first
        // (a user variable of the session counts the calls: it is kept when a statement
        // fails).
        TestDatabase colliding;
        KV_CREATE_TEST_DATABASE(colliding);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, colliding);
        // The replacement increments @calls on each call and raises error 1213 as long as @calls
        // is at most @collisions. After that it returns a fixed number. With 2 collisions, calls 1
        // and 2 fail and call 3 succeeds.
        QVERIFY(ExecOn(colliding.connection(), QStringLiteral("drop function gen_trans_num")));
        QVERIFY(ExecOn(colliding.connection(),
                       QStringLiteral("create function gen_trans_num(a varchar(40), b varchar(3), c varchar(3), "
                                      "d varchar(1)) returns varchar(30) not deterministic no sql begin "
                                      "set @calls = @calls + 1; "
                                      "if @calls <= @collisions then signal sqlstate '40001' set mysql_errno = 1213, "
                                      "message_text = 'Deadlock found when trying to get lock; try restarting "
                                      "transaction'; end if; return 'KP001JU0-X-00001'; end")));
        // The variables are set in the session of the shared connection, which is the one the
        // numbering call uses. User variables keep their value after a failed statement, so @calls
        // counts every try.
        DbQuery(shared.connection(), QStringLiteral("set @calls = 0, @collisions = %1").arg(collisions)).execute();
        std::unique_ptr<TransactionGuard> transaction;
        // In the transaction case, the guard keeps a transaction open around the call.
        if (inTransaction)
            transaction = std::make_unique<TransactionGuard>(shared.connection().transactions());
        QString number;
        int code = 0;
        try {
            number = GenTransNum(QStringLiteral("001"), QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), true);
        } catch (const DbError &error) {
            code = error.code();
        }
        // The guard is released before @calls is read, so the transaction is over when the count
        // is checked.
        transaction.reset();
        QCOMPARE(number, numbered ? QStringLiteral("KP001JU0-X-00001") : QString());
        // When no number is given, the caller sees the collision's own error code, 1213.
        QCOMPARE(code, numbered ? 0 : 1213);
        DbQuery count(shared.connection(), QStringLiteral("select @calls"));
        count.open();
        // The number of calls shows how many times the number was taken. With maxTries collisions
        // every try fails, so there are maxTries calls and no number. Inside a transaction the
        // first failure ends it after one call.
        QCOMPARE(count.value(0).toInt(), calls);
    }

    // The prefixes come from the reference options; an unknown option name gives empty text.
    void generalAccountPrefix()
    {
        QCOMPARE(GeneralAccountPrefix(QStringLiteral("PREFIX_KAS")), QStringLiteral("111"));
        QCOMPARE(GeneralAccountPrefix(QStringLiteral("PREFIX_BANK")), QStringLiteral("112"));
        QCOMPARE(GeneralAccountPrefix(QStringLiteral("PREFIX_TIDAK_ADA")), QString());
    }

    void listSysVariables()
    {
        // The values come back sorted. A name made of quotes and an always-true condition matches
        // nothing, so it gives an empty list rather than every row.
        QCOMPARE(ListSysVariables(QStringLiteral("cara_bayar")), (QStringList{"Bank", "Cash", "Kredit"}));
        QCOMPARE(ListSysVariables(QStringLiteral("Jenis_Kelamin")), (QStringList{"Inf", "Laki-Laki", "Perempuan"}));
        QCOMPARE(ListSysVariables(QStringLiteral("x' or '1'='1")), QStringList());
    }

    void fillPrefixList()
    {
        QVERIFY(exec(QStringLiteral("create table t_prefix (kode varchar(10) not null)")));
        QVERIFY(exec(QStringLiteral("insert into t_prefix values ('abc'), ('abd'), ('bz'), ('c')")));
        QStringList list{QStringLiteral("old")};
        // These flags replace the old contents with "ALL" followed by each distinct two-character
        // prefix in upper case, in descending order. "abc" and "abd" both give AB, and "c", being
        // shorter, stays C.
        FillPrefixList(list, QStringLiteral("t_prefix"), QStringLiteral("kode"), true, 2, false, true);
        QCOMPARE(list, (QStringList{"ALL", "C", "BZ", "AB"}));
        // These flags list the whole values once each, in ascending order, without "ALL".
        FillPrefixList(list, QStringLiteral("t_prefix"), QStringLiteral("kode"), false, 0, true, false);
        QCOMPARE(list, (QStringList{"abc", "abd", "bz", "c"}));

        // The account editor's call: every group of the chart once, in order.
        FillPrefixList(list, QStringLiteral("sys_akun"), QStringLiteral("grup"), false, 0, true, false);
        QVERIFY(list.contains(QStringLiteral("Aktiva")));
        QCOMPARE(list.removeDuplicates(), qsizetype(0));
        QVERIFY(std::is_sorted(list.begin(), list.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        }));

        // A table name or column name carrying extra SQL characters makes the call throw DbError.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 FillPrefixList(list, QStringLiteral("t_prefix; drop table t_prefix"),
                                                QStringLiteral("kode"), false, 0, true, false));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 FillPrefixList(list, QStringLiteral("t_prefix"), QStringLiteral("kode)"), false, 0,
                                                true, false));
    }

    void airportList()
    {
        const qint64 cgk = airportId(QStringLiteral("CGK"));
        const qint64 dps = airportId(QStringLiteral("DPS"));
        const qint64 jed = airportId(QStringLiteral("JED"));
        QVERIFY(cgk > 0 && dps > 0 && jed > 0);
        FreeAirportList();
        // The id list mixes three real airports with a non-number and an unknown id; both of these
        // leave nothing in the output.
        const QString ids = QStringLiteral("%1,x,%2,99999,%3").arg(cgk).arg(dps).arg(jed);

        // The second argument picks the form: "K" gives IATA codes, "A" the code with the name in
        // parentheses, "N" names only, and any other letter empty text. The output follows the
        // order of the ids, and the parts are joined with commas even when a name contains one.
        QCOMPARE(AirportIdsToText(ids, QStringLiteral("K")), QStringLiteral("CGK,DPS,JED"));
        QVERIFY(IsAirportListOpen());  // opened by the first lookup
        QCOMPARE(AirportIdsToIata(ids), QStringLiteral("CGK,DPS,JED"));
        QCOMPARE(AirportIdsToText(QString::number(dps), QStringLiteral("A")),
                 QStringLiteral("DPS(I Gusti Ngurah Rai, Denpasar)"));
        QCOMPARE(AirportIdsToText(QStringLiteral("%1,%2").arg(jed).arg(cgk), QStringLiteral("N")),
                 QStringLiteral("King Abdulaziz, Jeddah,Soekarno-Hatta, Jakarta"));
        QCOMPARE(AirportIdsToText(QString::number(cgk), QStringLiteral("Z")), QString());
        QCOMPARE(AirportIdsToText(QString(), QStringLiteral("K")), QString());

        // The list is kept: a new airport shows only once the list is read again.
        QVERIFY(exec(
            QStringLiteral("insert into sys_airport (nama, iata, country_iso2) values ('Bandara Uji', 'ZZZ', 'ID')")));
        const qint64 added = airportId(QStringLiteral("ZZZ"));
        QCOMPARE(AirportIdsToIata(QString::number(added)), QString());
        OpenAirportList();
        QCOMPARE(AirportIdsToIata(QString::number(added)), QStringLiteral("ZZZ"));
        // `FindAirport` gives access to the cached row, including its country code.
        QVERIFY(FindAirport(added) && FindAirport(added)->country_iso2 == QLatin1String("ID"));
        FreeAirportList();
        QVERIFY(!IsAirportListOpen());
    }
};

QTEST_GUILESS_MAIN(TestOptionsDb)
#include "test_options_db.moc"
