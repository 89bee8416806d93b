// The firm's own bank accounts without their windows (bank_account_writer.h): the
// account as "Data Rekening Bank" fills it, and the invoice mark of the invoice-bank
// dialog, go to the writers. Checked on the real database: an add writes an own account
// with its texts cut to their columns, an edit only what changed; an account another
// workstation changed, marked or deleted meanwhile is not written over; a mark holds the
// account's row until its save ends, so a second workstation's mark waits and is then
// refused; an account code the chart does not have writes nothing; a save that collided
// with another session is run whole again and written once.
#include "accounting/records/bank_account_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

// What another workstation does between the window's read and its save.
enum class Meanwhile { Changed, Marked, Deleted };

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestBankAccountWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    qint64 m_account = 0;  // an own account of bank 1 on 1120101, not marked

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    QString accountText(qint64 id)
    {
        return value(QStringLiteral("select concat_ws('|', master_table, master_id, bank_id, akun, no_rek, nama, "
                                    "opt_inv) from ref_bank_account where id = ?"),
                     {id})
            .toString();
    }

    // The row as "Data Rekening Bank" reads it into its panel.
    RowAsRead readAsList()
    {
        const QList<QVariantList> row =
            rows().rows(QStringLiteral("select bank_id, akun, no_rek, nama from ref_bank_account where id = ?"),
                        {m_account});
        if (row.size() != 1)
            return {};
        return {{QStringLiteral("bank_id"), row.first().at(0)},
                {QStringLiteral("akun"), row.first().at(1)},
                {QStringLiteral("no_rek"), row.first().at(2)},
                {QStringLiteral("nama"), row.first().at(3)}};
    }
    // The mark as the invoice-bank dialog reads its row.
    InvoiceMarkRecord markAsDialog(bool marked)
    {
        InvoiceMarkRecord mark{m_account, readAsList(), marked};
        mark.asRead.append({QStringLiteral("opt_inv"),
                            value(QStringLiteral("select opt_inv from ref_bank_account "
                                                 "where id = ?"),
                                  {m_account})});
        return mark;
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
    }

    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY(db.exec(QStringLiteral("delete from ref_bank_account")));
        QVERIFY(db.exec(QStringLiteral("insert into ref_bank_account (master_table, master_id, bank_id, no_rek, nama, "
                                       "akun, opt_inv) values ('own', 0, 1, '111', 'PT Satu', '1120101', 0)")));
        m_account = db.lastInsertId();
    }

    // An add writes an own account, texts cut to their columns; the edit of it writes
    // what the user changed, and a mark the other workstation set meanwhile (a column
    // the panel does not show) stays.
    void addThenEditAnAccount()
    {
        BankAccountRecord add;
        add.bankId = 2;
        add.akun = QStringLiteral("1120102");
        add.noRek = QStringLiteral("123\\'456");
        add.atasNama = QStringLiteral("PT O'Brien ") + QString(100, u'x');  // the column holds 100
        CountedSave save;
        qint64 id = 0;
        QVERIFY2(save.runWhole([&] { id = WriteBankAccount(save, add); }), qPrintable(save.failureText()));
        QVERIFY(id > 0);
        QCOMPARE(accountText(id), QStringLiteral("own|0|2|1120102|123\\'456|PT O'Brien %1|0").arg(QString(89, u'x')));

        BankAccountRecord edit;
        edit.id = m_account;
        edit.asRead = readAsList();
        edit.bankId = 2;
        edit.akun = QStringLiteral("1120101");
        edit.noRek = QStringLiteral("111");
        edit.atasNama = QStringLiteral("CV \"Maju\" Jaya");
        QVERIFY(rows().exec(QStringLiteral("update ref_bank_account set opt_inv = 1 where id = ?"), {m_account}));
        CountedSave again;
        qint64 written = 0;
        QVERIFY2(again.runWhole([&] { written = WriteBankAccount(again, edit); }), qPrintable(again.failureText()));
        QCOMPARE(written, m_account);
        QCOMPARE(accountText(m_account), QStringLiteral("own|0|2|1120101|111|CV \"Maju\" Jaya|1"));
    }

    // An account the other workstation changed or deleted since the list read it: the
    // edit is refused with the plain message and writes nothing.
    void anEditOverAChangeIsRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("changed meanwhile") << Meanwhile::Changed;
        QTest::newRow("deleted meanwhile") << Meanwhile::Deleted;
    }
    void anEditOverAChangeIsRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        BankAccountRecord edit;
        edit.id = m_account;
        edit.asRead = readAsList();
        edit.bankId = 1;
        edit.akun = QStringLiteral("1120101");
        edit.noRek = QStringLiteral("111");
        edit.atasNama = QStringLiteral("PT Baru");
        if (meanwhile == Meanwhile::Changed)
            QVERIFY(
                rows().exec(QStringLiteral("update ref_bank_account set no_rek = '222' where id = ?"), {m_account}));
        else
            QVERIFY(rows().exec(QStringLiteral("delete from ref_bank_account where id = ?"), {m_account}));
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteBankAccount(save, edit); }));
        QCOMPARE(save.tries(), 1);
        if (meanwhile == Meanwhile::Changed) {
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
            QCOMPARE(accountText(m_account), QStringLiteral("own|0|1|1120101|222|PT Satu|0"));
        } else {
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
            QCOMPARE(value(QStringLiteral("select count(*) from ref_bank_account")).toInt(), 0);
        }
    }

    // An account code the chart of accounts does not have: one failure, no row, no id.
    void anAddTheDatabaseRefusesWritesNothing()
    {
        BankAccountRecord add;
        add.bankId = 1;
        add.akun = QStringLiteral("1129999");
        add.noRek = QStringLiteral("999");
        add.atasNama = QStringLiteral("PT Tolak");
        CountedSave save;
        qint64 id = -1;
        QVERIFY(!save.runWhole([&] { id = WriteBankAccount(save, add); }));
        QCOMPARE(id, 0);
        QCOMPARE(save.errors(), 1);
        QCOMPARE(value(QStringLiteral("select count(*) from ref_bank_account where no_rek = '999'")).toInt(), 0);
    }

    // The mark is set and taken off again.
    void theMarkIsSetAndTakenOff()
    {
        for (bool marked : {true, false}) {
            const InvoiceMarkRecord mark = markAsDialog(marked);
            CountedSave save;
            QVERIFY2(save.runWhole([&] { WriteInvoiceMark(save, mark); }), qPrintable(save.failureText()));
            QCOMPARE(accountText(m_account), QStringLiteral("own|0|1|1120101|111|PT Satu|%1").arg(marked ? 1 : 0));
        }
    }

    // An account the other workstation changed, marked or deleted since the dialog read
    // it keeps what he left.
    void aMarkOverAChangeIsRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("changed meanwhile") << Meanwhile::Changed;
        QTest::newRow("marked meanwhile") << Meanwhile::Marked;
        QTest::newRow("deleted meanwhile") << Meanwhile::Deleted;
    }
    void aMarkOverAChangeIsRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        const InvoiceMarkRecord mark = markAsDialog(true);
        const QString sql = meanwhile == Meanwhile::Changed ? QStringLiteral("update ref_bank_account set nama = 'PT "
                                                                             "Dua' where id = ?")
            : meanwhile == Meanwhile::Marked ? QStringLiteral("update ref_bank_account set opt_inv = 2 where id = ?")
                                             : QStringLiteral("delete from ref_bank_account where id = ?");
        QVERIFY(rows().exec(sql, {m_account}));
        const QString before = accountText(m_account);
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteInvoiceMark(save, mark); }));
        if (meanwhile == Meanwhile::Deleted)
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
        else
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
        QCOMPARE(accountText(m_account), before);
    }

    // Two workstations mark the same account at once: the second waits for the first
    // (here it gives up after a second), and once the first is committed, the second,
    // made from the row as it read it before, is refused.
    void theSecondOfTwoMarksWaitsAndIsRefused()
    {
        const InvoiceMarkRecord first = markAsDialog(true);
        const InvoiceMarkRecord second = markAsDialog(true);
        CountedSave save;  // its transaction stays open until finish()
        WriteInvoiceMark(save, first);
        QCOMPARE(save.errors(), 0);
        DbRows other = rows();
        QVERIFY(!other.execWaitingBriefly(QStringLiteral("update ref_bank_account set opt_inv = 0 where id = ?"),
                                          {m_account}));
        QVERIFY2(other.error().contains(QStringLiteral("Lock wait timeout")), qPrintable(other.error()));
        QVERIFY(save.finish());
        CountedSave late;
        QVERIFY(!late.runWhole([&] { WriteInvoiceMark(late, second); }));
        QCOMPARE(late.changedMeanwhileText(), RowChangedMeanwhile::changedText());
    }

    // The edit and the mark collide with another session: each is run whole again and
    // written once.
    void aCollisionRunsTheWholeSaveAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("update"), QStringLiteral("ref_bank_account")), qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        BankAccountRecord edit;
        edit.id = m_account;
        edit.asRead = readAsList();
        edit.bankId = 1;
        edit.akun = QStringLiteral("1120101");
        edit.noRek = QStringLiteral("333");
        edit.atasNama = QStringLiteral("PT Satu");
        CountedSave save;
        QVERIFY2(save.runWhole([&] { WriteBankAccount(save, edit); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(accountText(m_account), QStringLiteral("own|0|1|1120101|333|PT Satu|0"));

        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        const InvoiceMarkRecord mark = markAsDialog(true);
        CountedSave marking;
        QVERIFY2(marking.runWhole([&] { WriteInvoiceMark(marking, mark); }), qPrintable(marking.failureText()));
        QCOMPARE(marking.tries(), 2);
        QCOMPARE(accountText(m_account), QStringLiteral("own|0|1|1120101|333|PT Satu|1"));
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestBankAccountWriter)
#include "test_bank_account_writer.moc"
