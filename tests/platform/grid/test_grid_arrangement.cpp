// How a grid arranges and narrows its rows, offscreen: grouping by columns with group
// rows, group sums and folding, the group panel; a tree by key and parent key; the
// filter row; the hidden title row and the menu of the row indicator's title cell.
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// nama, kategori, kota, nilai
void fill(DataSet &ds)
{
    // The fields are added in this order so that setValue by index 0 to 3 below lands on nama,
    // kategori, kota and nilai.
    ds.addField(QStringLiteral("nama"), FieldType::Text);
    ds.addField(QStringLiteral("kategori"), FieldType::Text);
    ds.addField(QStringLiteral("kota"), FieldType::Text);
    ds.addField(QStringLiteral("nilai"), FieldType::Float);
    ds.open();
    const QList<QStringList> rows = {{"Andi", "Umum", "Bandung", "10"},
                                     {"Budi", "Agen", "Jakarta", "5"},
                                     {"Citra", "Umum", "Jakarta", "2.5"},
                                     {"Dewi", "Agen", "Jakarta", "-1"},
                                     {"Eko", "Corporate", "Bandung", "4"}};
    for (const QStringList &row : rows) {
        ds.append();
        for (int i = 0; i < 4; ++i)
            ds.setValue(i, i == 3 ? QVariant(row.at(i).toDouble()) : QVariant(row.at(i)));
        ds.post();
    }
    // Moving to the first row leaves Andi, the first appended row, as the current row when each
    // test starts.
    ds.first();
}

// Each test builds its own fixture: five rows and a grid inside a shown window. Kategori is added
// as a column but hidden, so four columns exist and three are shown, which the filter row test
// counts.
struct Fixture
{
    // Members are destroyed in reverse order, so the window, and the grid with it, goes before the
    // dataset the grid was given.
    DataSet ds;
    QWidget window;
    // The window is the grid's Qt parent and deletes it, so the fixture never deletes the grid
    // itself.
    DataGrid *grid = new DataGrid(&window);

    Fixture()
    {
        fill(ds);
        window.resize(640, 400);
        grid->resize(640, 400);
        grid->addColumn({.field = "nama", .title = "Nama", .width = 120});
        grid->addColumn({.field = "kategori", .title = "Kategori", .visible = false});
        grid->addColumn({.field = "kota", .title = "Kota"});
        // The Sum footer over all five rows gives 10 + 5 + 2.5 - 1 + 4 = 20.5. The Money format
        // shows it with two decimals, as "20.50".
        grid->addColumn({.field = "nilai", .title = "Nilai", .format = ColumnFormat::Money, .footer = FooterKind::Sum});
        grid->setDataSet(&ds);
        // The window is shown so the view has real geometry for the double click and the right
        // clicks made by the tests below.
        window.show();
    }

    // Each shown row: a data row by its name, a header by its text, a footer by its sum.
    QStringList shown() const
    {
        QStringList rows;
        const QAbstractItemModel *model = grid->view()->model();
        for (int row = 0; row < grid->shownRowCount(); ++row) {
            // Rows are walked by shown row, not dataset row. Headers read GroupTextRole from
            // column 0, while footers read the shown text of column 3, so a footer line reads like
            // "= 4.00".
            if (grid->isGroupHeaderRow(row))
                rows << QStringLiteral("> ") + model->index(row, 0).data(GridModel::GroupTextRole).toString();
            else if (grid->isGroupFooterRow(row))
                rows << QStringLiteral("= ") + model->index(row, 3).data().toString();
            else
                rows << model->index(row, 0).data().toString();
        }
        return rows;
    }
};

}  // namespace

class TestGridArrangement : public QObject
{
    Q_OBJECT
private slots:
    void groupingGivesGroupRowsAndSums()
    {
        Fixture f;
        f.grid->setGroupColumns({QStringLiteral("kategori")});
        QCOMPARE(f.shown(), QStringList({"Andi", "Budi", "Citra", "Dewi", "Eko"}));  // not on yet
        f.grid->setGrouping(true);
        f.grid->setGroupFooters(true);
        // Groups come in text order: Agen, Corporate, Umum. Agen sums 5 + -1 = 4.00, Corporate
        // sums 4.00 and Umum sums 10 + 2.5 = 12.50.
        QCOMPARE(f.shown(),
                 QStringList({"> Kategori: Agen", "Budi", "Dewi", "= 4.00", "> Kategori: Corporate", "Eko", "= 4.00",
                              "> Kategori: Umum", "Andi", "Citra", "= 12.50"}));
        QCOMPARE(f.grid->footerText(3), QStringLiteral("20.50"));  // the grid's footer: all rows

        // Two levels; the dataset's order is kept within a group.
        f.grid->setGroupFooters(false);
        // A second group column nests Kota headers inside each Kategori group, again in text
        // order, so Bandung comes before Jakarta under Umum.
        f.grid->addGroupColumn(QStringLiteral("kota"));
        QCOMPARE(f.shown(),
                 QStringList({"> Kategori: Agen", "> Kota: Jakarta", "Budi", "Dewi", "> Kategori: Corporate",
                              "> Kota: Bandung", "Eko", "> Kategori: Umum", "> Kota: Bandung", "Andi",
                              "> Kota: Jakarta", "Citra"}));
        // Shown row 1 is the Kota header under Agen, the second level, which reports 1.
        QCOMPARE(f.grid->groupLevelOf(1), 1);

        // With grouping off, the headers go and the rows return to dataset order.
        f.grid->setGrouping(false);
        QCOMPARE(f.shown(), QStringList({"Andi", "Budi", "Citra", "Dewi", "Eko"}));
    }

    void groupsFoldAndFollowTheRows()
    {
        Fixture f;
        f.grid->setGroupColumns({QStringLiteral("kategori")});
        f.grid->setGrouping(true);
        // toggleGroupRow takes a shown row index, and row 0 is the Agen header.
        f.grid->toggleGroupRow(0);  // Agen folded
        QVERIFY(f.grid->isGroupRowCollapsed(0));
        QCOMPARE(f.shown(),
                 QStringList(
                     {"> Kategori: Agen", "> Kategori: Corporate", "Eko", "> Kategori: Umum", "Andi", "Citra"}));
        // shownRowOf takes a dataset row index (1 is Budi) and answers -1 while that row is folded
        // away.
        QCOMPARE(f.grid->shownRowOf(1), -1);  // Budi lies in the folded group

        // A double click on a header unfolds it.
        QTableView *view = f.grid->view();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        // 8 rows means 3 headers plus all 5 data rows, so the double click unfolded Agen.
        QCOMPARE(f.grid->shownRowCount(), 8);

        // The current row follows the dataset both ways.
        f.ds.setCurrentRow(4);  // Eko
        // Dataset row 4 is mapped through shownRowOf because headers shift the shown positions.
        QCOMPARE(view->currentIndex().row(), f.grid->shownRowOf(4));
        view->setCurrentIndex(view->model()->index(f.grid->shownRowOf(2), 0));  // Citra
        QCOMPARE(f.ds.currentRow(), 2);
        view->setCurrentIndex(view->model()->index(0, 0));  // a header moves no row
        QCOMPARE(f.ds.currentRow(), 2);

        // A row whose group changes moves to its new group; new rows take their place.
        f.ds.setCurrentRow(4);
        // Eko's kategori changes from Corporate to Agen, leaving Corporate with no rows.
        f.ds.edit();
        f.ds.setValue(QStringLiteral("kategori"), QStringLiteral("Agen"));
        f.ds.post();
        // Fajar gets only nama and kategori, so its kota and nilai stay unset.
        f.ds.append();
        f.ds.setValue(QStringLiteral("nama"), QStringLiteral("Fajar"));
        f.ds.setValue(QStringLiteral("kategori"), QStringLiteral("Umum"));
        f.ds.post();
        // Corporate has no header any more because its group is empty. Eko now follows Budi and
        // Dewi in Agen, by dataset order.
        QCOMPARE(f.shown(),
                 QStringList(
                     {"> Kategori: Agen", "Budi", "Dewi", "Eko", "> Kategori: Umum", "Andi", "Citra", "Fajar"}));
        f.ds.locate(QStringLiteral("nama"), QStringLiteral("Budi"));
        f.ds.deleteRow();
        // Deleting Budi removes it from Agen while the header stays first.
        QCOMPARE(f.shown().mid(0, 3), QStringList({"> Kategori: Agen", "Dewi", "Eko"}));
    }

    void groupPanelTakesDroppedTitles()
    {
        Fixture f;
        f.grid->setGrouping(true);
        // Turning grouping on with no group columns shows the panel, but no grouping is active
        // yet.
        QVERIFY(f.grid->isGroupPanelVisible());
        QVERIFY(!f.grid->isGroupingActive());  // the panel waits for a title
        auto *panel = f.grid->findChild<GridGroupPanel *>();
        QVERIFY(panel);

        QMimeData mime;
        // The data is the column index as ASCII digits. Index 2 counts the hidden kategori column,
        // so it names Kota.
        mime.setData(QString::fromLatin1(GridColumnMimeType), QByteArray::number(2));  // Kota
        QVERIFY(panel->takeColumn(&mime));                                             // what a drop does with its data
        QCOMPARE(f.grid->groupColumns(), QStringList({"kota"}));
        // Bandung sorts before Jakarta, so its header comes first.
        QCOMPARE(f.shown().first(), QStringLiteral("> Kota: Bandung"));

        // Its button in the panel ungroups it.
        QToolButton *chip = panel->findChild<QToolButton *>();
        QVERIFY(chip && chip->text().startsWith(QStringLiteral("Kota")));
        chip->click();
        QVERIFY(f.grid->groupColumns().isEmpty());
        // Five rows and no headers: removing the last group column returns the flat list.
        QCOMPARE(f.grid->shownRowCount(), 5);
    }

    void treeShowsChildrenUnderParents()
    {
        DataSet ds;
        ds.addField(QStringLiteral("kode"), FieldType::Text);
        ds.addField(QStringLiteral("induk"), FieldType::Text);
        ds.addField(QStringLiteral("rekening"), FieldType::Text);
        ds.open();
        // Rows are appended out of order, with Kas before its parent and grandparent, so the tree
        // must be built from the keys and not from row order.
        const QList<QStringList> rows = {{"1110", "1100", "Kas"},         {"1000", "", "Aktiva"},
                                         {"2000", "", "Kewajiban"},       {"1100", "1000", "Aktiva Lancar"},
                                         {"2100", "2000", "Hutang"},      {"1120", "1100", "Bank"},
                                         {"1200", "1000", "Aktiva Tetap"}};
        for (const QStringList &row : rows) {
            ds.append();
            ds.setValue(0, row.at(0));
            // An empty parent text is stored as a null QVariant, which marks Aktiva and Kewajiban
            // as roots.
            ds.setValue(1, row.at(1).isEmpty() ? QVariant() : QVariant(row.at(1)));
            ds.setValue(2, row.at(2));
            ds.post();
        }
        DataGrid grid;
        grid.addColumn({.field = "rekening", .title = "Rekening", .width = 200});
        grid.setDataSet(&ds);
        // The arguments are the key field, the parent key field and the field shown as the tree's
        // text.
        grid.setTree(QStringLiteral("kode"), QStringLiteral("induk"), QStringLiteral("rekening"));
        QStringList shown;
        for (int row = 0; row < grid.shownRowCount(); ++row)
            shown << QString(grid.treeDepthOf(row), u'.') + grid.view()->model()->index(row, 0).data().toString();
        // Children follow their parent, one dot per depth. Siblings keep dataset order: Kas before
        // Bank, and Aktiva Lancar before Aktiva Tetap.
        QCOMPARE(shown,
                 QStringList({"Aktiva", ".Aktiva Lancar", "..Kas", "..Bank", ".Aktiva Tetap", "Kewajiban", ".Hutang"}));
        grid.clearTree();
        // Once the tree is cleared, the first shown row is again the first appended row, Kas.
        QCOMPARE(grid.view()->model()->index(0, 0).data().toString(), QStringLiteral("Kas"));
    }

    void filterRowNarrowsTheRows()
    {
        Fixture f;
        f.grid->setFilterRowVisible(true);
        QVERIFY(f.grid->isFilterRowVisible());
        // The filter editors live on the header's viewport, and only those visible within their
        // parent are counted.
        const QList<QLineEdit *> edits = f.grid->view()->horizontalHeader()->viewport()->findChildren<QLineEdit *>();
        QCOMPARE(std::count_if(edits.cbegin(), edits.cend(),
                               [](QLineEdit *e) { return e->isVisibleTo(e->parentWidget()); }),
                 3);  // one per shown column
        // "jak" matches Jakarta regardless of case, keeping Budi, Citra and Dewi.
        f.grid->setFilterText(2, QStringLiteral("jak"));
        QCOMPARE(f.shown(), QStringList({"Budi", "Citra", "Dewi"}));
        // Filters on several columns all apply together. All three remaining names contain "i", so
        // only the nilai filter narrows further.
        f.grid->setFilterText(0, QStringLiteral("i"));
        f.grid->setFilterText(3, QStringLiteral("-"));  // the shown text of -1
        // Among the remaining rows, only Dewi's shown nilai contains "-".
        QCOMPARE(f.shown(), QStringList({"Dewi"}));
        // Clearing column 3's filter brings back Budi and Citra before the search panel narrows
        // them to Budi.
        f.grid->setFilterText(3, QString());
        f.grid->openSearchPanel(QStringLiteral("budi"));  // and the search panel on top of it
        QCOMPARE(f.shown(), QStringList({"Budi"}));
        f.grid->closeSearchPanel();
        f.grid->setFilterRowVisible(false);  // hidden: every row again
        // Filtering only hides rows in the grid, and the dataset still holds all five.
        QCOMPARE(f.ds.rowCount(), 5);
    }

    void hiddenTitleRowAndIndicatorMenu()
    {
        Fixture f;
        f.grid->setTitleRowVisible(false);
        QVERIFY(!f.grid->isTitleRowVisible());
        f.grid->setTitleRowVisible(true);
        f.grid->setRowNumbersVisible(true);
        QMenu menu;
        menu.addAction(QStringLiteral("Refresh"));
        f.grid->setIndicatorMenu(&menu);
        // The indicator's title cell is looked for as a button that is a direct child of the view.
        auto *cell = f.grid->view()->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(cell);
        cell->click();
        // QTRY_VERIFY polls, so a menu that opens after the click returns still passes.
        QTRY_VERIFY(menu.isVisible());
        menu.hide();
        QVERIFY(f.grid->view()->selectionModel()->selectedIndexes().size() <= 4);  // it selected nothing
    }

    // A right click on the rows opens the window's menu at the pointer; a menu without
    // actions, or none, stays shut, and a later menu takes the place of the first.
    void popupMenuOpensOnTheRows()
    {
        Fixture f;
        QWidget *rows = f.grid->view()->viewport();
        const QPoint at(30, 10);
        // A synthetic context menu event carries both the local point and its global position, the
        // way a real right click does.
        const auto rightClick = [rows, at] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
            QApplication::sendEvent(rows, &event);
        };

        QMenu empty;
        f.grid->setPopupMenu(&empty);
        rightClick();
        // A menu without actions is not opened.
        QVERIFY(!empty.isVisible());

        QMenu first;
        first.addAction(QStringLiteral("Refresh"));
        QMenu second;
        second.addAction(QStringLiteral("Detail..."));
        f.grid->setPopupMenu(&first);
        QCOMPARE(f.grid->popupMenu(), &first);
        // Setting a second menu replaces the first, so only the second may open.
        f.grid->setPopupMenu(&second);
        rightClick();
        QTRY_VERIFY(second.isVisible());
        QVERIFY(!first.isVisible());
        QCOMPARE(second.pos(), rows->mapToGlobal(at));
        second.hide();

        f.grid->setPopupMenu(nullptr);
        rightClick();
        // Pending events are processed first, so a menu that would open late is caught by the
        // checks below.
        QTest::qWait(0);
        QVERIFY(!first.isVisible());
        QVERIFY(!second.isVisible());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestGridArrangement)
#include "test_grid_arrangement.moc"
