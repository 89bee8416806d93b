// A dataset writing its own rows back to the real server: posts written at once, cached
// changes applied in one transaction (and rolled back whole, with the changes kept, when
// one statement fails), untouched text written as '' rather than NULL, a row deleted
// meanwhile reported as a failure, a row changed meanwhile by another session refused
// (nothing written over it), fields of the query that are not columns left out, and a
// detail that follows its master.
#include "platform/data/data_set.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "platform/data/script_runner.h"
#include "platform/data/transaction.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"

#include <QTest>

// Each test runs against a database created for this run. The DataSet under test and the helpers
// run, scalar and storedLines all use the single session in m_connection.
class TestDataSetWriteBack : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    DbConnection m_connection;

    // Runs a statement that returns no rows on the test's own session. Tests use it to change rows
    // after the DataSet has read them.
    void run(const QString &sql) { DbQuery(m_connection, sql).execute(); }

    // Returns the first column of the first row. Tests use it to check what the server stored, not
    // what the DataSet holds in memory.
    QVariant scalar(const QString &sql)
    {
        DbQuery q(m_connection, sql);
        q.open();
        const QVariant value = q.value(0);
        q.close();
        return value;
    }

    // The lines of journal 1 as "id:rekening:uraian:debet", by id.
    QStringList storedLines()
    {
        QStringList lines;
        DbQuery q(m_connection,
                  QStringLiteral("select id, rekening, uraian, debet from baris "
                                 "where kode_jurnal = 1 order by id"));
        // Joining the four fields into one string lets a whole expected table be compared as one
        // QStringList. debet goes through QVariant::toString, so a stored 150 reads back as "150",
        // which is the form the expected strings use.
        for (q.open(); !q.eof(); q.next())
            lines << QStringLiteral("%1:%2:%3:%4")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString());
        q.close();
        return lines;
    }

    // The lines of journal 1 with a computed field that is not a column of the table.
    void openLines(DataSet &ds, bool cached)
    {
        // The query returns every column plus rek, a concat that is not a column of baris. Tests
        // rely on it to show that fields outside the update table are read but never written.
        ds.setQuery(m_connection,
                    QStringLiteral("select *, concat(rekening, ' - ', uraian) as rek from baris "
                                   "where kode_jurnal = :idjurnal order by id"));
        // Only journal 1 is loaded, which is rows 11, 12 and 13. Journal 2's row 21 stays outside
        // every write and serves as a check that nothing else was touched.
        ds.bind(QStringLiteral("idjurnal"), 1);
        // id is the key that identifies the row when a change is written. setUpdateTable names the
        // one table that writes go to.
        ds.setKeyFields({QStringLiteral("id")});
        ds.setUpdateTable(QStringLiteral("baris"));
        // With false, each post and deleteRow writes to the server at once. With true, they are
        // queued until applyUpdates.
        ds.setCachedUpdates(cached);
        ds.open();
    }

private slots:
    void initTestCase()
    {
        // catatan is NOT NULL and has no default, so any insert that sent NULL for it would be
        // refused. The foreign key on kode_jurnal lets a test force a server refusal by using
        // journal 99.
        KV_CREATE_TEST_DATABASE(m_db, TestDatabase::Schema::Empty);
        m_connection.open(SharedConnection::settingsFor(m_db));
        RunSqlScript(
            m_connection,
            QStringLiteral(
                "create table jurnal (id bigint not null auto_increment primary key, "
                "keterangan varchar(100) not null default '');\n"
                "create table baris (id bigint not null auto_increment primary key, kode_jurnal bigint not null, "
                "rekening char(7) not null, uraian varchar(200) not null default '', "
                "debet double not null default 0, catatan varchar(20) not null, "
                "constraint fk_baris_jurnal foreign key (kode_jurnal) references jurnal (id));\n"));
    }

    void init()
    {
        // Before every test the tables are reset to the same four rows with fixed ids, so tests
        // can locate 11, 12 and 13 directly. Any new auto-increment id lands above 21.
        RunSqlScript(
            m_connection,
            QStringLiteral(
                "delete from baris;\n"
                "delete from jurnal;\n"
                "insert into jurnal values (1, 'Satu'), (2, 'Dua');\n"
                "insert into baris values (11, 1, '1101000', 'Kas', 100, 'a'), (12, 1, '1102000', 'Bank', 50, 'b'),"
                " (13, 1, '4101000', 'Pendapatan', 0, 'c'), (21, 2, '1101000', 'Kas', 7, 'd');\n"));
    }

    // Without cached updates each post is a write. The edit of row 12 is in the table straight
    // away, and the appended row gets its server-assigned id copied back into the DataSet.
    // deleteRow then removes that row using the id just read back.
    void postWritesAtOnceAndReadsTheNewIdBack()
    {
        DataSet ds;
        openLines(ds, false);
        ds.locate(QStringLiteral("id"), 12);
        ds.edit();
        ds.setValue(QStringLiteral("uraian"), QStringLiteral("Bank BCA"));
        ds.post();
        QCOMPARE(scalar(QStringLiteral("select uraian from baris where id = 12")).toString(),
                 QStringLiteral("Bank BCA"));
        // The expected text still shows the old uraian, so the computed field is not recalculated
        // by the post.
        QCOMPARE(ds.value(QStringLiteral("rek")).toString(), QStringLiteral("1102000 - Bank"));  // read, not written

        ds.append();
        ds.setValue(QStringLiteral("kode_jurnal"), 1);
        ds.setValue(QStringLiteral("rekening"), QStringLiteral("5101000"));
        ds.post();
        const qlonglong id = ds.value(QStringLiteral("id")).toLongLong();
        // Ids up to 21 exist after init, so a fresh id must be greater than 21. This shows the id
        // came from the server and was not left empty.
        QVERIFY(id > 21);
        QCOMPARE(scalar(QStringLiteral("select rekening from baris where id = %1").arg(id)).toString(),
                 QStringLiteral("5101000"));

        // After the post, the current row is the appended one, so only that id disappears.
        ds.deleteRow();
        QCOMPARE(scalar(QStringLiteral("select count(*) from baris where id = %1").arg(id)).toInt(), 0);
    }

    void untouchedTextIsWrittenEmptyNotNull()
    {
        DataSet ds;
        openLines(ds, false);
        ds.append();
        ds.setValue(QStringLiteral("kode_jurnal"), 1);
        ds.setValue(QStringLiteral("rekening"), QStringLiteral("5101000"));
        ds.post();  // uraian has a default, catatan has none: neither may be NULL
        const QString id = ds.value(QStringLiteral("id")).toString();
        // A count of 1 means the row exists with empty strings in both uraian and catatan. The
        // DataSet therefore sent '' for the untouched catatan, which the NOT NULL column requires.
        QCOMPARE(scalar(QStringLiteral("select count(*) from baris where id = %1 and uraian = '' and catatan = ''")
                            .arg(id))
                     .toInt(),
                 1);

        ds.edit();
        // A null QVariant set during an edit must also be stored as ''. The result "|12.5" shows
        // an empty uraian beside the new debet, because the server's concat returns NULL if any of
        // its parts is NULL.
        ds.setValue(QStringLiteral("uraian"), QVariant());  // emptied by the user
        ds.setValue(QStringLiteral("debet"), 12.5);
        ds.post();
        QCOMPARE(scalar(QStringLiteral("select concat(uraian, '|', debet) from baris where id = %1").arg(id))
                     .toString(),
                 QStringLiteral("|12.5"));
    }

    void refusedPostKeepsTheEdit()
    {
        DataSet ds;
        openLines(ds, false);
        ds.append();
        ds.setValue(QStringLiteral("kode_jurnal"), 99);  // no such journal
        ds.setValue(QStringLiteral("rekening"), QStringLiteral("5101000"));
        // kode_jurnal 99 is not in jurnal, so the foreign key makes the server refuse the insert.
        // The DataSet must stay in Insert state with the typed values kept, and the row count
        // stays at the three rows read.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
        QCOMPARE(ds.state(), DataSet::State::Insert);
        QCOMPARE(ds.value(QStringLiteral("rekening")).toString(), QStringLiteral("5101000"));
        QCOMPARE(ds.rowCount(), 3);
    }

    void cachedChangesAreAppliedTogether()
    {
        DataSet ds;
        openLines(ds, true);
        ds.locate(QStringLiteral("id"), 11);
        ds.edit();
        ds.setValue(QStringLiteral("debet"), 150.0);
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("kode_jurnal"), 1);
        ds.setValue(QStringLiteral("rekening"), QStringLiteral("5101000"));
        ds.setValue(QStringLiteral("uraian"), QStringLiteral("Biaya"));
        ds.post();
        ds.locate(QStringLiteral("id"), 13);
        ds.deleteRow();
        // The three queued changes are an edit of 11, a new row and the deletion of 13. None of
        // them has reached the table yet.
        QCOMPARE(ds.pendingUpdateCount(), 3);
        QCOMPARE(storedLines().size(), 3);  // nothing written yet

        // The caller owns the transaction here. applyUpdates writes inside it but keeps the queue;
        // commitUpdates clears the queue only after the commit has succeeded.
        TransactionGuard guard(m_connection.transactions());
        ds.applyUpdates();
        QVERIFY(ds.updatesPending());  // kept until the caller's transaction is committed
        QVERIFY(guard.commit());
        ds.commitUpdates();
        QVERIFY(!ds.updatesPending());

        const QStringList lines = storedLines();
        QCOMPARE(lines.size(), 3);
        // Row 11 shows the new debet of 150, row 12 is untouched and row 13 is gone. The new row's
        // id is not known beforehand, so only its suffix is checked, with debet 0 coming from the
        // column default.
        QCOMPARE(lines.at(0), QStringLiteral("11:1101000:Kas:150"));
        QCOMPARE(lines.at(1), QStringLiteral("12:1102000:Bank:50"));
        QVERIFY(lines.at(2).endsWith(QStringLiteral(":5101000:Biaya:0")));
        QVERIFY(ds.locate(QStringLiteral("uraian"), QStringLiteral("Biaya")));
        // Compares the id the DataSet holds for the Biaya row with the leading id field of the
        // third stored line. This shows the new id was read back by applyUpdates.
        QCOMPARE(ds.value(QStringLiteral("id")).toString() + u':', lines.at(2).section(u':', 0, 0) + u':');
        // Three rows for journal 1 and four rows in total means row 21 of journal 2 is still
        // there.
        QCOMPARE(scalar(QStringLiteral("select count(*) from baris")).toInt(), 4);  // journal 2 untouched
    }

    void failedApplyRollsBackAllAndKeepsTheChanges()
    {
        DataSet ds;
        openLines(ds, true);
        ds.locate(QStringLiteral("id"), 11);
        ds.edit();
        ds.setValue(QStringLiteral("debet"), 150.0);
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("kode_jurnal"), 99);  // refused by the foreign key
        ds.setValue(QStringLiteral("rekening"), QStringLiteral("5101000"));
        ds.post();
        ds.locate(QStringLiteral("id"), 13);
        ds.deleteRow();

        // The queued insert breaks the foreign key, so applyUpdates throws. No transaction is left
        // open, the earlier edit of 11 is undone (debet is back at 100) and 13 is still stored:
        // either every change is written or none is.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.applyUpdates());
        QVERIFY(!m_connection.transactions().isActive());
        QCOMPARE(storedLines(), QStringList({"11:1101000:Kas:100", "12:1102000:Bank:50", "13:4101000:Pendapatan:0"}));
        // All three changes stay queued after the failure, so the user can correct one row and
        // save again without entering the others again.
        QCOMPARE(ds.pendingUpdateCount(), 3);
        QCOMPARE(ds.rowCount(), 3);  // 11 changed, 12, the new one; 13 still deleted

        // The user mends the row and saves again: everything is written once.
        QVERIFY(ds.locate(QStringLiteral("kode_jurnal"), 99));
        // This time no caller transaction is open, and applyUpdates clears the queue itself once
        // it succeeds. Three lines with 11 at 150 show each change was written exactly once.
        ds.edit();
        ds.setValue(QStringLiteral("kode_jurnal"), 1);
        ds.post();
        ds.applyUpdates();
        QVERIFY(!ds.updatesPending());
        const QStringList lines = storedLines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("11:1101000:Kas:150"));
        QVERIFY(lines.at(2).contains(QStringLiteral(":5101000:")));
    }

    void cancelUpdatesShowsTheRowsAsRead()
    {
        DataSet ds;
        openLines(ds, true);
        ds.locate(QStringLiteral("id"), 12);
        ds.deleteRow();
        ds.locate(QStringLiteral("id"), 11);
        ds.edit();
        ds.setValue(QStringLiteral("uraian"), QStringLiteral("Kas Besar"));
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("rekening"), QStringLiteral("5101000"));
        ds.post();
        // cancelUpdates drops a delete, an edit and an insert alike. The buffer returns to the
        // rows as first read, in query order: 12 is back, 11 has Kas again, and the appended row
        // is gone.
        ds.cancelUpdates();
        QVERIFY(!ds.updatesPending());
        QStringList rows;
        // Reads every row by index, so the whole buffer is checked and not just the current row.
        for (int row = 0; row < ds.rowCount(); ++row)
            rows << ds.valueAt(row, ds.fieldIndex(QStringLiteral("id"))).toString() + u':'
                    + ds.valueAt(row, ds.fieldIndex(QStringLiteral("uraian"))).toString();
        QCOMPARE(rows, QStringList({"11:Kas", "12:Bank", "13:Pendapatan"}));
    }

    void rowDeletedMeanwhileIsAFailure_data()
    {
        // The data rows cover both an update and a delete, each written at once and cached.
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("update, at once") << false << false;
        QTest::newRow("delete, at once") << false << true;
        QTest::newRow("update, cached") << true << false;
        QTest::newRow("delete, cached") << true << true;
    }

    void rowDeletedMeanwhileIsAFailure()
    {
        QFETCH(bool, cached);
        QFETCH(bool, deleting);
        DataSet ds;
        openLines(ds, cached);
        ds.locate(QStringLiteral("id"), 12);
        // The row disappears after the DataSet read it. The write then finds no row to change and
        // must raise DbError instead of reporting success.
        run(QStringLiteral("delete from baris where id = 12"));  // another user
        auto change = [&] {
            if (deleting) {
                ds.deleteRow();
            } else {
                ds.edit();
                ds.setValue(QStringLiteral("uraian"), QStringLiteral("Bank BRI"));
                ds.post();
            }
            // In cached mode the failure can only show up in applyUpdates, because post and
            // deleteRow only queue the change.
            if (cached)
                ds.applyUpdates();
        };
        QVERIFY_THROWS_EXCEPTION(DbError, change());
        QCOMPARE(scalar(QStringLiteral("select count(*) from baris where id = 12")).toInt(), 0);
        // The failed cached change stays queued as the single pending update.
        if (cached)
            QCOMPARE(ds.pendingUpdateCount(), 1);
    }

    // Another session changes the row after it was read; this one then saves its own
    // change of the row: refused, and the other session's change stands.
    void rowChangedMeanwhileIsRefused_data()
    {
        QTest::addColumn<QString>("otherChange");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("deleting");
        // Some of these changes differ from the value read only by letter case, a trailing blank
        // or one cent. A case-insensitive, pad-space comparison would treat the first two as
        // equal, yet each must still count as a change.
        const QList<QPair<const char *, const char *>> changes = {
            {"another column", "update baris set catatan = 'x' where id = 12"},
            {"the same column alike", "update baris set uraian = 'Bank BRI' where id = 12"},
            {"only the case of a text", "update baris set uraian = 'BANK' where id = 12"},
            {"a trailing blank", "update baris set uraian = 'Bank ' where id = 12"},
            {"an amount by a cent", "update baris set debet = 50.01 where id = 12"},
        };
        for (const auto &[name, sql] : changes) {
            QTest::addRow("%s, at once", name) << QString::fromLatin1(sql) << false << false;
            QTest::addRow("%s, cached", name) << QString::fromLatin1(sql) << true << false;
            // The delete case has no cached variant, because the refusal is expected from
            // deleteRow itself.
            QTest::addRow("%s, delete", name) << QString::fromLatin1(sql) << false << true;
        }
    }

    void rowChangedMeanwhileIsRefused()
    {
        QFETCH(QString, otherChange);
        QFETCH(bool, cached);
        QFETCH(bool, deleting);
        DataSet ds;
        openLines(ds, cached);
        ds.locate(QStringLiteral("id"), 12);
        DbConnection other;  // the other workstation
        other.open(SharedConnection::settingsFor(m_db));
        // A second connection changes row 12 after the DataSet has read it.
        DbQuery(other, otherChange).execute();
        // This is a snapshot of the row as the other session left it. After the refusal the row
        // must still match it, which shows nothing was written over it.
        const QVariant stored = scalar(QStringLiteral("select concat_ws('|', uraian, debet, catatan) from baris "
                                                      "where id = 12"));
        auto change = [&] {
            if (deleting) {
                ds.deleteRow();
                return;
            }
            ds.edit();
            ds.setValue(QStringLiteral("uraian"), QStringLiteral("Bank BRI"));
            ds.post();
            if (cached)
                ds.applyUpdates();
        };
        // Only RowChangedMeanwhile is caught, so any other exception escapes and fails the test.
        // deleted() being false, together with changedText, separates this case from a row that
        // was deleted.
        try {
            change();
            QFAIL("the save was not refused");
        } catch (const RowChangedMeanwhile &error) {
            QVERIFY(!error.deleted());
            QCOMPARE(error.message(), RowChangedMeanwhile::changedText());
        }
        QCOMPARE(scalar(QStringLiteral("select concat_ws('|', uraian, debet, catatan) from baris where id = 12")),
                 stored);
        // Even when the refusal came from inside applyUpdates, no transaction may be left open on
        // the DataSet's session.
        QVERIFY(!m_connection.transactions().isActive());
        QCOMPARE(ds.rowCount(), 3);  // a refused delete keeps the row
    }

    // A change smaller than a cent is no change of an amount; an insert's NULL that the
    // server stored as '' or 0 is no change either.
    void equalValuesAreNoChange()
    {
        DataSet ds;
        openLines(ds, false);
        ds.locate(QStringLiteral("id"), 12);
        // The stored value moves by only 0.001, which is less than a cent. The row therefore still
        // counts as unchanged, and the edit of uraian is written instead of refused.
        run(QStringLiteral("update baris set debet = 50.001 where id = 12"));
        ds.edit();
        ds.setValue(QStringLiteral("uraian"), QStringLiteral("Bank BCA"));
        ds.post();
        QCOMPARE(scalar(QStringLiteral("select uraian from baris where id = 12")).toString(),
                 QStringLiteral("Bank BCA"));

        ds.append();
        ds.setValue(QStringLiteral("kode_jurnal"), 1);
        ds.setValue(QStringLiteral("rekening"), QStringLiteral("5101000"));
        ds.post();  // uraian and catatan left to the server ('')
        // The server stored '' where the DataSet held NULL after the insert. Editing debet must
        // not treat that as another session's change, so the post goes through and debet becomes
        // 5.
        ds.edit();
        ds.setValue(QStringLiteral("debet"), 5.0);
        ds.post();
        QCOMPARE(scalar(QStringLiteral("select debet from baris where rekening = '5101000'")).toDouble(), 5.0);
    }

    // Only what differs from the row as read is written.
    void onlyTheChangedColumnsAreWritten()
    {
        TableWriter writer(m_connection, QStringLiteral("baris"));
        const RowAsRead asRead = {{QStringLiteral("uraian"), QStringLiteral("Kas")},
                                  {QStringLiteral("debet"), 100.0},
                                  {QStringLiteral("catatan"), QStringLiteral("a")},
                                  {QStringLiteral("rek"), QStringLiteral("1101000 - Kas")}};
        const ColumnValues values = {{QStringLiteral("uraian"), QStringLiteral("Kas")},
                                     {QStringLiteral("debet"), 100.001},
                                     {QStringLiteral("catatan"), QStringLiteral("A")},
                                     {QStringLiteral("rek"), QStringLiteral("lain")},
                                     {QStringLiteral("rekening"), QStringLiteral("1101000")}};
        // uraian is equal, and debet differs by less than a cent. catatan changed because "A" and
        // "a" differ in case. rek is dropped because it is not a column. rekening has no value as
        // read, so it counts as changed. The result follows the order the values were given in.
        const ColumnValues changed = writer.changedFrom(values, asRead);
        QCOMPARE(changed.size(), 2);  // catatan (case counts), rekening (not read); rek is no column
        QCOMPARE(changed.at(0).first, QStringLiteral("catatan"));
        QCOMPARE(changed.at(1).first, QStringLiteral("rekening"));

        // Another session changed uraian; this one wrote debet only: refused all the same.
        run(QStringLiteral("update baris set uraian = 'Kas Kecil' where id = 11"));
        QVERIFY_THROWS_EXCEPTION(RowChangedMeanwhile,
                                 writer.updateAsRead({{QStringLiteral("debet"), 1.0}}, {{QStringLiteral("id"), 11}},
                                                     asRead));
        // debet is still 100, so the refused update wrote nothing.
        QCOMPARE(scalar(QStringLiteral("select debet from baris where id = 11")).toDouble(), 100.0);
        run(QStringLiteral("delete from baris where id = 11"));
        try {
            // Now that the row has gone, the same call must report deleted(). The message only has
            // to begin with deletedText.
            writer.updateAsRead({{QStringLiteral("debet"), 1.0}}, {{QStringLiteral("id"), 11}}, asRead);
            QFAIL("a deleted row was not reported");
        } catch (const RowChangedMeanwhile &error) {
            QVERIFY(error.deleted());
            QVERIFY(error.message().startsWith(RowChangedMeanwhile::deletedText()));
        }
    }

    void tableNamesMustBePlain()
    {
        DataSet ds;
        ds.setQuery(m_connection, QStringLiteral("select * from baris"));
        // A name containing a statement separator, or one wrapped in backticks, is refused by
        // setUpdateTable itself.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.setUpdateTable(QStringLiteral("baris; drop table jurnal")));
        QVERIFY_THROWS_EXCEPTION(DbError, ds.setUpdateTable(QStringLiteral("`baris`")));
    }

    void detailFollowsItsMaster()
    {
        DataSet master;
        master.setQuery(m_connection, QStringLiteral("select * from jurnal order by id"));
        DataSet detail;
        detail.setQuery(m_connection,
                        QStringLiteral("select id, uraian from baris where kode_jurnal = :idjurnal "
                                       "order by id"));
        // The master's id field supplies the detail's idjurnal parameter, so the detail is read
        // again whenever the master's current row changes.
        detail.setMaster(&master, {{QStringLiteral("id"), QStringLiteral("idjurnal")}});
        QVERIFY(!detail.isActive());  // the master has no row yet
        master.open();
        // Opening the master puts it on journal 1, so the detail holds rows 11 to 13. Moving to
        // journal 2 leaves only row 21.
        QCOMPARE(detail.rowCount(), 3);
        master.next();
        QCOMPARE(detail.rowCount(), 1);
        QCOMPARE(detail.value(QStringLiteral("id")).toInt(), 21);
        master.first();
        QCOMPARE(detail.rowCount(), 3);
        // catatan is given because it has no default. The new row belongs to journal 1, so the
        // detail must count it after the master is refreshed.
        run(QStringLiteral("insert into baris (kode_jurnal, rekening, catatan) values (1, '1101000', '')"));
        master.refresh();  // the master read again: the detail too, though the journal is the same
        QCOMPARE(master.value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(detail.rowCount(), 4);
    }
};

QTEST_MAIN(TestDataSetWriteBack)
#include "test_data_set_write_back.moc"
