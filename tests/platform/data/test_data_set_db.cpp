// The dataset reading its rows from the real server: field types taken from the
// result, re-reads that keep the current row by its key, a local filter over the rows
// read, bound values kept for every re-read, and rows from a procedure.
#include "platform/data/data_set.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/script_runner.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

class TestDataSetDb : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    // The connection is opened once in initTestCase and shared by every test; init() restores the
    // table's rows before each one.
    DbConnection m_connection;

    // Runs a statement on the connection directly, outside any dataset, to change rows under a
    // dataset that is already open.
    void run(const QString &sql) { DbQuery(m_connection, sql).execute(); }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        m_connection.open(SharedConnection::settingsFor(m_db));
        // The table and the procedure are created once. The procedure returns id and kode for
        // codes that start with its argument, ordered by id.
        RunSqlScript(m_connection,
                     QStringLiteral("create table akun (id int primary key, kode varchar(7), rekening varchar(255), "
                                    "saldo decimal(18,2), tgl date, dibuat datetime);\n"
                                    "create procedure akun_unit(in awal varchar(7)) select id, kode from akun where "
                                    "kode like concat(awal, '%') "
                                    "order by id;\n"));
    }
    void init()
    {
        // init() runs before each test, so every test starts from four rows with ids 10 to 40;
        // only id 10 has tgl and dibuat.
        RunSqlScript(m_connection,
                     QStringLiteral(
                         "delete from akun;\n"
                         "insert into akun values (10, '1101000', 'Kas', 1500.25, '2024-01-31', '2024-01-31 08:30:00'),"
                         " (20, '1102000', 'Bank', 0, null, null), (30, '2101000', 'Hutang', -10, null, null),"
                         " (40, '1103000', 'Kas Kecil', 5, null, null);\n"));
    }

    void takesFieldsAndTypesFromTheResult()
    {
        DataSet ds;
        // Field types come from the result columns: int becomes Integer, varchar Text, decimal
        // Float, date Date and datetime DateTime.
        ds.setQuery(m_connection, QStringLiteral("select * from akun order by id"));
        ds.open();
        QCOMPARE(ds.rowCount(), 4);
        QCOMPARE(ds.fieldCount(), 6);
        QCOMPARE(ds.field(0).type, FieldType::Integer);
        QCOMPARE(ds.field(1).type, FieldType::Text);
        QCOMPARE(ds.field(3).type, FieldType::Float);
        QCOMPARE(ds.field(4).type, FieldType::Date);
        QCOMPARE(ds.field(5).type, FieldType::DateTime);
        QCOMPARE(ds.value(QStringLiteral("saldo")).toDouble(), 1500.25);
        QCOMPARE(ds.value(QStringLiteral("tgl")).toDate(), QDate(2024, 1, 31));
        QCOMPARE(ds.value(QStringLiteral("dibuat")).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(8, 30)));
        ds.next();
        QVERIFY(ds.value(QStringLiteral("tgl")).isNull());
    }

    // A text many rows repeat is read once and shared by them; every row still shows its
    // own text, an empty text stays empty and a missing one missing, and a row given a
    // new text does not change the others that had the same. A column of ever new texts
    // (more than are kept for sharing) reads as well.
    void repeatedAndUniqueTextsReadAsStored()
    {
        DataSet ds;
        // seq_1_to_3000 is MariaDB's sequence table. elt picks by seq % 4: 0 gives "Kas", 1
        // "Bank", 2 an empty string and 3 null, while nama is different on every row.
        ds.setQuery(m_connection,
                    QStringLiteral("select seq, elt(1 + seq % 4, 'Kas', 'Bank', '', null) as jenis, "
                                   "concat('Rekening ', seq) as nama from seq_1_to_3000 order by seq"));
        ds.open();
        QCOMPARE(ds.rowCount(), 3000);
        const int jenis = ds.fieldIndex(QStringLiteral("jenis"));
        const int nama = ds.fieldIndex(QStringLiteral("nama"));
        for (int row = 0; row < ds.rowCount(); ++row) {
            const int seq = row + 1;
            const QVariant kind = ds.valueAt(row, jenis);
            switch (seq % 4) {
            case 0: QCOMPARE(kind.toString(), QStringLiteral("Kas")); break;
            case 1: QCOMPARE(kind.toString(), QStringLiteral("Bank")); break;
            case 2: QVERIFY(!kind.isNull() && kind.toString().isEmpty()); break;
            default: QVERIFY(kind.isNull()); break;
            }
            QCOMPARE(ds.valueAt(row, nama).toString(), QStringLiteral("Rekening %1").arg(seq));
        }
        // Rows 3 and 7 (seq 4 and 8) both read "Kas"; changing row 3 must leave row 7 unchanged.
        ds.setCurrentRow(3);  // seq 4: Kas
        ds.edit();
        ds.setValue(jenis, QStringLiteral("Kas Kecil"));
        ds.post();
        QCOMPARE(ds.valueAt(3, jenis).toString(), QStringLiteral("Kas Kecil"));
        QCOMPARE(ds.valueAt(7, jenis).toString(), QStringLiteral("Kas"));
    }

    void reReadKeepsTheRowByItsKey()
    {
        DataSet ds;
        // Ordered by rekening the rows are Bank, Hutang, Kas, Kas Kecil, so Kas is found at index
        // 2.
        ds.setQuery(m_connection, QStringLiteral("select id, rekening from akun order by rekening"));
        ds.setKeyFields({QStringLiteral("id")});
        ds.open();
        QVERIFY(ds.locate(QStringLiteral("rekening"), QStringLiteral("Kas")));
        const int before = ds.currentRow();
        const Bookmark kas = ds.bookmark();
        ds.setCurrentRow(0);
        const Bookmark bank = ds.bookmark();

        run(QStringLiteral("insert into akun (id, kode, rekening) values (5, '1100000', 'Aktiva'), "
                           "(6, '1100001', 'Biaya')"));
        run(QStringLiteral("delete from akun where id = 20"));
        // After the insert and delete, the order is Aktiva, Biaya, Hutang, Kas, Kas Kecil. The
        // current Bank row is gone, so row 0 becomes current, and the key finds Kas one place
        // further down at index 3.
        ds.refresh();
        QCOMPARE(ds.rowCount(), 5);
        QCOMPARE(ds.currentRow(), 0);
        QVERIFY(!ds.bookmarkValid(bank));  // its row is gone
        QVERIFY(ds.gotoBookmark(kas));
        QCOMPARE(ds.value(QStringLiteral("id")).toInt(), 10);
        QCOMPARE(ds.currentRow(), before + 1);
    }

    void filterStaysOverReReads()
    {
        DataSet ds;
        ds.setQuery(m_connection, QStringLiteral("select id, rekening from akun order by id"));
        // A filter set before open() applies to the rows read and to every refresh: two names
        // contain "Kas", then three once "Kas Bon" is added.
        ds.setFilter(
            [](const DataRow &row) { return row.value(QStringLiteral("rekening")).toString().contains("Kas"); });
        ds.setFiltered(true);
        ds.open();
        QCOMPARE(ds.rowCount(), 2);
        run(QStringLiteral("insert into akun (id, kode, rekening) values (50, '1104000', 'Kas Bon')"));
        ds.refresh();
        QCOMPARE(ds.rowCount(), 3);
        ds.setFiltered(false);
        QCOMPARE(ds.rowCount(), 5);
    }

    void boundValuesServeEveryReRead()
    {
        DataSet ds;
        // The value bound to :awal is kept across close() and open(). '11%' matches codes 1101000,
        // 1102000 and 1103000; after rebinding to '2%', only 2101000 (id 30) matches.
        ds.setQuery(m_connection, QStringLiteral("select id from akun where kode like :awal order by id"));
        ds.bind(QStringLiteral("awal"), QStringLiteral("11%"));
        ds.open();
        QCOMPARE(ds.rowCount(), 3);
        ds.close();
        QVERIFY(!ds.isActive());
        QCOMPARE(ds.rowCount(), 0);
        ds.bind(QStringLiteral("awal"), QStringLiteral("2%"));
        ds.open();
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.value(QStringLiteral("id")).toInt(), 30);
    }

    void readsTheRowsOfAProcedure()
    {
        DataSet ds;
        // The rows come from the procedure's result set: three codes start with '11', and the last
        // of them is id 40. Another query on the same connection afterwards still returns the
        // table's count of 4.
        ds.setQuery(m_connection, QStringLiteral("call akun_unit('11')"));
        ds.open();
        QCOMPARE(ds.rowCount(), 3);
        QCOMPARE(ds.valueAt(2, 0).toInt(), 40);
        DbQuery after(m_connection, QStringLiteral("select count(*) from akun"));
        after.open();
        QCOMPARE(after.value(0).toInt(), 4);
    }

    void codeDefinedFieldsTakeTheQueryColumnsByName()
    {
        DataSet lines;
        // Fields defined in code before setQuery() are kept on open() and filled from the columns
        // with the same names, regardless of case. debet has no column and stays null, and
        // rekening is cut to 3 characters.
        lines.addField(QStringLiteral("rekening"), FieldType::Text, 3);
        lines.addField(QStringLiteral("debet"), FieldType::Float);
        lines.addField(QStringLiteral("ID"), FieldType::Integer);
        lines.setQuery(m_connection, QStringLiteral("select id, rekening from akun order by id"));
        lines.open();
        QCOMPARE(lines.fieldCount(), 3);
        QCOMPARE(lines.valueAt(0, 0).toString(), QStringLiteral("Kas"));
        QVERIFY(lines.valueAt(0, 1).isNull());
        QCOMPARE(lines.valueAt(3, 2).toInt(), 40);
        QCOMPARE(lines.valueAt(2, 0).toString(), QStringLiteral("Hut"));  // cut to the field's size
    }

    void aFailingQueryLeavesTheDatasetAsItWas()
    {
        DataSet ds;
        ds.setQuery(m_connection, QStringLiteral("select id from akun"));
        ds.open();
        // refresh() with a query that fails throws DbError, and the four rows read earlier stay in
        // place.
        ds.setQuery(m_connection, QStringLiteral("select id from tidak_ada"));
        QVERIFY_THROWS_EXCEPTION(DbError, ds.refresh());
        QCOMPARE(ds.rowCount(), 4);
    }
};

// The tests run under QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestDataSetDb)
#include "test_data_set_db.moc"
