// The windows' tool bar shows every action's caption whole: "..." stays (Qt's own tool
// bar drops it), the mnemonic "&" goes, an "&" of the text itself stays; a caption set
// later follows.
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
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
        QTest::newRow("dots") << "Info Penggunaan..."
                              << "Info Penggunaan...";
        QTest::newRow("mnemonic") << "&Jurnal Baru..."
                                  << "Jurnal Baru...";
        QTest::newRow("an ampersand itself") << "Cancel && Refund..."
                                             << "Cancel & Refund...";
        QTest::newRow("plain") << "Refresh"
                               << "Refresh";
    }
    void buttonShowsTheWholeCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        WindowToolBar bar;
        bar.setToolButtonStyle(Qt::ToolButtonTextOnly);
        QAction *action = bar.addAction(caption);
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(action));
        QVERIFY(button);
        QString read = button->text();
        read.replace(QStringLiteral("&&"), QStringLiteral("&"));
        QCOMPARE(read, shown);

        action->setText(QStringLiteral("Customer..."));
        QCOMPARE(button->text(), QStringLiteral("Customer..."));
    }
};

QTEST_MAIN(TestWindowToolBar)
#include "test_window_tool_bar.moc"
