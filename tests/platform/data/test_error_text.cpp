// What the user reads of an error (error_text.h): for each server error number a user can
// meet, the plain Indonesian message (naming the column where the server named it), a
// routine's SIGNAL as its own text, the program's own refusals as they stand, and the
// server's text only for numbers without a message of their own. Then the same on the
// real server: each refusal made by a statement the server runs in its strict mode, so
// that the numbers and texts the table assumes are the ones the server sends.
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The slots fall into two groups. The table-driven ones check the mapping with hand-made errors
// and need no server. The last pair uses m_connection, which initTestCase opens after it has built
// table t in m_db.
class TestErrorText : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    // This connection is opened in initTestCase with the settings of m_db. Only
    // serverRefusalsReachTheUserPlainly sends statements through it.
    DbConnection m_connection;

private slots:
    void serverNumbersGetPlainMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("serverText");
        QTest::addColumn<QString>("userText");
        // Only the 1064 row sets this to false, so that is the one row where UserReasonText must
        // come back empty.
        QTest::addColumn<bool>("actionable");  // UserReasonText gives it too (else empty)

        // The expected message carries ref, the name quoted in the server's text, so the row
        // checks that the column is read out of the text rather than passed in.
        QTest::newRow("1406 too long") << 1406 << "Data too long for column 'ref' at row 1"
                                       << ErrorTexts::textTooLong(QStringLiteral("ref")) << true;
        QTest::newRow("1264 out of range") << 1264 << "Out of range value for column 'jumlah' at row 1"
                                           << ErrorTexts::numberOutOfRange(QStringLiteral("jumlah")) << true;
        // The quoted '0 - 1' here is an expression, not a column, so the expected message is the
        // form without a name.
        QTest::newRow("1690 out of range, no column")
            << 1690 << "BIGINT UNSIGNED value is out of range in '0 - 1'" << ErrorTexts::numberOutOfRange() << true;
        QTest::newRow("1265 truncated") << 1265 << "Data truncated for column 'posisi' at row 1"
                                        << ErrorTexts::wrongValue(QStringLiteral("posisi")) << true;
        // The server names the column as a backticked path `kv`.`t`.`jumlah`, yet the expected
        // message carries only the last part, jumlah.
        QTest::newRow("1366 incorrect value, quoted path")
            << 1366 << "Incorrect integer value: 'abc' for column `kv`.`t`.`jumlah` at row 1"
            << ErrorTexts::wrongValue(QStringLiteral("jumlah")) << true;
        // The same number 1292 appears again in the next row without a column, so the expected
        // form follows what the text names, not the number alone.
        QTest::newRow("1292 incorrect date") << 1292 << "Incorrect date value: '2024-13-01' for column `kv`.`t`.`tgl`"
                                             << ErrorTexts::wrongValue(QStringLiteral("tgl")) << true;
        QTest::newRow("1292 truncated, no column")
            << 1292 << "Truncated incorrect DOUBLE value: 'x'" << ErrorTexts::wrongValue() << true;
        // 1048 and 1364 both map to valueRequired. A null given to a NOT NULL column and a column
        // left out with no default reach the user as the same message.
        QTest::newRow("1048 not null") << 1048 << "Column 'nama' cannot be null"
                                       << ErrorTexts::valueRequired(QStringLiteral("nama")) << true;
        QTest::newRow("1364 no default") << 1364 << "Field 'kode' doesn't have a default value"
                                         << ErrorTexts::valueRequired(QStringLiteral("kode")) << true;
        QTest::newRow("1365 division by zero") << 1365 << "Division by 0" << ErrorTexts::divisionByZero() << true;
        // The constraint's own name, jumlah_positif, does not reach the user, because ruleBroken
        // takes no column.
        QTest::newRow("4025 check constraint")
            << 4025 << "CONSTRAINT `jumlah_positif` failed for `kv`.`t`" << ErrorTexts::ruleBroken() << true;
        // The user name and host in the server's text are not part of the expected message.
        QTest::newRow("1142 no right") << 1142 << "DELETE command denied to user 'kasir'@'10.0.0.2' for table 't'"
                                       << ErrorTexts::noRight() << true;
        QTest::newRow("1114 table full") << 1114 << "The table 't' is full" << ErrorTexts::databaseFull() << true;
        QTest::newRow("1290 read only")
            << 1290 << "The MariaDB server is running with the --read-only option so it cannot execute this statement"
            << ErrorTexts::readOnly() << true;
        QTest::newRow("1062 duplicate") << 1062 << "Duplicate entry 'KCO' for key 'ux_ref'"
                                        << ErrorTexts::duplicateKey() << true;
        QTest::newRow("1451 in use") << 1451 << "Cannot delete or update a parent row: a foreign key constraint fails"
                                     << ErrorTexts::rowInUse() << true;
        QTest::newRow("1452 missing") << 1452 << "Cannot add or update a child row: a foreign key constraint fails"
                                      << ErrorTexts::referencedRowMissing() << true;
        QTest::newRow("1205 locked") << 1205 << "Lock wait timeout exceeded; try restarting transaction"
                                     << ErrorTexts::rowLocked() << true;
        QTest::newRow("2013 connection lost")
            << 2013 << "Lost connection to server during query" << ErrorTexts::connectionLost() << true;
        // A cluster node that is not ready reads as a lost connection, matching its true row in
        // lostConnectionCodes.
        QTest::newRow("1047 cluster node not ready: as a lost connection")
            << 1047 << "WSREP has not yet prepared node for application use" << ErrorTexts::connectionLost() << true;
        // For 1644 the server's text is the routine's own message, and it is expected back
        // unchanged, brackets included.
        QTest::newRow("1644 signal as it stands") << 1644 << "Tiket ini [ABC123] sudah dibatalkan."
                                                  << "Tiket ini [ABC123] sudah dibatalkan." << true;
        // Code 0 stands for the program's own refusals, whose text is already meant for the user.
        QTest::newRow("0 the program's own") << 0 << "SQL is empty."
                                             << "SQL is empty." << true;
        // 1064 has no message of its own. UserErrorText falls back to the server's words, but
        // UserReasonText gives nothing.
        QTest::newRow("1064 syntax: the server's text") << 1064 << "You have an error in your SQL syntax"
                                                        << "You have an error in your SQL syntax" << false;
    }
    void serverNumbersGetPlainMessages()
    {
        QFETCH(int, code);
        QFETCH(QString, serverText);
        QFETCH(QString, userText);
        QFETCH(bool, actionable);
        // The statement text is the same for every row, and no expected message depends on it.
        const DbError error(serverText, code, QStringLiteral("update t set x = :x"));
        QCOMPARE(UserErrorText(error), userText);
        // This passes the same error through a std::exception reference. It checks that the text
        // is found when only the base type is known, which is how a general catch would hand it
        // over.
        QCOMPARE(UserErrorText(static_cast<const std::exception &>(error)), userText);
        QCOMPARE(UserReasonText(error), actionable ? userText : QString());
    }

    // The codes after which the connection is given up and opened again at the next action.
    void lostConnectionCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("lost");
        QTest::newRow("2006 gone away") << 2006 << true;
        QTest::newRow("2013 lost during a statement") << 2013 << true;
        QTest::newRow("1053 server shutting down") << 1053 << true;
        QTest::newRow("1927 session killed") << 1927 << true;
        QTest::newRow("1047 cluster node not ready") << 1047 << true;
        QTest::newRow("1213 deadlock or certification conflict") << 1213 << false;
        QTest::newRow("1290 read only") << 1290 << false;
        QTest::newRow("1062 duplicate") << 1062 << false;
    }
    void lostConnectionCodes()
    {
        QFETCH(int, code);
        QFETCH(bool, lost);
        QCOMPARE(IsConnectionLostCode(code), lost);
        QCOMPARE(IsConnectionLost(DbError(QStringLiteral("x"), code, QString())), lost);
        // Among these rows only 1213 is a conflict. It is not a lost connection, so the two kinds
        // of error are kept apart.
        QCOMPARE(IsConflictCode(code), code == 1213);
    }

    // The plain messages are the program's language, never the server's words.
    void plainMessagesNameTheColumnOnly()
    {
        const QString text = ErrorTexts::textTooLong(QStringLiteral("ref"));
        // A column given by name shows up in the message as "(kolom ref)". The next line checks
        // that the form without a name has no "kolom" at all.
        QVERIFY2(text.contains(QStringLiteral("(kolom ref)")), qPrintable(text));
        QVERIFY(!ErrorTexts::textTooLong().contains(QStringLiteral("kolom")));
        for (const QString &plain :
             {ErrorTexts::textTooLong(), ErrorTexts::numberOutOfRange(), ErrorTexts::wrongValue(),
              ErrorTexts::valueRequired(), ErrorTexts::divisionByZero(), ErrorTexts::ruleBroken(),
              ErrorTexts::noRight(), ErrorTexts::databaseFull(), ErrorTexts::readOnly()}) {
            QVERIFY(!plain.isEmpty());
            // None of the server's English words may leak into a plain message. "Data " keeps its
            // space so that it matches the server's phrase, not just any word that begins that
            // way.
            for (const char *english : {"column", "value", "Data ", "range", "null", "denied"})
                QVERIFY2(!plain.contains(QLatin1String(english)), qPrintable(plain));
        }
    }

    // ------------------------------------------------------------ on the real server

    void initTestCase()
    {
        // The schema starts empty, so t below is the only table these statements meet.
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        QSqlQuery create(m_db.connection());
        // Each column is sized for one refusal. ref VARCHAR(3) is too short for 'ABCDEFGHIJK',
        // TINYINT cannot hold 1000, and the ENUM has no 'X'. kode is NOT NULL with no default, so
        // leaving it out is refused, and the CHECK turns away -1.
        QVERIFY2(create.exec(QStringLiteral(
                     "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, ref VARCHAR(3) NOT NULL, "
                     "jumlah TINYINT NULL, tgl DATE NULL, posisi ENUM('D', 'K') NULL, kode VARCHAR(5) NOT NULL, "
                     "CONSTRAINT jumlah_positif CHECK (jumlah IS NULL OR jumlah >= 0)) ENGINE=InnoDB")),
                 qPrintable(create.lastError().text()));
        // The connection is opened only after the table exists. Its settings come from m_db, so
        // the statements below run in the same database.
        m_connection.open(SharedConnection::settingsFor(m_db));
    }

    // Each statement has to be refused outright, not stored with a warning. That only happens in
    // strict mode, and otherwise the slot stops at QFAIL.
    void serverRefusalsReachTheUserPlainly_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("userText");
        QTest::newRow("text too long") << "insert into t (ref, kode) values ('ABCDEFGHIJK', 'a')" << 1406
                                       << ErrorTexts::textTooLong(QStringLiteral("ref"));
        QTest::newRow("number out of range") << "insert into t (ref, kode, jumlah) values ('A', 'a', 1000)" << 1264
                                             << ErrorTexts::numberOutOfRange(QStringLiteral("jumlah"));
        QTest::newRow("no number") << "insert into t (ref, kode, jumlah) values ('A', 'a', 'abc')" << 1366
                                   << ErrorTexts::wrongValue(QStringLiteral("jumlah"));
        QTest::newRow("no date") << "insert into t (ref, kode, tgl) values ('A', 'a', '2024-13-01')" << 1292
                                 << ErrorTexts::wrongValue(QStringLiteral("tgl"));
        // The ENUM refusal comes back as 1265, the same number the table maps to wrongValue for a
        // truncated value.
        QTest::newRow("not in the list") << "insert into t (ref, kode, posisi) values ('A', 'a', 'X')" << 1265
                                         << ErrorTexts::wrongValue(QStringLiteral("posisi"));
        QTest::newRow("required left empty") << "insert into t (ref, kode) values (null, 'a')" << 1048
                                             << ErrorTexts::valueRequired(QStringLiteral("ref"));
        // Only kode is missing here. The server reports it by name, and the message expected is
        // the same as for an explicit null.
        QTest::newRow("no default") << "insert into t (ref) values ('A')" << 1364
                                    << ErrorTexts::valueRequired(QStringLiteral("kode"));
        QTest::newRow("check constraint")
            << "insert into t (ref, kode, jumlah) values ('A', 'a', -1)" << 4025 << ErrorTexts::ruleBroken();
    }
    void serverRefusalsReachTheUserPlainly()
    {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, userText);
        try {
            // execute must throw a DbError. If it returns normally, the next line fails the row.
            DbQuery(m_connection, sql).execute();
            QFAIL("the server took the statement");
        } catch (const DbError &error) {
            QCOMPARE(error.code(), code);
            QCOMPARE(UserErrorText(error), userText);
            // Every row here is one the user can act on, so UserReasonText must equal the full
            // message.
            QCOMPARE(UserReasonText(error), userText);
        }
    }
};

QTEST_MAIN(TestErrorText)
#include "test_error_text.moc"
