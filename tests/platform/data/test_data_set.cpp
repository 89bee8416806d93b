// The in-memory dataset filled by code: typed fields, editing states, moving, filters,
// local order, bookmarks, held notifications, and the table model over it.
#include "platform/data/data_set.h"
#include "platform/data/data_set_model.h"
#include "platform/data/db_error.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// id, nama (10 characters), saldo; opened and filled with the given rows.
void fill(DataSet &ds, const QList<QPair<int, QString>> &rows)
{
    // Fields must be added before open(), and append() throws DbError on a dataset that is not
    // open, as editingNeedsAnOpenDatasetAndAnEditState checks.
    ds.addField(QStringLiteral("id"), FieldType::Integer);
    ds.addField(QStringLiteral("nama"), FieldType::Text, 10);
    ds.addField(QStringLiteral("saldo"), FieldType::Float);
    ds.open();
    for (const auto &[id, nama] : rows) {
        ds.append();
        ds.setValue(QStringLiteral("id"), id);
        ds.setValue(QStringLiteral("nama"), nama);
        // Each saldo is id times 1.5, so ids 1 to 5 get 1.5, 3.0, 4.5, 6.0 and 7.5; the
        // calculated-field test builds its expected numbers from these.
        ds.setValue(QStringLiteral("saldo"), id * 1.5);
        // post() returns the dataset to Browse, so the next append() in the loop starts a new row
        // instead of throwing on an edit state.
        ds.post();
    }
}

QStringList names(DataSet &ds)
{
    QStringList result;
    // The loop walks only the rows currently shown, so the result reflects any filter, search
    // filter or order. It stops when next() on the last row sets eof(), which leaves the last
    // shown row current (index 4 for fiveRows).
    for (ds.first(); !ds.eof(); ds.next())
        result << ds.value(QStringLiteral("nama")).toString();
    return result;
}

// Two of the five names start with "Kas" ("Kas" and "Kas Kecil"), which the filter and bookmark
// tests rely on.
const QList<QPair<int, QString>> fiveRows = {{1, "Kas"}, {2, "Bank"}, {3, "Piutang"}, {4, "Kas Kecil"}, {5, "Modal"}};

}  // namespace

class TestDataSet : public QObject
{
    Q_OBJECT
private slots:
    void fieldsConvertAndCutValues()
    {
        DataSet ds;
        fill(ds, {});
        // Field names are matched without regard to case, so "NAMA" finds "nama" at index 1, and
        // an unknown name yields -1 instead of throwing.
        QCOMPARE(ds.fieldIndex(QStringLiteral("NAMA")), 1);
        QCOMPARE(ds.fieldIndex(QStringLiteral("tidak_ada")), -1);
        ds.append();
        // setValue converts to the field's type: the text "12" is stored as qlonglong and "2.5" as
        // a double. Text longer than the field's size is cut: the 25-character name keeps its
        // first 10 characters, "Nama yang " with the trailing space.
        ds.setValue(QStringLiteral("id"), QStringLiteral("12"));
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Nama yang terlalu panjang"));
        ds.setValue(QStringLiteral("saldo"), QStringLiteral("2.5"));
        ds.post();
        QCOMPARE(ds.value(QStringLiteral("id")).metaType(), QMetaType::fromType<qlonglong>());
        QCOMPARE(ds.value(QStringLiteral("id")).toLongLong(), 12);
        QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("Nama yang "));
        QCOMPARE(ds.value(QStringLiteral("saldo")).toDouble(), 2.5);

        ds.edit();
        // A value that cannot be converted and an unknown field name both throw DbError, and the
        // row keeps its earlier id of 12.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue(QStringLiteral("id"), QStringLiteral("abc")));
        QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue(QStringLiteral("tidak_ada"), 1));
        // An empty QVariant stores a null rather than 0.
        ds.setValue(QStringLiteral("saldo"), QVariant());
        ds.post();
        QVERIFY(ds.value(QStringLiteral("saldo")).isNull());
        QCOMPARE(ds.value(QStringLiteral("id")).toLongLong(), 12);
    }

    void datesTakeTheDatePart()
    {
        DataSet ds;
        ds.addField(QStringLiteral("tgl"), FieldType::Date);
        ds.open();
        ds.append();
        // A Date field keeps only the date part, so 2024-02-29 23:59 is stored as the date
        // 2024-02-29.
        ds.setValue(QStringLiteral("tgl"), QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
        ds.post();
        QCOMPARE(ds.value(QStringLiteral("tgl")), QVariant(QDate(2024, 2, 29)));
    }

    void editingNeedsAnOpenDatasetAndAnEditState()
    {
        DataSet ds;
        ds.addField(QStringLiteral("id"), FieldType::Integer);
        // append() before open() throws; after open(), edit() on an empty table throws; setValue()
        // in Browse state throws until edit() or append() is called.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.append());
        ds.open();
        QVERIFY_THROWS_EXCEPTION(DbError, ds.edit());  // no row
        ds.append();
        ds.setValue(0, 1);
        ds.post();
        QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue(0, 2));  // browsing
    }

    void postAndCancel()
    {
        DataSet ds;
        fill(ds, fiveRows);
        QSignalSpy posted(&ds, &DataSet::afterPost);

        // cancel() after append() drops the new row completely, so rowCount stays 5 and afterPost
        // never fires.
        ds.append();
        QCOMPARE(ds.state(), DataSet::State::Insert);
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Batal"));
        QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("Batal"));
        ds.cancel();
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QCOMPARE(ds.rowCount(), 5);

        ds.setCurrentRow(1);
        ds.edit();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Bank BRI"));
        ds.cancel();
        // cancel() after edit() restores the values held before the edit.
        QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("Bank"));
        QCOMPARE(posted.count(), 0);

        ds.edit();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Bank BRI"));
        ds.post();
        // valueAt(row, column) reads by position without moving the current row; column 1 is nama.
        QCOMPARE(ds.valueAt(1, 1).toString(), QStringLiteral("Bank BRI"));
        QCOMPARE(posted.count(), 1);

        // Moving away from an edited row posts it.
        ds.edit();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Bank BNI"));
        // next() from the Edit state posts the row first, which fires afterPost a second time.
        ds.next();
        QCOMPARE(ds.valueAt(1, 1).toString(), QStringLiteral("Bank BNI"));
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QCOMPARE(posted.count(), 2);
    }

    void movingAndDeleting()
    {
        DataSet ds;
        fill(ds, fiveRows);
        QCOMPARE(names(ds), (QStringList{"Kas", "Bank", "Piutang", "Kas Kecil", "Modal"}));
        QVERIFY(ds.eof());
        QCOMPARE(ds.currentRow(), 4);

        ds.first();
        QVERIFY(ds.bof());
        // prior() on the first row does nothing: the row stays at 0 and bof() stays true.
        ds.prior();
        QVERIFY(ds.bof());
        QCOMPARE(ds.currentRow(), 0);
        ds.last();
        QVERIFY(ds.eof());

        QSignalSpy deleted(&ds, &DataSet::afterDelete);
        ds.setCurrentRow(2);
        // Deleting row 2 ("Piutang") makes the row that followed it current.
        ds.deleteRow();
        QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("Kas Kecil"));  // the next row
        ds.last();
        // When the last row is deleted, the new last row (index 2) becomes current.
        ds.deleteRow();
        QCOMPARE(ds.currentRow(), 2);  // the new last row
        QCOMPARE(names(ds), (QStringList{"Kas", "Bank", "Kas Kecil"}));
        QCOMPARE(deleted.count(), 2);

        // locate() moves to a matching row; when nothing matches it returns false and the current
        // row is left unchanged at 1.
        QVERIFY(ds.locate(QStringLiteral("nama"), QStringLiteral("Bank")));
        QCOMPARE(ds.currentRow(), 1);
        QVERIFY(!ds.locate(QStringLiteral("nama"), QStringLiteral("Modal")));
        QCOMPARE(ds.currentRow(), 1);
    }

    void localFilter()
    {
        DataSet ds;
        fill(ds, fiveRows);
        ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("nama")).toString().startsWith("Kas"); });
        // setFilter() only stores the predicate; the rows are filtered only after
        // setFiltered(true).
        QCOMPARE(ds.rowCount(), 5);  // not switched on yet
        ds.setFiltered(true);
        QCOMPARE(names(ds), (QStringList{"Kas", "Kas Kecil"}));

        // A posted row that does not pass is kept but not shown; one that does is shown.
        ds.append();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Hutang"));
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Kas Bon"));
        ds.post();
        // "Hutang" stays hidden, while "Kas Bon" is shown at the end of the rows it was appended
        // after.
        QCOMPARE(names(ds), (QStringList{"Kas", "Kas Kecil", "Kas Bon"}));

        // An edit that makes a row fail the filter hides it.
        ds.first();
        ds.edit();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Tunai"));
        ds.post();
        // Renaming "Kas" to "Tunai" removes the first row from the filtered view.
        QCOMPARE(names(ds), (QStringList{"Kas Kecil", "Kas Bon"}));

        ds.setFiltered(false);
        // With the filter off, all seven rows appear in insertion order, including the hidden
        // "Hutang", with "Tunai" in the first row's place.
        QCOMPARE(names(ds), (QStringList{"Tunai", "Bank", "Piutang", "Kas Kecil", "Modal", "Hutang", "Kas Bon"}));
    }

    void searchFilterNarrowsTheWindowsFilter()
    {
        DataSet ds;
        fill(ds, fiveRows);
        ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("nama")).toString().startsWith("Kas"); });
        ds.setFiltered(true);
        ds.setSearchFilter(
            [](const DataRow &row) { return row.value(QStringLiteral("nama")).toString().contains("Kecil"); });
        // The two predicates are combined, so only rows that pass both are shown: of "Kas" and
        // "Kas Kecil", only "Kas Kecil" contains "Kecil".
        QCOMPARE(names(ds), (QStringList{"Kas Kecil"}));

        // Switching the window's filter off leaves the search in force, and the other way round.
        ds.setFiltered(false);
        QCOMPARE(names(ds), (QStringList{"Kas Kecil"}));
        ds.setFiltered(true);
        ds.setSearchFilter({});
        // An empty function clears the search filter, so hasSearchFilter() turns false and only
        // the window's filter remains.
        QVERIFY(!ds.hasSearchFilter());
        QCOMPARE(names(ds), (QStringList{"Kas", "Kas Kecil"}));
    }

    void localOrder()
    {
        DataSet ds;
        // The empty QString for id 4 is stored as a null name, which names() reads back as an
        // empty string.
        fill(ds, {{3, "b"}, {1, "B"}, {2, "a"}, {4, QString()}});
        ds.setCurrentRow(2);  // "a"
        // Each pair is a field name and a descending flag. Nulls sort first and case is ignored,
        // so "b" (id 3) and "B" (id 1) tie on nama and the descending id puts "b" first.
        ds.setSortOrder({{QStringLiteral("nama"), false}, {QStringLiteral("id"), true}});
        QCOMPARE(names(ds), (QStringList{"", "a", "b", "B"}));  // null first, case ignored, id descending
        ds.setSortOrder({{QStringLiteral("id"), true}});
        // Sorting on id descending alone gives ids 4, 3, 2, 1.
        QCOMPARE(names(ds), (QStringList{"", "b", "a", "B"}));
        ds.setSortOrder({});
        // An empty order returns the rows to their insertion order.
        QCOMPARE(names(ds), (QStringList{"b", "B", "a", ""}));
        // An unknown field name in the order throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.setSortOrder({{QStringLiteral("tidak_ada"), false}}));
    }

    void orderKeepsTheCurrentRow()
    {
        DataSet ds;
        fill(ds, {{3, "c"}, {1, "a"}, {2, "b"}});
        ds.setCurrentRow(0);  // "c"
        ds.setSortOrder({{QStringLiteral("nama"), false}});
        // The current row follows its record through the re-sort: "c" moves from index 0 to index
        // 2 and stays current.
        QCOMPARE(ds.currentRow(), 2);
        QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("c"));
    }

    void bookmarksFollowTheRow()
    {
        DataSet ds;
        fill(ds, fiveRows);
        ds.setCurrentRow(3);  // Kas Kecil
        // With no key fields set, a bookmark follows the row record itself, not a position.
        const Bookmark kasKecil = ds.bookmark();
        ds.setCurrentRow(1);
        const Bookmark bank = ds.bookmark();

        ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("nama")).toString().startsWith("Kas"); });
        ds.setFiltered(true);
        QVERIFY(ds.bookmarkValid(kasKecil));
        // A bookmark to a row that is hidden by the filter is invalid, and gotoBookmark() on it
        // returns false, until the row is shown again.
        QVERIFY(!ds.bookmarkValid(bank));  // filtered out
        QVERIFY(!ds.gotoBookmark(bank));
        QVERIFY(ds.gotoBookmark(kasKecil));
        QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("Kas Kecil"));

        ds.setFiltered(false);
        QVERIFY(ds.gotoBookmark(bank));
        ds.deleteRow();
        // After its row is deleted the bookmark stays invalid, and a default-constructed Bookmark
        // is never valid.
        QVERIFY(!ds.bookmarkValid(bank));
        QVERIFY(!ds.bookmarkValid(Bookmark{}));
    }

    void bookmarksByKeySurviveRefilling()
    {
        DataSet source;
        fill(source, fiveRows);
        DataSet list;
        // Key fields make bookmark() record the key values, so four.key is {4}; they are set
        // before copyFrom() fills the rows.
        list.setKeyFields({QStringLiteral("id")});
        list.copyFrom(source);
        QVERIFY(list.locate(QStringLiteral("id"), 4));
        const Bookmark four = list.bookmark();
        QCOMPARE(four.key, QVariantList{4});

        // The rows are replaced by a new copy in which row 4 moved.
        source.first();
        source.deleteRow();
        // The source drops id 1 and is sorted by id descending (5, 4, 3, 2), so id 4 moves to
        // index 1 of the new copy.
        source.setSortOrder({{QStringLiteral("id"), true}});
        list.copyFrom(source);
        // copyFrom() puts the current row back at 0; the bookmark then finds id 4 by its key at
        // row 1.
        QCOMPARE(list.currentRow(), 0);
        QVERIFY(list.gotoBookmark(four));
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(list.value(QStringLiteral("nama")).toString(), QStringLiteral("Kas Kecil"));

        // Without key fields a bookmark does not outlive the rows it was taken on.
        DataSet plain;
        plain.copyFrom(source);
        const Bookmark first = plain.bookmark();
        plain.copyFrom(source);
        // Without key fields, a second copyFrom() replaces the row records, so a bookmark taken on
        // the first copy no longer finds its row.
        QVERIFY(!plain.bookmarkValid(first));
    }

    void copyMatchesFieldsByName()
    {
        DataSet source;
        fill(source, {{7, "Kas"}});
        DataSet lines;
        // A target with its own fields keeps them and takes the source columns by name regardless
        // of case. No source field is added, so saldo is ignored, "lain" has no source and stays
        // null, and the integer 7 is converted into the Text field "id" as "7".
        lines.addField(QStringLiteral("NAMA"), FieldType::Text, 3);
        lines.addField(QStringLiteral("lain"), FieldType::Integer);
        lines.addField(QStringLiteral("id"), FieldType::Text);
        lines.copyFrom(source);
        QCOMPARE(lines.fieldCount(), 3);
        QCOMPARE(lines.valueAt(0, 0).toString(), QStringLiteral("Kas"));
        QVERIFY(lines.valueAt(0, 1).isNull());
        QCOMPARE(lines.valueAt(0, 2), QVariant(QStringLiteral("7")));
    }

    void closeKeepsRowsOfATableFilledByCode()
    {
        DataSet ds;
        fill(ds, fiveRows);
        // On a table filled by code, close() hides the rows without discarding them: while closed,
        // rowCount is 0 and currentRow is -1, and open() shows the five rows again with row 0
        // current.
        ds.close();
        QVERIFY(!ds.isActive());
        QCOMPARE(ds.rowCount(), 0);
        QCOMPARE(ds.currentRow(), -1);
        ds.open();
        QCOMPARE(ds.rowCount(), 5);
        QCOMPARE(ds.currentRow(), 0);
    }

    void disabledControlsSendOneReset()
    {
        DataSet ds;
        fill(ds, fiveRows);
        QSignalSpy aboutToReset(&ds, &DataSet::aboutToReset);
        QSignalSpy reset(&ds, &DataSet::reset);
        QSignalSpy inserted(&ds, &DataSet::rowsInserted);
        QSignalSpy removed(&ds, &DataSet::rowsRemoved);
        QSignalSpy current(&ds, &DataSet::currentRowChanged);
        QSignalSpy posted(&ds, &DataSet::afterPost);

        // disableControls() nests like a counter. Only the matching outer enableControls()
        // releases the held changes, and it does so as one aboutToReset/reset pair and one
        // currentRowChanged in place of each rowsInserted and rowsRemoved. afterPost still fires
        // three times, and the table ends with 5 + 3 - 1 = 7 rows.
        ds.disableControls();
        ds.disableControls();  // nested
        for (int i = 0; i < 3; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("id"), 10 + i);
            ds.post();
        }
        ds.first();
        ds.deleteRow();
        ds.enableControls();
        QCOMPARE(reset.count(), 0);  // still held by the outer call
        ds.enableControls();

        QCOMPARE(aboutToReset.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(current.count(), 1);
        QCOMPARE(posted.count(), 3);  // handlers still run for every post
        QCOMPARE(ds.rowCount(), 7);

        // Without holding, changes are told one by one.
        ds.append();
        ds.post();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(reset.count(), 1);
    }

    void modelFollowsTheDataset()
    {
        DataSet ds;
        fill(ds, fiveRows);
        DataSetModel model(&ds);
        // The tester checks the model's consistency on each of its signals and reports any breach
        // as a QtTest failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model.rowCount(), 5);
        // There is one column for each field, and the horizontal headers are the field names.
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("nama"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Bank"));

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        ds.append();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Baru"));
        ds.post();
        QCOMPARE(inserted.count(), 1);
        // The posted row appears as one rowsInserted, at index 5 after the five existing rows.
        QCOMPARE(model.data(model.index(5, 1)).toString(), QStringLiteral("Baru"));

        ds.setCurrentRow(0);
        // Deleting row 0 gives one rowsRemoved and leaves "Bank" as the current row, which is the
        // row then edited and posted as one dataChanged.
        ds.deleteRow();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 5);

        ds.edit();
        ds.setValue(QStringLiteral("nama"), QStringLiteral("Bank BRI"));
        ds.post();
        QCOMPARE(changed.count(), 1);

        // Switching the filter on resets the model. The ids left are 2 to 5 and the null id of
        // "Baru"; only ids 4 and 5 exceed 3, so two rows remain.
        ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("id")).toInt() > 3; });
        ds.setFiltered(true);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 2);

        {
            // ControlsDisabled holds notifications for its scope; emptying and the new post come
            // out as one reset when it ends, leaving only id 9, which passes the filter.
            ControlsDisabled hold(ds);
            ds.emptyTable();
            ds.append();
            ds.setValue(QStringLiteral("id"), 9);
            ds.post();
        }
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 1);
    }

    void modelEditsOnlyWhenAsked()
    {
        DataSet ds;
        fill(ds, fiveRows);
        DataSetModel model(&ds);
        // A new model is read-only: its flags lack ItemIsEditable and setData() returns false
        // without touching the dataset.
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("Tunai")));

        model.setEditable(true);
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
        // Once the model is editable, setData() converts the text and posts it in one call, so the
        // dataset is back in Browse afterwards.
        QVERIFY(model.setData(model.index(2, 2), QStringLiteral("12.25")));
        QCOMPARE(ds.valueAt(2, 2).toDouble(), 12.25);
        QCOMPARE(ds.state(), DataSet::State::Browse);
        // Text that cannot be converted makes setData() return false, keeps the old id 3 and
        // leaves the dataset in Browse rather than mid-edit.
        QVERIFY(!model.setData(model.index(2, 0), QStringLiteral("bukan angka")));
        QCOMPARE(ds.valueAt(2, 0).toLongLong(), 3);
        QCOMPARE(ds.state(), DataSet::State::Browse);
    }

    // The window's rule before a post may complete the row, or refuse it; a refused
    // edit in the model is dropped and announced, and the row keeps its values.
    void beforePostCompletesOrRefusesTheRow()
    {
        DataSet ds;
        fill(ds, fiveRows);
        // The rule receives the dataset itself. It can set more values before the post completes,
        // here saldo = id * 10, or throw AppError to refuse the post.
        ds.setBeforePost([](DataSet &row) {
            if (row.value(QStringLiteral("nama")).toString().isEmpty())
                throw AppError(QStringLiteral("Nama masih kosong."));
            row.setValue(QStringLiteral("saldo"), row.value(QStringLiteral("id")).toInt() * 10.0);
        });
        ds.setCurrentRow(1);
        ds.edit();
        ds.setValue(QStringLiteral("id"), 7);
        ds.post();
        // Row 1 was given id 7, so the rule fills saldo (column 2) with 70.
        QCOMPARE(ds.valueAt(1, 2).toDouble(), 70.0);

        ds.append();
        ds.setValue(QStringLiteral("id"), 9);
        QVERIFY_THROWS_EXCEPTION(AppError, ds.post());
        // A refused post leaves the row in Insert state so it can be corrected; cancel() then
        // drops it, and the table keeps five rows.
        QCOMPARE(ds.state(), DataSet::State::Insert);  // still being entered
        ds.cancel();
        QCOMPARE(ds.rowCount(), 5);

        DataSetModel model(&ds);
        model.setEditable(true);
        QSignalSpy refused(&model, &DataSetModel::editFailed);
        // An empty name makes the rule throw, so setData() returns false, editFailed carries the
        // rule's message, and the row keeps "Kas Kecil" in Browse state.
        QVERIFY(!model.setData(model.index(3, 1), QString()));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), QStringLiteral("Nama masih kosong."));
        QCOMPARE(ds.valueAt(3, 1).toString(), QStringLiteral("Kas Kecil"));
        QCOMPARE(ds.state(), DataSet::State::Browse);
    }

    void calculatedFieldsActLikeStoredOnes()
    {
        DataSet ds;
        // laba is saldo minus id, so with fill's saldo values it is 0.5, 1, 1.5, 2 and 2.5 for ids
        // 1 to 5.
        ds.addCalculatedField(QStringLiteral("laba"), FieldType::Float, 0, [](const DataRow &row) {
            return row.value(QStringLiteral("saldo")).toDouble() - row.value(QStringLiteral("id")).toDouble();
        });
        ds.addCalculatedField(QStringLiteral("label"), FieldType::Text, 5, [](const DataRow &row) {
            // label is cut to the field's size of 5, so "Kas!" fits whole and "Piutang!" becomes
            // "Piuta".
            return row.value(QStringLiteral("nama")).toString() + u'!';  // cut to five characters
        });
        fill(ds, fiveRows);  // fields added after the calculated ones come before them
        QCOMPARE(ds.fieldCount(), 5);
        // The stored fields fill indexes 0 to 2 and the calculated ones follow, so laba is at
        // index 3 and label at 4.
        QCOMPARE(ds.fieldIndex(QStringLiteral("laba")), 3);
        QVERIFY(ds.isCalculated(3) && !ds.isCalculated(2));
        ds.first();
        QCOMPARE(ds.value(QStringLiteral("laba")).toDouble(), 0.5);
        QCOMPARE(ds.value(QStringLiteral("label")).toString(), QStringLiteral("Kas!"));

        // Computed again when a row is posted.
        ds.edit();
        ds.setValue(QStringLiteral("saldo"), 10.0);
        ds.post();
        // Posting saldo 10 on id 1 recomputes laba as 10 - 1 = 9.
        QCOMPARE(ds.value(QStringLiteral("laba")).toDouble(), 9.0);

        // Sorted and filtered like a stored field.
        ds.setSortOrder({{QStringLiteral("laba"), true}});
        // Descending laba is Kas 9, Modal 2.5, Kas Kecil 2, Piutang 1.5, Bank 1.
        QCOMPARE(names(ds), QStringList({"Kas", "Modal", "Kas Kecil", "Piutang", "Bank"}));
        ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("laba")).toDouble() >= 2; });
        ds.setFiltered(true);
        // Only laba values of 2 and above pass the filter: Kas 9, Modal 2.5 and Kas Kecil 2.
        QCOMPARE(names(ds), QStringList({"Kas", "Modal", "Kas Kecil"}));

        // A copy takes it as a field with its values.
        DataSet copy;
        // The copy holds label as an ordinary field with the values computed in ds.
        copy.copyFrom(ds);
        QCOMPARE(copy.valueAt(0, copy.fieldIndex(QStringLiteral("label"))).toString(), QStringLiteral("Kas!"));
    }

    void localDetailFollowsItsMaster()
    {
        DataSet master;
        fill(master, {{1, "Kas"}, {2, "Bank"}, {3, "Modal"}});
        DataSet detail;
        detail.addField(QStringLiteral("id"), FieldType::Integer);
        detail.addField(QStringLiteral("tiket"), FieldType::Text);
        detail.open();
        for (const auto &[id, tiket] : QList<QPair<int, QString>>{{1, "A"}, {2, "B"}, {1, "C"}, {3, "D"}}) {
            detail.append();
            detail.setValue(0, id);
            detail.setValue(1, tiket);
            detail.post();
        }
        // The pair links detail's id to master's id. Detail then shows only rows whose id equals
        // the id of master's current row: id 1 matches tickets A and C, with A current.
        detail.setMaster(&master, {{QStringLiteral("id"), QStringLiteral("id")}});
        master.first();
        QCOMPARE(detail.rowCount(), 2);
        QCOMPARE(detail.value(QStringLiteral("tiket")).toString(), QStringLiteral("A"));
        // Moving the master re-filters the detail, and id 2 leaves only ticket B.
        master.next();
        QCOMPARE(detail.rowCount(), 1);
        QCOMPARE(detail.value(QStringLiteral("tiket")).toString(), QStringLiteral("B"));
        master.setFilter([](const DataRow &) { return false; });
        master.setFiltered(true);
        QCOMPARE(detail.rowCount(), 0);  // no master row: no detail rows
        detail.setMaster(nullptr, {});
        // Unlinking with a null master shows all four detail rows again.
        QCOMPARE(detail.rowCount(), 4);
    }
};

// The tests run under QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestDataSet)
#include "test_data_set.moc"
