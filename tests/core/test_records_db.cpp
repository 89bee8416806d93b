// The shared records against the database: the work unit, the account (round trip,
// what the database sets, refusals of new codes), journal headers and lines (insert,
// update, an unknown id, 64-bit ids above 2^31, the work table) and JurnalExists.
#include "core/records/akun.h"
#include "core/records/jurnal.h"
#include "core/records/sql_utils.h"
#include "core/records/unit_kerja.h"
#include "platform/data/transaction.h"
#include "tests/core/db_check.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

// The test creates its own database and opens the shared connection on it once. Slots run in the
// order declared and share that database, so rows made by one slot, such as account 1110109 or the
// journals, remain for later slots. That is why counts are compared as before and after.
class TestRecordsDb : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    // SetKoneksi points the code under test at m_shared. The checking queries below go through
    // m_db.connection().
    SharedConnection m_shared;

    QVariantMap row(const QString &sql) { return RowOn(m_db.connection(), sql); }
    // The value is read from the column named n, so every count query here uses "as n".
    qint64 count(const QString &sql) { return row(sql).value(QStringLiteral("n")).toLongLong(); }
    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }

    // Only kode, rekening, tipe and active are set; every other field keeps TAkun's default.
    static TAkun newAccount(const QString &code)
    {
        TAkun akun;
        akun.kode = code;
        akun.rekening = QStringLiteral("Kas Cabang");
        akun.tipe = u'D';
        akun.active = u'Y';
        return akun;
    }

    // tgl_buku carries the time 13:45, but only its date is compared after saving.
    static TJurnal header()
    {
        TJurnal jurnal;
        jurnal.tgl_buku = QDateTime(QDate(2024, 5, 10), QTime(13, 45));
        jurnal.tgl_bukti = QDateTime(QDate(2024, 5, 9), QTime(0, 0));
        jurnal.user = QStringLiteral("Administrator");
        jurnal.bukti = QStringLiteral("KP001JU0-20240510-00001");
        jurnal.unit = QStringLiteral("001");
        jurnal.jenis = QStringLiteral("JU0");
        jurnal.keterangan = QStringLiteral("Setoran kas");
        return jurnal;
    }

private slots:
    // Unit 002 gets a fax longer than 15 characters and a null tagline, so loadUnitKerja sees both
    // a cut field and a missing one.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        QVERIFY(
            exec(QStringLiteral("insert into sys_unit (kode, nama, kota, alamat, email, telepon, fax, tagline) values "
                                "('002', 'Cabang Bandung', 'Bandung', 'Jl. Asia Afrika 1', 'bdg@example.com', "
                                "'022-123', '022-1234567-89012345', null)")));
    }
    // The connection is set again before every slot, because one slot sets it to nullptr.
    void init() { SetKoneksi(&m_shared.connection()); }

    void loadUnitKerja()
    {
        TUnitKerja unit;
        LoadUnitKerja(QStringLiteral("002"), unit);
        QCOMPARE(unit.kode, QStringLiteral("002"));
        QCOMPARE(unit.nama, QStringLiteral("Cabang Bandung"));
        QCOMPARE(unit.kota, QStringLiteral("Bandung"));
        QCOMPARE(unit.alamat, QStringLiteral("Jl. Asia Afrika 1"));
        QCOMPARE(unit.email, QStringLiteral("bdg@example.com"));
        QCOMPARE(unit.telepon, QStringLiteral("022-123"));
        QCOMPARE(unit.fax, QStringLiteral("022-1234567-890"));  // cut to its 15 characters
        QCOMPARE(unit.tagline, QString());

        // An unknown code leaves the record cleared, also when it held a unit before.
        LoadUnitKerja(QStringLiteral("999"), unit);
        // An unknown code gives kode "000" and empty fields, not what the record held from unit
        // 002.
        QCOMPARE(unit.kode, QStringLiteral("000"));
        QCOMPARE(unit.nama, QString());
        QCOMPARE(unit.fax, QString());
    }

    void loadAkun()
    {
        // Both ids are compared with the stored row. parent_id must be the id of 1110100, the
        // level 4 account above.
        const TAkun akun = GetAkun(QStringLiteral("1110101"));
        const QVariantMap stored = row(QStringLiteral("select id, parent_id from sys_akun where kode = '1110101'"));
        QCOMPARE(akun.id, stored.value("id").toLongLong());
        QVERIFY(akun.id > 0);
        QCOMPARE(akun.parent_id,
                 row(QStringLiteral("select id from sys_akun where kode = '1110100'")).value("id").toLongLong());
        QCOMPARE(akun.kode, QStringLiteral("1110101"));
        QCOMPARE(akun.vkode, QStringLiteral("1.1.1.01.01"));
        QCOMPARE(akun.rekening, QStringLiteral("Kas Besar"));
        QCOMPARE(int(akun.level), 5);
        QCOMPARE(akun.tipe, QChar(u'D'));
        QCOMPARE(akun.active, QChar(u'Y'));
        QCOMPARE(int(akun.kelas), 1);    // AS
        QCOMPARE(int(akun.used_on), 1);  // BS
        QCOMPARE(akun.grup, QStringLiteral("Aktiva"));
        QCOMPARE(akun.sub_grup, QStringLiteral("Aktiva Lancar"));
    }

    // LoadAkun queries only for a code of seven characters. Codes of six, eight or no characters
    // clear the record without touching the connection, which is why nullptr is safe to set here.
    void loadAkunOfOtherCodesAsksNothing()
    {
        // Without a connection any query would throw: these codes are never looked up.
        SetKoneksi(nullptr);
        for (const QString &code : {QStringLiteral("111010"), QStringLiteral("11101011"), QString()}) {
            TAkun akun = newAccount(QStringLiteral("1110101"));
            // id 7 and a filled code are set first so that the clearing can be seen.
            akun.id = 7;
            LoadAkun(akun, code);
            QCOMPARE(akun.id, qint64(0));
            QCOMPARE(akun.kode, QString());
            QCOMPARE(akun.tipe, QChar());
        }
        SetKoneksi(&m_shared.connection());
        // Seven characters that name no account: the record stays cleared.
        QCOMPARE(GetAkun(QStringLiteral("9999999")).id, qint64(0));
    }

    // A journal posts only to an account of the chart of the last level.
    void postingAccounts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("posting");
        QTest::newRow("last level") << "1110101" << true;
        QTest::newRow("level 4") << "1110100" << false;
        QTest::newRow("level 3") << "1110000" << false;
        QTest::newRow("level 1") << "1000000" << false;
        QTest::newRow("not in the chart") << "9999999" << false;
        QTest::newRow("too short") << "111010" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The check runs on what GetAkun loaded. A code that is not found comes back cleared, which
    // counts as not posting.
    void postingAccounts()
    {
        QFETCH(QString, code);
        QFETCH(bool, posting);
        QCOMPARE(IsPostingAccount(GetAkun(code)), posting);
    }

    void saveAkunInsertsWhatTheDatabaseDecides()
    {
        TAkun akun = newAccount(QStringLiteral("1110109"));
        // The name is over 200 characters long and holds a quote and a backslash. It is stored cut
        // to 150 characters, with both characters kept as written.
        akun.rekening = QStringLiteral("Kas 'Cabang' \\ Bandung ") + QString(200, u'x');
        akun.keterangan = QStringLiteral("d:\\kas\\'1'");
        akun.vkode = QStringLiteral("1.1.1.01.09");
        akun.level = 2;       // not written: the database works it out of the code
        akun.kelas = 0;       // written as NN
        akun.used_on = 5;     // written as empty text
        akun.parent_id = 42;  // an insert keeps the record's parent
        akun.grup = QStringLiteral("Aktiva");
        akun.no_urut = 1234;
        SaveAkun(akun);

        const QVariantMap stored = row(QStringLiteral("select * from sys_akun where kode = '1110109'"));
        // For example, the first 150 characters of the name are what a read finds in rekening.
        QCOMPARE(stored.value("rekening").toString(), akun.rekening.left(150));
        QCOMPARE(stored.value("keterangan").toString(), QStringLiteral("d:\\kas\\'1'"));
        // Level 5 is stored although the record said 2, because the database works it out of the
        // seven-digit code.
        QCOMPARE(stored.value("level").toInt(), 5);
        QCOMPARE(stored.value("prefix").toString(), QStringLiteral("NN"));
        QCOMPARE(stored.value("used_on").toString(), QString());
        QCOMPARE(stored.value("parent_id").toLongLong(), qint64(42));
        // vkode is stored in the custom_kode column.
        QCOMPARE(stored.value("custom_kode").toString(), QStringLiteral("1.1.1.01.09"));
        QCOMPARE(stored.value("tipe").toString(), QStringLiteral("D"));
        QCOMPARE(stored.value("active").toString(), QStringLiteral("Y"));
        QCOMPARE(stored.value("no_urut").toInt(), 1234);

        // Round trip: what LoadAkun reads is what was saved.
        const TAkun loaded = GetAkun(QStringLiteral("1110109"));
        QCOMPARE(loaded.id, stored.value("id").toLongLong());
        QCOMPARE(loaded.rekening, akun.rekening.left(150));
        QCOMPARE(loaded.keterangan, akun.keterangan);
        // The stored NN is read back as kelas 0, and the empty used_on is read back as 0.
        QCOMPARE(int(loaded.kelas), 0);
        QCOMPARE(int(loaded.used_on), 0);
        QCOMPARE(int(loaded.level), 5);
        QCOMPARE(loaded.parent_id, qint64(42));
        QCOMPARE(loaded.grup, akun.grup);
        QCOMPARE(loaded.no_urut, 1234);
    }

    // The first save inserts the account. GetAkun then supplies its id, and the second save with
    // that id changes the same row.
    void saveAkunUpdatesALoadedAccount()
    {
        TAkun akun = newAccount(QStringLiteral("1110108"));
        akun.parent_id = 42;
        SaveAkun(akun);
        akun = GetAkun(QStringLiteral("1110108"));
        QVERIFY(akun.id > 0);
        const qint64 id = akun.id;

        akun.rekening = QStringLiteral("Kas Surabaya");
        akun.tipe = u'K';
        akun.active = u'N';
        akun.kelas = 7;
        akun.used_on = 2;
        akun.sub_grup = QStringLiteral("Kas");
        SaveAkun(akun);

        const TAkun loaded = GetAkun(QStringLiteral("1110108"));
        QCOMPARE(loaded.id, id);  // the same row
        QCOMPARE(loaded.rekening, QStringLiteral("Kas Surabaya"));
        QCOMPARE(loaded.tipe, QChar(u'K'));
        QCOMPARE(loaded.active, QChar(u'N'));
        QCOMPARE(int(loaded.kelas), 7);
        QCOMPARE(int(loaded.used_on), 2);
        QCOMPARE(loaded.sub_grup, QStringLiteral("Kas"));
        QCOMPARE(loaded.parent_id, qint64(0));  // an update always clears the parent
        // Only one row holds the code, so the second save did not insert.
        QCOMPARE(count(QStringLiteral("select count(*) as n from sys_akun where kode = '1110108'")), qint64(1));
    }

    // Every row must throw AppError. 1110101 already exists, and each of the other codes is not
    // seven digits.
    void saveAkunRefusesNewCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("code that exists") << "1110101";
        QTest::newRow("six digits") << "111019";
        QTest::newRow("eight digits") << "11101099";
        QTest::newRow("letter") << "11101a9";
        QTest::newRow("dotted") << "1.1.1.0";
        QTest::newRow("blank inside") << "11101 9";
    }
    void saveAkunRefusesNewCodes()
    {
        QFETCH(QString, code);
        // The snapshot takes the row count, the top id and the name of 1110101. Equal maps before
        // and after mean that no row was added and the existing one was not overwritten.
        const QVariantMap before = row(QStringLiteral("select count(*) as n, max(id) as top, "
                                                      "(select rekening from sys_akun where kode = '1110101') as kas "
                                                      "from sys_akun"));
        TAkun akun = newAccount(code);
        akun.rekening = QStringLiteral("Penyusup");
        QVERIFY_THROWS_EXCEPTION(AppError, SaveAkun(akun));
        const QVariantMap after = row(QStringLiteral("select count(*) as n, max(id) as top, "
                                                     "(select rekening from sys_akun where kode = '1110101') as kas "
                                                     "from sys_akun"));
        QCOMPARE(after, before);
        // The name is still "Kas Besar", so the refused save did not write "Penyusup" into it.
        QCOMPARE(after.value("kas").toString(), QStringLiteral("Kas Besar"));
    }

    // An empty code returns without writing and without throwing; a throw here would fail the
    // slot.
    void saveAkunOfEmptyCodeDoesNothing()
    {
        const qint64 before = count(QStringLiteral("select count(*) as n from sys_akun"));
        TAkun akun = newAccount(QString());
        SaveAkun(akun);
        QCOMPARE(count(QStringLiteral("select count(*) as n from sys_akun")), before);
    }

    void saveJurnalInsertsUpdatesAndNeverReusesAnUnknownId()
    {
        TJurnal jurnal = header();
        // The returned id is also written back into jurnal.id.
        const qint64 id = SaveJurnal(jurnal);
        QVERIFY(id > 0);
        QCOMPARE(jurnal.id, id);
        QVariantMap stored = row(QStringLiteral("select * from acc_jurnal where id = %1").arg(id));
        QCOMPARE(stored.value("tgl_buku").toDate(), QDate(2024, 5, 10));
        QCOMPARE(stored.value("tgl_bukti").toDate(), QDate(2024, 5, 9));
        QCOMPARE(stored.value("user").toString(), QStringLiteral("Administrator"));
        QCOMPARE(stored.value("bukti").toString(), jurnal.bukti);
        QCOMPARE(stored.value("unit").toString(), QStringLiteral("001"));
        QCOMPARE(stored.value("jenis").toString(), QStringLiteral("JU0"));
        // Fields left unset are stored as empty text and 0.
        QCOMPARE(stored.value("det_table").toString(), QString());
        QCOMPARE(stored.value("det_id").toLongLong(), qint64(0));
        QCOMPARE(stored.value("keterangan").toString(), QStringLiteral("Setoran kas"));
        QCOMPARE(stored.value("crosscheks").toString(), QString());

        // The same id updates that row; texts are cut to their widths.
        jurnal.keterangan = QString(300, u'k');
        jurnal.user = QStringLiteral("O'Brien \\ ") + QString(40, u'u');
        jurnal.det_table = QStringLiteral("tran_rutin_lta");
        // 2147483647 is the largest signed 32-bit value and must still be accepted in det_id.
        jurnal.det_id = 2147483647;
        QCOMPARE(SaveJurnal(jurnal), id);
        stored = row(QStringLiteral("select * from acc_jurnal where id = %1").arg(id));
        // 300 characters are cut to 255 in keterangan, and the user is cut to 30 characters, quote
        // and backslash included.
        QCOMPARE(stored.value("keterangan").toString(), QString(255, u'k'));
        QCOMPARE(stored.value("user").toString(), jurnal.user.left(30));
        QCOMPARE(stored.value("det_id").toLongLong(), qint64(2147483647));
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal where id = %1").arg(id)), qint64(1));

        // An id that names no row makes a new row with the server's id.
        TJurnal stray = header();
        stray.id = id + 1000;
        const qint64 newId = SaveJurnal(stray);
        // The stray id is not used; the server hands out its own next id.
        QVERIFY(newId != id + 1000);
        QCOMPARE(stray.id, newId);
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal where id = %1").arg(id + 1000)), qint64(0));
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal where id = %1").arg(newId)), qint64(1));
    }

    // 1 << 31 is 2147483648, one above 2147483647. SaveJurnal throws AppError before writing, so
    // jurnal.id stays 0 and the row count is unchanged.
    void saveJurnalRefusesADetIdItsColumnCannotHold()
    {
        const qint64 before = count(QStringLiteral("select count(*) as n from acc_jurnal"));
        TJurnal jurnal = header();
        jurnal.det_id = qint64(1) << 31;
        QVERIFY_THROWS_EXCEPTION(AppError, SaveJurnal(jurnal));
        QCOMPARE(jurnal.id, qint64(0));
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal")), before);
    }

    void journalIdsAbove2To31StayIntact()
    {
        // big is 2147483648 + 1000 = 2147484648, and the line table starts at twice that. The ids
        // returned as qint64 must keep their full value.
        const qint64 big = (qint64(1) << 31) + 1000;
        QVERIFY(exec(QStringLiteral("alter table acc_jurnal auto_increment = %1").arg(big)));
        QVERIFY(exec(QStringLiteral("alter table acc_jurnal_detail auto_increment = %1").arg(big * 2)));

        // The header and its two lines are written in one transaction, which is committed before
        // the rows are read back.
        TransactionGuard transaction(RequireKoneksi().transactions());
        TJurnal jurnal = header();
        const qint64 id = SaveJurnal(jurnal);
        QVERIFY2(id >= big, qPrintable(QString::number(id)));
        TJurnalDetail debit;
        debit.kode_jurnal = id;
        debit.rekening = QStringLiteral("1110101");
        // 5 << 32 is 21474836480, which does not fit in 32 bits; it must be read back exactly.
        debit.detail = qint64(5) << 32;
        debit.uraian = QStringLiteral("Kas 'masuk'");
        // 1250000.5 is exact as a double, so the value read back is compared for equality.
        debit.debet = 1250000.5;
        // The copy keeps kode_jurnal, detail and uraian, then moves the amount to the credit side.
        TJurnalDetail credit = debit;
        credit.rekening = QStringLiteral("1120101");
        credit.debet = 0;
        credit.kredit = 1250000.5;
        const qint64 debitId = SaveJurnalDetail(debit);
        const qint64 creditId = SaveJurnalDetail(credit);
        QVERIFY(transaction.commit());

        QVERIFY(debitId >= big * 2);
        QCOMPARE(debit.id, debitId);
        QCOMPARE(credit.id, creditId);
        const QVariantMap line = row(QStringLiteral("select * from acc_jurnal_detail where id = %1").arg(debitId));
        QCOMPARE(line.value("kode_jurnal").toLongLong(), id);
        QCOMPARE(line.value("detail").toLongLong(), qint64(5) << 32);
        QCOMPARE(line.value("rekening").toString(), QStringLiteral("1110101"));
        QCOMPARE(line.value("uraian").toString(), QStringLiteral("Kas 'masuk'"));
        QCOMPARE(line.value("debet").toDouble(), 1250000.5);
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal_detail where kode_jurnal = %1").arg(id)),
                 qint64(2));
        // The same line id updates its row.
        debit.uraian = QString(250, u'u');
        debit.debet = 10;
        QCOMPARE(SaveJurnalDetail(debit), debitId);
        const QVariantMap updated = row(QStringLiteral("select * from acc_jurnal_detail where id = %1").arg(debitId));
        // 250 characters are cut to the 200 that uraian holds.
        QCOMPARE(updated.value("uraian").toString(), QString(200, u'u'));
        QCOMPARE(updated.value("debet").toDouble(), 10.0);
        QCOMPARE(updated.value("kode_jurnal").toLongLong(), id);
    }

    // A kode_jurnal of 0 or below counts as no header. SaveJurnalDetail returns 0, leaves line.id
    // at 0 and writes nothing.
    void lineWithoutHeaderWritesNothing_data()
    {
        QTest::addColumn<qint64>("kodeJurnal");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("negative") << qint64(-5);
    }
    void lineWithoutHeaderWritesNothing()
    {
        QFETCH(qint64, kodeJurnal);
        const qint64 before = count(QStringLiteral("select count(*) as n from acc_jurnal_detail"));
        TJurnalDetail line;
        line.kode_jurnal = kodeJurnal;
        line.rekening = QStringLiteral("1110101");
        line.debet = 5;
        QCOMPARE(SaveJurnalDetail(line), qint64(0));
        QCOMPARE(line.id, qint64(0));
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal_detail")), before);
    }

    void workTableFlagWritesTheWorkTable()
    {
        const qint64 before = count(QStringLiteral("select count(*) as n from acc_jurnal_detail"));
        TJurnalDetail line;
        // work_table sends the line to acc_jurnal_detail_tmp instead of acc_jurnal_detail.
        line.work_table = true;
        line.kode_jurnal = 77;  // the work table does not tie lines to headers
        line.rekening = QStringLiteral("1110101");
        line.kredit = 3;
        const qint64 id = SaveJurnalDetail(line);
        QVERIFY(id > 0);
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal_detail_tmp where id = %1 and "
                                      "kode_jurnal = 77 and kredit = 3")
                           .arg(id)),
                 qint64(1));
        // The main line table keeps its count, so nothing was written there.
        QCOMPARE(count(QStringLiteral("select count(*) as n from acc_jurnal_detail")), before);
    }

    // The header is tied to ref_customer row 31 with the kind PU1. JurnalExists matches on table,
    // id and kind, and a blank or empty kind matches any kind.
    void jurnalExists()
    {
        TJurnal jurnal = header();
        jurnal.det_table = QStringLiteral("ref_customer");
        jurnal.det_id = 31;
        jurnal.jenis = QStringLiteral("PU1");
        SaveJurnal(jurnal);

        QVERIFY(JurnalExists(QStringLiteral("ref_customer"), QStringLiteral("PU1"), 31));
        QVERIFY(JurnalExists(QStringLiteral("ref_customer"), QStringLiteral("  "), 31));  // blank kind: any kind
        QVERIFY(JurnalExists(QStringLiteral("ref_customer"), QString(), 31));
        QVERIFY(!JurnalExists(QStringLiteral("ref_customer"), QStringLiteral("PU2"), 31));
        // The same table with another id finds nothing.
        QVERIFY(!JurnalExists(QStringLiteral("ref_customer"), QString(), 32));
        QVERIFY(!JurnalExists(QStringLiteral("tran_rutin_lta"), QString(), 31));
        // A table name with quotes is matched as a plain value and finds no journal.
        QVERIFY(!JurnalExists(QStringLiteral("x' or '1'='1"), QString(), 31));
    }
};

// No widget is created in this file, so QTEST_GUILESS_MAIN is enough.
QTEST_GUILESS_MAIN(TestRecordsDb)
#include "test_records_db.moc"
