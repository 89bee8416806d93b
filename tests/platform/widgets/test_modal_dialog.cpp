// A window cannot be closed from under its modal dialog, but its close is not lost: once
// the dialog is done, accepted or cancelled, the window closes, through its own close
// (a window that refuses its close stays). A close asked while a dialog inside a dialog
// runs waits for both. Nothing closes when no close was asked.
#include "platform/widgets/modal_dialog.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTest>

namespace {

// A window that counts the closes that reach it and may refuse them.
class Window : public QWidget
{
public:
    bool refuses = false;
    int closesSeen = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closesSeen;
        if (refuses)
            event->ignore();
        else
            event->accept();
    }
};

}  // namespace

class TestModalDialog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SetModalDriver({}); }

    void aCloseHeldBackIsCarriedOutAfterTheDialog_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("closeAsked");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancelled") << TagCancelled << true << false << true;
        QTest::newRow("accepted") << TagAccepted << true << false << true;
        QTest::newRow("closed by its frame") << TagClosed << true << false << true;
        QTest::newRow("no close asked") << TagCancelled << false << false << false;
        QTest::newRow("the window refuses") << TagCancelled << true << true << false;
    }
    void aCloseHeldBackIsCarriedOutAfterTheDialog()
    {
        QFETCH(int, outcome);
        QFETCH(bool, closeAsked);
        QFETCH(bool, refuses);
        QFETCH(bool, closed);
        Window window;
        window.refuses = refuses;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool shownWhileHeld = false;
        SetModalDriver([&](QDialog &dialog) {
            if (closeAsked)
                window.close();
            QApplication::processEvents();
            shownWhileHeld = window.isVisible() && dialog.isVisible();
            if (outcome == TagClosed)
                dialog.close();
            else
                dialog.done(outcome);
        });
        QPointer<QDialog> dialog = new QDialog(&window);
        QCOMPARE(ExecModal(*dialog), outcome);
        QVERIFY(shownWhileHeld);
        QCOMPARE(window.closesSeen, 0);  // not yet: the routine that showed the dialog runs on
        QVERIFY(window.isVisible());
        delete dialog;  // the routine frees its dialog
        QApplication::processEvents();
        QCOMPARE(window.closesSeen, closeAsked ? 1 : 0);
        QCOMPARE(window.isVisible(), !closed);
    }

    // A dialog opened from a dialog: the window's close asked while the inner one runs
    // waits for the outer one too.
    void aCloseWaitsForEveryDialogAboveTheWindow()
    {
        Window window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool openAfterInner = false;
        int depth = 0;
        SetModalDriver([&](QDialog &dialog) {
            if (++depth == 1) {
                QDialog inner(&dialog);
                ExecModal(inner);
                QApplication::processEvents();  // the close carried out after the inner one
                openAfterInner = window.isVisible() && dialog.isVisible();
            } else {
                window.close();
            }
            dialog.done(TagCancelled);
        });
        QDialog outer(&window);
        ExecModal(outer);
        QVERIFY(openAfterInner);
        QApplication::processEvents();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.closesSeen, 1);
    }
};

QTEST_MAIN(TestModalDialog)
#include "test_modal_dialog.moc"
