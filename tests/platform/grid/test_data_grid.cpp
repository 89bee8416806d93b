// The data grid over an in-memory dataset, offscreen: cell formats, footer sums that
// follow the visible rows, the search panel (typed letter, Ctrl+F, Esc), sort markers
// set by title clicks, row check boxes and the selection they make, the empty-data
// notice, the column layout as a value, and Tab and Ctrl+Tab in and out of the grid.
#include "platform/grid/data_grid.h"
#include "platform/grid/ini_file.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

struct Line
{
    int id;
    QString nama;
    double nilai;
    QDate tgl;
};

// id, nama, nilai, tgl, keyed by id.
void fill(DataSet &ds, const QList<Line> &lines)
{
    ds.addField(QStringLiteral("id"), FieldType::Integer);
    ds.addField(QStringLiteral("nama"), FieldType::Text);
    ds.addField(QStringLiteral("nilai"), FieldType::Float);
    ds.addField(QStringLiteral("tgl"), FieldType::Date);
    ds.setKeyFields({QStringLiteral("id")});
    ds.open();
    for (const Line &line : lines) {
        ds.append();
        ds.setValue(0, line.id);
        ds.setValue(1, line.nama);
        ds.setValue(2, line.nilai);
        ds.setValue(3, line.tgl);
        ds.post();
    }
    ds.first();
}

const QList<Line> fourLines = {{1, "Kas", 0.1, {2024, 1, 5}},
                               {2, "Bank", 0.2, {2024, 2, 6}},
                               {3, "Piutang", 100, {2024, 3, 7}},
                               {4, "Kas Kecil", -2.5, {2024, 4, 8}}};

// A shown grid with the columns id, nama, nilai (money, summed) and tgl.
struct Fixture
{
    DataSet ds;
    QWidget window;
    DataGrid *grid = nullptr;

    explicit Fixture(const QList<Line> &lines = fourLines)
    {
        fill(ds, lines);
        window.resize(600, 300);
        grid = new DataGrid(&window);
        grid->resize(600, 300);
        grid->addColumn({.field = "id", .title = "No", .format = ColumnFormat::Integer, .width = 40});
        grid->addColumn(
            {.field = "nama", .title = "Nama", .width = 150, .footer = FooterKind::Text, .footerText = "Jumlah:"});
        grid->addColumn({.field = "nilai", .title = "Nilai", .format = ColumnFormat::Money, .footer = FooterKind::Sum});
        grid->addColumn({.field = "tgl", .title = "Tanggal", .format = ColumnFormat::Date});
        grid->setDataSet(&ds);
        window.show();
        window.activateWindow();
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < grid->view()->model()->rowCount(); ++row)
            names << grid->view()->model()->index(row, 1).data().toString();
        return names;
    }

    void clickTitle(int column, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *header = grid->view()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    void clickRowHeader(int row)
    {
        QHeaderView *header = grid->view()->verticalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(8, header->sectionViewportPosition(row) + header->sectionSize(row) / 2));
    }
};

QList<qlonglong> keysOf(const DataGrid &grid)
{
    QList<qlonglong> keys;
    for (const Bookmark &bookmark : grid.selectedBookmarks())
        keys << bookmark.key.value(0).toLongLong();
    return keys;
}

// A grid between two edits, in the order Tab meets them: "before", the grid, "after".
struct TabFixture
{
    DataSet ds;
    QWidget window;
    QLineEdit *before = nullptr;
    DataGrid *grid = nullptr;
    QLineEdit *after = nullptr;

    explicit TabFixture(bool editable)
    {
        fill(ds, fourLines);
        auto *layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        grid = new DataGrid(&window);
        grid->addColumn({.field = "id", .title = "No", .format = ColumnFormat::Integer, .width = 40});
        grid->addColumn({.field = "nama", .title = "Nama", .width = 150});
        grid->addColumn({.field = "nilai", .title = "Nilai", .format = ColumnFormat::Money});
        grid->addColumn({.field = "tgl", .title = "Tanggal", .format = ColumnFormat::Date, .visible = false});
        grid->setDataSet(&ds);
        grid->setEditable(editable);
        grid->view()->setObjectName(QStringLiteral("grid"));
        after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        window.resize(600, 300);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // The grid focused on the cell of the row and the column.
    void focusCell(int row, int column)
    {
        grid->view()->setFocus(Qt::OtherFocusReason);
        grid->view()->setCurrentIndex(grid->view()->model()->index(row, column));
    }

    QString focusedName() const
    {
        QWidget *focused = QApplication::focusWidget();
        if (focused && grid->view()->isAncestorOf(focused))
            return QStringLiteral("grid");  // an open cell editor stands for the grid
        return focused ? focused->objectName() : QStringLiteral("nothing");
    }
};

}  // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT
private slots:
    void cellsAreFormattedByTheirColumn()
    {
        Fixture f;
        QAbstractItemModel *model = f.grid->view()->model();
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nilai"));
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(model->index(2, 2).data().toString(), f.grid->moneyText(100));
        QCOMPARE(model->index(3, 3).data().toString(), QStringLiteral("08/04/2024"));
        QCOMPARE(model->index(2, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QCOMPARE(model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        QCOMPARE(model->index(2, 2).data(Qt::EditRole).toDouble(), 100.0);
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
    }

    void footerSumsTheVisibleRowsAndFollowsAFilter()
    {
        Fixture f;
        QVERIFY(f.grid->isFooterVisible());
        QCOMPARE(f.grid->footerText(1), QStringLiteral("Jumlah:"));
        QCOMPARE(f.grid->footerSumFixed(2), 978000);  // 0.1 + 0.2 + 100 - 2.5, in ten-thousandths
        QCOMPARE(f.grid->footerText(2), f.grid->moneyText(97.8));
        QCOMPARE(f.grid->footerText(0), QString());

        f.ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("nilai")).toDouble() < 1; });
        f.ds.setFiltered(true);
        QCOMPARE(f.grid->footerSumFixed(2), -22000);
        // Fixed point: 0.1 + 0.2 is exactly 0.3.
        f.ds.setFilter([](const DataRow &row) {
            const double nilai = row.value(QStringLiteral("nilai")).toDouble();
            return nilai > 0 && nilai < 0.25;
        });
        QCOMPARE(f.grid->footerSumFixed(2), 3000);
        QCOMPARE(f.grid->footerSum(2), 0.3);

        // An edit, an appended row and a deleted row change the sum.
        f.ds.setFiltered(false);
        f.ds.first();
        f.ds.edit();
        f.ds.setValue(QStringLiteral("nilai"), 1.1);
        f.ds.post();
        QCOMPARE(f.grid->footerSumFixed(2), 988000);
        f.ds.append();
        f.ds.setValue(QStringLiteral("nilai"), 2);
        f.ds.post();
        QCOMPARE(f.grid->footerSumFixed(2), 1008000);
        f.ds.deleteRow();
        QCOMPARE(f.grid->footerSumFixed(2), 988000);

        f.grid->setFooterText(2, QStringLiteral("diisi"));
        QCOMPARE(f.grid->footerText(2), QStringLiteral("diisi"));
    }

    void typingALetterOpensTheSearchPanelWithIt()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.grid->view()->setFocus();
        QVERIFY(!f.grid->isSearchPanelOpen());
        QTest::keyClick(f.grid->view(), Qt::Key_K, Qt::NoModifier);
        QVERIFY(f.grid->isSearchPanelOpen());
        QCOMPARE(f.grid->searchText(), QStringLiteral("k"));
        QVERIFY(f.grid->searchEdit()->hasFocus());
        QCOMPARE(f.grid->searchEdit()->cursorPosition(), 1);
        QCOMPARE(f.shownNames(), (QStringList{"Kas", "Bank", "Kas Kecil"}));
        QCOMPARE(f.grid->footerSumFixed(2), -22000);  // the footer follows the search

        QTest::keyClicks(f.grid->searchEdit(), QStringLiteral("as k"));
        QCOMPARE(f.shownNames(), (QStringList{"Kas Kecil"}));
        // Shown texts are searched: the date as the grid writes it.
        f.grid->searchEdit()->setText(QStringLiteral("/03/"));
        QCOMPARE(f.shownNames(), (QStringList{"Piutang"}));

        // Down goes back to the rows with the search kept; Esc in the panel shows all rows again.
        QTest::keyClick(f.grid->searchEdit(), Qt::Key_Down);
        QVERIFY(f.grid->view()->hasFocus());
        QCOMPARE(f.shownNames(), (QStringList{"Piutang"}));
        f.grid->openSearchPanel();
        QTest::keyClick(f.grid->searchEdit(), Qt::Key_Escape);
        QVERIFY(!f.grid->isSearchPanelOpen());
        QVERIFY(f.grid->view()->hasFocus());
        QCOMPARE(f.shownNames().size(), 4);
        QVERIFY(!f.ds.hasSearchFilter());
    }

    void ctrlFOpensTheSearchPanelAndOtherKeysMoveRows()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.grid->view()->setFocus();
        QTest::keyClick(f.grid->view(), Qt::Key_Down);
        QCOMPARE(f.ds.currentRow(), 1);  // the table's own keys still work
        QVERIFY(!f.grid->isSearchPanelOpen());
        QTest::keyClick(f.grid->view(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.grid->isSearchPanelOpen());
        QCOMPARE(f.grid->searchText(), QString());

        // Without a search panel, and in an editable grid, letters are not searches.
        f.grid->closeSearchPanel();
        f.grid->setEditable(true);
        QTest::keyClick(f.grid->view(), Qt::Key_K);
        QVERIFY(!f.grid->isSearchPanelOpen());
        f.grid->setEditable(false);
        f.grid->setSearchPanelEnabled(false);
        f.grid->view()->setFocus();
        QTest::keyClick(f.grid->view(), Qt::Key_K);
        QTest::keyClick(f.grid->view(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!f.grid->isSearchPanelOpen());
    }

    void titleClicksSetSortMarkers()
    {
        Fixture f;
        QSignalSpy changed(f.grid, &DataGrid::sortMarkersChanged);
        f.clickTitle(1);
        QCOMPARE(f.grid->sortMarker(1), SortMarker::Up);
        f.clickTitle(1);
        QCOMPARE(f.grid->sortMarker(1), SortMarker::Down);
        QCOMPARE(changed.count(), 2);

        // Ctrl+click adds a column; the order follows the display order, not the marking order.
        f.clickTitle(3, Qt::ControlModifier);
        f.grid->moveColumn(3, 0);
        QCOMPARE(f.grid->markedSortOrder().size(), 2);
        QCOMPARE(f.grid->markedSortOrder().at(0).name, QStringLiteral("tgl"));
        QVERIFY(!f.grid->markedSortOrder().at(0).descending);
        QCOMPARE(f.grid->markedSortOrder().at(1).name, QStringLiteral("nama"));
        QVERIFY(f.grid->markedSortOrder().at(1).descending);

        // A plain click leaves only its column marked; a third click removes the marker.
        f.clickTitle(2);
        QCOMPARE(f.grid->sortMarker(1), SortMarker::None);
        QCOMPARE(f.grid->sortMarker(3), SortMarker::None);
        f.clickTitle(2);
        f.clickTitle(2);
        QVERIFY(f.grid->markedSortOrder().isEmpty());

        // Markers only show: the dataset keeps its order until the program applies them.
        QCOMPARE(f.shownNames(), (QStringList{"Kas", "Bank", "Piutang", "Kas Kecil"}));
        f.grid->setSortMarkersEnabled(false);
        f.clickTitle(1);
        QCOMPARE(f.grid->sortMarker(1), SortMarker::None);
    }

    void sortOrderFromMarkers_data()
    {
        QTest::addColumn<QList<MarkedColumn>>("columns");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("third down, first up")
            << QList<MarkedColumn>{{"c1", SortMarker::Up}, {"c2", SortMarker::None}, {"c3", SortMarker::Down}}
            << QStringList{"c1 asc", "c3 desc"};
        QTest::newRow("no marker") << QList<MarkedColumn>{{"c1", SortMarker::None}} << QStringList{};
        QTest::newRow("column without field")
            << QList<MarkedColumn>{{"", SortMarker::Up}, {"c2", SortMarker::Up}} << QStringList{"c2 asc"};
    }
    void sortOrderFromMarkers()
    {
        QFETCH(QList<MarkedColumn>, columns);
        QFETCH(QStringList, order);
        QStringList written;
        for (const SortField &field : SortOrderFromMarkers(columns))
            written << field.name + (field.descending ? " desc" : " asc");
        QCOMPARE(written, order);
    }

    void checkBoxesSelectRowsAndYieldTheirKeys()
    {
        Fixture f;
        f.grid->setRowCheckBoxes(true);
        f.grid->setRowNumbersVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QSignalSpy changed(f.grid, &DataGrid::selectionChanged);
        f.clickRowHeader(2);
        f.clickRowHeader(0);
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{3, 1}));  // in the order they were ticked
        QVERIFY(f.grid->isRowSelected(0) && !f.grid->isRowSelected(1) && f.grid->isRowSelected(2));
        QCOMPARE(f.ds.currentRow(), 0);  // the click also moved the current row
        QCOMPARE(changed.count(), 2);
        QVERIFY(f.grid->rowLook(0).background.isValid());
        QVERIFY(!f.grid->rowLook(1).background.isValid());

        f.clickRowHeader(2);  // untick
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{1}));

        // A plain click on a cell keeps the ticks; Ctrl+click adds a row, Shift+click a range.
        QTableView *view = f.grid->view();
        auto cellCentre = [view](int row) { return view->visualRect(view->model()->index(row, 1)).center(); };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(3));
        QCOMPARE(f.ds.currentRow(), 3);
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{1}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(1));
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{1, 2}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3));
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{1, 2, 3, 4}));

        // The selection is kept through a new order; rows a filter hides leave it.
        f.ds.setSortOrder({{QStringLiteral("id"), true}});
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{1, 2, 3, 4}));
        QVERIFY(f.grid->isRowSelected(0));
        f.ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("id")).toInt() != 2; });
        f.ds.setFiltered(true);
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{1, 3, 4}));
        f.grid->clearSelection();
        QCOMPARE(f.grid->selectedCount(), 0);
        f.grid->selectAll();
        QCOMPARE(f.grid->selectedCount(), 3);
    }

    void plainClickClearsASelectionWithoutCheckBoxes()
    {
        Fixture f;
        f.grid->setMultiSelect(true);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QTableView *view = f.grid->view();
        auto cellCentre = [view](int row) { return view->visualRect(view->model()->index(row, 1)).center(); };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(2));
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{1, 3}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(0));
        QCOMPARE(keysOf(*f.grid), (QList<qlonglong>{3}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(1));
        QCOMPARE(f.grid->selectedCount(), 0);
        QCOMPARE(f.ds.currentRow(), 1);
    }

    void editableGridPostsEditsToTheDataSet()
    {
        Fixture f;
        f.grid->addColumn({.field = "id", .title = "Kunci", .readOnly = true, .name = "kunci"});
        QAbstractItemModel *model = f.grid->view()->model();
        QVERIFY(!model->setData(model->index(1, 2), 5.5));  // a read-only grid takes no edits
        f.grid->setEditable(true);
        QVERIFY(model->flags(model->index(1, 2)) & Qt::ItemIsEditable);
        QVERIFY(!(model->flags(model->index(1, 4)) & Qt::ItemIsEditable));  // a read-only column
        QVERIFY(model->setData(model->index(1, 2), 5.5));
        QCOMPARE(f.ds.valueAt(1, 2).toDouble(), 5.5);
        QCOMPARE(f.ds.state(), DataSet::State::Browse);
        QCOMPARE(f.grid->footerSumFixed(2), 1031000);  // 0.1 + 5.5 + 100 - 2.5
        QVERIFY(!model->setData(model->index(1, 2), QStringLiteral("bukan angka")));
        QCOMPARE(f.ds.valueAt(1, 2).toDouble(), 5.5);
    }

    // No grid keeps the focus. Tab and Shift+Tab walk the shown cells of an editable grid
    // (along the row, then on to the next) and leave it past its last cell or before its
    // first; a read-only grid is one stop (the arrows move its rows). Ctrl+Tab and
    // Ctrl+Shift+Tab always leave, from an open cell editor too.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("editing");  // a cell editor open on the cell
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("currentRow");  // of the dataset afterwards
        QTest::addColumn<int>("currentColumn");

        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int tab = Qt::Key_Tab;
        const int backtab = Qt::Key_Backtab;
        QTest::newRow("read-only: Tab leaves at once") << false << 1 << 1 << false << tab << none << "after" << 1 << 1;
        QTest::newRow("read-only: Shift+Tab leaves at once")
            << false << 1 << 1 << false << backtab << shift << "before" << 1 << 1;
        QTest::newRow("read-only: Ctrl+Tab") << false << 1 << 1 << false << tab << ctrl << "after" << 1 << 1;
        QTest::newRow("editable: Tab to the next cell") << true << 1 << 1 << false << tab << none << "grid" << 1 << 2;
        QTest::newRow("editable: Tab past the row's end to the next row")
            << true << 1 << 2 << false << tab << none << "grid" << 2 << 0;
        QTest::newRow("editable: Shift+Tab to the row before")
            << true << 1 << 0 << false << backtab << shift << "grid" << 0 << 2;
        QTest::newRow("editable: Tab past the last cell leaves")
            << true << 3 << 2 << false << tab << none << "after" << 3 << 2;
        QTest::newRow("editable: Shift+Tab before the first cell leaves")
            << true << 0 << 0 << false << backtab << shift << "before" << 0 << 0;
        QTest::newRow("editable: Ctrl+Tab") << true << 1 << 1 << false << tab << ctrl << "after" << 1 << 1;
        QTest::newRow("editable: Ctrl+Shift+Tab")
            << true << 1 << 1 << false << backtab << (ctrl | shift) << "before" << 1 << 1;
        QTest::newRow("editing: Tab to the next cell") << true << 1 << 1 << true << tab << none << "grid" << 1 << 2;
        QTest::newRow("editing: Tab in the last cell leaves")
            << true << 3 << 2 << true << tab << none << "after" << 3 << 2;
        QTest::newRow("editing: Ctrl+Tab") << true << 1 << 1 << true << tab << ctrl << "after" << 1 << 1;
        QTest::newRow("editing: Ctrl+Shift+Tab")
            << true << 1 << 1 << true << backtab << (ctrl | shift) << "before" << 1 << 1;
    }

    void tabLeavesTheGrid()
    {
        QFETCH(bool, editable);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, editing);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focused);
        QFETCH(int, currentRow);
        QFETCH(int, currentColumn);
        TabFixture f(editable);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.focusCell(row, column);
        if (editing) {
            f.grid->view()->edit(f.grid->view()->currentIndex());
            QVERIFY(QApplication::focusWidget() != f.grid->view());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.focusedName(), focused);
        QCOMPARE(f.ds.currentRow(), currentRow);
        QCOMPARE(f.grid->view()->currentIndex().column(), currentColumn);
    }

    // In a child window of a work area, which switches its windows by Ctrl+Tab, the keys
    // still leave the grid for the next control of the child window.
    void ctrlTabLeavesTheGridInAChildWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "after";
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << "before";
    }

    void ctrlTabLeavesTheGridInAChildWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focused);
        QMdiArea area;
        area.resize(800, 600);
        // Gone before the area: the child windows then hold them no longer.
        const auto other = std::make_unique<TabFixture>(false);  // the first child window, behind
        const auto f = std::make_unique<TabFixture>(true);
        area.addSubWindow(&other->window);
        QMdiSubWindow *sub = area.addSubWindow(&f->window);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(sub);
        f->focusCell(1, 1);
        QCOMPARE(f->focusedName(), QStringLiteral("grid"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f->focusedName(), focused);
        QCOMPARE(area.activeSubWindow(), sub);
    }

    // Tab round the window meets a read-only grid once, and leaves its current row where it is.
    void tabRoundTheWindowPassesTheGridOnce()
    {
        TabFixture f(false);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.before->setFocus(Qt::OtherFocusReason);
        QStringList met;
        for (int press = 0; press < 4; ++press) {
            met << f.focusedName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(met, (QStringList{"before", "grid", "after", "before"}));
        QCOMPARE(f.ds.currentRow(), 0);
    }

    void currentRowFollowsTheDataSetBothWays()
    {
        Fixture f;
        f.ds.setCurrentRow(2);
        QCOMPARE(f.grid->view()->currentIndex().row(), 2);
        f.grid->view()->setCurrentIndex(f.grid->view()->model()->index(3, 1));
        QCOMPARE(f.ds.currentRow(), 3);
        f.ds.setSortOrder({{QStringLiteral("id"), true}});  // row 3 (id 4) is now the first
        QCOMPARE(f.ds.currentRow(), 0);
        QCOMPARE(f.grid->view()->currentIndex().row(), 0);
    }

    // A screen reader is offered the columns shown, in the order shown: a hidden column is
    // neither counted, nor titled, nor read in a row; moving a column moves it in the
    // table; the row header says whether the row is ticked.
    void screenReadersAreOfferedTheShownColumns()
    {
        Fixture f;
        f.grid->setRowCheckBoxes(true);
        f.grid->setColumnVisible(2, false);  // "Nilai"
        f.grid->moveColumn(3, 0);            // "Tanggal" first
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(f.grid->view());
        QVERIFY(table && table->tableInterface());
        QAccessibleTableInterface *cells = table->tableInterface();
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(cells->columnCount(), 3);
        QCOMPARE(cells->rowCount(), 4);
        QStringList titles;
        for (int column = 0; column < cells->columnCount(); ++column)
            titles << cells->columnDescription(column);
        QCOMPARE(titles, QStringList({"Tanggal", "No", "Nama"}));
        // Children: the corner, the three titles, then per row its header and its cells.
        QCOMPARE(table->childCount(), (4 + 1) * (3 + 1));
        QCOMPARE(table->child(0)->role(), QAccessible::Pane);
        QCOMPARE(table->child(1)->text(QAccessible::Name), QStringLiteral("Tanggal"));
        QCOMPARE(table->child(3)->role(), QAccessible::ColumnHeader);
        QCOMPARE(table->child(3)->text(QAccessible::Name), QStringLiteral("Nama"));
        QCOMPARE(table->child(2 * 4)->role(), QAccessible::RowHeader);
        QCOMPARE(table->child(2 * 4)->text(QAccessible::Name), QStringLiteral("2"));
        QAccessibleInterface *bank = cells->cellAt(1, 2);
        QVERIFY(bank);
        QCOMPARE(bank->text(QAccessible::Name), QStringLiteral("Bank"));
        QCOMPARE(table->indexOfChild(bank), 2 * 4 + 3);
        QCOMPARE(table->child(2 * 4 + 3), bank);
        QCOMPARE(bank->tableCellInterface()->columnIndex(), 2);
        QCOMPARE(bank->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(bank->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                 QStringLiteral("Nama"));
        for (int row = 0; row < cells->rowCount(); ++row) {
            QStringList read;
            for (int column = 0; column < cells->columnCount(); ++column)
                read << cells->cellAt(row, column)->text(QAccessible::Name);
            QCOMPARE(read, QStringList({f.grid->cellText(row, 3), f.grid->cellText(row, 0), f.grid->cellText(row, 1)}));
            QVERIFY(!read.contains(f.grid->cellText(row, 2)));  // the hidden amount
        }
        // What lies under a point is the cell drawn there.
        QTableView *view = f.grid->view();
        const QPoint centre = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(1, 1)).center());
        QCOMPARE(table->childAt(centre.x(), centre.y()), bank);
        // The current cell is selected and focused as the view shows it.
        f.grid->makeRowCurrent(1);
        QVERIFY(bank->state().selected);
        QVERIFY(cells->isRowSelected(1));
        // A ticked row says so in its header.
        f.grid->setRowSelected(1, true);
        QVERIFY(table->child(2 * 4)->state().checkable);
        QVERIFY(table->child(2 * 4)->state().checked);
        QVERIFY(!table->child(1 * 4)->state().checked);
        // A column hidden later leaves the table; one shown again comes back.
        f.grid->setColumnVisible(0, false);  // "No"
        QCOMPARE(cells->columnCount(), 2);
        QCOMPARE(cells->columnDescription(1), QStringLiteral("Nama"));
        QCOMPARE(table->indexOfChild(bank), 2 * 3 + 2);
        f.grid->setColumnVisible(2, true);
        QCOMPARE(cells->columnCount(), 3);
        QCOMPARE(cells->cellAt(0, 2)->text(QAccessible::Name), f.grid->cellText(0, 2));
    }

    // A group's row is drawn as a caption across the row ("Nama: Kas", with its sign): a
    // screen reader reads that caption in the row's first shown cell, with the group's
    // count of rows as its description, and nothing in its other cells.
    void screenReadersReadTheGroupRowsCaption()
    {
        Fixture f({{1, "Kas", 1, {2024, 1, 5}}, {2, "Kas", 2, {2024, 1, 6}}, {3, "Bank", 3, {2024, 1, 7}}});
        f.grid->setGroupColumns({QStringLiteral("nama")});
        f.grid->setGrouping(true);
        f.grid->moveColumn(3, 0);  // "Tanggal" first
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QAbstractItemModel *model = f.grid->view()->model();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(f.grid->view());
        QVERIFY(table && table->tableInterface());
        QAccessibleTableInterface *cells = table->tableInterface();
        QStringList captions;  // as read, row by row: the caption of a group's row
        QStringList counts;
        for (int row = 0; row < cells->rowCount(); ++row) {
            if (model->index(row, 0).data(GridModel::RowKindRole).toInt() != int(GridModel::RowKind::GroupHeader))
                continue;
            const QString drawn = model->index(row, 0).data(GridModel::GroupTextRole).toString();
            QAccessibleInterface *first = cells->cellAt(row, 0);
            QVERIFY(first);
            QCOMPARE(first->text(QAccessible::Name), drawn);
            captions << first->text(QAccessible::Name);
            counts << first->text(QAccessible::Description);
            for (int column = 1; column < cells->columnCount(); ++column)
                QCOMPARE(cells->cellAt(row, column)->text(QAccessible::Name), QString());
        }
        QCOMPARE(captions, QStringList({"Nama: Bank", "Nama: Kas"}));
        QCOMPARE(counts, QStringList({"1 baris", "2 baris"}));
    }

    void emptyDataNotice()
    {
        Fixture f(QList<Line>{});
        QCOMPARE(f.grid->emptyDataText(), QStringLiteral("Tidak ada data."));
        f.grid->setEmptyDataText(QStringLiteral("Kosong"));
        QCOMPARE(f.grid->emptyDataText(), QStringLiteral("Kosong"));
        QVERIFY(!f.grid->isEmptyDataNoticeVisible());
        f.grid->setEmptyDataNoticeVisible(true);
        QVERIFY(f.grid->isEmptyDataNoticeVisible());
        QCOMPARE(f.grid->footerSumFixed(2), 0);
    }

    void layoutStateRoundTrip()
    {
        GridLayoutState saved;
        {
            Fixture f;
            f.grid->moveColumn(3, 0);  // tgl first
            f.grid->setColumnWidth(1, 222);
            f.grid->setColumnVisible(0, false);
            f.grid->setSortMarker(2, SortMarker::Down);
            f.grid->setRowHeight(31);
            saved = f.grid->layoutState();
        }
        IniFile file;
        WriteGridLayout(file, QStringLiteral("FSupplier\\gerek"), QStringLiteral("gerek"), saved);
        IniFile reread;
        reread.parse(file.toText());
        GridLayoutState state;
        QVERIFY(ReadGridLayout(reread, QStringLiteral("fsupplier\\GEREK"), QStringLiteral("gerek"), state));
        QVERIFY(!ReadGridLayout(reread, QStringLiteral("FSupplier_1\\gerek"), QStringLiteral("gerek"), state));

        ReadGridLayout(reread, QStringLiteral("FSupplier\\gerek"), QStringLiteral("gerek"), state);
        Fixture f;
        QSignalSpy markers(f.grid, &DataGrid::sortMarkersChanged);
        f.grid->applyLayoutState(state);
        QCOMPARE(f.grid->displayPosition(3), 0);
        QCOMPARE(f.grid->displayPosition(0), 1);
        QCOMPARE(f.grid->columnWidth(1), 222);
        QVERIFY(!f.grid->isColumnVisible(0));
        QCOMPARE(f.grid->columnWidth(0), 40);  // a hidden column keeps its width
        QCOMPARE(f.grid->sortMarker(2), SortMarker::Down);
        QCOMPARE(markers.count(), 1);
        QCOMPARE(f.grid->rowHeight(), 31);
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_data_grid.moc"
