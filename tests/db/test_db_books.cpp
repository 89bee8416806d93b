// The balances and statements on a generated book (bench/books_generator.sql: two units,
// a year, every class, contra accounts, accounts that take their class from a group),
// compared row by row with the same statements computed the plain way
// (tests/db/books_reference.sql: every line joined to its header, a pass per figure).
// And the unit and booking date that every journal line carries: right after every kind
// of write to journals and lines.
#include "accounting/u_buku_besar.h"
#include "core/records/number_format.h"
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Only double and float values count as amounts. Every other type, text included, is compared as
// text, both by difference and by the ledger test's read.
bool isAmount(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Two result sets: same columns, same number of rows, the same values in the same order;
// amounts to the cent. An empty text when they agree, else where they first differ.
QString difference(const QStringList &columns, const QList<QVariantMap> &actual, const QStringList &refColumns,
                   const QList<QVariantMap> &expected)
{
    // The column lists are compared in order, so the same columns in another order already count
    // as a difference.
    if (columns != refColumns)
        return QStringLiteral("columns %1 against %2")
            .arg(columns.join(QLatin1Char(',')), refColumns.join(QLatin1Char(',')));
    // Row counts are checked before any value, so every at(row) below stays in range on both
    // sides.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 rows against %2").arg(actual.size()).arg(expected.size());
    for (qsizetype row = 0; row < actual.size(); ++row) {
        // Iterating only the actual column names is enough, because the check above made them
        // equal to refColumns.
        for (const QString &column : columns) {
            const QVariant a = actual.at(row).value(column);
            const QVariant e = expected.at(row).value(column);
            const bool same = (isAmount(a) || isAmount(e)) ? Cents(a.toDouble()) == Cents(e.toDouble())
                                                           : (a.isNull() == e.isNull() && a.toString() == e.toString());
            // Reports only the first mismatch, with a zero-based row number, so a failure message
            // stays one line.
            if (!same)
                return QStringLiteral("row %1 column %2: %3 against %4")
                    .arg(row)
                    .arg(column, a.toString(), e.toString());
        }
    }
    // An empty QString is the agreement signal the callers test with isEmpty().
    return {};
}

// The ledger's lines the plain way: the unit and the period of the header, every line
// joined to it.
const QString kPlainLedgerSql = QStringLiteral(
    "select row_number() over (order by j.tgl_buku, j.tgl_bukti, j.id, d.id) as no_urut, j.id, d.id as id_detail, "
    "j.tgl_buku, j.tgl_bukti, j.bukti, r.ref, coalesce(r.jenis, '') as jenis_ket, "
    "left(concat(format_akun(a.kode), ' : ', a.rekening), 255) as rekening, "
    "concat(d.uraian, ', ', coalesce(j.keterangan, '')) as uraian, d.debet, d.kredit, a.tipe, "
    "round(cast(:opening as decimal(24,4)) + sum(cast(if(a.tipe = 'D', d.debet - d.kredit, d.kredit - d.debet) "
    "as decimal(24,4))) over (order by j.tgl_buku, j.tgl_bukti, j.id, d.id), 2) as saldo "
    "from acc_jurnal_detail d join acc_jurnal j on j.id = d.kode_jurnal join sys_akun a on a.kode = d.rekening "
    "left join (select ref, min(jenis) as jenis from ref_jenis_jurnal group by ref) r on r.ref = j.jenis "
    "where d.rekening like concat(:prefix, '%') and j.unit = :kdunit and j.tgl_buku between :t1 and :t2 "
    "order by j.tgl_buku, j.tgl_bukti, j.id, d.id");

// The opening balance the plain way covers the unit's book start up to the day before :t1. The
// prefix is padded to seven characters with '0', e.g. '112' becomes '1120000', before
// ref_get_saldo reads it.
const QString kPlainOpeningSql = QStringLiteral(
    "select ref_get_saldo(rpad(:prefix, 7, '0'), :kdunit, get_tgl_start(:kdunit), date_sub(:t1, interval 1 day))");

}  // namespace

// Runs each statement routine and its ref_ counterpart on one generated book and compares the
// rows. It also checks, after many kinds of writes, that every journal line keeps its journal's
// unit and booking date, and that each unit's change mark moves.
class TestDbBooks : public QObject
{
    Q_OBJECT

    TestDatabase m_db;

    // Each DbRows is new but wraps the same connection, so session state is shared across calls:
    // temporary tables such as tmp_statement_result and user variables such as
    // @book_jurnal_pindah.
    DbRows rows() { return DbRows(m_db.connection()); }

    // The rows a call gives, or of a table it fills when table is given.
    QList<QVariantMap> resultOf(const QString &call, const QString &table, QStringList *columns)
    {
        // The call and the optional table read go through the same DbRows, so r.error() describes
        // whichever of them failed.
        DbRows r = rows();
        QList<QVariantMap> result;
        // On failure this warns and returns an empty list. The caller's check on expected, or the
        // row count in difference, then turns it into a failure.
        if (!r.call(call, &result, columns)) {
            qWarning("%s: %s", qPrintable(call), qPrintable(r.error()));
            return {};
        }
        // When a table is named, its rows are read, ordered by id, into the same result and
        // columns. Both sides are therefore compared in the table's insertion order, not by what
        // the call itself returned.
        if (!table.isEmpty()
            && !r.call(QStringLiteral("select * from `%1` order by id").arg(table), &result, columns)) {
            qWarning("%s", qPrintable(r.error()));
            return {};
        }
        return result;
    }

    // Lines whose unit or booking date is not their journal's.
    int linesOffTheirJournal()
    {
        // The null-safe <=> makes a null on both sides a match, while a null on only one side
        // counts as off.
        return rows()
            .value(QStringLiteral("select count(*) from acc_jurnal_detail d join acc_jurnal j on j.id = d.kode_jurnal "
                                  "where not (d.unit <=> j.unit and d.tgl_buku <=> j.tgl_buku)"))
            .toInt();
    }

private slots:
    // The order is required: the reference script defines the ref_ routines and the generator
    // procedure, the book is generated, then the fiscal option and the empty journals are added on
    // top of it.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        QVERIFY2(m_db.loadScript(QStringLiteral(KV_SOURCE_DIR "/bench/books_generator.sql")),
                 qPrintable(m_db.errorText()));
        QVERIFY2(m_db.loadScript(QStringLiteral(KV_SOURCE_DIR "/tests/db/books_reference.sql")),
                 qPrintable(m_db.errorText()));
        DbRows r = rows();
        // Both arguments go straight to the generator procedure; the checks below show that it
        // filled the book.
        QVERIFY2(r.call(QStringLiteral("CALL bench_generate_books(6000, 0)")), qPrintable(r.error()));
        // Unit 002 keeps a fiscal year from 1 July, so its balance sheet has profit of an
        // earlier fiscal year inside the book.
        QVERIFY2(r.exec(QStringLiteral("insert into sys_option (nama, nilai) values ('002tahunfiskal', '20250701')")),
                 qPrintable(r.error()));
        // Two journals without lines (one without a description) in the month of the
        // journal list: it still gives their header and a total of nothing.
        QVERIFY2(r.exec(QStringLiteral(
                     "insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, unit, keterangan) values "
                     "('2025-03-15', '2025-03-15', 'KOSONG-1', 'JU', '001', 'Tanpa baris'), "
                     "('2025-03-31', '2025-03-30', 'KOSONG-2', 'JU', '001', null)")),
                 qPrintable(r.error()));
        // More than 5000 lines proves the generator actually wrote the book, so the comparisons
        // are not made on empty tables.
        QVERIFY(r.value(QStringLiteral("select count(*) from acc_jurnal_detail")).toInt() > 5000);
        // The invariant must already hold for everything the generator wrote, before any test
        // changes the book.
        QCOMPARE(linesOffTheirJournal(), 0);
    }

    // Each call string carries a %1 before the routine name. The test later replaces it with
    // nothing for the routine under test and with ref_ for its plain counterpart.
    void sameRowsAsThePlainComputation_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("table");

        // The statements leave their rows in a temporary table of the session.
        const QString result = QStringLiteral("tmp_statement_result");
        struct Period
        {
            const char *name;
            const char *from;
            const char *to;
        };
        // The periods include one of a single day, one starting before the book, and one crossing
        // 002's fiscal year start of 1 July.
        const Period periods[] = {
            {"a quarter", "2025-04-01", "2025-06-30"},
            {"January to a quarter end", "2025-01-01", "2025-09-30"},
            {"the whole year", "2025-01-01", "2025-12-31"},
            {"across the book start", "2024-12-01", "2025-01-31"},
            {"one day", "2025-07-01", "2025-07-01"},
            {"across the fiscal year of 002", "2025-05-15", "2025-08-15"},
        };
        for (const char *unit : {"001", "002"}) {
            for (const Period &p : periods) {
                // args holds the unit and both dates, quoted, and fills %2..%4, leaving %1 in the
                // call strings untouched.
                const QString args = QStringLiteral("'%1', '%2', '%3'")
                                         .arg(QLatin1String(unit), QLatin1String(p.from), QLatin1String(p.to));
                // The trial balance is compared from the call's own result, since its table column
                // is empty.
                QTest::addRow("trial balance %s, %s", unit, p.name)
                    << QStringLiteral("CALL %1gen_neraca_saldo(") + args + QStringLiteral(", '')") << QString();
                QTest::addRow("balance sheet %s, %s", unit, p.name)
                    << QStringLiteral("CALL %1gen_neraca(") + args + QStringLiteral(", '')") << result;
                QTest::addRow("profit and loss %s, %s", unit, p.name)
                    << QStringLiteral("CALL %1gen_nrlr(") + args + QStringLiteral(", 'N', '')") << result;
                // Calls the balance function once per chart account, so every account code is
                // compared in code order.
                QTest::addRow("balances of every account %s, %s", unit, p.name)
                    << QStringLiteral("select a.kode, %1get_saldo(a.kode, ") + args
                        + QStringLiteral(") as saldo from sys_akun a order by a.kode")
                    << QString();
                QTest::addRow("profit %s, %s", unit, p.name)
                    << QStringLiteral("select %1get_saldo_lr_kini(") + args + QStringLiteral(") as laba") << QString();
            }
            // replace is used instead of arg: arg would fill the lowest placeholder, %1, which has
            // to survive until the test adds the prefix. The month includes the two line-less
            // journals added in initTestCase.
            QTest::addRow("journal list %s, a month", unit)
                << QStringLiteral("CALL %1gen_jurnal_list('%2', '2025-02-28', '2025-04-01')")
                       .replace(QStringLiteral("%2"), QLatin1String(unit))
                << QString();
            QTest::addRow("journal list %s, the whole book", unit)
                << QStringLiteral("CALL %1gen_jurnal_list('%2', '2024-12-31', '2026-01-01')")
                       .replace(QStringLiteral("%2"), QLatin1String(unit))
                << QString();
            // Besides the two codes, a null account code is passed, so each routine's answer on
            // null is compared too.
            QTest::addRow("balances of codes the chart lacks %s", unit)
                << QStringLiteral("select %1get_saldo(null, '%2', '2025-01-01', '2025-12-31') as a, "
                                  "%1get_saldo('0000000', '%2', '2025-01-01', '2025-12-31') as b, "
                                  "%1get_saldo('9990000', '%2', '2025-01-01', '2025-12-31') as c")
                       .replace(QStringLiteral("%2"), QLatin1String(unit))
                << QString();
        }
    }

    // For example "CALL %1gen_neraca(...)" runs as "CALL gen_neraca(...)" and as "CALL
    // ref_gen_neraca(...)".
    void sameRowsAsThePlainComputation()
    {
        QFETCH(QString, call);
        QFETCH(QString, table);
        QStringList columns, refColumns;
        // call is copied before replace, because replace changes the string in place and the
        // original is needed for both runs.
        const QList<QVariantMap> actual =
            resultOf(QString(call).replace(QStringLiteral("%1"), QString()), table, &columns);
        const QList<QVariantMap> expected =
            resultOf(QString(call).replace(QStringLiteral("%1"), QStringLiteral("ref_")), table, &refColumns);
        // An empty expected side means the reference failed or returned nothing. An empty actual
        // side is caught by difference's row count.
        QVERIFY2(!expected.isEmpty(), "the plain computation gave no rows");
        const QString diff = difference(columns, actual, refColumns, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The ledger's two statements (accounting/u_buku_besar), which read the lines' own
    // unit and date, against the same computed from the headers.
    void ledgerSameRowsAsThePlainComputation_data()
    {
        // The ledger is checked for both units, with a mix of detailed and higher-level account
        // codes.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        for (const char *unit : {"001", "002"}) {
            for (const char *account : {"1120101", "1120000", "4110101", "1000000"}) {
                QTest::addRow("%s %s, a quarter", unit, account)
                    << QString::fromLatin1(unit) << QString::fromLatin1(account) << QDate(2025, 4, 1)
                    << QDate(2025, 6, 30);
                QTest::addRow("%s %s, across the book start", unit, account)
                    << QString::fromLatin1(unit) << QString::fromLatin1(account) << QDate(2024, 12, 1)
                    << QDate(2025, 1, 31);
            }
            // The one-day case uses 1000000, and the date is the first day of 002's fiscal year.
            QTest::addRow("%s one day", unit)
                << QString::fromLatin1(unit) << QStringLiteral("1000000") << QDate(2025, 7, 1) << QDate(2025, 7, 1);
        }
    }

    // Both the opening and the lines of the ledger must match the header-joined queries above,
    // cell by cell in cents.
    void ledgerSameRowsAsThePlainComputation()
    {
        QFETCH(QString, unit);
        QFETCH(QString, account);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Both the ledger's SQL and the plain SQL receive the same prefix, derived by the
        // database's own prefix_akun.
        const QString prefix = rows().value(QStringLiteral("select prefix_akun(?)"), {account}).toString();
        QVERIFY(!prefix.isEmpty());
        // Named values as the window binds them; every row, amounts to the cent.
        auto read = [&](const QString &sql, double opening, QStringList *errors) {
            // Each read prepares a new query on the test connection, with the named placeholders
            // the ledger window uses.
            QSqlQuery q(m_db.connection());
            QList<QStringList> result;
            // Errors are collected instead of failing at once, so both statements of a pair run
            // and their errors are reported together.
            if (!q.prepare(sql)) {
                *errors << q.lastError().text();
                return result;
            }
            q.bindValue(QStringLiteral(":prefix"), prefix);
            q.bindValue(QStringLiteral(":kdunit"), unit);
            q.bindValue(QStringLiteral(":t1"), from);
            // :t2 and :opening are bound only when the statement names them, because the opening
            // statements use neither.
            if (sql.contains(QLatin1String(":t2")))
                q.bindValue(QStringLiteral(":t2"), to);
            if (sql.contains(QLatin1String(":opening")))
                q.bindValue(QStringLiteral(":opening"), opening);
            if (!q.exec()) {
                *errors << q.lastError().text();
                return result;
            }
            // Amounts become the text of their cent value, so QStringList equality compares them
            // to the cent and the rest as text.
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << (isAmount(q.value(i)) ? QString::number(Cents(q.value(i).toDouble()))
                                                 : q.value(i).toString());
                result << row;
            }
            return result;
        };
        QStringList errors;
        // The opening runs first because its amount becomes :opening, which the running saldo
        // column of the lines starts from.
        const QList<QStringList> opening = read(LedgerOpeningSql(), 0, &errors);
        const QList<QStringList> plainOpening = read(kPlainOpeningSql, 0, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(opening, plainOpening);
        // The first cell is cent text from read, so dividing by 100 restores the amount, e.g.
        // "123456" gives 1234.56. With no row, value() gives an empty string, which reads as 0.
        const double openingAmount = opening.value(0).value(0).toDouble() / 100;
        const QList<QStringList> lines = read(LedgerLinesSql(), openingAmount, &errors);
        const QList<QStringList> plainLines = read(kPlainLedgerSql, openingAmount, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        // A non-empty plain result keeps a case from passing only because both sides found no
        // lines.
        QVERIFY(!plainLines.isEmpty());
        QCOMPARE(lines.size(), plainLines.size());
        // Comparing row by row makes the failure message show the first differing line, not two
        // whole lists.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), plainLines.at(i));
    }

    // Every write of journal lines gives their unit's change mark (the sum of its rows of
    // acc_jurnal_versi) a new number, in the writer's transaction; other units keep theirs.
    void everyWriteOfLinesMarksItsUnit()
    {
        // All marks and writes in this test go through the test's own session, so each mark read
        // sees its own uncommitted and committed writes.
        DbRows r = rows();
        auto mark = [&](const char *unit) {
            // The sum is cast to text, so marks compare as strings; a unit with no rows yields
            // null.
            return r.value(QStringLiteral("select cast(sum(versi) as char) from acc_jurnal_versi where unit = ?"),
                           {QLatin1String(unit)});
        };
        struct Marks
        {
            QVariant u001, u002;
        };
        auto marks = [&] { return Marks{mark("001"), mark("002")}; };
        auto changed = [](const QVariant &before, const QVariant &after) {
            // A null or invalid mark after the step never counts as changed, so the step has to
            // leave a real, different value.
            return after.isValid() && !after.isNull() && before != after;
        };
        // Journals are dated 2026, outside the generated 2025 book, and the lambda returns 0 when
        // the insert fails.
        auto journal = [&](const QString &unit) -> qint64 {
            return r.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, unit) values "
                                         "('2026-02-01', '2026-02-01', ?)"),
                          {unit})
                ? r.lastInsertId()
                : 0;
        };
        const qint64 a = journal(QStringLiteral("001"));
        const qint64 b = journal(QStringLiteral("002"));
        QVERIFY2(a > 0 && b > 0, qPrintable(r.error()));

        struct Step
        {
            const char *what;
            QString sql;
            QVariantList values;
            // Each flag states whether that unit's mark must change. A false flag demands that the
            // mark stay exactly as it was.
            bool u001, u002;  // whose mark must change; the other's must not
        };
        // The steps depend on each other's results. Step three moves a's 4110101 line to b; step
        // four puts a in 002, so step five touches only 002; step seven returns a to 001; the last
        // step deletes a along with its remaining line.
        const Step steps[] = {
            {"a line written",
             QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet) values (?, "
                            "'1110101', 10), (?, '4110101', 0)"),
             {a, a},
             true,
             false},
            {"an amount changed",
             QStringLiteral("update acc_jurnal_detail set kredit = 10 where kode_jurnal = ? and "
                            "rekening = '4110101'"),
             {a},
             true,
             false},
            {"a line moved to a journal of the other unit",
             QStringLiteral(
                 "update acc_jurnal_detail set kode_jurnal = ? where kode_jurnal = ? and rekening = '4110101'"),
             {b, a},
             true,
             true},
            {"a journal moved to the other unit",
             QStringLiteral("update acc_jurnal set unit = '002' where id = ?"),
             {a},
             true,
             true},
            {"a journal's date changed",
             QStringLiteral("update acc_jurnal set tgl_buku = '2026-02-03' where id = ?"),
             {b},
             false,
             true},
            {"a line deleted",
             QStringLiteral("delete from acc_jurnal_detail where kode_jurnal = ? and rekening = '4110101'"),
             {b},
             false,
             true},
            {"a journal back to its unit",
             QStringLiteral("update acc_jurnal set unit = '001' where id = ?"),
             {a},
             true,
             true},
            {"journals of both units moved a day by one statement",
             QStringLiteral("update acc_jurnal set tgl_buku = tgl_buku + interval 1 day where id in (?, ?)"),
             {a, b},
             true,
             true},
            {"a journal deleted with its lines",
             QStringLiteral("delete from acc_jurnal where id = ?"),
             {a},
             true,
             false},
        };
        // Marks are read just before and just after each single statement, so a change is tied to
        // that step alone.
        for (const Step &step : steps) {
            const Marks before = marks();
            QVERIFY2(r.exec(step.sql, step.values),
                     qPrintable(QString::fromLatin1(step.what) + QStringLiteral(": ") + r.error()));
            const Marks after = marks();
            QVERIFY2(changed(before.u001, after.u001) == step.u001, step.what);
            QVERIFY2(changed(before.u002, after.u002) == step.u002, step.what);
        }

        // A write rolled back leaves the mark as it was; another session sees a new mark
        // only once the writer commits.
        const Marks before = marks();
        // A second session is needed to test transaction visibility. Its writes are seen from this
        // session only after commit.
        QSqlDatabase other = openConnection(m_db, QStringLiteral("books-other"));
        {
            DbRows o(other);
            QVERIFY2(o.exec(QStringLiteral("start transaction")), qPrintable(o.error()));
            QVERIFY2(o.exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet) values (?, "
                                           "'1110101', 5)"),
                            {b}),
                     qPrintable(o.error()));
            // While the other session's insert is still uncommitted, this session reads the old
            // mark.
            QCOMPARE(mark("002"), before.u002);
            QVERIFY2(o.exec(QStringLiteral("rollback")), qPrintable(o.error()));
            // After rollback the mark must be unchanged, so the mark's write belongs to the
            // rolled-back transaction.
            QCOMPARE(mark("002"), before.u002);
            QVERIFY2(o.exec(QStringLiteral("start transaction")), qPrintable(o.error()));
            QVERIFY2(o.exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet) values (?, "
                                           "'1110101', 5)"),
                            {b}),
                     qPrintable(o.error()));
            // The second insert is committed, so its mark change must become visible to this
            // session below.
            QVERIFY2(o.exec(QStringLiteral("commit")), qPrintable(o.error()));
        }
        // o has gone out of scope; closing and clearing the handle leaves no copy of the
        // connection in use when removeDatabase drops it by name.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("books-other"));
        // The committed line is b's, which at this point belongs to 002, so only 002's mark may
        // move.
        QVERIFY(changed(before.u002, mark("002")));
        QCOMPARE(mark("001"), before.u001);
    }

    // The generated book is not a trivial one: the statements hold amounts.
    void theBookHasAmountsOnEveryStatement()
    {
        DbRows r = rows();
        // A nonzero profit and class balance show the statements being compared actually carry
        // amounts, not just zeros.
        QVERIFY(qAbs(r.value(QStringLiteral("select get_saldo_lr_kini('001', '2025-01-01', '2025-12-31')")).toDouble())
                > 1);
        QVERIFY(
            qAbs(r.value(QStringLiteral("select get_saldo('1000000', '002', '2025-01-01', '2025-12-31')")).toDouble())
            > 1);
        // The lines must touch eight distinct classes as vw_akun_kelas assigns them, so every
        // class takes part in the comparisons.
        QVERIFY(r.value(QStringLiteral("select count(distinct k.kelas) from acc_jurnal_detail d "
                                       "join vw_akun_kelas k on k.kode = d.rekening"))
                    .toInt()
                == 8);
    }

    // Every way journals and lines are written keeps each line's unit and booking date
    // equal to its journal's.
    void linesCarryTheirJournalsUnitAndDate()
    {
        DbRows r = rows();
        // Each journal gets two lines of debit 5, one on 1110101 and one on 4110101. The lambda
        // returns 0 if any insert fails.
        auto journal = [&](const QString &unit, const QString &date) -> qint64 {
            if (!r.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, unit) values (?, ?, ?)"),
                        {QDate::fromString(date, Qt::ISODate), QDate::fromString(date, Qt::ISODate), unit}))
                return 0;
            const qint64 id = r.lastInsertId();
            for (const char *kode : {"1110101", "4110101"})
                if (!r.exec(QStringLiteral(
                                "insert into acc_jurnal_detail (kode_jurnal, rekening, debet) values (?, ?, 5)"),
                            {id, QLatin1String(kode)}))
                    return 0;
            return id;
        };
        // Returns one row per line of the journal, holding the line's own unit and booking date.
        auto lineOf = [&](qint64 journalId) {
            return r.rows(QStringLiteral("select unit, tgl_buku from acc_jurnal_detail where kode_jurnal = ?"),
                          {journalId});
        };
        const QVariantList u001Jan{QStringLiteral("001"), QDate(2026, 1, 5)};

        const qint64 a = journal(QStringLiteral("001"), QStringLiteral("2026-01-05"));
        const qint64 b = journal(QStringLiteral("002"), QStringLiteral("2026-02-07"));
        QVERIFY2(a > 0 && b > 0, qPrintable(r.error()));
        // Both new lines of a take the header's 001 and 5 January without being given them.
        QCOMPARE(lineOf(a), (QList<QVariantList>{u001Jan, u001Jan}));

        // A header's new unit and date reach its lines.
        QVERIFY2(r.exec(QStringLiteral("update acc_jurnal set unit = '002', tgl_buku = '2026-03-09' where id = ?"),
                        {a}),
                 qPrintable(r.error()));
        const QVariantList u002Mar{QStringLiteral("002"), QDate(2026, 3, 9)};
        QCOMPARE(lineOf(a), (QList<QVariantList>{u002Mar, u002Mar}));

        // A line moved to another journal takes that journal's; a line given other values
        // keeps its journal's.
        QVERIFY2(r.exec(QStringLiteral(
                            "update acc_jurnal_detail set kode_jurnal = ? where kode_jurnal = ? and rekening = "
                            "'4110101'"),
                        {b, a}),
                 qPrintable(r.error()));
        // The direct attempt to give b's lines another unit and date must not stick. All three
        // lines, the two own and the moved one, stay on b's 002 and 7 February.
        QVERIFY2(r.exec(QStringLiteral("update acc_jurnal_detail set unit = 'XYZ', tgl_buku = '1999-01-01' where "
                                       "kode_jurnal = ?"),
                        {b}),
                 qPrintable(r.error()));
        const QVariantList u002Feb{QStringLiteral("002"), QDate(2026, 2, 7)};
        QCOMPARE(lineOf(b), (QList<QVariantList>{u002Feb, u002Feb, u002Feb}));
        QCOMPARE(linesOffTheirJournal(), 0);

        // Two journals swap their ids: the lines go with their headers.
        QVERIFY2(r.exec(QStringLiteral("select exchange_jurnal_id(?, ?)"), {a, b}), qPrintable(r.error()));
        QCOMPARE(lineOf(b), (QList<QVariantList>{u002Mar}));
        QCOMPARE(lineOf(a).size(), 3);
        QCOMPARE(linesOffTheirJournal(), 0);

        // Journals moved by one statement, one of them to the other unit: each journal's
        // lines take their own header's values, and the header's hand-over to its lines
        // leaves nothing behind in the session.
        QVERIFY2(r.exec(QStringLiteral("update acc_jurnal set tgl_buku = tgl_buku + interval 1 day, "
                                       "unit = if(id = ?, '001', unit) where id in (?, ?)"),
                        {a, a, b}),
                 qPrintable(r.error()));
        // a (former b, 002, 7 February) moves a day and to 001, giving 001 and 8 February. b moves
        // from 9 to 10 March and stays on 002.
        const QVariantList u001Feb{QStringLiteral("001"), QDate(2026, 2, 8)};
        QCOMPARE(lineOf(a), (QList<QVariantList>{u001Feb, u001Feb, u001Feb}));
        QCOMPARE(lineOf(b), (QList<QVariantList>{{QStringLiteral("002"), QDate(2026, 3, 10)}}));
        QCOMPARE(linesOffTheirJournal(), 0);
        // The session variable carrying header values to lines must be null once the statement
        // ends, or a later statement could pick it up.
        QVERIFY(r.value(QStringLiteral("select @book_jurnal_pindah")).isNull());

        // A hand-over value left in the session by a statement cut short serves no later
        // statement: a line given other values still takes its journal's.
        QVERIFY2(r.exec(QStringLiteral("set @book_jurnal_pindah = concat(?, '|002|2026-01-01|', now(6) - interval 1 "
                                       "second)"),
                        {b}),
                 qPrintable(r.error()));
        // The stale hand-over names b with a date of 1 January, but the line update must still
        // leave b's line on its header's 002 and 10 March.
        QVERIFY2(r.exec(QStringLiteral("update acc_jurnal_detail set tgl_buku = '2026-01-01' where kode_jurnal = ?"),
                        {b}),
                 qPrintable(r.error()));
        QCOMPARE(lineOf(b), (QList<QVariantList>{{QStringLiteral("002"), QDate(2026, 3, 10)}}));
        // The variable is cleared so that the rest of this session's writes start without it.
        QVERIFY2(r.exec(QStringLiteral("set @book_jurnal_pindah = null")), qPrintable(r.error()));

        // A deleted journal takes its lines along.
        QVERIFY2(r.exec(QStringLiteral("delete from acc_jurnal where id = ?"), {a}), qPrintable(r.error()));
        // No lines of the deleted journal remain.
        QCOMPARE(lineOf(a).size(), 0);

        // The journals the database writes for a booking and its payment, and a booking
        // moved to another day.
        const int supplier = r.insertSupplier(QStringLiteral("Agen Buku"));
        // The supplier and customer must exist before the booking can refer to them.
        QVERIFY2(supplier > 0, qPrintable(r.error()));
        BookingIds ids;
        const int customer = r.insertCustomer(QStringLiteral("Pelanggan Buku"), QStringLiteral("1130101"));
        QVERIFY2(customer > 0, qPrintable(r.error()));
        // A Kredit booking with one ticket; its unit is then set to 002 so the sale journal must
        // carry 002, not a default unit.
        BookingRow booking = uniqueBooking(QStringLiteral("Kredit"), supplier, customer,
                                           {{QStringLiteral("Nina"), QStringLiteral("T-BOOKS"), 700000, 800000, 0}});
        booking.unit = QStringLiteral("002");
        QVERIFY2(r.insertBooking(booking, &ids), qPrintable(r.error()));
        QVERIFY2(r.insertPayment(ids.tickets.first(), 300000, QStringLiteral("1110101")) > 0, qPrintable(r.error()));
        // Moving the booking to 1 June 2024 must move its sale journal's lines to that date as
        // well.
        QVERIFY2(r.exec(QStringLiteral("update trans_issued set tanggal = '2024-06-01' where id = ?"), {ids.booking}),
                 qPrintable(r.error()));
        // The booking must have exactly one sale journal, so first() below names the journal that
        // was moved.
        const QList<qint64> sale = r.journalsOf(QStringLiteral("trans_issued"), ids.booking);
        QCOMPARE(sale.size(), 1);
        QCOMPARE(lineOf(sale.first()).first(), (QVariantList{QStringLiteral("002"), QDate(2024, 6, 1)}));
        QCOMPARE(linesOffTheirJournal(), 0);
    }
};

// The test runs without a GUI; QTest creates the application object and runs every private slot in
// declaration order.
QTEST_GUILESS_MAIN(TestDbBooks)
#include "test_db_books.moc"
