// The validation list: checks in their fixed order, only the first failure shown, its
// widget focused (on its tab page), later checks not evaluated after a failure.
#include "core/forms/validation_list.h"

#include "tests/support/scripted_answerer.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

class TestValidationList : public QObject
{
    Q_OBJECT

private slots:
    void firstFailureIsShownAndFocused()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        auto *pageTwo = new QWidget;
        auto *third = new QLineEdit(pageTwo);
        tabs->addTab(first, QStringLiteral("Satu"));
        tabs->addTab(second, QStringLiteral("Dua"));
        tabs->addTab(pageTwo, QStringLiteral("Tiga"));
        layout->addWidget(tabs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);

        int lastEvaluated = 0;
        ValidationList checks;
        checks
            .add(
                [&] {
                    lastEvaluated = 1;
                    return !first->text().isEmpty();
                },
                first, QStringLiteral("Nama harus diisi."))
            .add(
                [&] {
                    lastEvaluated = 2;
                    return !second->text().isEmpty();
                },
                second, QStringLiteral("Alamat?"), BoxKind::Error)
            .add(
                [&] {
                    lastEvaluated = 3;
                    return third->text() == QStringLiteral("ok");
                },
                third, QStringLiteral("Tiga"));
        QCOMPARE(checks.count(), 3);

        ScriptedAnswerer answerer;
        first->setText(QStringLiteral("a"));
        tabs->setCurrentIndex(0);
        QVERIFY(!checks.validate());
        QCOMPARE(lastEvaluated, 2);  // the third check was not evaluated
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        QCOMPARE(answerer.last().text, QStringLiteral("Alamat?"));
        QCOMPARE(tabs->currentIndex(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), second);

        second->setText(QStringLiteral("b"));
        QVERIFY(!checks.validate());
        QCOMPARE(answerer.last().kind, BoxKind::Peringatan);
        QCOMPARE(answerer.last().text, QStringLiteral("Tiga"));
        QCOMPARE(tabs->currentIndex(), 2);  // a widget inside a page brings its page forward
        QTRY_COMPARE(QApplication::focusWidget(), third);

        third->setText(QStringLiteral("ok"));
        QVERIFY(checks.validate());
        QCOMPARE(checks.firstFailure(), -1);
        QCOMPARE(answerer.count(), 2);

        first->clear();  // the order holds: the first check wins over none
        QCOMPARE(checks.firstFailure(), 0);
        QCOMPARE(answerer.count(), 2);  // firstFailure tells nobody
    }
};

QTEST_MAIN(TestValidationList)
#include "test_validation_list.moc"
