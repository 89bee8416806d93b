// The delete of an account of the chart without its list (account_delete_writer.h): the
// account's id and code as the list shows them go to the writer. Checked on the real
// database: an unused account is deleted; one the books still name is kept, with the
// database's words as the reason; an account another workstation renamed or deleted
// meanwhile is not touched; a journal line another workstation posts to the account while
// the delete is under way waits for it and is then refused; a delete that collided with
// another session is run whole again.
#include "accounting/records/account_delete_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

// What another workstation does between the list's read and the delete.
enum class Meanwhile { Renamed, Deleted };

const QString Code = QStringLiteral("1160198");  // an unused posting account, made by init()

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestAccountDeleteWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    qint64 m_journal = 0;  // a journal the other workstation posts lines to

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    int accounts(const QString &code)
    {
        return value(QStringLiteral("select count(*) from sys_akun where kode = ?"), {code}).toInt();
    }
    // The account as the list shows it.
    AccountDeleteRecord readAsList(const QString &code)
    {
        return {value(QStringLiteral("select id from sys_akun where kode = ?"), {code}).toLongLong(), code};
    }
    // A journal line of the other workstation on the account.
    bool postLine(const QString &code, QString *error = nullptr)
    {
        DbRows db = rows();
        const bool done =
            db.execWaitingBriefly(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, "
                                                 "kredit) values (?, ?, 'Uji', 1000, 0)"),
                                  {m_journal, code});
        if (error)
            *error = db.error();
        return done;
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        DbRows db = rows();
        QVERIFY(db.exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, "
                                       "keterangan) values ('2026-03-10', '2026-03-10', 'B-1', 'JU0', 'budi', '001', "
                                       "'Uji')")));
        m_journal = db.lastInsertId();
        QVERIFY(m_journal > 0);
    }

    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY(db.exec(QStringLiteral("delete from acc_jurnal_detail where kode_jurnal = ?"), {m_journal}));
        QVERIFY(db.exec(QStringLiteral("delete from sys_akun where kode in ('1160198', '1160197')")));
        QVERIFY(
            db.exec(QStringLiteral("insert into sys_akun (kode, rekening, level) values (?, 'Uji Hapus', 5)"), {Code}));
    }

    // An unused account goes; one the books or the chart still need stays, and the
    // reason is the database's own words.
    void theDatabaseDecides_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("refusal");  // empty: deleted
        QTest::newRow("unused posting account") << Code << false << QString();
        QTest::newRow("with a journal line") << Code << true << "sudah dipakai dalam jurnal atau transaksi";
        QTest::newRow("role account of a customer") << "2110201" << false << "masih dipakai oleh customer";
        QTest::newRow("parent with sub-accounts") << "1160100" << false << "masih memiliki sub-perkiraan";
    }
    void theDatabaseDecides()
    {
        QFETCH(QString, code);
        QFETCH(bool, withLine);
        QFETCH(QString, refusal);
        if (withLine)
            QVERIFY(postLine(code));
        CountedSave save;
        const bool deleted = save.runWhole([&] { WriteAccountDelete(save, readAsList(code)); });
        QCOMPARE(deleted, refusal.isEmpty());
        QCOMPARE(accounts(code), deleted ? 0 : 1);
        if (!deleted) {
            QCOMPARE(save.reasons().size(), 1);
            QVERIFY2(save.reasons().first().contains(refusal), qPrintable(save.reasons().first()));
        }
    }

    // An account the other workstation renamed or deleted since the list read it: the
    // delete touches nothing, and the user reads why.
    void aDeleteOverAChangeIsRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("renamed meanwhile") << Meanwhile::Renamed;
        QTest::newRow("deleted meanwhile") << Meanwhile::Deleted;
    }
    void aDeleteOverAChangeIsRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        const AccountDeleteRecord account = readAsList(Code);
        DbRows db = rows();
        if (meanwhile == Meanwhile::Renamed)
            QVERIFY(db.exec(QStringLiteral("update sys_akun set kode = '1160197' where id = ?"), {account.id}));
        else
            QVERIFY(db.exec(QStringLiteral("delete from sys_akun where id = ?"), {account.id}));
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteAccountDelete(save, account); }));
        QCOMPARE(save.tries(), 1);
        if (meanwhile == Meanwhile::Renamed) {
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
            QCOMPARE(accounts(QStringLiteral("1160197")), 1);
        } else {
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
        }
    }

    // The other workstation posts a line to the account while the delete is under way:
    // the line waits for the delete (here it gives up after a second), and once the
    // delete is committed the line is refused: no line names an account that is gone.
    void aLinePostedMeanwhileWaitsAndIsRefused()
    {
        CountedSave save;  // its transaction stays open until finish()
        WriteAccountDelete(save, readAsList(Code));
        QCOMPARE(save.errors(), 0);
        QString error;
        QVERIFY(!postLine(Code, &error));
        QVERIFY2(error.contains(QStringLiteral("Lock wait timeout")), qPrintable(error));
        QVERIFY(save.finish());
        QVERIFY(!postLine(Code, &error));
        QVERIFY2(error.contains(QStringLiteral("foreign key")), qPrintable(error));
        QCOMPARE(accounts(Code), 0);
    }

    // The delete collides with another session: run whole again, the account is gone.
    void aCollisionRunsTheWholeDeleteAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("delete"), QStringLiteral("sys_akun")), qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        const AccountDeleteRecord account = readAsList(Code);
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteAccountDelete(save, account); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(accounts(Code), 0);
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestAccountDeleteWriter)
#include "test_account_delete_writer.moc"
