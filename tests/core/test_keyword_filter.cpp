// The keyword search conditions: their exact text, and the local filter that must keep
// the same rows as the text does on the server ("%" and "_" found as they are).
#include "core/keyword_filter.h"
#include "core/sql_utils.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

// The database and connection are members, so the sample table created on the first data row is
// kept for the later rows.
class TestKeywordFilter : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

private slots:
    // Each keyword is upper-cased, wrapped in % signs and given "!" as its escape character. The
    // keywords of one column, and then the columns themselves, are joined by "or". The text,
    // spaces included, must match exactly.
    void texts_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("text");
        QTest::newRow("one column, one keyword")
            << QStringList{"nama"} << QStringList{"abc"} << false << "(( (upper(nama) like '%ABC%' escape '!')  ) )";
        QTest::newRow("two columns, two keywords")
            << QStringList{"nama", "kode"} << QStringList{"a", "b"} << false
            << "(( (upper(nama) like '%A%' escape '!') or (upper(nama) like '%B%' escape '!')  ) or "
               "( (upper(kode) like '%A%' escape '!') or (upper(kode) like '%B%' escape '!')  ) )";
        QTest::newRow("no columns") << QStringList{} << QStringList{"abc"} << false << "";
        // With no keywords, each column is compared with '', which keeps only the rows where the
        // column is empty.
        QTest::newRow("no keywords") << QStringList{"nama"} << QStringList{} << false << "(( upper(nama) like '' ) )";
        QTest::newRow("quote in a keyword")
            << QStringList{"nama"} << QStringList{"o'b"} << false << "(( (upper(nama) like '%O''B%' escape '!')  ) )";
        // "_", "%" and "!" are each preceded by "!", so they are matched as the characters
        // themselves.
        QTest::newRow("pattern characters found as they are") << QStringList{"nama"} << QStringList{"a_%!"} << false
                                                              << "(( (upper(nama) like '%A!_!%!!%' escape '!')  ) )";
        // The plain form does not wrap the column in upper(), but it still upper-cases the
        // keyword.
        QTest::newRow("plain") << QStringList{"rekening"} << QStringList{"kas"} << true
                               << "(( (rekening like '%KAS%' escape '!')  ) )";
        QTest::newRow("plain, no keywords")
            << QStringList{"rekening"} << QStringList{} << true << "(( rekening like '' ) )";
    }
    void texts()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, keywords);
        QFETCH(bool, plain);
        QFETCH(QString, text);
        if (plain) {
            QCOMPARE(BuildKeywordFilterPlain(columns, keywords), text);
        } else {
            QCOMPARE(BuildKeywordFilter(columns, keywords), text);
            // BuildKeywordFilter and BuildKeywordFilterList must give the same text.
            QCOMPARE(BuildKeywordFilterList(columns, keywords), text);
        }
    }

    // A column that is not a bare name, such as text with a parenthesis or an empty string, throws
    // DbError instead of being put into the condition.
    void columnsMustBeNames()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, BuildKeywordFilter({QStringLiteral("nama) or (1")}, {QStringLiteral("a")}));
        QVERIFY_THROWS_EXCEPTION(DbError, BuildKeywordFilterPlain({QStringLiteral("")}, {QStringLiteral("a")}));
    }

    void localFilterKeepsTheRowsTheServerSelects_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("keywords");
        QTest::newRow("one keyword") << QStringList{"nama"} << QStringList{"kas"};
        QTest::newRow("two columns, two keywords") << QStringList{"nama", "kode"} << QStringList{"an", "x1"};
        QTest::newRow("no keywords") << QStringList{"nama"} << QStringList{};
        QTest::newRow("underscore") << QStringList{"nama"} << QStringList{"g_u"};
        QTest::newRow("percent") << QStringList{"nama"} << QStringList{"100%"};
        QTest::newRow("lone percent") << QStringList{"nama"} << QStringList{"%"};
        QTest::newRow("lone underscore") << QStringList{"nama", "kode"} << QStringList{"_"};
        QTest::newRow("quote") << QStringList{"nama"} << QStringList{"o'b"};
        QTest::newRow("backslash") << QStringList{"nama"} << QStringList{"\\b"};
        QTest::newRow("escaped percent") << QStringList{"nama"} << QStringList{"0\\%"};
        QTest::newRow("trailing backslash") << QStringList{"nama"} << QStringList{"a\\"};
        QTest::newRow("no columns") << QStringList{} << QStringList{"kas"};
    }
    void localFilterKeepsTheRowsTheServerSelects()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, keywords);
        // Only the first row creates the empty database and the sample table. The sample holds
        // nulls, empty strings, a real underscore next to a row with X in its place, a percent
        // sign, a quote and a backslash.
        if (!m_shared.connection().isOpen()) {
            KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
            KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
            QVERIFY(RunScript({"create table sampel (id int primary key, nama varchar(45), kode varchar(10));",
                               "insert into sampel values (1, 'Kas Besar', 'X1'), (2, 'kas kecil', 'K2'),",
                               " (3, 'Bank', 'B1'), (4, 'Piutang_Usaha', null), (5, 'PiutangXUsaha', 'x10'),",
                               " (6, '', ''), (7, null, 'N'), (8, 'O''Brien', 'OB'), (9, 'Diskon 100%', 'D'),",
                               " (10, 'a\\b', 'AB');"}));
        }
        // The server rows come from the plain condition. The upper() form must then count the same
        // number of rows; with no columns, both counts are of the whole table.
        const QString where = BuildKeywordFilterPlain(columns, keywords);
        QList<int> fromServer;
        const auto q = OpenSQL(QStringLiteral("select id from sampel ")
                               + (where.isEmpty() ? QString() : "where " + where) + QStringLiteral(" order by id"));
        for (; !q->eof(); q->next())
            fromServer << q->value(0).toInt();
        QCOMPARE(QueryValue(QStringLiteral("select count(*) from sampel ")
                                + (where.isEmpty() ? QString() : "where " + BuildKeywordFilter(columns, keywords)),
                            QueryValueInteger)
                     .toInt(),
                 fromServer.size());

        // The DataSet loads every row in id order and applies KeywordFilter locally. The kept ids
        // must equal the server's ids, in the same order.
        DataSet ds;
        ds.setQuery(*GetKoneksi(), QStringLiteral("select * from sampel order by id"));
        ds.setFilter(KeywordFilter(columns, keywords));
        ds.setFiltered(true);
        ds.open();
        QList<int> local;
        for (ds.first(); !ds.eof(); ds.next())
            local << ds.value(QStringLiteral("id")).toInt();
        QCOMPARE(local, fromServer);
        // Every row with columns must drop at least one of the ten sample rows, so a filter that
        // keeps everything cannot pass by chance.
        QVERIFY(fromServer.size() < 10 || columns.isEmpty());  // the sample tells rows apart
    }
};

// QTEST_GUILESS_MAIN gives only a QCoreApplication, since no widgets are used here.
QTEST_GUILESS_MAIN(TestKeywordFilter)
#include "test_keyword_filter.moc"
