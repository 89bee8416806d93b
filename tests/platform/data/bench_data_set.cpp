// How the dataset and its model hold up at 100,000 rows (the size a grid must stay
// quick at): filling, a local filter, a local order, finding rows by key, and a model
// read of every cell. Measures only; the numbers are for comparing changes.
#include "platform/data/data_set.h"
#include "platform/data/data_set_model.h"
#include "platform/data/like_match.h"

#include <QTest>

namespace {

// 100,000 rows, the size a grid must stay quick at; every benchmark builds this many.
constexpr int RowCount = 100000;

// Builds four columns of integer, text, float and date, and appends RowCount rows.
void fill(DataSet &ds)
{
    ds.addField(QStringLiteral("id"), FieldType::Integer);
    ds.addField(QStringLiteral("nama"), FieldType::Text, 150);
    ds.addField(QStringLiteral("nilai"), FieldType::Float);
    ds.addField(QStringLiteral("tgl"), FieldType::Date);
    ds.open();
    // The guard lives until fill returns, so it covers every append and post in the loop.
    ControlsDisabled hold(ds);
    for (int i = 0; i < RowCount; ++i) {
        ds.append();
        ds.setValue(0, i);
        // Names count down from Penumpang 100000 to Penumpang 1 while ids count up, so ordering by
        // nama has to move rows.
        ds.setValue(1, QStringLiteral("Penumpang %1").arg(RowCount - i));
        ds.setValue(2, i * 0.5);
        // Dates repeat every 365 rows from 2024-01-01, so many rows share a date.
        ds.setValue(3, QDate(2024, 1, 1).addDays(i % 365));
        ds.post();
    }
}

}  // namespace

class BenchDataSet : public QObject
{
    Q_OBJECT
private slots:
    void fillByCode()
    {
        QBENCHMARK_ONCE
        {
            DataSet ds;
            fill(ds);
            QCOMPARE(ds.rowCount(), RowCount);
        }
    }

    void filterAndOrder()
    {
        DataSet ds;
        fill(ds);
        // %9% matches any name with a 9 in it, which leaves some rows but not all, as the check
        // after the benchmark requires.
        const SqlLikePattern pattern(QStringLiteral("%9%"));
        ds.setFilter([&pattern](const DataRow &row) { return pattern.matches(row.value(1).toString()); });
        // The filter is built before timing; only switching it on and ordering by nama are
        // measured.
        QBENCHMARK_ONCE
        {
            ds.setFiltered(true);
            ds.setSortOrder({{QStringLiteral("nama"), false}});
        }
        QVERIFY(ds.rowCount() > 0 && ds.rowCount() < RowCount);
    }

    void bookmarksByKey()
    {
        DataSet ds;
        // Key fields are set before filling so that every bookmark taken below carries its id.
        ds.setKeyFields({QStringLiteral("id")});
        fill(ds);
        QList<Bookmark> marks;
        // Every 100th row, 1,000 bookmarks in all.
        for (int row = 0; row < RowCount; row += 100)
            marks << ds.bookmarkAt(row);
        DataSet copy;
        copy.setKeyFields({QStringLiteral("id")});
        // The bookmarks were taken on ds but are found in the copy, which has the same key field.
        copy.copyFrom(ds);
        QBENCHMARK_ONCE
        {
            for (const Bookmark &mark : marks)
                QVERIFY(copy.gotoBookmark(mark));
        }
    }

    void modelReadsEveryCell()
    {
        DataSet ds;
        fill(ds);
        DataSetModel model(&ds);
        qint64 length = 0;
        // 100,000 rows by 4 columns, each read through data() as the grid would read it.
        QBENCHMARK_ONCE
        {
            for (int row = 0; row < model.rowCount(); ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    length += model.data(model.index(row, column)).toString().size();
        }
        // The summed text length makes use of every read and shows that cells held text.
        QVERIFY(length > 0);
    }
};

QTEST_GUILESS_MAIN(BenchDataSet)
#include "bench_data_set.moc"
