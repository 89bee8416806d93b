// How the grid holds up at 100,000 rows: showing them, sorting by a title click (the
// markers turned into the dataset's order, as the program's grid does), filtering by
// the search panel and by the filter row, grouping by a column with group footers, and
// the footer sum after an edit. Measures only and prints the
// times; the numbers are for comparing changes. Each step is timed once by hand, since
// a title click is not a step that can be repeated alike.
#include "platform/grid/data_grid.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// One count drives the fill and every expected row count below.
constexpr int RowCount = 100000;

// nama counts down from "Penumpang 100000" to "Penumpang 1", so sorting by it reorders every row.
// tgl cycles through 365 days, and kota through 40 values, which gives 40 groups.
void fill(DataSet &ds)
{
    ds.addField(QStringLiteral("id"), FieldType::Integer);
    ds.addField(QStringLiteral("nama"), FieldType::Text, 150);
    ds.addField(QStringLiteral("nilai"), FieldType::Float);
    ds.addField(QStringLiteral("tgl"), FieldType::Date);
    ds.addField(QStringLiteral("kota"), FieldType::Text, 75);
    ds.setKeyFields({QStringLiteral("id")});
    ds.open();
    ControlsDisabled hold(ds);
    for (int i = 0; i < RowCount; ++i) {
        ds.append();
        // Values are set by field index in addField order: 0 id, 1 nama, 2 nilai, 3 tgl, 4 kota.
        ds.setValue(0, i);
        ds.setValue(1, QStringLiteral("Penumpang %1").arg(RowCount - i));
        ds.setValue(2, i * 0.5);
        ds.setValue(3, QDate(2024, 1, 1).addDays(i % 365));
        ds.setValue(4, QStringLiteral("Kota %1").arg(i % 40));
        ds.post();
    }
}

// nilai gets a summed money footer and kota a count footer, so footer work is part of every timed
// step.
void addColumns(DataGrid &grid)
{
    grid.addColumn({.field = "id", .title = "No", .format = ColumnFormat::Integer, .width = 60});
    grid.addColumn({.field = "nama", .title = "Nama", .width = 200});
    grid.addColumn({.field = "nilai", .title = "Nilai", .format = ColumnFormat::Money, .footer = FooterKind::Sum});
    grid.addColumn({.field = "tgl", .title = "Tanggal", .format = ColumnFormat::Date});
    grid.addColumn({.field = "kota", .title = "Kota", .footer = FooterKind::Count});
}

// sectionViewportPosition gives the left edge of the column's section in viewport coordinates;
// adding half its width clicks the title's centre.
void clickTitle(DataGrid &grid, int column)
{
    QHeaderView *header = grid.view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
}

// Runs the step once, paints the grid, and prints how long both took.
void timed(const char *what, DataGrid &grid, const std::function<void()> &step)
{
    // The timer spans both the step and the paint, so the printed time includes drawing.
    QElapsedTimer timer;
    timer.start();
    step();
    // grab renders the whole widget, which forces a full paint even offscreen.
    grid.grab();
    // %lld because elapsed() returns qint64.
    qInfo("%-36s %6lld ms", what, timer.elapsed());
}

}  // namespace

class BenchDataGrid : public QObject
{
    Q_OBJECT
private slots:
    void hundredThousandRows()
    {
        DataSet ds;
        fill(ds);
        DataGrid grid;
        timed("show 100,000 rows", grid, [&] {
            addColumns(grid);
            grid.setRowNumbersVisible(true);
            grid.setRowCheckBoxes(true);
            grid.setDataSet(&ds);
            grid.resize(800, 600);
            grid.show();
        });
        // The model holds every dataset row.
        QCOMPARE(grid.view()->model()->rowCount(), RowCount);

        // A title click only changes the markers; this connection applies them to the dataset's
        // order, so the click really sorts.
        connect(&grid, &DataGrid::sortMarkersChanged, &grid, [&] { ds.setSortOrder(grid.markedSortOrder()); });
        timed("sort by a text column (title click)", grid, [&] { clickTitle(grid, 1); });
        // After an ascending sort as text, "Penumpang 1" is the smallest value and so becomes row
        // 0.
        QCOMPARE(ds.valueAt(0, 1).toString(), QStringLiteral("Penumpang 1"));
        timed("reverse it (second click)", grid, [&] { clickTitle(grid, 1); });
        timed("sort by a date column", grid, [&] { clickTitle(grid, 3); });

        grid.openSearchPanel();
        timed("search panel: type \"9\"", grid, [&] { grid.searchEdit()->setText(QStringLiteral("9")); });
        timed("search panel: type \"99\"", grid, [&] { grid.searchEdit()->setText(QStringLiteral("99")); });
        // The search narrows the dataset's rows but does not empty it.
        QVERIFY(ds.rowCount() > 0 && ds.rowCount() < RowCount);
        timed("close the search panel", grid, [&] { grid.closeSearchPanel(); });
        // Closing the panel brings all rows back.
        QCOMPARE(ds.rowCount(), RowCount);

        timed("filter row: type \"9\" under Nama", grid, [&] {
            grid.setFilterRowVisible(true);
            grid.setFilterText(1, QStringLiteral("9"));
        });
        QVERIFY(ds.rowCount() > 0 && ds.rowCount() < RowCount);
        timed("filter row: type \"99\"", grid, [&] { grid.setFilterText(1, QStringLiteral("99")); });
        timed("hide the filter row", grid, [&] { grid.setFilterRowVisible(false); });
        QCOMPARE(ds.rowCount(), RowCount);

        timed("group by Kota (40 groups, footers)", grid, [&] {
            grid.setGroupFooters(true);
            grid.setGroupColumns({QStringLiteral("kota")});
            grid.setGrouping(true);
        });
        // Each of the 40 groups adds a header row and a footer row: 100,000 + 80.
        QCOMPARE(grid.shownRowCount(), RowCount + 2 * 40);
        timed("group by Kota and Tanggal", grid, [&] { grid.addGroupColumn(QStringLiteral("tgl")); });
        timed("grouped: scroll to the end", grid, [&] { grid.view()->scrollToBottom(); });
        // Moving the first row to "Kota 7" makes the grid regroup.
        timed("grouped: edit a row (regroup)", grid, [&] {
            ds.first();
            ds.edit();
            ds.setValue(4, QStringLiteral("Kota 7"));
            ds.post();
        });
        timed("grouped: filter row \"99\"", grid, [&] {
            grid.setFilterRowVisible(true);
            grid.setFilterText(1, QStringLiteral("99"));
        });
        timed("ungroup, filter row hidden", grid, [&] {
            grid.setGrouping(false);
            grid.setFilterRowVisible(false);
        });
        QCOMPARE(grid.shownRowCount(), RowCount);

        timed("edit a row and sum the footer", grid, [&] {
            ds.first();
            ds.edit();
            ds.setValue(2, 1.0);
            ds.post();
            // Checked inside the step, so the time includes working out the footer sum.
            QVERIFY(grid.footerSumFixed(2) != 0);
        });
        // No filter is left, so selectAll ticks all 100,000 rows.
        timed("tick every row", grid, [&] { grid.selectAll(); });
        QCOMPARE(grid.selectedCount(), RowCount);
    }
};

// QTEST_MAIN, because the grid needs a QApplication with widgets.
QTEST_MAIN(BenchDataGrid)
#include "bench_data_grid.moc"
