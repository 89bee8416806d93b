// The reading of typed amounts, the amount edits, the calculator, the time edit and
// unique window names.
#include "platform/widgets/amount_text.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/number_edit.h"
#include "platform/widgets/time_edit.h"
#include "platform/widgets/window_name.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Each private slot below runs as one test; a slot with a _data twin runs once per row of that
// table.
class TestNumberEdit : public QObject
{
    Q_OBJECT
private slots:
    void plainTextAndParse_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal comma") << -1234.5 << 2 << "-1234,5";
        QTest::newRow("whole") << 50000.0 << 2 << "50000";
        // Rounding goes to the given decimals: 0.125 at 2 decimals comes out as "0,13", and with 0
        // decimals 7.6 comes out as "8".
        QTest::newRow("rounded to the decimals") << 0.125 << 2 << "0,13";
        // A value that rounds to zero carries no sign: -0.001 at 2 decimals is written "0", not
        // "-0".
        QTest::newRow("negative zero") << -0.001 << 2 << "0";
        QTest::newRow("no decimals") << 7.6 << 0 << "8";
    }
    void plainTextAndParse()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(NumberEdit::plainText(value, decimals), text);
        QCOMPARE(NumberEdit::parse(text), QString(text).replace(',', '.').toDouble());
    }

    // One table of what users type into an amount: each text is read as meant or refused.
    void amountRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("point as decimal sign") << "1500.50" << 2 << true << 1500.5;
        QTest::newRow("comma as decimal sign") << "1500,5" << 2 << true << 1500.5;
        // The rows from here to the "millions" row expect both conventions, point thousands with
        // comma decimals and the reverse, to give the same 1500.5.
        QTest::newRow("dot thousands, comma decimals") << "1.500,50" << 2 << true << 1500.5;
        QTest::newRow("comma thousands, point decimals") << "1,500.50" << 2 << true << 1500.5;
        QTest::newRow("a journal's debit") << "1250000.25" << 2 << true << 1250000.25;
        QTest::newRow("one decimal") << "12.5" << 2 << true << 12.5;
        // A lone separator followed by exactly three digits is expected to be a thousands mark, so
        // "1.500" is 1500. This differs from "12.5" and "1500,5", where the separator is a decimal
        // sign.
        QTest::newRow("dot thousands only") << "1.500" << 2 << true << 1500.0;
        QTest::newRow("comma thousands only") << "1,500" << 2 << true << 1500.0;
        QTest::newRow("millions") << "1.234.567,89" << 2 << true << 1234567.89;
        QTest::newRow("negative") << "-1.234,50" << 2 << true << -1234.5;
        // Parentheses mark a negative, and trailing blanks are allowed. A bare "-" with blanks
        // reads as zero, like the empty text below.
        QTest::newRow("money format of a negative") << "(1.234,50) " << 2 << true << -1234.5;
        QTest::newRow("money format of zero") << "-  " << 2 << true << 0.0;
        QTest::newRow("empty") << "" << 2 << true << 0.0;
        QTest::newRow("no integer digits") << ",05" << 2 << true << 0.05;
        QTest::newRow("decimal sign last") << "12," << 2 << true << 12.0;
        // Digits before and after the decimal sign are counted together. Thirteen plus two is
        // fifteen and passes, while fourteen plus two in the row further down is sixteen and is
        // refused.
        QTest::newRow("fifteen digits") << "1234567890123,45" << 2 << true << 1234567890123.45;
        // With 0 decimals, "1.500" still reads as thousands, whereas "12,5" in the matching row
        // below is refused.
        QTest::newRow("whole number field") << "1.500" << 0 << true << 1500.0;
        QTest::newRow("letters inside") << "12abc34" << 2 << false << 0.0;
        QTest::newRow("exponent") << "1e5" << 2 << false << 0.0;
        QTest::newRow("two signs") << "--5" << 2 << false << 0.0;
        QTest::newRow("blank as separator") << "1 500" << 2 << false << 0.0;
        QTest::newRow("currency sign") << "Rp 5" << 2 << false << 0.0;
        QTest::newRow("group of four") << "1.5000" << 2 << false << 0.0;
        QTest::newRow("group of two") << "1.50.000" << 2 << false << 0.0;
        QTest::newRow("decimal sign twice") << "1.500.50" << 2 << false << 0.0;
        QTest::newRow("decimal sign as thousands") << "1,500,50" << 2 << false << 0.0;
        // With 2 decimals, "0.125" is refused rather than rounded, unlike plainText, which rounds.
        QTest::newRow("three decimals") << "0.125" << 2 << false << 0.0;
        QTest::newRow("sixteen digits") << "1234567890123456" << 2 << false << 0.0;
        QTest::newRow("sixteen digits with decimals") << "12345678901234,56" << 2 << false << 0.0;
        QTest::newRow("twenty-three digits") << "12345678901234567890123" << 2 << false << 0.0;
        QTest::newRow("decimals in a whole number field") << "12,5" << 0 << false << 0.0;
        QTest::newRow("only separators") << ".," << 2 << false << 0.0;
    }
    void amountRules()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const AmountText read = ParseAmount(text, decimals);
        QCOMPARE(read.ok, ok);
        if (ok) {
            QCOMPARE(read.value, value);
            QVERIFY(read.problem.isEmpty());
        } else {
            // A refused reading must quote the trimmed input in its problem text. The message is
            // printed when the check fails, to help diagnosis.
            QVERIFY2(read.problem.contains(u'"' + text.trimmed() + u'"'), qPrintable(read.problem));
        }
    }

    void typingAndDisplay()
    {
        QStringList boxes;
        // The answerer stands in for every message box: it records "caption: text" and returns 0,
        // so no dialog blocks the test. It is reset at the end.
        SetMessageBoxAnswerer([&boxes](BoxKind, const QString &caption, const QString &text) {
            boxes << caption + QStringLiteral(": ") + text;
            return 0;
        });
        QWidget window;
        auto *edit = new NumberEdit(&window);
        auto *other = new NumberEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setDisplayFormatter([](double v) { return QStringLiteral("[%1]").arg(v); });
        edit->setValue(1234.5);
        QCOMPARE(edit->text(), QStringLiteral("[1234.5]"));
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        window.show();
        window.activateWindow();
        // Focus changes below rely on the window being active. Without this wait, setFocus could
        // leave hasFocus false.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy changed(edit, &NumberEdit::valueChanged);

        edit->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("1234,5"));  // plain while typing
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1.500,50"));
        // The value already follows the typed text before the focus leaves the edit.
        QCOMPARE(edit->value(), 1500.5);
        other->setFocus();
        QCOMPARE(edit->value(), 1500.5);
        QCOMPARE(edit->text(), QStringLiteral("[1500.5]"));
        // Over eight keystrokes and the focus change, the spy sees exactly one valueChanged.
        QCOMPARE(changed.count(), 1);
        QVERIFY(edit->checkInput());

        // Letters are not dropped: the text stays, red, and is refused where it is used.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12abc34"));
        other->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("12abc34"));
        // A refused text keeps the last accepted value, 1500.5. It does not become 0.
        QCOMPARE(edit->value(), 1500.5);
        QVERIFY(edit->problem().contains(QStringLiteral("\"12abc34\"")));
        QVERIFY(!edit->styleSheet().isEmpty());
        // Leaving the field raises no box. Only checkInput shows one, captioned "Peringatan", and
        // then puts the focus back with the whole text selected for retyping.
        QVERIFY(boxes.isEmpty());
        QVERIFY(!edit->checkInput());
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.last().startsWith(QStringLiteral("Peringatan: \"12abc34\"")));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("12abc34"));

        // Enter on a refused text tells the reason and keeps the focus there.
        QTest::keyClick(edit, Qt::Key_Return);
        // Return on a refused text raises a second box and leaves the focus in the edit.
        QCOMPARE(boxes.size(), 2);
        QVERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1,500.50"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Return on an accepted text raises no box, and it clears both the red style sheet and the
        // problem.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(edit->value(), 1500.5);
        QVERIFY(edit->styleSheet().isEmpty());
        QVERIFY(edit->problem().isEmpty());

        edit->setFocus();
        edit->clear();
        other->setFocus();
        QCOMPARE(edit->value(), 0.0);  // an empty text is 0
        // The default answerer is restored so later tests show real message boxes.
        SetMessageBoxAnswerer({});
    }

    void calculator_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<double>("value");
        // Operations run in the order typed, not by precedence: 2+3 gives 5, and 5*4 gives 20, not
        // 14.
        QTest::newRow("left to right") << "2+3*4="
                                       << "20" << 20.0;
        QTest::newRow("decimal comma") << "1,5*3="
                                       << "4,5" << 4.5;
        // Without "=", the display shows the operand being typed, 7, and value reads that same
        // entry.
        QTest::newRow("typing shows the entry") << "12+7"
                                                << "7" << 7.0;
        // "<" erases the last digit typed.
        QTest::newRow("erase a digit") << "123<"
                                       << "12" << 12.0;
        // An operator pressed right after another replaces it, so 9-+1 computes 9+1 = 10.
        QTest::newRow("change of operation") << "9-+1="
                                             << "10" << 10.0;
        // Dividing by zero shows "Error" with a value of 0. "C" then clears the error so that new
        // digits start fresh.
        QTest::newRow("division by zero") << "7/0="
                                          << "Error" << 0.0;
        QTest::newRow("clear after an error") << "7/0=C5"
                                              << "5" << 5.0;
    }
    void calculator()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(double, value);
        Calculator calculator;
        // Each character of the key string is pressed as a separate key.
        for (QChar key : keys)
            calculator.press(key);
        QCOMPARE(calculator.display(), display);
        QCOMPARE(calculator.value(), value);
    }

    void calcEditTakesTheCalculatorsResult()
    {
        CalcEdit edit;
        edit.setValue(100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        CalculatorPopup *popup = edit.showCalculator();
        QCOMPARE(popup->calculator().value(), 100.0);  // starts from the edit's value
        for (QChar key : QStringLiteral("*3-50"))
            popup->press(key);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(edit.value(), 250.0);

        popup = edit.showCalculator();
        QTest::keyClicks(popup, QStringLiteral("9"));
        // Escape discards the popup's work, so the edit keeps 250 although 9 was typed.
        QTest::keyClick(popup, Qt::Key_Escape);  // closed without a change
        QCOMPARE(edit.value(), 250.0);
    }

    void timeEditShowsHoursAndMinutes()
    {
        TimeEdit edit;
        edit.setTime(QTime(7, 5));
        // Hours and minutes are zero-padded to two digits.
        QCOMPARE(edit.text(), QStringLiteral("07:05"));
    }

    void windowNamesAreMadeUnique()
    {
        QWidget first;
        QWidget second;
        QWidget third;
        SetUniqueWindowName(&first, QStringLiteral("FSupplier"));
        SetUniqueWindowName(&second, QStringLiteral("FSupplier"));
        SetUniqueWindowName(&third, QStringLiteral("FSupplier"));
        QCOMPARE(first.objectName(), QStringLiteral("FSupplier"));
        // Each later window asking for a taken name gets the next free suffix: _1, then _2.
        QCOMPARE(second.objectName(), QStringLiteral("FSupplier_1"));
        QCOMPARE(third.objectName(), QStringLiteral("FSupplier_2"));
        // Asking again for the name a window already holds keeps its current name. It does not
        // move the window to "FSupplier_3".
        SetUniqueWindowName(&second, QStringLiteral("FSupplier"));  // its own name does not count
        QCOMPARE(second.objectName(), QStringLiteral("FSupplier_1"));
        {
            QWidget gone;
            gone.setObjectName(QStringLiteral("FCustomer"));
        }
        // Once a widget has been destroyed, its name is free again.
        QCOMPARE(UniqueWindowName(QStringLiteral("FCustomer")), QStringLiteral("FCustomer"));
    }
};

QTEST_MAIN(TestNumberEdit)
#include "test_number_edit.moc"
