// Saves on a cluster whose transaction the cluster gives up without telling. Another node
// rewrites one row all the time; the program's saves on the first node change the same row,
// read with a prepared SELECT between their writes, and write two rows of their own. When
// the other node's write reaches the first node while the save's prepared SELECT runs, the
// cluster rolls the save's transaction back and the SELECT still returns its rows, with no
// error. Whatever the save sends after that must not be written on its own, and the user
// must not be told "saved" over it: every save is stored whole (its two rows and its token)
// or not at all, and stored exactly when the program said so.
//
// Label `cluster`: it needs the three nodes of scripts/dev-db cluster
// (KV_TEST_CLUSTER=1 bash scripts/test -L cluster). KV_TEST_SILENT_ABORT_SAVES sets how
// many saves run (default 3000).
#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The other node: a session of its own on the second node that rewrites row 1 of `hot`
// in autocommit, one statement after another, until it is stopped.
class RowRewriter
{
public:
    RowRewriter(const TestServer &server, int port, const QString &database, unsigned long pauseMs)
    {
        m_thread = std::thread([this, server, port, database, pauseMs] {
            const QString name = QStringLiteral("row_rewriter");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
                db.setHostName(server.host);
                db.setPort(port);
                db.setUserName(server.user);
                db.setPassword(server.password);
                db.setDatabaseName(database);
                if (!db.open()) {
                    m_failure = db.lastError().text();
                } else {
                    QSqlQuery q(db);
                    // The row is there on this node before the rewriting starts.
                    if (!q.exec(QStringLiteral("set session wsrep_sync_wait = 1"))
                        || !q.exec(QStringLiteral("select n from hot where id = 1")) || !q.next())
                        m_failure =
                            QStringLiteral("the row to rewrite is not on the other node: ") + q.lastError().text();
                    q.exec(QStringLiteral("set session wsrep_sync_wait = 0"));
                    m_ready = true;
                    while (m_failure.isEmpty() && !m_stop) {
                        // A conflict with the program's own commits is expected: go on.
                        if (q.exec(QStringLiteral("update hot set n = n + 1 where id = 1")))
                            ++m_rewrites;
                        if (pauseMs > 0)
                            QThread::msleep(pauseMs);
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            m_ready = true;
        });
        while (!m_ready)
            QThread::msleep(10);
    }
    ~RowRewriter() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    QString failure() const { return m_failure; }
    int rewrites() const { return m_rewrites; }

private:
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_rewrites{0};
    QString m_failure;
};

void run(const QString &sql, const QVariantMap &values)
{
    DbQuery q(RequireKoneksi(), sql);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        q.bind(value.key(), value.value());
    if (sql.startsWith(QStringLiteral("select")))
        q.open();
    else
        q.execute();
}

// One save of the program: the hot row changed, a prepared SELECT, its first row, another
// prepared SELECT, its second row.
void writeTheSave(CountedSave &save, int number)
{
    save.run([&] { run(QStringLiteral("update hot set n = n + 1, save_no = :no where id = 1"), {{"no", number}}); });
    save.run([&] { run(QStringLiteral("select n from hot where id = :id"), {{"id", 1}}); });
    save.run([&] { run(QStringLiteral("insert into part (save_no, part) values (:no, 1)"), {{"no", number}}); });
    save.run([&] { run(QStringLiteral("select count(*) from part where save_no = :no"), {{"no", number}}); });
    save.run([&] { run(QStringLiteral("insert into part (save_no, part) values (:no, 2)"), {{"no", number}}); });
}

}  // namespace

class TestSilentAbort : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    std::unique_ptr<SharedConnection> m_shared;
    int m_otherNodePort = 0;

    int observed(const QString &sql)
    {
        QSqlQuery q(m_db.connection());
        if (!q.exec(sql) || !q.next()) {
            qWarning().noquote() << sql << q.lastError().text();
            return -1;
        }
        return q.value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        // The saves' collisions are expected by the thousand: the log would drown the figures.
        QLoggingCategory::setFilterRules(QStringLiteral("kv.*=false"));
        const QStringList ports = qEnvironmentVariable("KV_TEST_CLUSTER_PORTS").split(u',', Qt::SkipEmptyParts);
        if (ports.size() != 3) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("no cluster: KV_TEST_CLUSTER_PORTS is not set (KV_TEST_CLUSTER=1 bash scripts/test -L cluster)");
            QSKIP("no cluster: KV_TEST_CLUSTER_PORTS is not set (KV_TEST_CLUSTER=1 bash scripts/test -L cluster)");
        }
        m_otherNodePort = ports[1].toInt();
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        QSqlQuery q(m_db.connection());
        // The table of the saves' tokens, as db/010_tables.sql makes it.
        QVERIFY(q.exec(QStringLiteral("create table sys_save_token (token bigint not null primary key, "
                                      "dibuat timestamp not null default current_timestamp) engine=InnoDB")));
        QVERIFY(q.exec(QStringLiteral("create table hot (id int primary key, n bigint not null, save_no int not null) "
                                      "engine=InnoDB")));
        QVERIFY(q.exec(QStringLiteral("insert into hot values (1, 0, 0)")));
        QVERIFY(q.exec(QStringLiteral("create table part (save_no int not null, part int not null, "
                                      "primary key (save_no, part)) engine=InnoDB")));
        m_shared = std::make_unique<SharedConnection>();
        KV_OPEN_SHARED_CONNECTION(*m_shared, m_db);
    }
    void cleanupTestCase() { m_shared.reset(); }

    void everySaveIsStoredWholeOrNotAtAll()
    {
        const int saves = qEnvironmentVariableIntValue("KV_TEST_SILENT_ABORT_SAVES") > 0
            ? qEnvironmentVariableIntValue("KV_TEST_SILENT_ABORT_SAVES")
            : 3000;
        // A rewrite every 10 ms: often enough that hundreds of saves meet it, seldom enough
        // that a save written again after a collision mostly gets through.
        RowRewriter rewriter(m_db.server(), m_otherNodePort, m_db.name(), 10);
        QVERIFY2(rewriter.failure().isEmpty(), qPrintable(rewriter.failure()));

        QSet<int> reportedSaved;
        int retried = 0;
        int refused = 0;
        QElapsedTimer clock;
        clock.start();
        for (int number = 1; number <= saves; ++number) {
            CountedSave save;
            if (save.runWhole([&] { writeTheSave(save, number); }))
                reportedSaved.insert(number);
            else
                ++refused;
            if (save.tries() > 1)
                ++retried;
        }
        rewriter.stop();
        QVERIFY2(rewriter.failure().isEmpty(), qPrintable(rewriter.failure()));

        QSet<int> stored;
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("select distinct save_no from part")));
        while (q.next())
            stored.insert(q.value(0).toInt());
        const int inPart = observed(QStringLiteral(
            "select count(*) from (select save_no from part group by save_no having count(*) <> 2) halves"));
        const int tokens = observed(QStringLiteral("select count(*) from sys_save_token"));
        const QSet<int> storedUntold = stored - reportedSaved;
        const QSet<int> toldButMissing = reportedSaved - stored;
        qInfo("%d saves in %lld ms: %d stored, %d run again after a collision, %d refused; %d rewrites of the row "
              "on the other node; stored in part: %d saves with one row, %d stored without their token, %d stored "
              "but not told saved, %d told saved but missing",
              saves, clock.elapsed(), int(stored.size()), retried, refused, rewriter.rewrites(), inPart,
              int(stored.size()) - tokens, int(storedUntold.size()), int(toldButMissing.size()));

        // The other node's writes met the saves: without it the test shows nothing.
        QVERIFY2(retried > 0, "no save collided with the other node's writes");
        QCOMPARE(inPart, 0);
        // Each stored save was committed with its own token: a part committed on its own
        // after the transaction was gone would have none.
        QCOMPARE(tokens, int(stored.size()));
        QVERIFY2(storedUntold.isEmpty(), "a save reported as not saved was stored");
        QVERIFY2(toldButMissing.isEmpty(), "a save reported as saved was not stored");
    }
};

QTEST_GUILESS_MAIN(TestSilentAbort)
#include "test_silent_abort.moc"
