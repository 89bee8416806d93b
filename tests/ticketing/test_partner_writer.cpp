// The customer and supplier save without their dialogs (partner_writer.h): a record of
// the table, the partner's id, the row as read and the values goes to the writer. Checked
// on the real database: an add inserts the row and gives its id, an edit writes only what
// changed, a partner another workstation changed or deleted meanwhile (or a row the
// database refuses) writes nothing, and an add that collided with another session is run
// whole again and inserts one row, whose id is the one returned.
#include "ticketing/records/partner_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

const QString CustomerTable = QStringLiteral("ref_customer");
const QString SupplierTable = QStringLiteral("ref_agen_supplier");

// What another workstation does between the dialog's read and its save.
enum class Meanwhile { Changed, Deleted };

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestPartnerWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    int m_category = 0;
    int m_counter = 0;

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    QString nextName(const char *what) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(++m_counter); }

    // The row as the customer dialog reads it (from its view), and as the supplier's.
    static RowAsRead readAsDialog(const QString &view, qint64 id)
    {
        DbQuery query(RequireKoneksi(), QStringLiteral("select * from %1 where id = :id").arg(view));
        query.bind(QStringLiteral("id"), id);
        query.open();
        return query.eof() ? RowAsRead() : RowValuesOf(query);
    }

    ColumnValues customerValues(const QString &name) const
    {
        return {{QStringLiteral("category_id"), m_category},
                {QStringLiteral("nama"), name},
                {QStringLiteral("alamat"), QStringLiteral("Jl. Merdeka 1")},
                {QStringLiteral("telepon_1"), QStringLiteral("0211234")},
                {QStringLiteral("telepon_2"), QStringLiteral("")},
                {QStringLiteral("fax"), QStringLiteral("")},
                {QStringLiteral("email"), QStringLiteral("cs@contoh.id")},
                {QStringLiteral("akun_piutang"), QStringLiteral("1130101")},
                {QStringLiteral("akun_hutang"), QStringLiteral("2110201")},
                {QStringLiteral("akun_deposit"), QStringLiteral("2120101")}};
    }

    qint64 addCustomer(const QString &name)
    {
        CountedSave save;
        qint64 id = 0;
        if (!save.runWhole([&] { id = WritePartner(save, {CustomerTable, 0, {}, customerValues(name)}); }))
            qWarning("%s", qPrintable(save.failureText()));
        return id;
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        m_category = value(QStringLiteral("select min(id) from ref_category_customer")).toInt();
        QVERIFY(m_category > 0);
    }

    void init() { QVERIFY(rows().dropCollision()); }

    // An add inserts the row with every value and returns its id; an edit of it writes
    // what changed, and a column the record leaves alone keeps what is stored.
    void addThenEditACustomer()
    {
        const QString name = nextName("PT Tambah");
        const qint64 id = addCustomer(name);
        QVERIFY(id > 0);
        QCOMPARE(value(QStringLiteral("select concat(nama, '|', alamat, '|', email, '|', akun_piutang) from "
                                      "ref_customer where id = ?"),
                       {id})
                     .toString(),
                 name + QStringLiteral("|Jl. Merdeka 1|cs@contoh.id|1130101"));

        const RowAsRead asRead = readAsDialog(QStringLiteral("vw_customer"), id);
        QVERIFY(!asRead.isEmpty());
        ColumnValues values = customerValues(name + QStringLiteral(" Baru"));
        values.removeIf([](const auto &entry) { return entry.first == QLatin1String("email"); });
        for (auto &[column, columnValue] : values)
            if (column == QLatin1String("alamat"))
                columnValue = QStringLiteral("Jl. Sudirman 2");
        CountedSave save;
        qint64 written = 0;
        QVERIFY2(save.runWhole([&] {
            written = WritePartner(save, {CustomerTable, id, asRead, values});
        }),
                 qPrintable(save.failureText()));
        QCOMPARE(written, id);
        QCOMPARE(value(QStringLiteral("select concat(nama, '|', alamat, '|', email) from ref_customer where id = ?"),
                       {id})
                     .toString(),
                 name + QStringLiteral(" Baru|Jl. Sudirman 2|cs@contoh.id"));
        QCOMPARE(value(QStringLiteral("select count(*) from ref_customer where nama like ?"), {name + u'%'}).toInt(),
                 1);
    }

    // A supplier the other workstation changed or deleted since the dialog read it: the
    // edit is refused with the plain message, and nothing of it is written.
    void anEditOverAChangeIsRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("changed meanwhile") << Meanwhile::Changed;
        QTest::newRow("deleted meanwhile") << Meanwhile::Deleted;
    }
    void anEditOverAChangeIsRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        const QString name = nextName("Agen Ubah");
        DbRows db = rows();
        const int id = db.insertSupplier(name);
        QVERIFY2(id > 0, qPrintable(db.error()));
        const RowAsRead asRead = readAsDialog(QStringLiteral("vw_supplier"), id);
        QVERIFY(!asRead.isEmpty());
        if (meanwhile == Meanwhile::Changed)
            QVERIFY(db.exec(QStringLiteral("update ref_agen_supplier set kota = 'Bandung' where id = ?"), {id}));
        else
            QVERIFY(db.exec(QStringLiteral("delete from ref_agen_supplier where id = ?"), {id}));

        CountedSave save;
        const PartnerRecord edit{SupplierTable, id, asRead, {{QStringLiteral("nama"), name + QStringLiteral(" X")}}};
        QVERIFY(!save.runWhole([&] { WritePartner(save, edit); }));
        QCOMPARE(save.tries(), 1);
        if (meanwhile == Meanwhile::Changed) {
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
            QCOMPARE(value(QStringLiteral("select concat(nama, '|', kota) from ref_agen_supplier where id = ?"), {id})
                         .toString(),
                     name + QStringLiteral("|Bandung"));
        } else {
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
            QCOMPARE(value(QStringLiteral("select count(*) from ref_agen_supplier where nama like ?"), {name + u'%'})
                         .toInt(),
                     0);
        }
    }

    // An add the database refuses (a trigger's refusal): one failure
    // counted, no row, no id.
    void anAddTheDatabaseRefusesWritesNothing()
    {
        const QString name = nextName("PT Tolak");
        const ColumnValues values = customerValues(name);
        QVERIFY(rows().exec(
            QStringLiteral("create trigger test_refuse_customer before insert on ref_customer for each row "
                           "begin if new.nama like 'PT Tolak%' then signal sqlstate '45000' set message_text = "
                           "'Customer uji ditolak.'; end if; end")));
        CountedSave save;
        qint64 id = -1;
        QVERIFY(!save.runWhole([&] { id = WritePartner(save, {CustomerTable, 0, {}, values}); }));
        QVERIFY(rows().exec(QStringLiteral("drop trigger test_refuse_customer")));
        QCOMPARE(id, 0);
        QCOMPARE(save.failureText(), CountedSave::countText(1) + QStringLiteral("\rCustomer uji ditolak."));
        QCOMPARE(value(QStringLiteral("select count(*) from ref_customer where nama = ?"), {name}).toInt(), 0);
    }

    // The add collides with another session: run whole again, one row is inserted, and
    // the id returned is that row's, not the first try's.
    void aCollisionRunsTheWholeAddAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("insert"), CustomerTable), qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        const QString name = nextName("PT Tabrak");
        CountedSave save;
        qint64 id = 0;
        const PartnerRecord add{CustomerTable, 0, {}, customerValues(name)};
        QVERIFY2(save.runWhole([&] { id = WritePartner(save, add); }), qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(value(QStringLiteral("select count(*) from ref_customer where nama = ?"), {name}).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select id from ref_customer where nama = ?"), {name}).toLongLong(), id);
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestPartnerWriter)
#include "test_partner_writer.moc"
