// The counted save on the real server: what it counts, what it tells the user beside the
// count, and that nothing stays after any failure. The outages are real: the program's
// session is ended on the server (KILL) before or during the save.
#include "core/records/counted_save.h"

#include "core/records/sql_utils.h"
#include "platform/data/app_error.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/data/transaction.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <optional>

namespace {

void insertRow(const QString &nama)
{
    DbQuery q(RequireKoneksi(), QStringLiteral("insert into t (nama) values (:nama)"));
    q.bind(QStringLiteral("nama"), nama);
    q.execute();
}

}  // namespace

class TestCountedSave : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    std::unique_ptr<SharedConnection> m_shared;

    int committedRows()
    {
        QSqlQuery q(m_db.connection());
        if (!q.exec(QStringLiteral("select count(*) from t")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // Ends the program's session on the server, as a restart or a network cut would.
    void killProgramSession()
    {
        DbQuery id(RequireKoneksi(), QStringLiteral("select connection_id()"));
        id.open();
        QSqlQuery kill(m_db.connection());
        QVERIFY(kill.exec(QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong())));
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("create table t (id int auto_increment primary key, nama varchar(10)) "
                                      "engine=InnoDB")));
        // The table of the saves' tokens, as db/010_tables.sql makes it.
        QVERIFY(q.exec(QStringLiteral("create table sys_save_token (token bigint not null primary key, "
                                      "dibuat timestamp not null default current_timestamp) engine=InnoDB")));
        QVERIFY(q.exec(QStringLiteral(
            "create trigger t_refuse before insert on t for each row "
            "if new.nama = 'tolak' then signal sqlstate '45000' set message_text = 'Nama ini ditolak.'; end if")));
    }
    // A fresh program connection for each case: some cases end it.
    void init()
    {
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("delete from t")));
        m_shared.reset();
        m_shared = std::make_unique<SharedConnection>();
        KV_OPEN_SHARED_CONNECTION(*m_shared, m_db);
    }
    void cleanupTestCase() { m_shared.reset(); }

    // Which steps fail, how many are counted, what the user reads beside the count.
    void stepsAreCountedWithTheirReasons_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("text");
        const QString refused = QStringLiteral("Nama ini ditolak.");
        QTest::newRow("all written") << QStringList{"a", "b", "c"} << 0 << QString();
        // Each refused step counts, the later ones are still tried; the refusal once.
        QTest::newRow("two refused by the database")
            << QStringList{"tolak", "b", "tolak"} << 2 << CountedSave::countText(2) + u'\r' + refused;
        // A value too long for its column: counted, with the plain reason naming the column.
        QTest::newRow("too long for its column") << QStringList{"a", "terlalu panjang"} << 1
                                                 << CountedSave::countText(1) + u'\r'
                + QStringLiteral("Isian terlalu panjang untuk disimpan (kolom nama). Perpendek isiannya, lalu "
                                 "simpan lagi.");
    }
    void stepsAreCountedWithTheirReasons()
    {
        QFETCH(QStringList, names);
        QFETCH(int, errors);
        QFETCH(QString, text);
        int tried = 0;
        {
            CountedSave save;
            for (const QString &nama : names)
                save.run([&] {
                    ++tried;
                    insertRow(nama);
                });
            QCOMPARE(save.finish(), errors == 0);
            QCOMPARE(save.errors(), errors);
            QCOMPARE(tried, names.size());
            if (errors > 0)
                QCOMPARE(save.failureText(), text);
        }
        QCOMPARE(committedRows(), errors == 0 ? names.size() : 0);
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // The hook of the changed-meanwhile check: its refusal stops the save and is shown.
    void aRefusedCheckStopsTheSave()
    {
        const QString changed = QStringLiteral("Data ini telah diubah oleh pengguna lain.");
        bool laterStepRan = false;
        CountedSave save;
        save.run([] { insertRow(QStringLiteral("a")); });
        QVERIFY(!save.requireUnchanged([&] { throw AppError(changed); }));
        QVERIFY(save.stopped());
        QVERIFY(!save.run([&] { laterStepRan = true; }));
        QVERIFY(!laterStepRan);
        QVERIFY(!save.finish());
        QCOMPARE(save.failureText(), CountedSave::countText(1) + u'\r' + changed);
        QCOMPARE(save.failureText(QStringLiteral("Gagal.")), QStringLiteral("Gagal.\r") + changed);
        QCOMPARE(committedRows(), 0);

        CountedSave unchanged;
        QVERIFY(unchanged.requireUnchanged([] {}));
        unchanged.run([] { insertRow(QStringLiteral("b")); });
        QVERIFY(unchanged.finish());
        QCOMPARE(committedRows(), 1);
    }

    // A save inside a running transaction joins it; its failure leaves the outer one
    // unable to commit.
    void aJoinedSaveFailsTheOuterTransaction()
    {
        TransactionGuard outer(RequireKoneksi().transactions());
        insertRow(QStringLiteral("a"));
        {
            CountedSave inner;
            inner.run([] { insertRow(QStringLiteral("tolak")); });
            QVERIFY(!inner.finish());
        }
        QString failure;
        QVERIFY(!outer.commit(&failure));
        QCOMPARE(failure, TransactionManager::abandonedText());
        QCOMPARE(committedRows(), 0);
    }

    // The outages. A refused begin counts once and nothing after it runs; a connection
    // lost during the save counts the step that found it, and nothing more is sent; a
    // commit on a dead session counts one. Each time the user reads that the connection
    // was lost, so that he tries again.
    void anOutageIsCountedOnceAndSaysSo_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("stepsRun");
        QTest::newRow("before the begin") << "begin" << 0;
        QTest::newRow("between two steps") << "step" << 1;
        QTest::newRow("before the commit") << "commit" << 3;
    }
    void anOutageIsCountedOnceAndSaysSo()
    {
        QFETCH(QString, when);
        QFETCH(int, stepsRun);
        if (when == QLatin1String("begin"))
            killProgramSession();
        // The connection can be opened again (the enabled profile): a commit that lost
        // its connection is looked up there, and found not written.
        RequireKoneksi().setReopenSource([this] { return std::optional(SharedConnection::settingsFor(m_db)); });
        int ran = 0;
        {
            CountedSave save;
            const QStringList names = {"a", "b", "c"};
            for (const QString &nama : names) {
                save.run([&] {
                    ++ran;
                    insertRow(nama);
                });
                if (when == QLatin1String("step") && ran == 1)
                    killProgramSession();
            }
            if (when == QLatin1String("commit"))
                killProgramSession();
            QVERIFY(!save.finish());
            QCOMPARE(save.errors(), 1);
            QCOMPARE(save.failureText(), CountedSave::countText(1) + u'\r' + ErrorTexts::connectionLost());
        }
        // The step that found the outage ran, the ones after it did not.
        QCOMPARE(ran, when == QLatin1String("step") ? 2 : stepsRun);
        QCOMPARE(committedRows(), 0);
        QVERIFY(!RequireKoneksi().transactions().isActive());
        // The next action opens the connection again and saves.
        QVERIFY(ReopenLostKoneksi());
        CountedSave again;
        again.run([] { insertRow(QStringLiteral("d")); });
        QVERIFY(again.finish());
        QCOMPARE(committedRows(), 1);
    }
};

QTEST_MAIN(TestCountedSave)
#include "test_counted_save.moc"
