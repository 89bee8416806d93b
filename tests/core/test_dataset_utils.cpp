// The dataset routines of u_utils: deleting a grid's selected rows (numeric and text
// keys bound as values, the "Tidak" answer, no question without a selection, a failure
// part way), re-reading while keeping each dataset's row, and emptying a line table.
#include "core/dataset_utils.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set_model.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Stands in for the grid: its dataset and the rows marked in it.
class MarkedRows : public RowSelection
{
public:
    // MarkedRows keeps a reference to the dataset, so the dataset must outlive it. Each test
    // declares the DataSet before the MarkedRows, so the dataset is destroyed after it.
    explicit MarkedRows(DataSet &dataSet)
        : m_dataSet(dataSet)
    {
    }
    DataSet *dataSet() const override { return &m_dataSet; }
    QList<Bookmark> selectedBookmarks() const override { return m_marks; }
    void mark(const QString &field, const QVariant &value)
    {
        // locate moves the dataset's current row as a side effect. A bookmark is recorded only
        // when a row matched, so a value with no row adds nothing. Marks stay in call order, so
        // marking 4 and then 2 gives the list [4, 2].
        if (m_dataSet.locate(field, value))
            m_marks << m_dataSet.bookmark();
    }

private:
    DataSet &m_dataSet;
    QList<Bookmark> m_marks;
};

// Opens the dataset on the shared connection.
void openList(DataSet &ds, const QString &sql, const QStringList &keyFields = {})
{
    // The connection comes from GetKoneksi, which init points at the shared connection before each
    // test, and it is dereferenced here. Without keyFields the dataset has no key fields.
    ds.setQuery(*GetKoneksi(), sql);
    ds.setKeyFields(keyFields);
    ds.open();
}

// Reads the first column of every row as text through RequireKoneksi. The tests use it to see the
// table as the server holds it; for example, select count(*) gives the single value "5".
QStringList column(const QString &sql)
{
    QStringList values;
    DbQuery q(RequireKoneksi(), sql);
    for (q.open(); !q.eof(); q.next())
        values << q.value(0).toString();
    return values;
}

}  // namespace

class TestDatasetUtils : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    SharedConnection m_shared;

private slots:
    // The tables are created once for the whole run. pakai's foreign key on akun lets a test make
    // one akun row impossible to delete.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        QVERIFY(
            RunScript({"create table akun (id int primary key, nama varchar(45)) engine=InnoDB;",
                       "create table kota (kode varchar(10) primary key) engine=InnoDB;",
                       "create table pakai (akun_id int, foreign key (akun_id) references akun (id)) engine=InnoDB;"}));
    }
    // pakai is emptied before akun because its foreign key would otherwise refuse the delete.
    // Every test then starts from akun ids 1 to 5 and the four kota keys, two of which hold a
    // quote (A'B) and a backslash (C\).
    void init()
    {
        SetKoneksi(&m_shared.connection());
        QVERIFY(
            RunScript({"delete from pakai;", "delete from akun;", "delete from kota;",
                       "insert into akun values (1, 'Kas'), (2, 'Bank'), (3, 'Piutang'), (4, 'Modal'), (5, 'Laba');",
                       "insert into kota values ('A''B'), ('C\\'), ('C'), ('D');"}));
    }

    // The marks are made out of order (4, then 2). One Konfirmasi box is answered Ya, and
    // afterwards the rows 1, 3 and 5 remain on the server.
    void deletesSelectedRowsByNumericKey()
    {
        DataSet ds;
        openList(ds, QStringLiteral("select id, nama from akun order by id"));
        MarkedRows grid(ds);
        grid.mark(QStringLiteral("id"), 4);
        grid.mark(QStringLiteral("id"), 2);
        ScriptedAnswerer answerer;
        answerer.queueYa();
        DeleteSelectedRows(grid, QStringLiteral("akun"), QStringLiteral("id"));
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Konfirmasi);
        QCOMPARE(answerer.last().text, QStringLiteral("Akan menghapus data dipilih?"));
        QCOMPARE(column(QStringLiteral("select id from akun order by id")), (QStringList{"1", "3", "5"}));
        QCOMPARE(ds.rowCount(), 5);  // not re-read: the caller does that
        QVERIFY(!ds.controlsDisabled());
    }

    // Only C and D remain. The keys with the quote and the backslash matched exactly, and C was
    // not taken for C\.
    void deletesSelectedRowsByTextKey()
    {
        DataSet ds;
        openList(ds, QStringLiteral("select kode from kota order by kode"));
        MarkedRows grid(ds);
        grid.mark(QStringLiteral("kode"), QStringLiteral("A'B"));
        grid.mark(QStringLiteral("kode"), QStringLiteral("C\\"));
        ScriptedAnswerer answerer;
        answerer.queueYa();
        DeleteSelectedRows(grid, QStringLiteral("kota"), QStringLiteral("kode"));
        QCOMPARE(column(QStringLiteral("select kode from kota order by kode")), (QStringList{"C", "D"}));
    }

    // One question is asked and answered Tidak, and all five rows are still counted.
    void tidakDeletesNothing()
    {
        DataSet ds;
        openList(ds, QStringLiteral("select id from akun"));
        MarkedRows grid(ds);
        grid.mark(QStringLiteral("id"), 1);
        ScriptedAnswerer answerer;
        answerer.queueTidak();
        DeleteSelectedRows(grid, QStringLiteral("akun"), QStringLiteral("id"));
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(column(QStringLiteral("select count(*) from akun")), QStringList{"5"});
    }

    // Two cases ask nothing. In the first, no rows are marked at all. In the second, a row is
    // marked, but a filter that rejects every row hides it from view.
    void nothingSelectedAsksNothing()
    {
        DataSet ds;
        openList(ds, QStringLiteral("select id from akun"));
        MarkedRows none(ds);
        ScriptedAnswerer answerer;  // a question here would fail the test
        DeleteSelectedRows(none, QStringLiteral("akun"), QStringLiteral("id"));

        MarkedRows marked(ds);
        marked.mark(QStringLiteral("id"), 1);
        ds.setFilter([](const DataRow &) { return false; });
        ds.setFiltered(true);  // no rows shown
        DeleteSelectedRows(marked, QStringLiteral("akun"), QStringLiteral("id"));
        QCOMPARE(answerer.count(), 0);
        QCOMPARE(column(QStringLiteral("select count(*) from akun")), QStringList{"5"});
    }

    // Row 3 is referenced by pakai, so deleting it fails with MySQL error 1451. Row 2 comes first
    // in the marks, yet all five ids remain afterwards, no transaction is left open and the
    // dataset's controls are enabled again.
    void failurePartWayDeletesNothing()
    {
        SharedExec(QStringLiteral("insert into pakai values (3)"));  // row 3 cannot be deleted
        DataSet ds;
        openList(ds, QStringLiteral("select id from akun order by id"));
        MarkedRows grid(ds);
        grid.mark(QStringLiteral("id"), 2);
        grid.mark(QStringLiteral("id"), 3);
        grid.mark(QStringLiteral("id"), 4);
        ScriptedAnswerer answerer;
        answerer.queueYa();
        try {
            DeleteSelectedRows(grid, QStringLiteral("akun"), QStringLiteral("id"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.code(), 1451);
        }
        QCOMPARE(column(QStringLiteral("select id from akun order by id")), (QStringList{"1", "2", "3", "4", "5"}));
        QVERIFY(!GetKoneksi()->transactions().isActive());
        QVERIFY(!ds.controlsDisabled());
    }

    // A table name carrying a second statement and a key carrying an expression each throw
    // DbError. No question is asked and no row is touched.
    void tableAndKeyMustBeNames()
    {
        DataSet ds;
        openList(ds, QStringLiteral("select id from akun"));
        MarkedRows grid(ds);
        grid.mark(QStringLiteral("id"), 1);
        ScriptedAnswerer answerer;
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 DeleteSelectedRows(grid, QStringLiteral("akun; drop table kota"),
                                                    QStringLiteral("id")));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 DeleteSelectedRows(grid, QStringLiteral("akun"), QStringLiteral("id or 1=1")));
        QCOMPARE(answerer.count(), 0);
        QCOMPARE(column(QStringLiteral("select count(*) from akun")), QStringList{"5"});
    }

    // After one row is inserted (id 0) and one deleted (id 2), byName still has 5 rows and is
    // again on Modal, found through its key field id. byId's row was the deleted id 2, so it falls
    // back to the first row.
    void refreshKeepsEachDatasetsRow()
    {
        DataSet byName;
        openList(byName, QStringLiteral("select id, nama from akun order by nama"), {QStringLiteral("id")});
        byName.locate(QStringLiteral("nama"), QStringLiteral("Modal"));
        DataSet byId;
        openList(byId, QStringLiteral("select id from akun order by id"), {QStringLiteral("id")});
        byId.locate(QStringLiteral("id"), 2);

        SharedExec(QStringLiteral("insert into akun values (0, 'Aktiva')"));
        SharedExec(QStringLiteral("delete from akun where id = 2"));
        RefreshKeepPosition({&byName, &byId});
        QCOMPARE(byName.rowCount(), 5);
        QCOMPARE(byName.value(QStringLiteral("nama")).toString(), QStringLiteral("Modal"));
        QCOMPARE(byId.currentRow(), 0);  // its row is gone: the first row
    }

    // With true as the second argument the closed dataset is opened as well and starts at row 0.
    // The open one re-reads 6 rows and keeps id 3 current.
    void reopenOpensEveryDataset()
    {
        DataSet open;
        openList(open, QStringLiteral("select id from akun order by id"), {QStringLiteral("id")});
        open.locate(QStringLiteral("id"), 3);
        DataSet closed;
        closed.setQuery(*GetKoneksi(), QStringLiteral("select id from akun order by id desc"));
        SharedExec(QStringLiteral("insert into akun values (0, 'Aktiva')"));
        RefreshKeepPosition({&open, &closed}, true);
        QVERIFY(closed.isActive());
        QCOMPARE(closed.currentRow(), 0);
        QCOMPARE(open.rowCount(), 6);
        QCOMPARE(open.value(QStringLiteral("id")).toInt(), 3);
    }

    // The dataset is local: one text field of size 7 and three posted rows. The unposted append is
    // cancelled rather than deleted, so afterDelete fires 3 times, not 4. The model sees one reset
    // and no rowsRemoved signal, and a second call on the now empty dataset adds no reset.
    void clearDataSetDeletesRowByRow()
    {
        DataSet lines;
        lines.addField(QStringLiteral("rek"), FieldType::Text, 7);
        lines.open();
        for (const char *rek : {"1101000", "1102000", "2101000"}) {
            lines.append();
            lines.setValue(QStringLiteral("rek"), QString::fromLatin1(rek));
            lines.post();
        }
        DataSetModel model(&lines);
        QSignalSpy deleted(&lines, &DataSet::afterDelete);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        lines.append();  // a pending insert is cancelled
        lines.setValue(QStringLiteral("rek"), QStringLiteral("9999999"));
        ClearDataSet(lines);
        QCOMPARE(lines.rowCount(), 0);
        QCOMPARE(lines.state(), DataSet::State::Browse);
        QCOMPARE(deleted.count(), 3);  // "after delete" handlers ran for every row
        QCOMPARE(reset.count(), 1);    // the grid repaints once
        QCOMPARE(removed.count(), 0);
        ClearDataSet(lines);  // an empty table is left alone
        QCOMPARE(reset.count(), 1);
    }
};

QTEST_MAIN(TestDatasetUtils)
#include "test_dataset_utils.moc"
