// A user's work units without the mapping dialog (core/records/user_unit_writer.h): his default
// unit and consolidated access as read and as chosen, a unit added to his access list,
// and access rows removed, go to the writers. Checked on the real database: what is
// written; a user or an access row another administrator changed or removed meanwhile is
// not written over, and a removal of several rows then removes none; an access row under
// removal holds the other administrator's change until the removal ends; a save that
// collided with another session is run whole again and written once.
#include "core/records/user_unit_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "tests/db/db_rows.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {

// What another administrator does between the dialog's read and its save.
enum class Meanwhile { Changed, Deleted };

}  // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestUserUnitWriter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;
    qint64 m_user = 0;              // "budi": unit 001, no consolidated access
    QList<UnitAccessRow> m_access;  // budi's access to 001, 002 and 003, in id order

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    QString userText()
    {
        return value(QStringLiteral("select concat(unit, '|', kons_akses) from sys_user where id = ?"), {m_user})
            .toString();
    }
    QStringList accessUnits()
    {
        QStringList units;
        for (const QVariantList &row :
             rows().rows(QStringLiteral("select unit from ref_unit_user where uid = 'budi' order by unit, id")))
            units << row.first().toString();
        return units;
    }
    UserUnitSettingsRecord settings(const QString &unit, const QString &kons) const
    {
        return {m_user, QStringLiteral("budi"), QStringLiteral("001"), QStringLiteral("N"), unit, kons};
    }
private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        QVERIFY(rows().exec(QStringLiteral(
            "insert into sys_unit (kode, nama) values ('002', 'Cabang Bandung'), ('003', 'Cabang Medan')")));
    }

    void init()
    {
        DbRows db = rows();
        QVERIFY(db.dropCollision());
        QVERIFY(db.exec(QStringLiteral("delete from sys_user where uid = 'budi'")));
        QVERIFY(db.exec(QStringLiteral("delete from ref_unit_user")));
        QVERIFY(db.exec(QStringLiteral("insert into sys_user (nama_depan, uid, uc_type_rec, unit, kons_akses) values "
                                       "('Budi', 'budi', 'U', '001', 'N')")));
        m_user = db.lastInsertId();
        m_access.clear();
        for (const QString &unit : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}) {
            QVERIFY(db.exec(QStringLiteral("insert into ref_unit_user (uid, unit) values ('budi', ?)"), {unit}));
            m_access.append({db.lastInsertId(), QStringLiteral("budi"), unit});
        }
    }

    // The settings, an added unit (the same unit twice is allowed) and a removal.
    void writesWhatTheDialogChanged()
    {
        CountedSave save;
        QVERIFY2(save.runWhole(
                     [&] { WriteUserUnitSettings(save, settings(QStringLiteral("002"), QStringLiteral("Y"))); }),
                 qPrintable(save.failureText()));
        QCOMPARE(userText(), QStringLiteral("002|Y"));

        CountedSave add;
        qint64 id = 0;
        QVERIFY2(add.runWhole([&] { id = WriteUnitAccessAdd(add, QStringLiteral("budi"), QStringLiteral("002")); }),
                 qPrintable(add.failureText()));
        QCOMPARE(value(QStringLiteral("select concat(uid, '|', unit) from ref_unit_user where id = ?"), {id})
                     .toString(),
                 QStringLiteral("budi|002"));
        QCOMPARE(accessUnits(), QStringList({"001", "002", "002", "003"}));

        CountedSave removal;
        QVERIFY2(removal.runWhole([&] {
            WriteUnitAccessRemoval(removal, {m_access.at(2), m_access.at(0)});
        }),
                 qPrintable(removal.failureText()));
        QCOMPARE(accessUnits(), QStringList({"002", "002"}));
    }

    // A user another administrator changed or deleted since the dialog read him keeps
    // what he was given.
    void settingsOverAChangeAreRefused_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("changed meanwhile") << Meanwhile::Changed;
        QTest::newRow("deleted meanwhile") << Meanwhile::Deleted;
    }
    void settingsOverAChangeAreRefused()
    {
        QFETCH(Meanwhile, meanwhile);
        if (meanwhile == Meanwhile::Changed)
            QVERIFY(rows().exec(QStringLiteral("update sys_user set unit = '003' where id = ?"), {m_user}));
        else
            QVERIFY(rows().exec(QStringLiteral("delete from sys_user where id = ?"), {m_user}));
        CountedSave save;
        QVERIFY(
            !save.runWhole([&] { WriteUserUnitSettings(save, settings(QStringLiteral("002"), QStringLiteral("Y"))); }));
        QCOMPARE(save.tries(), 1);
        if (meanwhile == Meanwhile::Changed) {
            QCOMPARE(save.changedMeanwhileText(), RowChangedMeanwhile::changedText());
            QCOMPARE(userText(), QStringLiteral("003|N"));
        } else {
            QVERIFY2(save.changedMeanwhileText().startsWith(RowChangedMeanwhile::deletedText()),
                     qPrintable(save.changedMeanwhileText()));
        }
    }

    // One of the rows ticked was changed or removed by another administrator since the
    // list was read: none of them is removed.
    void aRemovalOverAChangeRemovesNone_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::newRow("row changed meanwhile") << Meanwhile::Changed;
        QTest::newRow("row removed meanwhile") << Meanwhile::Deleted;
    }
    void aRemovalOverAChangeRemovesNone()
    {
        QFETCH(Meanwhile, meanwhile);
        if (meanwhile == Meanwhile::Changed)
            QVERIFY(
                rows().exec(QStringLiteral("update ref_unit_user set unit = '009' where id = ?"), {m_access.at(2).id}));
        else
            QVERIFY(rows().exec(QStringLiteral("delete from ref_unit_user where id = ?"), {m_access.at(2).id}));
        const QStringList before = accessUnits();
        CountedSave save;
        QVERIFY(!save.runWhole([&] { WriteUnitAccessRemoval(save, m_access); }));
        QVERIFY(!save.changedMeanwhileText().isEmpty());
        QCOMPARE(accessUnits(), before);
    }

    // An access row under removal is held until the removal ends: the other
    // administrator's change of it waits (here it gives up after a second), and once the
    // removal is committed there is nothing left for it to change.
    void aRowUnderRemovalWaitsForIt()
    {
        CountedSave save;  // its transaction stays open until finish()
        WriteUnitAccessRemoval(save, {m_access.at(1)});
        QCOMPARE(save.errors(), 0);
        DbRows other = rows();
        QVERIFY(!other.execWaitingBriefly(QStringLiteral("update ref_unit_user set unit = '009' where id = ?"),
                                          {m_access.at(1).id}));
        QVERIFY2(other.error().contains(QStringLiteral("Lock wait timeout")), qPrintable(other.error()));
        QVERIFY(save.finish());
        QCOMPARE(accessUnits(), QStringList({"001", "003"}));
    }

    // The settings and a removal collide with another session: each is run whole again
    // and written once.
    void aCollisionRunsTheWholeSaveAgain()
    {
        DbRows db = rows();
        QVERIFY2(db.armCollision(QStringLiteral("update"), QStringLiteral("sys_user")), qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        CountedSave save;
        QVERIFY2(save.runWhole(
                     [&] { WriteUserUnitSettings(save, settings(QStringLiteral("003"), QStringLiteral("Y"))); }),
                 qPrintable(save.failureText()));
        QCOMPARE(save.tries(), 2);
        QCOMPARE(userText(), QStringLiteral("003|Y"));

        QVERIFY2(db.armCollision(QStringLiteral("delete"), QStringLiteral("ref_unit_user")), qPrintable(db.error()));
        DbQuery(RequireKoneksi(), QStringLiteral("set @test_collide = 1")).execute();
        CountedSave removal;
        QVERIFY2(removal.runWhole([&] {
            WriteUnitAccessRemoval(removal, {m_access.at(0), m_access.at(1)});
        }),
                 qPrintable(removal.failureText()));
        QCOMPARE(removal.tries(), 2);
        QCOMPARE(accessUnits(), QStringList({"003"}));
    }

    void cleanupTestCase() { QVERIFY(rows().dropCollision()); }
};

QTEST_MAIN(TestUserUnitWriter)
#include "test_user_unit_writer.moc"
