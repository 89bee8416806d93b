// The tables as db/ builds them: every column with its type and width, InnoDB and
// utf8mb4 everywhere, the defaults the program relies on, insert ids read back, loading
// the scripts twice, and the reference rows the program cannot work without.
#include "tests/db/db_rows.h"
#include "tests/support/test_database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {
// One expected column: DATA_TYPE as information_schema reports it and, for char and varchar only,
// the maximum length in characters. Width is 0 for every other type and is not compared.
struct ExpectedColumn
{
    const char *table;
    const char *column;
    const char *type;  // information_schema DATA_TYPE
    int width;         // characters, for char and varchar only
};

// The columns of the tables, with the widest width where the windows differ.
const ExpectedColumn kColumns[] = {
    {"sys_unit", "kode", "char", 3},
    {"sys_unit", "nama", "varchar", 150},
    {"sys_unit", "kota", "varchar", 75},
    {"sys_unit", "alamat", "varchar", 200},
    {"sys_unit", "email", "varchar", 75},
    {"sys_unit", "telepon", "varchar", 15},
    {"sys_unit", "telepon2", "varchar", 45},
    {"sys_unit", "fax", "varchar", 45},
    {"sys_unit", "tagline", "text", 0},
    {"sys_unit", "logo", "mediumblob", 0},
    {"sys_unit", "prefix", "char", 2},
    {"sys_unit", "mobile1", "varchar", 45},
    {"sys_unit", "mobile2", "varchar", 45},

    {"sys_user", "id", "int", 0},
    {"sys_user", "nama_depan", "varchar", 45},
    {"sys_user", "uid", "varchar", 30},
    {"sys_user", "pwd", "varchar", 32},
    {"sys_user", "email", "varchar", 150},
    {"sys_user", "uc_priv", "int", 0},
    {"sys_user", "uc_type_rec", "char", 1},
    {"sys_user", "uc_profile", "int", 0},
    {"sys_user", "uc_key", "varchar", 255},
    {"sys_user", "unit", "varchar", 3},
    {"sys_user", "kons_akses", "char", 1},

    {"UCTabRights", "UCIdUser", "int", 0},
    {"UCTabRights", "UCModule", "varchar", 50},
    {"UCTabRights", "UCCompName", "varchar", 100},
    {"UCTabRights", "UCKey", "varchar", 255},
    {"UCTabRightsEx", "UCIdUser", "int", 0},
    {"UCTabRightsEx", "UCModule", "varchar", 50},
    {"UCTabRightsEx", "UCCompName", "varchar", 100},
    {"UCTabRightsEx", "UCFormName", "varchar", 100},
    {"UCTabRightsEx", "UCKey", "varchar", 255},

    {"ref_unit_user", "id", "int", 0},
    {"ref_unit_user", "uid", "varchar", 30},
    {"ref_unit_user", "unit", "varchar", 3},

    {"sys_airport", "id", "int", 0},
    {"sys_airport", "nama", "varchar", 75},
    {"sys_airport", "iata", "varchar", 4},
    {"sys_airport", "country_iso2", "char", 2},
    {"sys_maskapai", "id", "int", 0},
    {"sys_maskapai", "nama", "varchar", 150},
    {"sys_maskapai", "callsign", "varchar", 75},
    {"sys_maskapai", "iata", "varchar", 4},
    {"sys_maskapai", "icao", "varchar", 4},
    {"sys_kota", "kota", "varchar", 100},
    {"sys_variables", "tipe", "varchar", 50},
    {"sys_variables", "nama", "varchar", 150},

    {"sys_akun", "id", "bigint", 0},
    {"sys_akun", "kode", "char", 7},
    {"sys_akun", "rekening", "varchar", 150},
    {"sys_akun", "keterangan", "varchar", 255},
    {"sys_akun", "level", "int", 0},
    {"sys_akun", "tipe", "char", 1},
    {"sys_akun", "grup", "varchar", 100},
    {"sys_akun", "no_urut", "int", 0},
    {"sys_akun", "active", "char", 1},
    {"sys_akun", "prefix", "char", 2},
    {"sys_akun", "sub_grup", "varchar", 100},
    {"sys_akun", "used_on", "char", 2},
    {"sys_akun", "parent_id", "int", 0},
    {"sys_akun", "custom_kode", "varchar", 20},

    {"ref_general_account_akun_prefix", "nama", "varchar", 50},
    {"ref_general_account_akun_prefix", "akun", "varchar", 7},

    {"acc_jurnal", "id", "bigint", 0},
    {"acc_jurnal", "tgl_buku", "date", 0},
    {"acc_jurnal", "tgl_bukti", "date", 0},
    {"acc_jurnal", "bukti", "varchar", 30},
    {"acc_jurnal", "jenis", "varchar", 3},
    {"acc_jurnal", "user", "varchar", 30},
    {"acc_jurnal", "unit", "varchar", 3},
    {"acc_jurnal", "det_table", "varchar", 50},
    {"acc_jurnal", "det_id", "int", 0},
    {"acc_jurnal", "keterangan", "text", 0},
    {"acc_jurnal", "crosscheks", "varchar", 100},

    {"acc_jurnal_detail", "id", "bigint", 0},
    {"acc_jurnal_detail", "kode_jurnal", "bigint", 0},
    {"acc_jurnal_detail", "rekening", "char", 7},
    {"acc_jurnal_detail", "detail", "bigint", 0},
    {"acc_jurnal_detail", "uraian", "varchar", 200},
    {"acc_jurnal_detail", "debet", "double", 0},
    {"acc_jurnal_detail", "kredit", "double", 0},
    {"acc_jurnal_detail", "unit", "varchar", 3},
    {"acc_jurnal_detail", "tgl_buku", "date", 0},
    {"acc_jurnal_detail_tmp", "id", "bigint", 0},
    {"acc_jurnal_detail_tmp", "kode_jurnal", "bigint", 0},
    {"acc_jurnal_detail_tmp", "rekening", "char", 7},
    {"acc_jurnal_detail_tmp", "detail", "bigint", 0},
    {"acc_jurnal_detail_tmp", "uraian", "varchar", 200},
    {"acc_jurnal_detail_tmp", "debet", "double", 0},
    {"acc_jurnal_detail_tmp", "kredit", "double", 0},

    {"ref_jenis_jurnal", "id", "int", 0},
    {"ref_jenis_jurnal", "ref", "varchar", 3},
    {"ref_jenis_jurnal", "jenis", "varchar", 200},
    {"ref_jenis_jurnal", "keterangan", "text", 0},
    {"ref_jenis_jurnal", "internal", "char", 1},
    {"ref_jenis_jurnal_rek", "id", "int", 0},
    {"ref_jenis_jurnal_rek", "jenis_jurnal", "int", 0},
    {"ref_jenis_jurnal_rek", "rek", "char", 7},
    {"ref_jenis_jurnal_rek", "posisi", "char", 1},

    {"tran_rutin_lta", "id", "int", 0},
    {"tran_rutin_lta", "tanggal", "date", 0},
    {"tran_rutin_lta", "bulan_1", "int", 0},
    {"tran_rutin_lta", "bulan_2", "int", 0},
    {"tran_rutin_lta", "penerima", "varchar", 100},
    {"tran_rutin_lta", "cara_bayar", "varchar", 20},
    {"tran_rutin_lta", "jumlah_pokok", "double", 0},
    {"tran_rutin_lta", "jumlah_denda", "double", 0},
    {"tran_rutin_lta", "bukti", "varchar", 30},

    {"ref_agen_supplier", "id", "int", 0},
    {"ref_agen_supplier", "tipe", "char", 1},
    {"ref_agen_supplier", "akun", "char", 7},
    {"ref_agen_supplier", "nama", "varchar", 150},
    {"ref_agen_supplier", "alamat", "varchar", 255},
    {"ref_agen_supplier", "kota", "varchar", 100},
    {"ref_agen_supplier", "negara", "char", 2},
    {"ref_agen_supplier", "telepon_1", "varchar", 15},
    {"ref_agen_supplier", "telepon_2", "varchar", 15},
    {"ref_agen_supplier", "fax", "varchar", 15},
    {"ref_agen_supplier", "email", "varchar", 75},
    {"ref_agen_supplier", "website", "varchar", 75},
    {"ref_agen_supplier", "bank_nama", "varchar", 150},
    {"ref_agen_supplier", "bank_atas_nama", "varchar", 100},
    {"ref_agen_supplier", "bank_rekening", "varchar", 75},
    {"ref_agen_supplier", "akun_deposit", "char", 7},
    {"ref_agen_supplier", "akun_transaksi", "char", 7},
    {"ref_agen_supplier", "akun_penjualan", "char", 7},
    {"ref_agen_supplier", "akun_piutang", "char", 7},
    {"ref_agen_supplier", "akun_hutang", "char", 7},
    {"ref_agen_supplier", "akun_bank", "char", 7},
    {"ref_agen_supplier", "id_maskapai", "int", 0},

    {"ref_customer", "id", "int", 0},
    {"ref_customer", "category_id", "int", 0},
    {"ref_customer", "nama", "varchar", 150},
    {"ref_customer", "alamat", "varchar", 255},
    {"ref_customer", "telepon_1", "varchar", 45},
    {"ref_customer", "telepon_2", "varchar", 45},
    {"ref_customer", "fax", "varchar", 45},
    {"ref_customer", "email", "varchar", 75},
    {"ref_customer", "akun_piutang", "char", 7},
    {"ref_customer", "akun_hutang", "char", 7},
    {"ref_customer", "akun_deposit", "char", 7},
    {"ref_category_customer", "id", "int", 0},
    {"ref_category_customer", "kategori", "varchar", 200},

    {"ref_bank", "id", "int", 0},
    {"ref_bank", "kode", "varchar", 10},
    {"ref_bank", "nama", "varchar", 150},
    {"ref_bank", "alamat", "varchar", 255},
    {"ref_bank", "telepon1", "varchar", 15},
    {"ref_bank", "telepon2", "varchar", 15},
    {"ref_bank", "fax", "varchar", 15},
    {"ref_bank", "email", "varchar", 100},
    {"ref_bank", "website", "varchar", 150},
    {"ref_bank_account", "id", "int", 0},
    {"ref_bank_account", "master_table", "varchar", 50},
    {"ref_bank_account", "master_id", "int", 0},
    {"ref_bank_account", "bank_id", "int", 0},
    {"ref_bank_account", "no_rek", "varchar", 75},
    {"ref_bank_account", "nama", "varchar", 100},
    {"ref_bank_account", "akun", "char", 7},
    {"ref_bank_account", "opt_inv", "int", 0},

    {"trans_issued", "id", "int", 0},
    {"trans_issued", "no_po", "varchar", 30},
    {"trans_issued", "nama", "varchar", 100},
    {"trans_issued", "kontak", "varchar", 45},
    {"trans_issued", "tanggal", "date", 0},
    {"trans_issued", "kode_booking", "varchar", 30},
    {"trans_issued", "departure_id", "int", 0},
    {"trans_issued", "arrival_id", "int", 0},
    {"trans_issued", "transit_ids", "varchar", 100},
    {"trans_issued", "airline_id", "int", 0},
    {"trans_issued", "id_supp", "int", 0},
    {"trans_issued", "id_cust", "int", 0},
    {"trans_issued", "flight_no", "varchar", 20},
    {"trans_issued", "flight_date", "date", 0},
    {"trans_issued", "flight_time", "time", 0},
    {"trans_issued", "arrival_date", "date", 0},
    {"trans_issued", "arrival_time", "time", 0},
    {"trans_issued", "status", "varchar", 75},
    {"trans_issued", "keterangan", "text", 0},
    {"trans_issued", "payment_type", "varchar", 20},
    {"trans_issued", "payment_bank_id", "int", 0},
    {"trans_issued", "payment_date", "date", 0},
    {"trans_issued", "user_id", "varchar", 30},
    {"trans_issued", "unit", "varchar", 3},
    {"trans_issued", "diskon", "double", 0},

    {"trans_issued_detail", "id", "int", 0},
    {"trans_issued_detail", "issue_id", "int", 0},
    {"trans_issued_detail", "pass_salutation", "varchar", 10},
    {"trans_issued_detail", "pass_name", "varchar", 75},
    {"trans_issued_detail", "sex", "varchar", 20},
    {"trans_issued_detail", "age", "int", 0},
    {"trans_issued_detail", "no_tiket", "varchar", 30},
    {"trans_issued_detail", "nta", "double", 0},
    {"trans_issued_detail", "ntc", "double", 0},
    {"trans_issued_detail", "paid", "double", 0},
    {"trans_issued_detail", "status_tiket", "varchar", 20},
    {"trans_issued_detail", "retur_supp", "double", 0},
    {"trans_issued_detail", "retur_cust", "double", 0},
    {"trans_issued_detail", "retur_adm", "double", 0},

    {"trans_issued_bayar", "id", "int", 0},
    {"trans_issued_bayar", "tanggal", "date", 0},
    {"trans_issued_bayar", "id_tiket", "int", 0},
    {"trans_issued_bayar", "paid", "double", 0},
    {"trans_issued_bayar", "akun_bayar", "char", 7},
    {"trans_issued_bayar", "user_id", "varchar", 30},
};

// Tables whose id column must be an auto-increment primary key. sys_unit, the UCTabRights tables
// and the tables with no id column in kColumns are not in this list.
const QStringList kAutoIncrementTables = {
    QStringLiteral("sys_user"),           QStringLiteral("ref_unit_user"),
    QStringLiteral("sys_airport"),        QStringLiteral("sys_maskapai"),
    QStringLiteral("sys_akun"),           QStringLiteral("acc_jurnal"),
    QStringLiteral("acc_jurnal_detail"),  QStringLiteral("acc_jurnal_detail_tmp"),
    QStringLiteral("ref_jenis_jurnal"),   QStringLiteral("ref_jenis_jurnal_rek"),
    QStringLiteral("tran_rutin_lta"),     QStringLiteral("ref_agen_supplier"),
    QStringLiteral("ref_customer"),       QStringLiteral("ref_category_customer"),
    QStringLiteral("ref_bank"),           QStringLiteral("ref_bank_account"),
    QStringLiteral("trans_issued"),       QStringLiteral("trans_issued_detail"),
    QStringLiteral("trans_issued_bayar"),
};

// Row counts that must not change when the scripts are loaded again.
const QStringList kCountedTables = {
    QStringLiteral("sys_unit"),
    QStringLiteral("sys_user"),
    QStringLiteral("sys_akun"),
    QStringLiteral("ref_general_account_akun_prefix"),
    QStringLiteral("sys_option"),
    QStringLiteral("ref_jenis_jurnal"),
    QStringLiteral("ref_jenis_jurnal_rek"),
    QStringLiteral("ref_customer"),
    QStringLiteral("ref_category_customer"),
    QStringLiteral("sys_variables"),
    QStringLiteral("sys_airport"),
    QStringLiteral("sys_maskapai"),
    QStringLiteral("sys_kota"),
};
}  // namespace

// Each private slot is one test against the shared m_db; only scriptsLoadAgainWithoutChange builds
// a second TestDatabase.
class TestDbSchema : public QObject
{
    Q_OBJECT

    TestDatabase m_db;

private slots:
    // Creates the shared database once, before the first test runs.
    void initTestCase() { KV_CREATE_TEST_DATABASE(m_db); }

    // One data row per entry of kColumns, named "table.column", so a failure names the column.
    void columnsHaveTheirTypeAndWidth_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        for (const ExpectedColumn &c : kColumns)
            QTest::addRow("%s.%s", c.table, c.column) << QString::fromLatin1(c.table) << QString::fromLatin1(c.column)
                                                      << QString::fromLatin1(c.type) << c.width;
    }
    void columnsHaveTheirTypeAndWidth()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(int, width);
        DbRows rows(m_db.connection());
        // coalesce turns the NULL length of non-character types into 0. character_maximum_length
        // counts characters, not bytes, so widths are compared in characters under utf8mb4.
        const QList<QVariantList> found =
            rows.rows(QStringLiteral("select data_type, coalesce(character_maximum_length, 0) "
                                     "from information_schema.columns where table_schema = database() "
                                     "and table_name = ? and column_name = ?"),
                      {table, column});
        // No row means the column is missing from the current database.
        QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("missing column ") + rows.error()));
        QCOMPARE(found.first().at(0).toString(), type);
        // Width is compared only for char and varchar, the types for which kColumns gives a
        // non-zero width.
        if (type == QLatin1String("char") || type == QLatin1String("varchar"))
            QCOMPARE(found.first().at(1).toInt(), width);
    }

    void everyTableIsInnoDbInUtf8mb4()
    {
        DbRows rows(m_db.connection());
        // Only base tables are read, so views are not held to an engine or collation.
        const QList<QVariantList> tables =
            rows.rows(QStringLiteral("select table_name, engine, table_collation from information_schema.tables "
                                     "where table_schema = database() and table_type = 'BASE TABLE'"));
        // The lower bound keeps the loop from passing when the query returns no tables at all.
        QVERIFY(tables.size() >= 25);
        for (const QVariantList &t : tables) {
            const QString table = t.at(0).toString();
            // Engine and collation are checked table by table, so a failure names the table.
            QVERIFY2(t.at(1).toString() == QLatin1String("InnoDB"), qPrintable(table));
            QVERIFY2(t.at(2).toString() == QLatin1String("utf8mb4_unicode_ci"), qPrintable(table));
        }
    }

    // A cluster (Galera) replicates a row by its primary key: a table without one would be
    // written row by row on every node by a full scan, and its deletes could hit another
    // row of the same values. Every table has one, and a cluster needs InnoDB (above).
    void everyTableHasAPrimaryKey()
    {
        DbRows rows(m_db.connection());
        // Lists each base table of the current schema that has no PRIMARY KEY constraint; the
        // names are joined into the failure message.
        const QList<QVariantList> without =
            rows.rows(QStringLiteral("select t.table_name from information_schema.tables t "
                                     "where t.table_schema = database() and t.table_type = 'BASE TABLE' "
                                     "and not exists (select 1 from information_schema.table_constraints c "
                                     "where c.table_schema = t.table_schema and c.table_name = t.table_name "
                                     "and c.constraint_type = 'PRIMARY KEY')"));
        QStringList names;
        for (const QVariantList &t : without)
            names << t.at(0).toString();
        QVERIFY2(names.isEmpty(), qPrintable(names.join(QStringLiteral(", "))));
        // As in the test above, the table count keeps an empty schema from passing.
        QVERIFY(rows.value(QStringLiteral("select count(*) from information_schema.tables "
                                          "where table_schema = database() and table_type = 'BASE TABLE'"))
                    .toInt()
                >= 25);
    }

    void accountCodesAreUnique()
    {
        DbRows rows(m_db.connection());
        // 1110103 is already in the loaded chart, so a second row with that code must be refused
        // by a unique key. Because the insert fails, nothing is written and the shared chart stays
        // as loaded.
        QVERIFY(!rows.exec(QStringLiteral("insert into sys_akun (kode, rekening) values ('1110103', 'Dobel')")));
        // The error must be the duplicate-key message. Any other failure, such as a missing
        // column, fails here instead of passing as a refused duplicate.
        QVERIFY2(rows.error().contains(QLatin1String("Duplicate")), qPrintable(rows.error()));
    }

    // Columns an insert leaves out get the values the program reads: a new ticket is
    // "issued" with no refunds, a booking without transits has empty text, a journal of
    // the general-journal window has det_id 0 and no cross-check tag.
    void columnsLeftOutGetTheirDefaults()
    {
        DbRows rows(m_db.connection());
        // The supplier exists only so the booking has a valid supplier id; an id of 0 or below
        // means the insert failed.
        const int supplier = rows.insertSupplier(QStringLiteral("Agen Default"));
        QVERIFY2(supplier > 0, qPrintable(rows.error()));
        BookingRow booking;
        booking.supplierId = supplier;
        // Only a name, a ticket number and three numbers are given, so status and refund columns
        // take their defaults.
        booking.tickets = {{QStringLiteral("Ani"), QStringLiteral("T-DEF-1"), 100, 110, 110}};
        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking, &ids), qPrintable(rows.error()));

        const QList<QVariantList> ticket =
            rows.rows(QStringLiteral("select status_tiket, retur_supp, retur_cust, retur_adm "
                                     "from trans_issued_detail where id = ?"),
                      {ids.tickets.first()});
        // The default status is the text 'issued', and all three refund columns default to 0.
        QCOMPARE(ticket.first().at(0).toString(), QStringLiteral("issued"));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(ticket.first().at(i).toDouble(), 0.0);
        const QVariant transits =
            rows.value(QStringLiteral("select transit_ids from trans_issued where id = ?"), {ids.booking});
        // NULL and empty text are checked apart: first the value must not be NULL, then it must be
        // the empty string.
        QVERIFY(!transits.isNull());
        QCOMPARE(transits.toString(), QString());

        // det_id and crosscheks are left out of the insert, so what is read back are their
        // defaults.
        QVERIFY2(rows.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, user, unit, "
                                          "det_table, keterangan) values ('2024-05-10', '2024-05-10', 'JU-1', 'JU0', "
                                          "'Uji', '001', '', 'Jurnal umum')")),
                 qPrintable(rows.error()));
        const QList<QVariantList> journal =
            rows.rows(QStringLiteral("select det_id, crosscheks from acc_jurnal where id = ?"), {rows.lastInsertId()});
        QCOMPARE(journal.first().at(0).toInt(), 0);
        QVERIFY(!journal.first().at(1).isNull());
        QCOMPARE(journal.first().at(1).toString(), QString());
    }

    // The id the client reads after an insert is the new row's own id, also where the
    // insert makes the database write journal rows of its own.
    void insertIdIsTheNewRowsOwn()
    {
        // Each check below reads back, by the returned id, a value only the new row has. An id
        // that belonged to some other row, such as one the database writes during the insert,
        // would give the wrong value.
        DbRows rows(m_db.connection());
        const int supplier = rows.insertSupplier(QStringLiteral("Agen Id"));
        QVERIFY2(supplier > 0, qPrintable(rows.error()));
        QCOMPARE(rows.value(QStringLiteral("select nama from ref_agen_supplier where id = ?"), {supplier}).toString(),
                 QStringLiteral("Agen Id"));

        BookingRow booking;
        booking.supplierId = supplier;
        booking.kodeBooking = QStringLiteral("IDCHK1");
        // Two tickets, so the second ticket's id is checked as well as the first.
        booking.tickets = {{QStringLiteral("Budi"), QStringLiteral("T-ID-1"), 100, 120, 100},
                           {QStringLiteral("Cici"), QStringLiteral("T-ID-2"), 100, 120, 120}};
        BookingIds ids;
        QVERIFY2(rows.insertBooking(booking, &ids), qPrintable(rows.error()));
        QCOMPARE(rows.value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {ids.booking})
                     .toString(),
                 QStringLiteral("IDCHK1"));
        QCOMPARE(rows.value(QStringLiteral("select no_tiket from trans_issued_detail where id = ?"),
                            {ids.tickets.at(1)})
                     .toString(),
                 QStringLiteral("T-ID-2"));

        // The payment refers to the first ticket and an account of the chart; its id must lead
        // back to that ticket.
        const int payment = rows.insertPayment(ids.tickets.first(), 20, QStringLiteral("1110103"));
        QVERIFY2(payment > 0, qPrintable(rows.error()));
        QCOMPARE(rows.value(QStringLiteral("select id_tiket from trans_issued_bayar where id = ?"), {payment}).toInt(),
                 ids.tickets.first());
    }

    void everyIdIsAnAutoIncrementKey_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString &t : kAutoIncrementTables)
            QTest::newRow(qPrintable(t)) << t;
    }
    void everyIdIsAnAutoIncrementKey()
    {
        QFETCH(QString, table);
        DbRows rows(m_db.connection());
        const QList<QVariantList> found =
            rows.rows(QStringLiteral("select column_key, extra from information_schema.columns "
                                     "where table_schema = database() and table_name = ? and column_name = 'id'"),
                      {table});
        QCOMPARE(found.size(), 1);
        // The id must be the primary key and carry auto_increment; both must hold.
        QCOMPARE(found.first().at(0).toString(), QStringLiteral("PRI"));
        QCOMPARE(found.first().at(1).toString(), QStringLiteral("auto_increment"));
    }

    void equalUnitAccessRowsAreAccepted()
    {
        DbRows rows(m_db.connection());
        // Two equal rows are inserted and both must stay, because no unique key spans uid and
        // unit. The rows are left in the shared database under uid 'dobel'.
        for (int i = 0; i < 2; ++i)
            QVERIFY2(rows.exec(QStringLiteral("insert into ref_unit_user (uid, unit) values ('dobel', '001')")),
                     qPrintable(rows.error()));
        QCOMPARE(rows.value(QStringLiteral("select count(*) from ref_unit_user where uid = 'dobel'")).toInt(), 2);
    }

    // Loading the scripts on a database that has them changes nothing, and keeps what an
    // administrator set since.
    void scriptsLoadAgainWithoutChange()
    {
        // This test uses a TestDatabase of its own, not m_db, for the changes and the second load.
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db);
        DbRows rows(db.connection());
        // An option and an account name are changed the way an administrator would, so the test
        // can see whether the second load puts the loaded values back.
        QVERIFY(rows.exec(QStringLiteral("select set_option('COMMON_TICKETING_CASH', '1110101')")));
        QVERIFY(rows.exec(QStringLiteral("update sys_akun set rekening = 'Kas Utama' where kode = '1110101'")));
        QMap<QString, int> before;
        // Row counts of every table in kCountedTables, taken before the reload.
        for (const QString &t : kCountedTables)
            before[t] = rows.value(QStringLiteral("select count(*) from ") + t).toInt();

        // Every schema script is loaded again in the order schemaScripts gives; a failure shows
        // the database's error text.
        for (const QString &script : TestDatabase::schemaScripts())
            QVERIFY2(db.loadScript(script), qPrintable(db.errorText()));

        // Equal counts afterwards mean the scripts added no second copy of any reference row.
        for (const QString &t : kCountedTables)
            QCOMPARE(rows.value(QStringLiteral("select count(*) from ") + t).toInt(), before[t]);
        QCOMPARE(rows.value(QStringLiteral("select get_option('COMMON_TICKETING_CASH')")).toString(),
                 QStringLiteral("1110101"));
        QCOMPARE(rows.value(QStringLiteral("select rekening from sys_akun where kode = '1110101'")).toString(),
                 QStringLiteral("Kas Utama"));
    }

    // Reference rows ----------------------------------------------------------------------

    void accountGroupsNameAccountsOfTheChart_data()
    {
        QTest::addColumn<QString>("name");
        // Each of these group names must give a prefix that has active posting accounts in the
        // chart.
        for (const char *n : {"PREFIX_KAS", "PREFIX_BANK", "PREFIX_JAMINAN_PEMBELIAN", "PREFIX_PEMBELIAN",
                              "PREFIX_PIUTANG_USAHA", "PREFIX_HUTANG_USAHA_SUPPLIER", "PREFIX_PENJUALAN_TIKET",
                              "PREFIX_JAMINAN_PENJUALAN", "PREFIX_PIUTANG_CUSTOMER", "PREFIX_HUTANG_USAHA_CUSTOMER",
                              "PREFIX_PENDAPATAN_ADMINISTRASI", "PREFIX_RETUR_AGEN", "PREFIX_RETUR_TIKET"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    // A prefix names a group only if it ends at a group boundary. Padding it to seven digits and
    // applying prefix_akun gives it back unchanged: "111" becomes 1110000, level 3, owned "111". A
    // prefix like "1110" would pad to the same code but come back as "111".
    void accountGroupsNameAccountsOfTheChart()
    {
        QFETCH(QString, name);
        DbRows rows(m_db.connection());
        // An unknown name gives NULL, which toString turns into empty text, so the emptiness check
        // below covers it.
        const QString prefix = rows.value(QStringLiteral("select GetGeneralAccountPrefix(?)"), {name}).toString();
        QVERIFY(!prefix.isEmpty());
        // The account pickers offer the active level-5 accounts under the prefix.
        QVERIFY(rows.value(QStringLiteral("select count(*) from sys_akun where kode like concat(?, '%') "
                                          "and level = 5 and active = 'Y'"),
                           {prefix})
                    .toInt()
                > 0);
        // The prefix is the whole code of a heading account, so it names a group.
        QCOMPARE(rows.value(QStringLiteral("select prefix_akun(rpad(?, 7, '0'))"), {prefix}).toString(), prefix);
    }

    // Each option account is a posting account under the group its dialog offers.
    void optionAccountsArePostingAccountsOfTheirGroup_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("group");
        QTest::newRow("cash") << "COMMON_TICKETING_CASH"
                              << "PREFIX_KAS";
        QTest::newRow("receivable") << "COMMON_TICKETING_PIUTANG"
                                    << "PREFIX_PIUTANG_CUSTOMER";
        QTest::newRow("refund cash") << "COMMON_RETURN_CASH"
                                     << "PREFIX_KAS";
        QTest::newRow("purchase returns") << "COMMON_RETUR_BELI"
                                          << "PREFIX_RETUR_AGEN";
        QTest::newRow("sales returns") << "COMMON_RETUR_JUAL"
                                       << "PREFIX_RETUR_TIKET";
        QTest::newRow("admin income") << "COMMON_PENDAPATAN_ADMN_RETUR_JUAL"
                                      << "PREFIX_PENDAPATAN_ADMINISTRASI";
    }
    void optionAccountsArePostingAccountsOfTheirGroup()
    {
        QFETCH(QString, option);
        QFETCH(QString, group);
        DbRows rows(m_db.connection());
        // One row for the account whose code get_option returns, holding its level, its active
        // flag and whether its code starts with the group's prefix.
        const QList<QVariantList> found =
            rows.rows(QStringLiteral("select a.level, a.active, a.kode like concat(GetGeneralAccountPrefix(?), '%') "
                                     "from sys_akun a where a.kode = get_option(?)"),
                      {group, option});
        // No row means the option is unset or names a code the chart does not have.
        QVERIFY2(found.size() == 1, qPrintable(option + QStringLiteral(" names no account")));
        QCOMPARE(found.first().at(0).toInt(), 5);
        QCOMPARE(found.first().at(1).toString(), QStringLiteral("Y"));
        // The like comparison comes back as 1 when the code lies under the group prefix.
        QCOMPARE(found.first().at(2).toInt(), 1);
    }

    void optionsHaveTheirDefaults_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::newRow("due purchase") << "default_due_date_b"
                                      << "3";
        QTest::newRow("due sale") << "default_due_date_j"
                                  << "3";
        QTest::newRow("refund percent") << "RefundCustomerValue"
                                        << "40";
        QTest::newRow("refund fee") << "RefundCustomerPotongan"
                                    << "50000";
        QTest::newRow("fiscal year") << "001tahunfiskal"
                                     << "20000101";
    }
    void optionsHaveTheirDefaults()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        DbRows rows(m_db.connection());
        // Values are compared as text, so numeric defaults are written as strings.
        QCOMPARE(rows.value(QStringLiteral("select get_option(?)"), {option}).toString(), value);
    }

    // The routine-expense and non-routine windows filter the types by these codes.
    void builtInJournalTypesServeEveryWindowFilter_data()
    {
        QTest::addColumn<QString>("filter");
        // Each filter is matched as the start of ref in any case, among the built-in types only
        // (internal = 'Y').
        for (const char *f : {"KR", "KBG", "KBP", "PJ", "AS", "IN", "CR"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void builtInJournalTypesServeEveryWindowFilter()
    {
        QFETCH(QString, filter);
        DbRows rows(m_db.connection());
        QVERIFY(rows.value(QStringLiteral("select count(*) from ref_jenis_jurnal where upper(ref) like ? "
                                          "and internal = 'Y'"),
                           {filter + QLatin1Char('%')})
                    .toInt()
                > 0);
    }

    void templateLinesNamePostingAccounts()
    {
        DbRows rows(m_db.connection());
        // The table must not be empty; otherwise the join below would count zero bad lines out of
        // nothing.
        QVERIFY(rows.value(QStringLiteral("select count(*) from ref_jenis_jurnal_rek")).toInt() > 0);
        // A line counts as bad if its rek is missing from the chart (a.id is NULL after the left
        // join), is not a level-5 account, or its posisi is neither D nor K.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from ref_jenis_jurnal_rek r "
                                           "left join sys_akun a on a.kode = r.rek "
                                           "where a.id is null or a.level <> 5 or r.posisi not in ('D', 'K')"))
                     .toInt(),
                 0);
    }

    // The top-up window offers the bank-charge accounts under the code prefix 723.
    void bankChargeAccountsLieUnder723()
    {
        DbRows rows(m_db.connection());
        // At least one active level-5 account of class EX must exist under 723.
        QVERIFY(rows.value(QStringLiteral("select count(*) from sys_akun where kode like '723%' "
                                          "and level = 5 and active = 'Y' and prefix = 'EX'"))
                    .toInt()
                > 0);
    }

    // The chart hangs together: stored level and display code agree with the routines,
    // every account below level 1 has its parent (and parent_id), a whole level-1 group
    // has one class, and the statement an account is shown on follows its class.
    void chartOfAccountsIsConsistent()
    {
        DbRows rows(m_db.connection());
        // More than 100 accounts, so the checks below run over a real chart rather than a handful
        // of rows.
        QVERIFY(rows.value(QStringLiteral("select count(*) from sys_akun")).toInt() > 100);
        // Stored level and custom_kode must equal what level_akun and format_akun derive from the
        // code.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from sys_akun where level <> level_akun(kode) "
                                           "or custom_kode <> format_akun(kode)"))
                     .toInt(),
                 0);
        // For each account below level 1, the left join looks up the code induk_akun gives; a
        // missing parent or a parent_id pointing elsewhere is counted. Example: 1110103 needs
        // 1110100 to exist and its parent_id to be that row's id.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from sys_akun a left join sys_akun p "
                                           "on p.kode = induk_akun(a.kode) where a.level > 1 "
                                           "and (p.id is null or p.id <> a.parent_id)"))
                     .toInt(),
                 0);
        // The level-1 account of a code is its first digit padded with zeros, so 1110103 maps to
        // 1000000; every account must have the same prefix as that account.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from sys_akun a join sys_akun g "
                                           "on g.kode = rpad(left(a.kode, 1), 7, '0') "
                                           "where a.prefix <> g.prefix"))
                     .toInt(),
                 0);
        // tipe must be D or K and the class one of the eight listed; used_on is BS for AS, LI and
        // EQ and IC for the others. The next check then requires seven of these classes to be
        // present: PY is allowed but not required.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from sys_akun where tipe not in ('D', 'K') "
                                           "or prefix not in ('AS', 'LI', 'EQ', 'SL', 'PY', 'PC', 'EX', 'IC') "
                                           "or (prefix in ('AS', 'LI', 'EQ') and used_on <> 'BS') "
                                           "or (prefix not in ('AS', 'LI', 'EQ') and used_on <> 'IC')"))
                     .toInt(),
                 0);
        // Every class of the statements is present.
        QCOMPARE(rows.value(QStringLiteral("select count(distinct prefix) from sys_akun "
                                           "where prefix in ('AS', 'LI', 'EQ', 'SL', 'PC', 'EX', 'IC')"))
                     .toInt(),
                 7);
    }

    void generalCustomerUmumExists()
    {
        DbRows rows(m_db.connection());
        const QList<QVariantList> umum =
            rows.rows(QStringLiteral("select kategori, rek_piutang, rek_hutang, rek_deposit from vw_customer "
                                     "where nama = 'Umum'"));
        // Exactly one customer named Umum may appear in the view.
        QCOMPARE(umum.size(), 1);
        QCOMPARE(umum.first().at(0).toString(), QStringLiteral("Umum"));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(umum.first().at(i).toString().contains(QLatin1String(" : ")));
    }

    // The administrator exists with a work unit, but no password opens the login until
    // the program sets one.
    void administratorHasNoPasswordYet()
    {
        DbRows rows(m_db.connection());
        // The join with sys_unit keeps only an administrator whose unit row exists, so one row
        // proves both the user and the unit.
        const QList<QVariantList> admin =
            rows.rows(QStringLiteral("select u.pwd, u.uc_type_rec, s.kode from sys_user u "
                                     "join sys_unit s on s.kode = u.unit where u.uid = 'Admin'"));
        QCOMPARE(admin.size(), 1);
        // pwd must not have the shape of an md5 hex digest (32 lowercase hex digits), so no typed
        // text can hash to it.
        QVERIFY(!QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(admin.first().at(0).toString()).hasMatch());
        QCOMPARE(admin.first().at(1).toString(), QStringLiteral("U"));
        // Common guesses, the empty text included, are hashed with md5, and none may match the
        // stored password.
        for (const char *typed : {"", "admin", "Admin", "1234567", "password"})
            QCOMPARE(rows.value(QStringLiteral("select count(*) from sys_user where uid = 'Admin' and pwd = md5(?)"),
                                {QString::fromLatin1(typed)})
                         .toInt(),
                     0);
    }

    void referenceListsAreFilled()
    {
        DbRows rows(m_db.connection());
        // Lower bounds rather than exact counts, so the lists may grow.
        QVERIFY(rows.value(QStringLiteral("select count(*) from sys_airport where country_iso2 = 'ID'")).toInt() >= 30);
        // count(*) minus count(distinct iata) is zero only when no iata code repeats. A NULL iata
        // also makes it non-zero, since count(distinct) skips NULLs.
        QCOMPARE(rows.value(QStringLiteral("select count(*) - count(distinct iata) from sys_airport")).toInt(), 0);
        QCOMPARE(rows.value(QStringLiteral("select nama from sys_airport where iata = 'CGK'")).toString(),
                 QStringLiteral("Soekarno-Hatta, Jakarta"));
        QCOMPARE(rows.value(QStringLiteral("select icao from sys_maskapai where iata = 'GA'")).toString(),
                 QStringLiteral("GIA"));
        QVERIFY(rows.value(QStringLiteral("select count(*) from sys_kota")).toInt() >= 30);
        // upper(tipe) matches the type whatever case it is stored in.
        QCOMPARE(rows.value(QStringLiteral("select count(*) from sys_variables where upper(tipe) = 'SALUTATION'"))
                     .toInt(),
                 6);
    }
};

// Runs the tests under a core application with no GUI. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDbSchema)
#include "test_db_schema.moc"
