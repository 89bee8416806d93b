// The transaction manager and guard against the real server: one transaction that
// joined begins share, rollback by the guard, and a commit that fails for real (the
// server ends the session) reported as a failure.
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/transaction.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Runs on the connection under test, so the row belongs to whatever transaction that connection's
// manager has open.
void insertRow(DbConnection &c, const QString &nama)
{
    DbQuery q(c, QStringLiteral("insert into t (nama) values (:nama)"));
    q.bind(QStringLiteral("nama"), nama);
    q.execute();
}

// The server's id for this connection's session, which killSession uses from the fixture's
// separate connection.
qint64 sessionId(DbConnection &c)
{
    DbQuery q(c, QStringLiteral("select connection_id()"));
    q.open();
    return q.value(0).toLongLong();
}

}  // namespace

// m_db's own connection is a second session, so it sees only committed rows; the connections
// opened in the tests are the ones whose transactions are checked.
class TestTransactions : public QObject
{
    Q_OBJECT
    TestDatabase m_db;

    // Rows as another session sees them (the fixture's own connection).
    int committedRows()
    {
        QSqlQuery q(m_db.connection());
        // -1 on a failed query or a missing row, so a comparison with 0 or 1 fails instead of
        // passing.
        if (!q.exec(QStringLiteral("select count(*) from t")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    void killSession(qint64 id)
    {
        QSqlQuery q(m_db.connection());
        // KILL CONNECTION ends that session on the server. A failing QVERIFY returns only from
        // this helper, so the calling test goes on.
        QVERIFY(q.exec(QStringLiteral("KILL CONNECTION %1").arg(id)));
    }

private slots:
    void initTestCase()
    {
        // The table is created once for all tests; InnoDB makes begin, commit and rollback take
        // effect.
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("create table t (id int auto_increment primary key, nama varchar(45)) "
                                      "engine=InnoDB")));
    }
    void init()
    {
        QSqlQuery q(m_db.connection());
        // Runs before each test, so committedRows starts at 0.
        QVERIFY(q.exec(QStringLiteral("delete from t")));
    }

    void commitMakesTheWorkVisible()
    {
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        TransactionManager &tm = c.transactions();
        // begin returns true when it starts a transaction and false when it joins one (see below).
        QVERIFY(tm.begin());
        QVERIFY(tm.isActive());
        insertRow(c, QStringLiteral("a"));
        // The insert is not committed yet, so the other session still counts 0.
        QCOMPARE(committedRows(), 0);
        QVERIFY(tm.commit());
        QVERIFY(!tm.isActive());
        QCOMPARE(committedRows(), 1);
    }

    void joinedBeginsShareOneTransaction()
    {
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        TransactionManager &tm = c.transactions();
        QVERIFY(tm.begin());
        insertRow(c, QStringLiteral("a"));
        QVERIFY(!tm.begin());  // joins
        QCOMPARE(tm.depth(), 2);
        insertRow(c, QStringLiteral("b"));
        QVERIFY(tm.rollback());  // the inner level abandons the whole transaction
        QVERIFY(tm.isActive());
        QVERIFY(tm.isAbandoned());
        // This rollback ends the outer level, and with it the transaction and the abandoned mark.
        QVERIFY(tm.rollback());
        QVERIFY(!tm.isActive());
        QVERIFY(!tm.isAbandoned());
        QVERIFY(tm.rollback());  // nothing left to roll back
        QVERIFY(tm.commit());    // nor to commit
        QCOMPARE(committedRows(), 0);
        // The same count on c is also 0, so the rows were rolled back on the server and not only
        // hidden from the other session.
        DbQuery count(c, QStringLiteral("select count(*) from t"));
        count.open();
        QCOMPARE(count.value(0).toInt(), 0);
    }

    // An inner step that gives up (its guard left without commit, by an error that the
    // outer code caught) must not let the outer commit report success over lost work.
    void abandonedInnerGuardFailsTheOuterCommit_data()
    {
        QTest::addColumn<bool>("innerThrows");
        QTest::newRow("inner guard left by an error") << true;
        QTest::newRow("inner guard left by an early return") << false;
    }

    void abandonedInnerGuardFailsTheOuterCommit()
    {
        QFETCH(bool, innerThrows);
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        {
            TransactionGuard outer(c.transactions());
            insertRow(c, QStringLiteral("a"));
            auto innerStep = [&]() {
                TransactionGuard inner(c.transactions());
                insertRow(c, QStringLiteral("b"));
                if (innerThrows)
                    DbQuery(c, QStringLiteral("insert into tidak_ada values (1)")).execute();
            };
            try {
                innerStep();
            } catch (const DbError &) {
            }
            insertRow(c, QStringLiteral("c"));
            QString failure;
            // The outer commit fails even though row c went in after the inner failure, and the
            // failure text says why.
            QVERIFY(!outer.commit(&failure));
            QCOMPARE(failure, TransactionManager::abandonedText());
        }
        // Once the outer guard's scope is closed, nothing is active and none of a, b or c was
        // committed.
        QVERIFY(!c.transactions().isActive());
        QCOMPARE(committedRows(), 0);
        insertRow(c, QStringLiteral("d"));  // the connection is back in autocommit
        QCOMPARE(committedRows(), 1);
    }

    // A joined guard left without commit marks the whole transaction abandoned; every later commit
    // under the outer guard then fails.
    void innerCommitOfAnAbandonedTransactionFails()
    {
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        TransactionGuard outer(c.transactions());
        {
            TransactionGuard first(c.transactions());
            insertRow(c, QStringLiteral("a"));
        }  // left without commit
        TransactionGuard second(c.transactions());
        QString failure;
        QVERIFY(!second.commit(&failure));
        QVERIFY(!failure.isEmpty());
        QVERIFY(!second.commit());  // asking again gives the same answer
        // The owning guard cannot commit either, so row a never reaches the table.
        QVERIFY(!outer.commit());
        QCOMPARE(committedRows(), 0);
    }

    void guardRollsBackWhenLeftWithoutCommit()
    {
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        try {
            TransactionGuard guard(c.transactions());
            insertRow(c, QStringLiteral("a"));
            // Throws DbError; the guard's destructor runs during unwinding, so the manager is
            // inactive and row a is gone.
            DbQuery(c, QStringLiteral("insert into tidak_ada values (1)")).execute();
            QFAIL("no error");
        } catch (const DbError &) {
        }
        QVERIFY(!c.transactions().isActive());
        QCOMPARE(committedRows(), 0);

        {
            TransactionGuard outer(c.transactions());
            insertRow(c, QStringLiteral("b"));
            {
                TransactionGuard inner(c.transactions());
                // A guard that joined an open transaction does not own it.
                QVERIFY(!inner.ownsTransaction());
                insertRow(c, QStringLiteral("c"));
                // The joining guard's commit succeeds but only closes its own level.
                QVERIFY(inner.commit());
            }
            QVERIFY(c.transactions().isActive());  // the joining guard left it to its owner
            QCOMPARE(committedRows(), 0);
            QVERIFY(outer.commit());
        }
        // Rows b and c, committed by the owning guard.
        QCOMPARE(committedRows(), 2);
    }

    void failedCommitIsReportedAsFailure()
    {
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        TransactionManager &tm = c.transactions();
        // The return value is ignored; the test only needs an open transaction.
        tm.begin();
        insertRow(c, QStringLiteral("a"));
        // The session ends before commit, so the commit fails on the server. The manager must
        // still report failure with a message and end up inactive.
        killSession(sessionId(c));
        QString failure;
        QVERIFY(!tm.commit(&failure));
        QVERIFY2(!failure.isEmpty(), "no server message");
        QVERIFY(!tm.isActive());
        QCOMPARE(committedRows(), 0);
    }

    void failedCommitThroughTheGuard()
    {
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        TransactionGuard guard(c.transactions());
        insertRow(c, QStringLiteral("a"));
        killSession(sessionId(c));
        QString failure;
        QVERIFY(!guard.commit(&failure));
        QVERIFY(!failure.isEmpty());
        QCOMPARE(committedRows(), 0);
    }

    void beginOnALostConnectionThrows()
    {
        DbConnection c;
        c.open(SharedConnection::settingsFor(m_db));
        killSession(sessionId(c));
        // begin on a dead session throws DbError and does not leave the manager marked active.
        QVERIFY_THROWS_EXCEPTION(DbError, c.transactions().begin());
        QVERIFY(!c.transactions().isActive());
    }
};

QTEST_GUILESS_MAIN(TestTransactions)
#include "test_transactions.moc"
