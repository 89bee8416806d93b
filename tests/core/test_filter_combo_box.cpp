// The filtering combo box: typing shows the entries of the full list that contain the
// text, with the caret kept; the list, while down, leaves the typing to the edit part;
// list-only combo boxes never filter.
#include "core/controls/filter_combo_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

namespace {

QStringList items(const QComboBox &combo)
{
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i)
        shown << combo.itemText(i);
    return shown;
}

}  // namespace

class TestFilterComboBox : public QObject
{
    Q_OBJECT
private slots:
    void filterEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"Abc", "xAB", "b", "abc"};
        QTest::newRow("case ignored, order kept, duplicates kept") << "ab" << QStringList{"Abc", "xAB", "abc"};
        QTest::newRow("empty text: all") << "" << all;
        QTest::newRow("nothing matches") << "z" << QStringList{};
    }
    void filterEntries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QCOMPARE(TComboBox::FilterEntries({"Abc", "xAB", "b", "abc"}, text), shown);
    }

    void typingFiltersTheShownItems()
    {
        TComboBox combo;
        combo.setEditable(true);
        combo.SetFullList({QStringLiteral("Abc"), QStringLiteral("xAB"), QStringLiteral("b")});
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QLineEdit *edit = combo.lineEdit();
        QVERIFY(!edit->completer());  // Qt's own type-ahead is off
        QCOMPARE(items(combo), (QStringList{"Abc", "xAB", "b"}));

        QTest::keyClick(edit, Qt::Key_A);
        QVERIFY(combo.view()->isVisible());  // the list drops down on the first key
        // While the list is down the keys reach the list first; it hands them to the edit part.
        QTest::keyClick(combo.view(), Qt::Key_B);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        QCOMPARE(items(combo), (QStringList{"Abc", "xAB"}));
        QCOMPARE(edit->cursorPosition(), 2);

        // The caret stays where it was, also inside the text.
        edit->setCursorPosition(1);
        QTest::keyClick(combo.view(), Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("b"));
        QCOMPARE(edit->cursorPosition(), 0);
        QCOMPARE(items(combo), (QStringList{"Abc", "xAB", "b"}));

        QTest::keyClick(combo.view(), Qt::Key_Delete);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(items(combo), (QStringList{"Abc", "xAB", "b"}));
        combo.hidePopup();
    }

    void anEmptyFullListEmptiesTheDropDown()
    {
        TComboBox combo;
        combo.setEditable(true);
        combo.addItems({QStringLiteral("Aktiva"), QStringLiteral("Pasiva")});  // put in directly by a window
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.clearEditText();
        QTest::keyClick(combo.lineEdit(), Qt::Key_A);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("a"));
        combo.hidePopup();
    }

    void aListOnlyComboBoxNeverFilters()
    {
        TComboBox combo;
        combo.addItems({QStringLiteral("Debet"), QStringLiteral("Kredit")});
        combo.SetFullList({QStringLiteral("x")});
        QCOMPARE(items(combo), (QStringList{"Debet", "Kredit"}));
    }
};

QTEST_MAIN(TestFilterComboBox)
#include "test_filter_combo_box.moc"
