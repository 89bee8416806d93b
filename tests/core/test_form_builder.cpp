// The declared form: each caption's label tied to its row's first field (a screen reader
// names the field by it, Alt with its letter focuses it), the object names, accessible
// names and widths declared, the fields of a row side by side in their shares, columns
// side by side, and Tab going through the fields in the order they were declared, also
// when they were created in another order, and on to fields laid out elsewhere.
#include "core/forms/form_builder.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The object names of the fields Tab reaches from the first, in order, until it comes back.
QStringList TabOrder(QWidget *window, QWidget *first)
{
    QStringList names;
    first->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 50; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || (i > 0 && focused == first))
            break;
        names << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    Q_UNUSED(window);
    return names;
}

QString SpokenName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}  // namespace

class TestFormBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Two columns declared one after the other; the fields were created in another order
    // (the second column first), and Tab follows the declaration.
    void tabFollowsTheDeclaredOrder()
    {
        QWidget window;
        auto *before = new QLineEdit(&window);  // a field of the window laid out before the form
        before->setObjectName(QStringLiteral("before"));
        auto *box = new QWidget(&window);
        auto *right = new QLineEdit(box);
        auto *left2 = new QLineEdit(box);
        auto *left1 = new QLineEdit(box);
        auto *beside = new QComboBox(box);
        auto *skipped = new QLineEdit(box);  // shown, but not reached by the keyboard
        skipped->setFocusPolicy(Qt::NoFocus);
        auto *after = new QPushButton(QStringLiteral("OK"), &window);
        after->setObjectName(QStringLiteral("after"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(after);  // laid out above, reached last
        layout->addWidget(before);
        layout->addWidget(box);

        FormBuilder form(box, before);
        form.row(QStringLiteral("&Satu"), {{.field = left1, .name = "left1"}});
        form.row(QStringLiteral("Dua"),
                 {{.field = left2, .name = "left2", .stretch = 1},
                  {.field = beside, .name = "beside", .accessibleName = QStringLiteral("Pilihan")}});
        form.column(1);
        form.row(QStringLiteral("Kanan"), {{.field = skipped, .name = "skipped"}});
        form.row(QStringLiteral("Tiga"), {{.field = right, .name = "right"}});
        form.thenTab(after);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(TabOrder(&window, before),
                 (QStringList{QStringLiteral("before"), QStringLiteral("left1"), QStringLiteral("left2"),
                              QStringLiteral("beside"), QStringLiteral("right"), QStringLiteral("after")}));
    }

    // Each caption names its first field; the second field of a row keeps the name declared
    // for it; a row without caption makes no label; the label's letter focuses the field.
    void captionsNameTheirFields()
    {
        QWidget window;
        auto *box = new QWidget(&window);
        auto *first = new QLineEdit(box);
        auto *second = new QLineEdit(box);
        auto *named = new QComboBox(box);
        auto *alone = new QLineEdit(box);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);

        FormBuilder form(box);
        QLabel *nama = form.row(QStringLiteral("&Nama"), {{.field = first, .name = "eNama"}});
        QLabel *kontak =
            form.row(QStringLiteral("Kontak && Telp."),
                     {{.field = second, .name = "eKontak", .stretch = 1},
                      {.field = named, .name = "cbJenis", .accessibleName = QStringLiteral("Jenis Kontak")}});
        QLabel *none =
            form.row(QString(), {{.field = alone, .name = "eAlone", .accessibleName = QStringLiteral("Sendiri")}});

        QVERIFY(nama && kontak);
        QCOMPARE(none, nullptr);
        QCOMPARE(nama->buddy(), first);
        QCOMPARE(kontak->buddy(), second);
        QCOMPARE(box->findChildren<QLabel *>().size(), 2);
        QCOMPARE(first->objectName(), QStringLiteral("eNama"));
        QCOMPARE(named->objectName(), QStringLiteral("cbJenis"));
        QCOMPARE(SpokenName(first), QStringLiteral("Nama"));
        QCOMPARE(SpokenName(second), QStringLiteral("Kontak & Telp."));
        QCOMPARE(SpokenName(named), QStringLiteral("Jenis Kontak"));
        QCOMPARE(SpokenName(alone), QStringLiteral("Sendiri"));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        alone->setFocus();
        QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), first);
    }

    // Where the rows go: captions in the caption column, one field in the field column,
    // several fields side by side in one cell by their shares, a second column to the
    // right (after its gap), a widget of its own in a caption cell, and a note across both
    // cells of its column with the next row under it.
    void rowsAndColumnsInTheGrid()
    {
        QWidget box;
        auto *wide = new QLineEdit(&box);
        auto *narrow = new QLineEdit(&box);
        auto *single = new QLineEdit(&box);
        auto *right = new QLineEdit(&box);
        auto *check = new QCheckBox(QStringLiteral("Transit"), &box);
        auto *underCheck = new QLineEdit(&box);
        auto *warning = new QLabel(QStringLiteral("Perhatikan"), &box);
        auto *underNote = new QLineEdit(&box);

        FormBuilder form(&box);
        form.row(QStringLiteral("Dua"),
                 {{.field = wide, .name = "wide", .stretch = 3},
                  {.field = narrow, .name = "narrow", .stretch = 1, .accessibleName = QStringLiteral("Sempit")}});
        form.row(QStringLiteral("Satu"), {{.field = single, .name = "single", .minimumWidth = 150}});
        form.setFieldStretch(1);
        form.column(1, 12);
        form.row(QStringLiteral("Kanan"), {{.field = right, .name = "right"}});
        form.row(check, Qt::AlignTop, {{.field = underCheck, .name = "underCheck"}});
        form.note(warning);
        form.row(QStringLiteral("Bawah"), {{.field = underNote, .name = "underNote"}});

        QGridLayout *grid = form.grid();
        auto cellOf = [grid](QWidget *widget) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            const int index = grid->indexOf(widget);
            if (index >= 0)
                grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return QPoint(column, row);
        };
        auto columnsSpanned = [grid](QWidget *widget) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
            return columnSpan;
        };
        // Both fields of the first row share one cell of the field column.
        QCOMPARE(grid->indexOf(wide), -1);
        QWidget *cell = wide->parentWidget();
        QCOMPARE(narrow->parentWidget(), cell);
        QCOMPARE(cellOf(cell), QPoint(1, 0));
        auto *line = qobject_cast<QHBoxLayout *>(cell->layout());
        QVERIFY(line);
        QCOMPARE(line->stretch(0), 3);
        QCOMPARE(line->stretch(1), 1);
        QCOMPARE(cellOf(single), QPoint(1, 1));
        QCOMPARE(single->minimumWidth(), 150);
        QCOMPARE(grid->columnStretch(1), 1);
        // The second column starts at the top, right of an empty column of the gap.
        QLayoutItem *gap = grid->itemAtPosition(0, 2);
        QVERIFY(gap && gap->spacerItem());
        QCOMPARE(gap->sizeHint().width(), 12);
        QCOMPARE(cellOf(right), QPoint(4, 0));
        QCOMPARE(cellOf(check), QPoint(3, 1));
        QCOMPARE(grid->itemAtPosition(1, 3)->alignment(), Qt::AlignTop);
        QCOMPARE(cellOf(underCheck), QPoint(4, 1));
        QCOMPARE(cellOf(warning), QPoint(3, 2));
        QCOMPARE(columnsSpanned(warning), 2);
        QCOMPARE(columnsSpanned(underCheck), 1);
        QCOMPARE(cellOf(underNote), QPoint(4, 3));
        const QLabel *label = qobject_cast<QLabel *>(grid->itemAtPosition(0, 3)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Kanan"));
        QCOMPARE(label->buddy(), right);
    }
};

QTEST_MAIN(TestFormBuilder)
#include "test_form_builder.moc"
