// The amount edits, the calculator, the time edit and unique window names.
#include "platform/widgets/number_edit.h"
#include "platform/widgets/time_edit.h"
#include "platform/widgets/window_name.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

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
        QTest::newRow("rounded to the decimals") << 0.125 << 2 << "0,13";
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

    void typingAndDisplay()
    {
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
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy changed(edit, &NumberEdit::valueChanged);

        edit->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("1234,5"));  // plain while typing
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("-12x.345"));  // letters refused, "." types a comma
        QCOMPARE(edit->text(), QStringLiteral("-12,34"));    // two decimals at the most
        QCOMPARE(edit->value(), -12.34);
        other->setFocus();
        QCOMPARE(edit->value(), -12.34);
        QCOMPARE(edit->text(), QStringLiteral("[-12.34]"));
        QCOMPARE(changed.count(), 1);

        edit->setFocus();
        edit->clear();
        other->setFocus();
        QCOMPARE(edit->value(), 0.0);  // an empty text is 0
    }

    void calculator_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<double>("value");
        QTest::newRow("left to right") << "2+3*4="
                                       << "20" << 20.0;
        QTest::newRow("decimal comma") << "1,5*3="
                                       << "4,5" << 4.5;
        QTest::newRow("typing shows the entry") << "12+7"
                                                << "7" << 7.0;
        QTest::newRow("erase a digit") << "123<"
                                       << "12" << 12.0;
        QTest::newRow("change of operation") << "9-+1="
                                             << "10" << 10.0;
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
        QTest::keyClick(popup, Qt::Key_Escape);  // closed without a change
        QCOMPARE(edit.value(), 250.0);
    }

    void timeEditShowsHoursAndMinutes()
    {
        TimeEdit edit;
        edit.setTime(QTime(7, 5));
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
        QCOMPARE(second.objectName(), QStringLiteral("FSupplier_1"));
        QCOMPARE(third.objectName(), QStringLiteral("FSupplier_2"));
        SetUniqueWindowName(&second, QStringLiteral("FSupplier"));  // its own name does not count
        QCOMPARE(second.objectName(), QStringLiteral("FSupplier_1"));
        {
            QWidget gone;
            gone.setObjectName(QStringLiteral("FCustomer"));
        }
        QCOMPARE(UniqueWindowName(QStringLiteral("FCustomer")), QStringLiteral("FCustomer"));
    }
};

QTEST_MAIN(TestNumberEdit)
#include "test_number_edit.moc"
