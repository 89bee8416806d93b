// The counted save meeting other workstations on the real server. Another workstation is a
// session of its own, opened and used in a thread of its own, that holds rows the
// program's save needs: a deadlock the server resolves by rolling the program's
// transaction back, a lock wait that times out, a trigger's refusal that leaves the
// transaction running. A COMMIT whose connection drops goes through a proxy that cuts the
// connection after the server has written the commit, or before the server sees it.
#include "core/records/counted_save.h"

#include "core/records/sql_utils.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/data/statement_waiter.h"
#include "platform/data/transaction.h"
#include "tests/support/commit_cutting_proxy.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A one-way signal between the test and the other workstation's thread.
class Flag
{
public:
    void raise()
    {
        {
            std::lock_guard lock(m_mutex);
            m_raised = true;
        }
        m_changed.notify_all();
    }
    bool isRaised()
    {
        std::lock_guard lock(m_mutex);
        return m_raised;
    }
    // False when it was not raised within the limit.
    bool wait(std::chrono::milliseconds limit = 20s)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_raised; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

// Another workstation: a connection of its own to the test database, made, used and
// removed in a thread of its own, running a script of statements. The first statement
// that fails is kept (failure()) and ends the script's statements.
class OtherWorkstation
{
public:
    using Script = std::function<void(OtherWorkstation &)>;

    OtherWorkstation(const TestDatabase &database, Script script)
        : m_name(QStringLiteral("other_workstation_%1").arg(++s_count))
    {
        const TestServer server = database.server();
        const QString databaseName = database.name();
        m_thread = std::thread([this, server, databaseName, script = std::move(script)] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
                db.setHostName(server.host);
                db.setPort(server.port);
                db.setUserName(server.user);
                db.setPassword(server.password);
                db.setDatabaseName(databaseName);
                if (!db.open()) {
                    m_failure = db.lastError().text();
                } else {
                    m_query = std::make_unique<QSqlQuery>(db);
                    script(*this);
                    m_query.reset();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(m_name);
        });
    }
    ~OtherWorkstation() { join(); }

    // In the script: runs one statement unless an earlier one failed.
    bool exec(const QString &sql)
    {
        if (!m_failure.isEmpty() || !m_query)
            return false;
        if (m_query->exec(sql))
            return true;
        m_failure = sql + QStringLiteral(": ") + m_query->lastError().text();
        return false;
    }
    // In the script: waits until another session on this test's database (tests running
    // at the same time have databases of their own) runs a statement that matches `where`
    // (a condition on information_schema.processlist), or until `gaveUp` is raised.
    bool waitUntilRunning(const QString &where, Flag *gaveUp = nullptr)
    {
        const QString sql = QStringLiteral("select count(*) from information_schema.processlist "
                                           "where id <> connection_id() and db = database() and (%1)")
                                .arg(where);
        const QDeadlineTimer deadline(20s);
        while (m_failure.isEmpty() && !deadline.hasExpired() && !(gaveUp && gaveUp->isRaised())) {
            if (!m_query->exec(sql)) {
                m_failure = m_query->lastError().text();
                return false;
            }
            if (m_query->next() && m_query->value(0).toInt() > 0)
                return true;
            QThread::yieldCurrentThread();
        }
        if (m_failure.isEmpty() && !(gaveUp && gaveUp->isRaised()))
            m_failure = QStringLiteral("no session ever ran: ") + where;
        return false;
    }

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // After join(): the first failure, empty when every statement ran.
    QString failure() const { return m_failure; }

private:
    static inline int s_count = 0;
    QString m_name;
    std::unique_ptr<QSqlQuery> m_query;  // lives in the thread
    QString m_failure;
    std::thread m_thread;
};

// A step of the program's save: one statement on the shared connection.
void exec(const QString &sql)
{
    DbQuery q(RequireKoneksi(), sql);
    q.execute();
}

qint64 programConnectionId()
{
    DbQuery id(RequireKoneksi(), QStringLiteral("select connection_id()"));
    id.open();
    return id.value(0).toLongLong();
}

// The program's save of the deadlock and lock-wait cases: rows 1 and 2 of t changed, a
// row added; each step noted in `ran` as "<try>:<row>".
void writeTheSave(CountedSave &save, int tryNumber, QStringList &ran)
{
    const QList<std::pair<QString, QString>> steps = {
        {QStringLiteral("p1"), QStringLiteral("update t set nama = 'p1' where id = 1")},
        {QStringLiteral("p2"), QStringLiteral("update t set nama = 'p2' where id = 2")},
        {QStringLiteral("p3"), QStringLiteral("insert into t (nama) values ('p3')")},
    };
    for (const auto &[name, sql] : steps)
        save.run([&] {
            ran << QStringLiteral("%1:%2").arg(tryNumber).arg(name);
            exec(sql);
        });
}

}  // namespace

class TestSaveCollisions : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    std::unique_ptr<SharedConnection> m_shared;

    QVariant observed(const QString &sql)
    {
        QSqlQuery q(m_db.connection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("failed: ") + q.lastError().text();
        return q.value(0);
    }
    QString nameOfRow(int id)
    {
        return observed(QStringLiteral("select nama from t where id = %1").arg(id)).toString();
    }
    int count(const QString &where) { return observed(QStringLiteral("select count(*) from ") + where).toInt(); }

    // The other side of the deadlock: it changes many rows (its transaction weighs more,
    // so the server gives the program's up), takes row 2, and once the program's save
    // waits for row 2 it asks for row 1, which the program holds.
    std::unique_ptr<OtherWorkstation> startDeadlockPartner(qint64 program, Flag &holdsRow2)
    {
        return std::make_unique<OtherWorkstation>(m_db, [program, &holdsRow2](OtherWorkstation &other) {
            other.exec(QStringLiteral("begin"));
            other.exec(QStringLiteral("update beban set n = n + 1"));
            other.exec(QStringLiteral("update t set nama = 'lain' where id = 2"));
            holdsRow2.raise();
            other.waitUntilRunning(QStringLiteral("id = %1 and info like 'update t set nama = ''p2''%'").arg(program));
            other.exec(QStringLiteral("update t set nama = 'lain' where id = 1"));
            other.exec(QStringLiteral("commit"));
        });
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
        // The many rows the other workstation changes before it collides.
        QVERIFY(q.exec(QStringLiteral("create table beban (id int primary key, n int not null) engine=InnoDB")));
        QVERIFY(q.exec(QStringLiteral("insert into beban (id, n) select seq, 0 from seq_1_to_200")));
    }
    void init()
    {
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("delete from t")));
        QVERIFY(q.exec(QStringLiteral("insert into t (id, nama) values (1, 'a'), (2, 'b')")));
        QVERIFY(q.exec(QStringLiteral("delete from sys_save_token")));
        QVERIFY(q.exec(QStringLiteral("update beban set n = 0")));
        m_shared.reset();
        m_shared = std::make_unique<SharedConnection>();
        KV_OPEN_SHARED_CONNECTION(*m_shared, m_db);
    }
    void cleanupTestCase() { m_shared.reset(); }

    // The server picks the program's transaction as the deadlock's victim and rolls it
    // back. The step that met it counts; no later step runs; the program sends nothing
    // more of the save, so nothing of it is committed alone; the user reads that others
    // hold the data.
    void aDeadlockStopsTheSaveAndNothingIsWrittenAlone()
    {
        Flag holdsRow2;
        auto other = startDeadlockPartner(programConnectionId(), holdsRow2);
        QVERIFY(holdsRow2.wait());
        QStringList ran;
        CountedSave save;
        writeTheSave(save, 1, ran);
        other->join();
        QVERIFY2(other->failure().isEmpty(), qPrintable(other->failure()));

        QCOMPARE(ran, QStringList({"1:p1", "1:p2"}));
        QCOMPARE(save.errors(), 1);
        QVERIFY(save.stopped());
        QVERIFY(save.collided());
        TransactionManager &transactions = RequireKoneksi().transactions();
        QVERIFY(transactions.isActive());
        QVERIFY(transactions.isGoneOnServer());
        QCOMPARE(transactions.goneCode(), 1213);
        // The other workstation's work stands; the program's first step was undone with
        // its transaction, and its token with it.
        QCOMPARE(nameOfRow(1), QStringLiteral("lain"));
        QCOMPARE(nameOfRow(2), QStringLiteral("lain"));
        QCOMPARE(count(QStringLiteral("t where nama like 'p%'")), 0);
        QCOMPARE(count(QStringLiteral("sys_save_token")), 0);

        // While the save's transaction is open, any statement on the connection is
        // refused before it is sent: on the server it would be committed by itself.
        int refusedWith = 0;
        try {
            exec(QStringLiteral("insert into t (nama) values ('sendiri')"));
        } catch (const DbError &error) {
            refusedWith = error.code();
        }
        QCOMPARE(refusedWith, 1213);
        QCOMPARE(count(QStringLiteral("t where nama = 'sendiri'")), 0);

        QVERIFY(!save.finish());
        QCOMPARE(save.failureText(), CountedSave::countText(1) + u'\r' + ErrorTexts::rowLocked());
        QVERIFY(!transactions.isActive());
        QVERIFY(!transactions.isGoneOnServer());
        // The save is over: the connection runs statements again.
        exec(QStringLiteral("insert into t (nama) values ('nanti')"));
        QCOMPARE(count(QStringLiteral("t where nama = 'nanti'")), 1);
    }

    // The same deadlock under runWhole: the second try runs the whole save on a fresh
    // transaction after the other workstation committed, and it is written once.
    void aDeadlockedSaveRunsWholeAgainAndIsWrittenOnce()
    {
        Flag holdsRow2;
        auto other = startDeadlockPartner(programConnectionId(), holdsRow2);
        QVERIFY(holdsRow2.wait());
        QStringList ran;
        CountedSave save;
        int tryNumber = 0;
        const bool saved = save.runWhole([&] { writeTheSave(save, ++tryNumber, ran); });
        other->join();
        QVERIFY2(other->failure().isEmpty(), qPrintable(other->failure()));

        QVERIFY2(saved, qPrintable(save.failureText()));
        QVERIFY(save.saved());
        QCOMPARE(save.tries(), 2);
        QCOMPARE(ran, QStringList({"1:p1", "1:p2", "2:p1", "2:p2", "2:p3"}));
        QCOMPARE(nameOfRow(1), QStringLiteral("p1"));
        QCOMPARE(nameOfRow(2), QStringLiteral("p2"));
        QCOMPARE(count(QStringLiteral("t where nama = 'p3'")), 1);
        QCOMPARE(count(QStringLiteral("sys_save_token")), 1);                         // the first try's was undone
        QCOMPARE(observed(QStringLiteral("select sum(n) from beban")).toInt(), 200);  // the other's, once
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // A save that joined an outer transaction is not run again by itself when the server
    // gives the transaction up: the outer work is gone with it, so the outer commit fails
    // and nothing of either is written.
    void aJoinedSaveThatDeadlocksFailsTheOuterTransaction()
    {
        Flag holdsRow2;
        auto other = startDeadlockPartner(programConnectionId(), holdsRow2);
        QVERIFY(holdsRow2.wait());
        TransactionGuard outer(RequireKoneksi().transactions());
        exec(QStringLiteral("insert into t (nama) values ('luar')"));
        QStringList ran;
        int tryNumber = 0;
        {
            CountedSave inner;
            QVERIFY(!inner.runWhole([&] { writeTheSave(inner, ++tryNumber, ran); }));
            QCOMPARE(inner.tries(), 1);
            QVERIFY(inner.collided());
        }
        other->join();
        QVERIFY2(other->failure().isEmpty(), qPrintable(other->failure()));
        QCOMPARE(ran, QStringList({"1:p1", "1:p2"}));
        QVERIFY_THROWS_EXCEPTION(DbError, exec(QStringLiteral("insert into t (nama) values ('sendiri')")));
        QVERIFY(!outer.commit());
        QVERIFY(!RequireKoneksi().transactions().isActive());
        QCOMPARE(count(QStringLiteral("t where nama in ('luar', 'sendiri') or nama like 'p%'")), 0);
        QCOMPARE(nameOfRow(1), QStringLiteral("lain"));
    }

    // A lock wait that times out (the server keeps the transaction, only the statement is
    // undone): the save stops at that step and runWhole runs it again. When the other
    // workstation lets go after the first try the save is written; when it never lets go
    // the user reads, after the last try, that others are saving the same data.
    void aLockWaitTimeoutIsRetried_data()
    {
        QTest::addColumn<int>("releasedBeforeTry");  // 0: held through every try
        QTest::addColumn<bool>("saved");
        QTest::newRow("let go after the first try") << 2 << true;
        QTest::newRow("held through every try") << 0 << false;
    }
    void aLockWaitTimeoutIsRetried()
    {
        QFETCH(int, releasedBeforeTry);
        QFETCH(bool, saved);
        exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        Flag holdsRow1;
        Flag release;
        Flag released;
        OtherWorkstation other(m_db, [&](OtherWorkstation &session) {
            session.exec(QStringLiteral("begin"));
            session.exec(QStringLiteral("update t set nama = 'lain' where id = 1"));
            holdsRow1.raise();
            release.wait();
            session.exec(QStringLiteral("commit"));
            released.raise();
        });
        QVERIFY(holdsRow1.wait());

        QStringList ran;
        QList<bool> goneAfterTry;
        CountedSave save;
        int tryNumber = 0;
        const bool written = save.runWhole([&] {
            if (++tryNumber == releasedBeforeTry) {
                release.raise();
                QVERIFY(released.wait());
            }
            writeTheSave(save, tryNumber, ran);
            goneAfterTry << RequireKoneksi().transactions().isGoneOnServer();
        });
        release.raise();
        other.join();
        QVERIFY2(other.failure().isEmpty(), qPrintable(other.failure()));

        QCOMPARE(written, saved);
        // The server did not give the transaction up after the lock wait.
        QCOMPARE(goneAfterTry, QList<bool>(save.tries(), false));
        if (saved) {
            QCOMPARE(save.tries(), 2);
            QCOMPARE(ran, QStringList({"1:p1", "2:p1", "2:p2", "2:p3"}));
            QCOMPARE(nameOfRow(1), QStringLiteral("p1"));
            QCOMPARE(nameOfRow(2), QStringLiteral("p2"));
            QCOMPARE(count(QStringLiteral("t where nama = 'p3'")), 1);
            QCOMPARE(count(QStringLiteral("sys_save_token")), 1);
        } else {
            QCOMPARE(save.tries(), CountedSave::maxTries);
            QStringList eachTry;
            for (int i = 1; i <= CountedSave::maxTries; ++i)
                eachTry << QStringLiteral("%1:p1").arg(i);
            QCOMPARE(ran, eachTry);
            QVERIFY(save.collided());
            QCOMPARE(save.reasons(), QStringList{ErrorTexts::savedByOthers()});
            QVERIFY(save.failureText().endsWith(u'\r' + ErrorTexts::savedByOthers()));
            QCOMPARE(nameOfRow(1), QStringLiteral("lain"));  // the other's, released at the end
            QCOMPARE(nameOfRow(2), QStringLiteral("b"));
            QCOMPARE(count(QStringLiteral("t where nama like 'p%'")), 0);
            QCOMPARE(count(QStringLiteral("sys_save_token")), 0);
        }
        QVERIFY(!RequireKoneksi().transactions().isActive());
    }

    // A trigger's refusal undoes only its statement: the server says the transaction
    // still runs, so the save goes on to its later steps, and it is not a collision to
    // run again.
    void aRefusedTriggerStepLeavesTheTransactionRunning()
    {
        QStringList ran;
        int inTransaction = -1;
        bool goneAfterRefusal = true;
        CountedSave save;
        const bool written = save.runWhole([&] {
            save.run([&] {
                ran << QStringLiteral("a");
                exec(QStringLiteral("insert into t (nama) values ('c')"));
            });
            save.run([&] {
                ran << QStringLiteral("tolak");
                exec(QStringLiteral("insert into t (nama) values ('tolak')"));
            });
            goneAfterRefusal = RequireKoneksi().transactions().isGoneOnServer();
            save.run([&] {
                ran << QStringLiteral("d");
                DbQuery asked(RequireKoneksi(), QStringLiteral("select @@in_transaction"));
                asked.open();
                inTransaction = asked.value(0).toInt();
                exec(QStringLiteral("insert into t (nama) values ('d')"));
            });
        });
        QVERIFY(!written);
        QVERIFY(!goneAfterRefusal);
        QCOMPARE(inTransaction, 1);
        QCOMPARE(ran, QStringList({"a", "tolak", "d"}));
        QCOMPARE(save.tries(), 1);
        QVERIFY(!save.collided());
        QCOMPARE(save.failureText(), CountedSave::countText(1) + QStringLiteral("\rNama ini ditolak."));
        QCOMPARE(count(QStringLiteral("t where nama in ('c', 'd')")), 0);
        QCOMPARE(count(QStringLiteral("sys_save_token")), 0);
    }

    // The server ends the save's transaction and no statement hears of it, as a cluster
    // does when another node's write aborts it while a prepared SELECT runs (here a ROLLBACK
    // sent behind the save's back stands in for that). What the save sends afterwards must
    // not be written on its own: it waits in a new transaction, the save finds its token
    // gone before COMMIT, rolls back and runs whole again; when the transaction is ended on
    // every try, the user reads that others were saving the same data, and nothing is
    // written. Between saves the connection reads what others committed meanwhile.
    void aTransactionEndedUnnoticedIsRunAgainWhole_data()
    {
        QTest::addColumn<int>("endedOnTries");  // on tries 1..endedOnTries
        QTest::addColumn<bool>("saved");
        QTest::newRow("on the first try") << 1 << true;
        QTest::newRow("on every try") << CountedSave::maxTries << false;
    }
    void aTransactionEndedUnnoticedIsRunAgainWhole()
    {
        QFETCH(int, endedOnTries);
        QFETCH(bool, saved);
        QStringList ran;
        CountedSave save;
        int tryNumber = 0;
        const bool written = save.runWhole([&] {
            ++tryNumber;
            save.run([&] { exec(QStringLiteral("update t set nama = 'p1' where id = 1")); });
            if (tryNumber <= endedOnTries)
                save.run([] { exec(QStringLiteral("rollback")); });
            save.run([&] {
                ran << QStringLiteral("%1:p3").arg(tryNumber);
                exec(QStringLiteral("insert into t (nama) values ('p3')"));
            });
        });

        QCOMPARE(written, saved);
        QCOMPARE(save.tries(), saved ? endedOnTries + 1 : CountedSave::maxTries);
        QCOMPARE(ran.size(), save.tries());
        QCOMPARE(count(QStringLiteral("t where nama = 'p3'")), saved ? 1 : 0);
        QCOMPARE(nameOfRow(1), saved ? QStringLiteral("p1") : QStringLiteral("a"));
        QCOMPARE(count(QStringLiteral("sys_save_token")), saved ? 1 : 0);
        if (!saved)
            QCOMPARE(save.failureText(), CountedSave::countText(1) + u'\r' + ErrorTexts::savedByOthers());
        QVERIFY(!RequireKoneksi().transactions().isActive());

        // Back in autocommit: a read holds no snapshot, and sees another session's commit.
        DbQuery autocommit(RequireKoneksi(), QStringLiteral("select @@autocommit"));
        autocommit.open();
        QCOMPARE(autocommit.value(0).toInt(), 1);
        const auto rowsSeen = [] {
            DbQuery rows(RequireKoneksi(), QStringLiteral("select count(*) from t"));
            rows.open();
            return rows.value(0).toInt();
        };
        const int before = rowsSeen();
        OtherWorkstation other(m_db, [](OtherWorkstation &session) {
            session.exec(QStringLiteral("insert into t (nama) values ('lain')"));
        });
        other.join();
        QVERIFY2(other.failure().isEmpty(), qPrintable(other.failure()));
        QCOMPARE(rowsSeen(), before + 1);
    }

    // The program's connection goes through a proxy that cuts it at the COMMIT. The server
    // is waited for (the program's notice of a long wait shows) while it cannot be reached,
    // as while it restarts; once the connection is open again (straight to the server),
    // the save's token tells whether the commit was written, and the user is told so
    // plainly. Only when the server stays away for the whole wait is the user told that it
    // is not known, under a headline that does not say the save failed.
    void aCommitWhoseConnectionDropsTellsTheTruth_data()
    {
        QTest::addColumn<CommitCuttingProxy::AtCommit>("atCommit");
        QTest::addColumn<int>("serverBackAfterMs");  // -1: not within the wait
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("failureText");
        QTest::addColumn<int>("rowsWritten");
        const QString notSaved = CountedSave::countText(1) + u'\r' + ErrorTexts::connectionLost();
        QTest::newRow("written, answer lost")
            << CommitCuttingProxy::AtCommit::AnswerWithheld << 0 << true << QString() << 2;
        QTest::newRow("not written, commit lost")
            << CommitCuttingProxy::AtCommit::Dropped << 0 << false << notSaved << 0;
        QTest::newRow("written, server back within the wait")
            << CommitCuttingProxy::AtCommit::AnswerWithheld << 3000 << true << QString() << 2;
        QTest::newRow("not written, server back within the wait")
            << CommitCuttingProxy::AtCommit::Dropped << 3000 << false << notSaved << 0;
        QTest::newRow("written, server away for the whole wait")
            << CommitCuttingProxy::AtCommit::AnswerWithheld << -1 << false
            << CountedSave::unknownText() + u'\r' + ErrorTexts::commitUnknown() << 2;
    }
    void aCommitWhoseConnectionDropsTellsTheTruth()
    {
        QFETCH(CommitCuttingProxy::AtCommit, atCommit);
        QFETCH(int, serverBackAfterMs);
        QFETCH(bool, saved);
        QFETCH(QString, failureText);
        QFETCH(int, rowsWritten);
        CommitCuttingProxy proxy(m_db.server().host, m_db.server().port, atCommit);
        QVERIFY2(proxy.start(), qPrintable(proxy.errorText()));
        DbConnection &program = RequireKoneksi();
        OpenThroughProxy(program, proxy, SharedConnection::settingsFor(m_db), serverBackAfterMs);
        QList<bool> notices;
        StatementWaiter::setLongWaitNotice([&notices](bool shown) { notices << shown; });
        const auto noNotice = qScopeGuard([] { StatementWaiter::setLongWaitNotice({}); });

        CountedSave save;
        save.run([] { exec(QStringLiteral("insert into t (nama) values ('c')")); });
        save.run([] { exec(QStringLiteral("insert into t (nama) values ('d')")); });
        QCOMPARE(save.errors(), 0);
        QElapsedTimer clock;
        clock.start();
        const bool written = save.finish();
        const qint64 waited = clock.elapsed();

        // The driver sent the text COMMIT, and the proxy cut there.
        QCOMPARE(proxy.commitsSeen(), 1);
        if (atCommit == CommitCuttingProxy::AtCommit::AnswerWithheld)
            QCOMPARE(proxy.withheldAnswer(), CommitCuttingProxy::ServerAnswer::Ok);
        QCOMPARE(written, saved);
        QCOMPARE(save.saved(), saved);
        QCOMPARE(save.commitUnknown(), serverBackAfterMs < 0);
        if (saved)
            QVERIFY(save.reasons().isEmpty());
        else
            QCOMPARE(save.failureText(), failureText);
        // Whatever headline the window gives, an unknown outcome is not called a failure.
        if (save.commitUnknown())
            QVERIFY(save.failureText(QStringLiteral("Pembayaran gagal. Coba lagi..."))
                        .startsWith(CountedSave::unknownText()));
        QCOMPARE(count(QStringLiteral("t where nama in ('c', 'd')")), rowsWritten);
        QCOMPARE(count(QStringLiteral("sys_save_token")), rowsWritten > 0 ? 1 : 0);
        QVERIFY(!program.transactions().isActive());
        // A wait of seconds showed the program's notice, and took it away again.
        if (serverBackAfterMs != 0) {
            QVERIFY2(waited >= qMin(serverBackAfterMs < 0 ? CountedSave::tokenWaitSeconds * 1000 : serverBackAfterMs,
                                    CountedSave::tokenWaitSeconds * 1000)
                             - 100,
                     qPrintable(QString::number(waited)));
            QCOMPARE(notices.value(0), true);
            QCOMPARE(notices.last(), false);
        }

        // Where the server is back, the connection is open again, straight to the server,
        // and the next save is written.
        QCOMPARE(!program.isLost(), serverBackAfterMs >= 0);
        if (serverBackAfterMs >= 0) {
            // The look-up's own lock wait does not stay on the session.
            DbQuery wait(program,
                         QStringLiteral("select @@session.innodb_lock_wait_timeout = "
                                        "@@global.innodb_lock_wait_timeout"));
            wait.open();
            QCOMPARE(wait.value(0).toInt(), 1);
            CountedSave next;
            next.run([] { exec(QStringLiteral("insert into t (nama) values ('e')")); });
            QVERIFY(next.finish());
            QCOMPARE(count(QStringLiteral("t where nama = 'e'")), 1);
        }
    }

    // The COMMIT is late in the network: the program's side of the connection is gone
    // while the server has not received it yet, and it arrives while the program looks
    // its token up. The lookup waits for the old session's transaction to end and reads
    // what it left: the user is told the save was written, as it was.
    void aCommitStillOnItsWayIsWaitedFor()
    {
        CommitCuttingProxy proxy(m_db.server().host, m_db.server().port, CommitCuttingProxy::AtCommit::HeldBack);
        QVERIFY2(proxy.start(), qPrintable(proxy.errorText()));
        const ConnectionSettings direct = SharedConnection::settingsFor(m_db);
        ConnectionSettings viaProxy = direct;
        viaProxy.server = QStringLiteral("127.0.0.1");
        viaProxy.port = proxy.port();
        DbConnection &program = RequireKoneksi();
        program.open(viaProxy);
        program.setReopenSource([direct] { return std::optional(direct); });

        // Another session watches for the lookup and lets the COMMIT arrive meanwhile.
        Flag finished;
        OtherWorkstation watcher(m_db, [&](OtherWorkstation &session) {
            if (session.waitUntilRunning(QStringLiteral(
                                             "info like '%from sys_save_token where token%lock in share mode%'"),
                                         &finished))
                proxy.releaseHeldCommit();
        });
        CountedSave save;
        save.run([] { exec(QStringLiteral("insert into t (nama) values ('c')")); });
        save.run([] { exec(QStringLiteral("insert into t (nama) values ('d')")); });
        const bool written = save.finish();
        finished.raise();
        watcher.join();
        QVERIFY2(watcher.failure().isEmpty(), qPrintable(watcher.failure()));
        // Had the lookup not waited, the COMMIT arrives now, after the user was told.
        proxy.releaseHeldCommit();
        QCOMPARE(proxy.withheldAnswer(10000), CommitCuttingProxy::ServerAnswer::Ok);

        QCOMPARE(count(QStringLiteral("t where nama in ('c', 'd')")), 2);
        QVERIFY2(written, qPrintable(save.failureText()));
        QVERIFY(save.reasons().isEmpty());
    }
};

QTEST_MAIN(TestSaveCollisions)
#include "test_save_collisions.moc"
