// The validation list: checks in their fixed order, only the first failure shown, its
// widget focused (on its tab page), later checks not evaluated after a failure; the
// required-field, amount and book-date kinds.
#include "core/forms/validation_list.h"

#include "core/controls/plain_edit.h"
#include "platform/widgets/number_edit.h"
#include "tests/support/scripted_answerer.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

class TestValidationList : public QObject
{
    Q_OBJECT

private slots:
    // Three checks each write their own position into lastEvaluated when they run. After
    // validate() the value shows which check ran last, so the test can prove that evaluation stops
    // at the first failing check.
    void firstFailureIsShownAndFocused()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        auto *pageTwo = new QWidget;
        // The third field is a child of a page, not a tab itself. Focusing it must still bring
        // that page to the front of the QTabWidget.
        auto *third = new QLineEdit(pageTwo);
        tabs->addTab(first, QStringLiteral("Satu"));
        tabs->addTab(second, QStringLiteral("Dua"));
        tabs->addTab(pageTwo, QStringLiteral("Tiga"));
        layout->addWidget(tabs);
        // The window must be shown, exposed and active. Otherwise QApplication::focusWidget()
        // stays null and none of the focus comparisons can pass.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);

        int lastEvaluated = 0;
        ValidationList checks;
        // Each add() returns the list itself, so calls chain. It takes the predicate, the widget
        // to focus and the box text. The kind is given only for the second check; the third, left
        // without one, is later expected as Peringatan.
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

        // The answerer records each message box instead of showing it. count() counts only boxes
        // raised since it was created.
        ScriptedAnswerer answerer;
        // The first field has text and the second is empty. Check 1 passes and check 2 fails, so
        // lastEvaluated ends at 2, one Error box carries the second text, and the tab moves from
        // index 0 to 1.
        first->setText(QStringLiteral("a"));
        tabs->setCurrentIndex(0);
        QVERIFY(!checks.validate());
        QCOMPARE(lastEvaluated, 2);  // the third check was not evaluated
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        QCOMPARE(answerer.last().text, QStringLiteral("Alamat?"));
        QCOMPARE(tabs->currentIndex(), 1);
        // QTRY_COMPARE keeps processing events until the comparison holds or times out, since
        // focus can arrive through the event loop after validate() returns.
        QTRY_COMPARE(QApplication::focusWidget(), second);

        // Checks 1 and 2 now pass. The third compares against "ok" and fails, showing a box of the
        // kind the list gives when none is passed.
        second->setText(QStringLiteral("b"));
        QVERIFY(!checks.validate());
        QCOMPARE(answerer.last().kind, BoxKind::Peringatan);
        QCOMPARE(answerer.last().text, QStringLiteral("Tiga"));
        QCOMPARE(tabs->currentIndex(), 2);  // a widget inside a page brings its page forward
        QTRY_COMPARE(QApplication::focusWidget(), third);

        third->setText(QStringLiteral("ok"));
        QVERIFY(checks.validate());
        // firstFailure() gives the zero-based index of the first failing check, or -1 when all
        // pass. The count still being 2 shows that a passing validate() raised no box.
        QCOMPARE(checks.firstFailure(), -1);
        QCOMPARE(answerer.count(), 2);

        // Emptying the first field makes index 0 fail again. firstFailure() reports it without
        // raising a box.
        first->clear();  // the order holds: the first check wins over none
        QCOMPARE(checks.firstFailure(), 0);
        QCOMPARE(answerer.count(), 2);  // firstFailure tells nobody
    }

    // The ready-made kinds, in one list as a form holds them: a required field flagged by
    // its own CheckKosong, an amount refused with its reason, a date of the books.
    void requiredAmountAndDateKinds()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *nama = new TEdit;
        auto *jumlah = new NumberEdit;
        // The date edit starts on the same day as saleDate, so the date check passes until the
        // date is changed further down.
        auto *tanggal = new QDateEdit(QDate(2026, 12, 2));
        layout->addWidget(nama);
        layout->addWidget(jumlah);
        layout->addWidget(tanggal);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);

        const QDate saleDate(2026, 12, 2);
        ValidationList checks;
        // addBookDate takes the label, a function giving the lower bound at validation time, and
        // the text that names the bound in the message.
        checks.addRequired(nama, QStringLiteral("Nama masih kosong."))
            .addAmount(jumlah)
            .addBookDate(
                tanggal, QStringLiteral("Tanggal"), [saleDate] { return saleDate; },
                QStringLiteral("tanggal penjualan tiket"));
        ScriptedAnswerer answerer;
        // Blanks alone count as empty. The required check raises its own Warning box and the field
        // ends up empty.
        nama->setText(QStringLiteral("   "));
        QVERIFY(!checks.validate());
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Warning);  // CheckKosong's own box
        QCOMPARE(answerer.last().text, QStringLiteral("Nama masih kosong."));
        QCOMPARE(nama->text(), QString());  // the flash is over, the blanks are gone
        QTRY_COMPARE(QApplication::focusWidget(), nama);

        nama->setText(QStringLiteral("Budi"));
        // The text is typed with real key clicks and focus is then moved away, as a user would
        // leave the field. validate() must then refocus jumlah with the whole refused text
        // selected.
        jumlah->setFocus();
        QTest::keyClicks(jumlah, QStringLiteral("12abc34"));
        nama->setFocus();
        QVERIFY(!checks.validate());
        QCOMPARE(answerer.last().kind, BoxKind::Peringatan);
        QVERIFY(answerer.last().text.startsWith(QStringLiteral("\"12abc34\" bukan angka")));
        QTRY_COMPARE(QApplication::focusWidget(), jumlah);
        QCOMPARE(jumlah->selectedText(), QStringLiteral("12abc34"));

        // Selecting everything first makes the new keys replace the refused text instead of
        // appending to it.
        jumlah->selectAll();
        // A dot groups thousands and a comma marks the decimal, so after validation value() reads
        // 1500.5.
        QTest::keyClicks(jumlah, QStringLiteral("1.500,50"));
        // The amount now passes, so the failure comes from the date check, which refuses a date
        // this far back as out of range.
        tanggal->setDate(QDate(1900, 1, 14));
        QVERIFY(!checks.validate());
        QCOMPARE(jumlah->value(), 1500.5);
        QVERIFY(answerer.last().text.startsWith(QStringLiteral("Tanggal 14/01/1900 di luar batas")));
        // A day before the bound: the message names the label, the date, the bound's text and the
        // bound's date, both dates as dd/MM/yyyy.
        tanggal->setDate(QDate(2026, 12, 1));
        QVERIFY(!checks.validate());
        QCOMPARE(answerer.last().text,
                 QStringLiteral("Tanggal 01/12/2026 tidak boleh sebelum tanggal penjualan tiket (02/12/2026)."));
        // A date equal to the bound passes, so the bound is inclusive.
        tanggal->setDate(saleDate);
        QCOMPARE(checks.firstFailure(), -1);
        QVERIFY(checks.validate());
    }
};

QTEST_MAIN(TestValidationList)
#include "test_validation_list.moc"
