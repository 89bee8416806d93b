// The windows' tool bar shows every action's caption whole: "..." stays (Qt's own tool
// bar drops it), the mnemonic stays (underlined, Alt with its letter presses the button),
// an "&" of the text itself stays; a caption set later follows.
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QTest>
#include <QToolButton>

class TestWindowToolBar : public QObject
{
    Q_OBJECT
private slots:
    void buttonShowsTheWholeCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");  // as the button reads
        QTest::addColumn<QKeySequence>("mnemonic");
        QTest::newRow("dots") << "Info Penggunaan..."
                              << "Info Penggunaan..." << QKeySequence();
        QTest::newRow("mnemonic") << "&Jurnal Baru..."
                                  << "Jurnal Baru..." << QKeySequence(Qt::ALT | Qt::Key_J);
        QTest::newRow("mnemonic inside") << "Cu&t"
                                         << "Cut" << QKeySequence(Qt::ALT | Qt::Key_T);
        QTest::newRow("an ampersand itself") << "Cancel && Refund..."
                                             << "Cancel & Refund..." << QKeySequence();
        QTest::newRow("plain") << "Refresh"
                               << "Refresh" << QKeySequence();
    }
    void buttonShowsTheWholeCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(QKeySequence, mnemonic);
        WindowToolBar bar;
        bar.setToolButtonStyle(Qt::ToolButtonTextOnly);
        QAction *action = bar.addAction(caption);
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(action));
        QVERIFY(button);
        // As the button draws it: a single "&" underlines the letter after it.
        QString read = button->text();
        read.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        read.remove(u'&');
        read.replace(u'\x01', u'&');
        QCOMPARE(read, shown);
        QCOMPARE(QKeySequence::mnemonic(button->text()), mnemonic);

        // Alt with the letter presses the button.
        if (!mnemonic.isEmpty()) {
            int pressed = 0;
            connect(action, &QAction::triggered, &bar, [&pressed] { ++pressed; });
            bar.show();
            QVERIFY(QTest::qWaitForWindowActive(&bar));
            QTest::keySequence(&bar, mnemonic);
            QTRY_COMPARE(pressed, 1);  // the button shows itself pressed a moment first
        }

        action->setText(QStringLiteral("Customer..."));
        QCOMPARE(button->text(), QStringLiteral("Customer..."));
    }
};

QTEST_MAIN(TestWindowToolBar)
#include "test_window_tool_bar.moc"
