// The program's grid class, offscreen: layouts kept per window and grid in
// config/settings.localstore (order, widths, visibility, sort; a second window of a
// class in its own section; a missing folder or file), title clicks that sort the
// dataset, keyPressed, Ctrl+F sent to the focused grid, and the money format.
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/number_format.h"
#include "core/ui_helpers.h"
#include "platform/grid/ini_file.h"
#include "platform/widgets/window_name.h"
#include "tests/support/test_home.h"

#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// kode, nama, saldo; rows in the order given.
void fill(DataSet &ds, const QList<QPair<QString, double>> &rows)
{
    ds.addField(QStringLiteral("kode"), FieldType::Text);
    ds.addField(QStringLiteral("nama"), FieldType::Text);
    ds.addField(QStringLiteral("saldo"), FieldType::Float);
    ds.open();
    int number = 0;
    for (const auto &[nama, saldo] : rows) {
        ds.append();
        ds.setValue(0, QStringLiteral("S%1").arg(++number));
        ds.setValue(1, nama);
        ds.setValue(2, saldo);
        ds.post();
    }
    ds.first();
}

const QList<QPair<QString, double>> suppliers = {{"Citra", 1234.5},
                                                 {"Angkasa", -20},
                                                 {"Bahari", 0},
                                                 {"Dirgantara", 75}};

void addColumns(TDBGridEh &grid)
{
    grid.addColumn({.field = "kode", .title = "Kode", .width = 60});
    grid.addColumn({.field = "nama", .title = "Nama Supplier", .width = 160});
    grid.addColumn({.field = "saldo", .title = "Saldo", .format = ColumnFormat::Money, .width = 110});
}

// A supplier list window: its name made unique, the grid "gerek" over its own rows.
struct SupplierList
{
    DataSet ds;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TDBGridEh *grid = new TDBGridEh(window.get());

    SupplierList()
    {
        SetUniqueWindowName(window.get(), QStringLiteral("FSupplier"));
        grid->setObjectName(QStringLiteral("gerek"));
        fill(ds, suppliers);
        addColumns(*grid);
        grid->setDataSet(&ds);
        (new QVBoxLayout(window.get()))->addWidget(grid);
        window->resize(500, 300);
    }

    void show()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < ds.rowCount(); ++row)
            shown << ds.valueAt(row, 1).toString();
        return shown;
    }

    void clickTitle(int column, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *header = grid->view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    }
};

IniFile storedLayouts()
{
    IniFile file;
    file.load(TDBGridEh::LayoutFileName());
    return file;
}

}  // namespace

class TestDBGridEh : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();  // a fresh home without a config folder
    }

    void layoutSurvivesASaveAndAReload()
    {
        {
            SupplierList list;
            list.show();
            QCOMPARE(list.grid->LayoutSection(), QStringLiteral("FSupplier\\gerek"));
            list.grid->moveColumn(2, 0);  // saldo first
            list.grid->setColumnWidth(1, 222);
            list.grid->setColumnVisible(0, false);
            list.clickTitle(1);
            list.clickTitle(1);  // nama descending
            list.grid->setRowHeight(27);
        }  // closing the window saves its grid's layout; the config folder is made
        QVERIFY(QFile::exists(TDBGridEh::LayoutFileName()));
        QVERIFY(storedLayouts().hasSection(QStringLiteral("FSupplier\\gerek")));

        SupplierList again;
        QCOMPARE(again.names(), (QStringList{"Citra", "Angkasa", "Bahari", "Dirgantara"}));  // the design, until shown
        again.show();
        QCOMPARE(again.grid->displayPosition(2), 0);
        QCOMPARE(again.grid->displayPosition(0), 1);
        QCOMPARE(again.grid->displayPosition(1), 2);
        QCOMPARE(again.grid->columnWidth(1), 222);
        QVERIFY(!again.grid->isColumnVisible(0));
        QCOMPARE(again.grid->columnWidth(0), 60);
        QCOMPARE(again.grid->sortMarker(1), SortMarker::Down);
        QCOMPARE(again.names(), (QStringList{"Dirgantara", "Citra", "Bahari", "Angkasa"}));
        QCOMPARE(again.grid->rowHeight(), 27);
    }

    void aSecondWindowOfAClassKeepsItsOwnSection()
    {
        {
            SupplierList first;
            SupplierList second;
            QCOMPARE(first.window->objectName(), QStringLiteral("FSupplier"));
            QCOMPARE(second.window->objectName(), QStringLiteral("FSupplier_1"));
            first.show();
            second.show();
            first.grid->setColumnWidth(1, 101);
            second.grid->setColumnWidth(1, 202);
        }
        const IniFile file = storedLayouts();
        QCOMPARE(file.value(QStringLiteral("FSupplier\\gerek"), QStringLiteral("gerek.nama")).section(',', 1, 1),
                 QStringLiteral("101"));
        QCOMPARE(file.value(QStringLiteral("FSupplier_1\\gerek"), QStringLiteral("gerek.nama")).section(',', 1, 1),
                 QStringLiteral("202"));

        // With the first one closed, the next list is "FSupplier" again and gets its layout.
        SupplierList next;
        next.show();
        QCOMPARE(next.grid->columnWidth(1), 101);
    }

    void sectionsNameTheFormTheGridSitsOn()
    {
        TDBGridEh loose;
        loose.setObjectName(QStringLiteral("grid1"));
        QCOMPARE(loose.LayoutSection(), QStringLiteral("NULL\\grid1"));

        QMdiArea area;
        auto *form = new QWidget;
        form->setObjectName(QStringLiteral("FIssuedFlat"));
        auto *panel = new QWidget(form);
        auto *grid = new TDBGridEh(panel);
        grid->setObjectName(QStringLiteral("gerek"));
        area.addSubWindow(form);
        QCOMPARE(grid->LayoutSection(), QStringLiteral("FIssuedFlat\\gerek"));
    }

    void aMissingOrUnreadableLayoutKeepsTheDesign()
    {
        {
            SupplierList list;
            list.show();  // no file at all
            QCOMPARE(list.grid->columnWidth(1), 160);
        }
        IniFile file;
        file.setValue(QStringLiteral("FSupplier\\gerek"), QStringLiteral("gerek.nama"), QStringLiteral("x,y"));
        file.setValue(QStringLiteral("FSupplier\\gerek"), QStringLiteral("gerek.saldo"), QStringLiteral("0,90,1,7"));
        QVERIFY(file.save(TDBGridEh::LayoutFileName()));
        SupplierList list;
        list.show();
        QCOMPARE(list.grid->columnWidth(1), 160);
        QCOMPARE(list.grid->columnWidth(2), 110);
        QCOMPARE(list.grid->displayPosition(0), 0);
    }

    // A grid kept plain neither saves its layout nor takes a stored one.
    void aPlainGridKeepsItsDesign()
    {
        {
            SupplierList list;
            list.grid->setStoresLayout(false);
            list.show();
            list.grid->setColumnWidth(1, 222);
        }
        QVERIFY(!storedLayouts().hasSection(QStringLiteral("FSupplier\\gerek")));
        {
            SupplierList list;  // the program's grid stores its changed width
            list.show();
            list.grid->setColumnWidth(1, 222);
        }
        QVERIFY(storedLayouts().hasSection(QStringLiteral("FSupplier\\gerek")));
        SupplierList plain;
        plain.grid->setStoresLayout(false);
        plain.show();
        QCOMPARE(plain.grid->columnWidth(1), 160);
    }

    void aLayoutThatCannotBeWrittenIsPassedOver()
    {
        // A file standing where the config folder should be: nothing can be written.
        QFile blocker(m_home->filePath(QStringLiteral("config")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        {
            SupplierList list;
            list.show();
            list.grid->setColumnWidth(1, 99);
        }
        QVERIFY(!QFile::exists(TDBGridEh::LayoutFileName()));
    }

    void titleClicksSortTheDataSet()
    {
        SupplierList list;
        list.show();
        list.clickTitle(1);
        QCOMPARE(list.names(), (QStringList{"Angkasa", "Bahari", "Citra", "Dirgantara"}));
        list.clickTitle(1);
        QCOMPARE(list.names(), (QStringList{"Dirgantara", "Citra", "Bahari", "Angkasa"}));
        list.clickTitle(1);  // no marker: the rows' own order
        QCOMPARE(list.names(), (QStringList{"Citra", "Angkasa", "Bahari", "Dirgantara"}));

        // Two marked columns sort in display order, not in the order they were marked.
        list.ds.first();
        list.ds.edit();
        list.ds.setValue(1, QStringLiteral("Bahari"));  // Citra becomes a second Bahari
        list.ds.post();
        list.clickTitle(1);                                  // nama ascending
        list.clickTitle(2, Qt::ControlModifier);             // then saldo ascending
        list.clickTitle(2, Qt::ControlModifier);             // saldo descending
        QCOMPARE(list.ds.valueAt(1, 2).toDouble(), 1234.5);  // the two "Bahari" rows: 1234.5 before 0
        QCOMPARE(list.ds.valueAt(2, 2).toDouble(), 0.0);
        list.grid->moveColumn(2, 0);  // saldo now shown first: it leads the order
        list.grid->ApplySortMarkers();
        QCOMPARE(list.ds.valueAt(0, 2).toDouble(), 1234.5);
        QCOMPARE(list.ds.valueAt(3, 2).toDouble(), -20.0);
    }

    void aTableThatKeepsItsOrderOnlyShowsMarkers()
    {
        SupplierList list;
        list.grid->setSortsDataSet(false);
        list.show();
        list.clickTitle(1);
        QCOMPARE(list.grid->sortMarker(1), SortMarker::Up);
        QCOMPARE(list.names(), (QStringList{"Citra", "Angkasa", "Bahari", "Dirgantara"}));
    }

    void restoredMarkersSortRowsThatArriveLater()
    {
        {
            SupplierList list;
            list.show();
            list.clickTitle(1);
        }
        // A list whose dataset has no fields yet (a query not yet opened) when it is shown.
        DataSet later;
        QWidget window;
        SetUniqueWindowName(&window, QStringLiteral("FSupplier"));
        auto *grid = new TDBGridEh(&window);
        grid->setObjectName(QStringLiteral("gerek"));
        addColumns(*grid);
        grid->setDataSet(&later);
        window.show();
        QCOMPARE(grid->sortMarker(1), SortMarker::Up);
        DataSet read;
        fill(read, suppliers);
        later.copyFrom(read);  // the rows arrive, fields and all
        QStringList names;
        for (int row = 0; row < later.rowCount(); ++row)
            names << later.valueAt(row, 1).toString();
        QCOMPARE(names, (QStringList{"Angkasa", "Bahari", "Citra", "Dirgantara"}));
    }

    void keyPressedComesBeforeTheGridMoves()
    {
        SupplierList list;
        list.show();
        QList<int> rowsSeen;
        QList<int> keysSeen;
        QObject::connect(list.grid, &TDBGridEh::keyPressed, list.grid, [&](int key) {
            keysSeen << key;
            rowsSeen << list.ds.currentRow();
        });
        list.grid->view()->setFocus();
        QTest::keyClick(list.grid->view(), Qt::Key_Down);
        QTest::keyClick(list.grid->view(), Qt::Key_Down);
        QCOMPARE(keysSeen, (QList<int>{Qt::Key_Down, Qt::Key_Down}));
        QCOMPARE(rowsSeen, (QList<int>{0, 1}));  // seen before the grid moved
        QCOMPARE(list.ds.currentRow(), 2);       // and the grid still moved
    }

    void ctrlFSentToTheFocusedGridOpensItsSearchPanel()
    {
        SupplierList list;
        list.show();
        list.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list.window.get()));
        list.grid->view()->setFocus();
        SendCtrlF();
        QTRY_VERIFY(list.grid->isSearchPanelOpen());
    }

    void moneyIsWrittenInTheProgramsFormat()
    {
        SupplierList list;
        QAbstractItemModel *model = list.grid->view()->model();
        QCOMPARE(model->index(0, 2).data().toString(), FormatMoney(1234.5));
        QCOMPARE(model->index(1, 2).data().toString(), FormatMoney(-20));
        QCOMPARE(model->index(2, 2).data().toString(), FormatMoney(0));
    }

    void numbersAndPercentagesRoundAsTheReportsDo()
    {
        TDBGridEh grid;
        grid.addColumn({.field = "persen", .format = ColumnFormat::Percent});
        grid.addColumn({.field = "jumlah", .format = ColumnFormat::Number});
        // 1.005 is stored as 1.00499...: the program rounds its 15-digit form, half away from zero.
        QCOMPARE(grid.valueText(0, 1.005), QStringLiteral("1,01% "));
        QCOMPARE(grid.valueText(0, -1.005), QStringLiteral("(1,01%) "));
        QCOMPARE(grid.valueText(1, 2.5), QStringLiteral("3 "));
        QCOMPARE(grid.valueText(1, -1234567.0), QStringLiteral("(1.234.567) "));
        QCOMPARE(grid.valueText(1, 0.0), QStringLiteral("-"));
    }
};

QTEST_MAIN(TestDBGridEh)
#include "test_dbgrideh.moc"
