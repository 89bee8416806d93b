// What the columns of a grid declare, offscreen: the number formats (negatives in
// parentheses, a dash for zero), the row-count footer with its suffix, pick-list columns
// that show texts and store codes, buttons in the cells bound to actions, and row
// numbers on every n-th row.
#include "platform/grid/data_grid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// kode, posisi (D/K), nilai; four rows.
void fill(DataSet &ds)
{
    // The rows give the footers their numbers: four rows, nilai summing to 10 - 2.5 + 0 + 7 =
    // 14.5, two of them above 5 (10 and 7), and row 3 with no posisi.
    ds.addField(QStringLiteral("kode"), FieldType::Text);
    ds.addField(QStringLiteral("posisi"), FieldType::Text, 1);
    ds.addField(QStringLiteral("nilai"), FieldType::Float);
    ds.open();
    const QList<std::tuple<QString, QString, double>> rows = {{"1101000", "D", 10},
                                                              {"1102000", "K", -2.5},
                                                              {"2101000", "D", 0},
                                                              {"4101000", QString(), 7}};
    for (const auto &[kode, posisi, nilai] : rows) {
        ds.append();
        ds.setValue(0, kode);
        // An empty posisi is stored as a null QVariant, not as an empty string, so row 3 is the
        // pick-list case with no value at all.
        ds.setValue(1, posisi.isEmpty() ? QVariant() : QVariant(posisi));
        ds.setValue(2, nilai);
        ds.post();
    }
    // Leaves row 0 current, the row the tests start from.
    ds.first();
}

// Each item pairs the text shown with the code stored in posisi: Debet is shown for D, Kredit for
// K.
const QList<PickItem> debetKredit = {{"Debet", "D"}, {"Kredit", "K"}};

struct Fixture
{
    DataSet ds;
    DataGrid grid;

    Fixture()
    {
        fill(ds);
        // Big enough that the rows the tests click on and grab are on screen, so visualRect gives
        // real cells.
        grid.resize(500, 250);
        grid.addColumn({.field = "kode", .title = "Kode", .width = 120});
        grid.addColumn({.field = "posisi", .title = "Posisi", .width = 100, .pickList = debetKredit});
        grid.addColumn({.field = "nilai",
                        .title = "Nilai",
                        .format = ColumnFormat::Number,
                        .footer = FooterKind::Count,
                        .footerSuffix = " Orang"});
        grid.setDataSet(&ds);
        // Double clicks and the combo editor change data only in an editable grid, as
        // doubleClickStepsThePickList shows by turning editing off.
        grid.setEditable(true);
        // Shown so that the view is laid out and mouse events and grabs reach its viewport.
        grid.show();
    }

    QAbstractItemModel *model() const { return grid.view()->model(); }
    QPoint cellCentre(int row, int column) const
    {
        return grid.view()->visualRect(model()->index(row, column)).center();
    }
    // A point inside the right-most button of a cell with buttons.
    QPoint buttonPoint(int row, int column) const
    {
        const QRect cell = grid.view()->visualRect(model()->index(row, column));
        // Four pixels in from the cell's right edge, where the tests expect the right-most button;
        // the vertical centre keeps the point inside the row.
        return {cell.right() - 4, cell.center().y()};
    }
};

}  // namespace

class TestGridColumns : public QObject
{
    Q_OBJECT
private slots:
    void numberFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const int number = int(ColumnFormat::Number);
        const int percent = int(ColumnFormat::Percent);
        const int integer = int(ColumnFormat::Integer);
        // Number groups thousands with dots and shows no decimals, with a trailing space after a
        // positive value and parentheses around a negative one; 0.4 rounds to 0 and shows the zero
        // dash, while -0.6 rounds to -1 and shows "(1) ".
        QTest::newRow("number positive") << number << 1234.0 << "1.234 ";
        QTest::newRow("number negative") << number << -1234.0 << "(1.234) ";
        QTest::newRow("number zero") << number << 0.0 << "-";
        QTest::newRow("number rounding to zero") << number << 0.4 << "-";
        QTest::newRow("number rounding away") << number << -0.6 << "(1) ";
        QTest::newRow("number large") << number << 1234567890.0 << "1.234.567.890 ";
        // Percent shows two decimals after a comma and a % sign; 0.004 rounds to 0,00 and so also
        // shows as the dash.
        QTest::newRow("percent positive") << percent << 12.5 << "12,50% ";
        QTest::newRow("percent negative") << percent << -3.0 << "(3,00%) ";
        QTest::newRow("percent zero") << percent << 0.0 << "-";
        QTest::newRow("percent below a hundredth") << percent << 0.004 << "-";
        QTest::newRow("percent large") << percent << 123456.789 << "123.456,79% ";
        // Integer gets neither grouping nor the trailing space, so 1234 stays 1234.
        QTest::newRow("integer stays plain") << integer << 1234.0 << "1234";
    }

    void numberFormats()
    {
        QFETCH(int, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        DataGrid grid;
        grid.addColumn({.field = "nilai", .format = ColumnFormat(format)});
        // An Integer column is given a whole number, as such a field would store it; the other
        // formats get the double itself.
        const QVariant stored = ColumnFormat(format) == ColumnFormat::Integer ? QVariant(qlonglong(value)) : value;
        QCOMPARE(grid.valueText(0, stored), text);
        // A null value gives an empty text in every format, not the zero dash.
        QCOMPARE(grid.valueText(0, QVariant()), QString());
        // All three formats are right-aligned by default.
        QVERIFY(DefaultAlignment(ColumnFormat(format)) & Qt::AlignRight);
    }

    void rowCountFooterWithSuffix()
    {
        Fixture f;
        // Column 2 is nilai; the footer counts the four rows and adds the suffix.
        QCOMPARE(f.grid.footerText(2), QStringLiteral("4 Orang"));
        f.ds.setFilter([](const DataRow &row) { return row.value(QStringLiteral("nilai")).toDouble() > 5; });
        // With the filter on, only 10 and 7 pass nilai > 5, so the count is 2.
        f.ds.setFiltered(true);
        QCOMPARE(f.grid.footerText(2), QStringLiteral("2 Orang"));
        // Replacing the filter while filtering stays on is enough for the footer to follow; zero
        // rows show as the dash of the Number format, followed by the suffix.
        f.ds.setFilter([](const DataRow &) { return false; });
        QCOMPARE(f.grid.footerText(2), QStringLiteral("- Orang"));

        DataGrid plain;  // a count in a text column: "#,0"
        plain.addColumn({.field = "kode", .footer = FooterKind::Count});
        DataSet many;
        many.addField(QStringLiteral("kode"), FieldType::Text);
        many.open();
        for (int i = 0; i < 1200; ++i) {
            many.append();
            // Rows are posted without any value set, and they still count.
            many.post();
        }
        plain.setDataSet(&many);
        // With no format set, the count is grouped, so 1200 rows give 1.200.
        QCOMPARE(plain.footerText(0), QStringLiteral("1.200"));
    }

    void sumFootersTakeTheColumnsFormat()
    {
        Fixture f;
        f.grid.addColumn(
            {.field = "nilai", .title = "Persen", .format = ColumnFormat::Percent, .footer = FooterKind::Sum});
        // Column 3 sums nilai: 10 - 2.5 + 0 + 7 = 14.5, shown in the Percent format as 14,50% with
        // its trailing space.
        QCOMPARE(f.grid.footerText(3), QStringLiteral("14,50% "));
    }

    void pickListShowsTextsAndStoresCodes()
    {
        Fixture f;
        QCOMPARE(f.model()->index(0, 1).data().toString(), QStringLiteral("Debet"));
        QCOMPARE(f.model()->index(1, 1).data().toString(), QStringLiteral("Kredit"));
        // Row 3 holds null, which matches no code and so shows nothing.
        QCOMPARE(f.model()->index(3, 1).data().toString(), QString());

        // Chosen in the drop-down list: the code of the text reaches the field.
        const QModelIndex cell = f.model()->index(0, 1);
        f.grid.view()->setCurrentIndex(cell);
        // edit() on the current cell opens the combo editor inside the viewport, which is where
        // findChild looks for it.
        f.grid.view()->edit(cell);
        auto *combo = f.grid.view()->viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("Debet"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("Kredit")));
        // activated is emitted by hand, as a user's pick in the list would emit it, and only after
        // that is K checked in the field.
        emit combo->activated(combo->currentIndex());
        QCOMPARE(f.ds.valueAt(0, 1).toString(), QStringLiteral("K"));

        // The search panel finds rows by the text shown, not the code.
        f.grid.openSearchPanel(QStringLiteral("kredit"));
        QCOMPARE(f.ds.rowCount(), 2);
    }

    void doubleClickStepsThePickList()
    {
        Fixture f;
        QWidget *viewport = f.grid.view()->viewport();
        // Each double click moves to the next item and wraps around: D becomes K, then K becomes D
        // again.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, f.cellCentre(0, 1));
        QCOMPARE(f.ds.valueAt(0, 1).toString(), QStringLiteral("K"));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, f.cellCentre(0, 1));
        QCOMPARE(f.ds.valueAt(0, 1).toString(), QStringLiteral("D"));
        QVERIFY(f.grid.stepPickList(3, 1));  // an empty value steps to the first text
        QCOMPARE(f.ds.valueAt(3, 1).toString(), QStringLiteral("D"));

        f.grid.setEditable(false);  // a read-only grid is not changed by a double click
        // A read-only grid makes stepPickList report false, and the value stays D.
        QVERIFY(!f.grid.stepPickList(0, 1));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, f.cellCentre(0, 1));
        QCOMPARE(f.ds.valueAt(0, 1).toString(), QStringLiteral("D"));
    }

    void cellButtonsTriggerTheirActions()
    {
        Fixture f;
        QAction pick(QStringLiteral("Pilih Akun"));
        pick.setToolTip(QStringLiteral("Pilih perkiraan"));
        QSignalSpy triggered(&pick, &QAction::triggered);
        QList<int> rowsWhenTriggered;
        // Records the data set's current row at the moment the action fires, to show that the
        // click moved the current row before triggering.
        QObject::connect(&pick, &QAction::triggered, [&] { rowsWhenTriggered << f.ds.currentRow(); });
        // The fixture's columns are replaced: column 0 is a read-only kode with an action button
        // in every row, and column 1 is nilai with a button that has no action.
        f.grid.clearColumns();
        f.grid.addColumn({.field = "kode",
                          .title = "Kode",
                          .width = 150,
                          .readOnly = true,
                          .buttons = {{.action = &pick, .text = "..."}},
                          .alwaysShowButtons = true});
        f.grid.addColumn({.field = "nilai", .title = "Nilai", .width = 150, .buttons = {{.text = "+"}}});
        QSignalSpy plainClicks(&f.grid, &DataGrid::cellButtonClicked);
        // Pending events are handled so that the new columns are laid out before positions are
        // taken from visualRect.
        QCoreApplication::processEvents();

        // Row 2 is not current, yet its button is hit, because alwaysShowButtons draws the button
        // in every row.
        QTest::mouseClick(f.grid.view()->viewport(), Qt::LeftButton, {}, f.buttonPoint(2, 0));
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(rowsWhenTriggered, QList<int>{2});                          // the row was made current first
        QCOMPARE(f.ds.valueAt(2, 0).toString(), QStringLiteral("2101000"));  // not edited

        // A click on the text of the cell is no button click.
        QTest::mouseClick(f.grid.view()->viewport(), Qt::LeftButton, {}, f.cellCentre(1, 0) - QPoint(40, 0));
        QCOMPARE(triggered.size(), 1);

        // Buttons shown only in the current row: the current row's click counts.
        f.grid.view()->setCurrentIndex(f.model()->index(1, 1));
        QTest::mouseClick(f.grid.view()->viewport(), Qt::LeftButton, {}, f.buttonPoint(1, 1));
        // A button without an action is reported through cellButtonClicked, whose first argument
        // is the row, 1 here.
        QCOMPARE(plainClicks.size(), 1);
        QCOMPARE(plainClicks.at(0).at(0).toInt(), 1);
        QTest::mouseClick(f.grid.view()->viewport(), Qt::LeftButton, {}, f.buttonPoint(3, 1));
        QCOMPARE(plainClicks.size(), 1);  // row 3 showed no button

        pick.setEnabled(false);  // a disabled action is not triggered
        // Even a direct clickCellButton leaves a disabled action untriggered.
        f.grid.clickCellButton(0, 0, 0);
        QCOMPARE(triggered.size(), 1);
    }

    // A button whose action is disabled looks disabled (its letter drawn in the disabled
    // colour of the palette, as a disabled button of the window is), and looks enabled
    // again with it.
    void cellButtonsShowTheirActionsState()
    {
        Fixture f;
        QPalette palette = f.grid.palette();
        const QColor activeInk(0, 0, 255);
        const QColor greyedInk(255, 0, 0);
        // Active and Inactive get the same ink, so the result does not depend on whether the
        // window has focus.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::ButtonText, activeInk);
        // Disabled gets a colour far from the active one, so each picture can show one colour and
        // lack the other.
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyedInk);
        f.grid.setPalette(palette);
        // Whether some pixel of the picture is drawn in (nearly) this colour.
        const auto inked = [](const QImage &image, const QColor &ink) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // A pixel counts when each channel is within 60 of the ink, which lets the
                    // antialiased edges of the letter match.
                    if (qAbs(pixel.red() - ink.red()) < 60 && qAbs(pixel.green() - ink.green()) < 60
                        && qAbs(pixel.blue() - ink.blue()) < 60)
                        return true;
                }
            return false;
        };
        QAction saldo(QStringLiteral("Saldo"));
        f.grid.clearColumns();
        f.grid.addColumn({.field = "kode",
                          .title = "Kode",
                          .width = 150,
                          .readOnly = true,
                          .buttons = {{.action = &saldo, .text = "S"}},
                          .alwaysShowButtons = true});
        QCoreApplication::processEvents();
        // Only row 0's kode cell is grabbed, the cell that holds the S button.
        const QRect cell = f.grid.view()->visualRect(f.model()->index(0, 0));
        const auto picture = [&] { return f.grid.view()->viewport()->grab(cell).toImage(); };
        const QImage enabled = picture();
        saldo.setEnabled(false);
        // Events run after each change of the action, so the button is repainted before the next
        // grab.
        QCoreApplication::processEvents();
        const QImage disabled = picture();
        QVERIFY(enabled != disabled);
        QVERIFY2(inked(enabled, activeInk) && !inked(enabled, greyedInk), "the enabled button's letter");
        QVERIFY2(inked(disabled, greyedInk) && !inked(disabled, activeInk), "the disabled button's letter");
        saldo.setEnabled(true);
        QCoreApplication::processEvents();
        // Once enabled again, the cell must look exactly as it did before, pixel for pixel.
        QCOMPARE(picture(), enabled);
    }

    void rowNumbersOnEveryNthRow()
    {
        Fixture f;
        f.grid.setRowNumbersVisible(true);
        QCOMPARE(f.grid.rowNumberText(0), QStringLiteral("1"));
        QCOMPARE(f.grid.rowNumberText(2), QStringLiteral("3"));
        // With interval 2, the first row and every even-numbered row get a number: 1, 2, nothing,
        // 4.
        f.grid.setRowNumberInterval(2);
        QCOMPARE(f.grid.rowNumberText(0), QStringLiteral("1"));
        QCOMPARE(f.grid.rowNumberText(1), QStringLiteral("2"));
        QCOMPARE(f.grid.rowNumberText(2), QString());
        QCOMPARE(f.grid.rowNumberText(3), QStringLiteral("4"));
        f.grid.setRowNumbersVisible(false);
        // When row numbers are hidden, every row gives an empty text.
        QCOMPARE(f.grid.rowNumberText(0), QString());
    }
};

QTEST_MAIN(TestGridColumns)
#include "test_grid_columns.moc"
