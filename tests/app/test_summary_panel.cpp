// The balance summary on the main window without a database: how it looks at start, the
// "Quick Menu" call-back and where it places the panel, the minimise button, the anchor
// to the bottom edge, and the refresh timer, which reads nothing while the panel is hidden
// and shows a failure that repeats at every tick only once. And the slideshow behind the
// child windows, which a new child window steps on.
#include "app/header_band.h"
#include "app/summary_panel.h"
#include "app/umain.h"
#include "core/main_frame.h"
#include "core/records/sql_utils.h"
#include "platform/widgets/slideshow_area.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestSummaryPanel : public QObject
{
    Q_OBJECT
private slots:
    void init() { SetKoneksi(nullptr); }  // every refresh fails with "No database connection."

    void atStart()
    {
        TFMain window;
        SummaryPanel *panel = window.summaryPanel();
        QCOMPARE(panel->objectName(), QStringLiteral("NavRight"));
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(), QStringLiteral("Ringkasan"));
        QCOMPARE(NamedChild<QTabWidget>(*panel, "pcRingkasan")->count(), 2);
        QCOMPARE(NamedChild<QTabWidget>(*panel, "pcRingkasan")->tabText(0), QStringLiteral("Saldo Umum"));
        QCOMPARE(NamedChild<QTabWidget>(*panel, "pcRingkasan")->tabText(1), QStringLiteral("Deposit"));
        QCOMPARE(panel->minimumSize(), panel->maximumSize());  // not resizable
        QVERIFY(!NamedChild<QToolButton>(*panel, "btnMinimize")->accessibleName().isEmpty());
        const QList<std::pair<QLineEdit *, QString>> fields = {{NamedChild<QLineEdit>(*panel, "eKas"), "Kas"},
                                                               {NamedChild<QLineEdit>(*panel, "eBank"), "Bank"},
                                                               {NamedChild<QLineEdit>(*panel, "eLR"), "L (R)"}};
        for (const auto &[edit, caption] : fields) {
            QCOMPARE(edit->text(), QStringLiteral("-"));
            QVERIFY(edit->isReadOnly());
            QVERIFY(edit->alignment() & Qt::AlignRight);
            bool labelled = false;
            for (QLabel *label : panel->findChildren<QLabel *>())
                labelled = labelled || (label->buddy() == edit && label->text() == caption);
            QVERIFY2(labelled, qPrintable(caption));
        }
        QCOMPARE(panel->refreshTimer().interval(), 6500);
        QVERIFY(!panel->refreshTimer().isActive());  // the login switches it on
    }

    // "Quick Menu": a refresh (its failure shown), the panel at left 3 with its bottom 48
    // above the status bar, on "Saldo Umum"; the minimise button hides it again.
    void quickMenuCallsItBack()
    {
        ScriptedAnswerer answers;
        TFMain window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SummaryPanel *panel = window.summaryPanel();
        NamedChild<QTabWidget>(*panel, "pcRingkasan")->setCurrentIndex(1);

        NamedChild<QToolButton>(window, "btnQuickMenu")->click();
        QVERIFY(panel->isVisible());
        QCOMPARE(NamedChild<QTabWidget>(*panel, "pcRingkasan")->currentIndex(), 0);
        QCOMPARE(panel->mapTo(&window, QPoint(0, 0)),
                 QPoint(3, window.height() - panel->height() - window.statusBar()->height() - 48));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, QStringLiteral("No database connection."));

        // Anchored to the bottom edge.
        auto bottomInWindow = [&] { return panel->mapTo(&window, panel->rect().bottomLeft()); };
        const int gap = window.height() - bottomInWindow().y();
        window.resize(900, 560);
        QTRY_COMPARE(window.height(), 560);
        QCOMPARE(window.height() - bottomInWindow().y(), gap);
        QCOMPARE(bottomInWindow().x(), 3);

        // Asked for again by the user: the failure is shown again.
        NamedChild<QToolButton>(window, "btnQuickMenu")->click();
        QCOMPARE(answers.count(), 2);

        NamedChild<QToolButton>(*panel, "btnMinimize")->click();
        QVERIFY(panel->isHidden());
    }

    // The panel lies behind the child windows: a window over its place covers it, also
    // when "Quick Menu" calls it back while the window is open.
    void panelLiesBehindTheChildWindows()
    {
        ScriptedAnswerer answers;
        TFMain window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SummaryPanel *panel = window.summaryPanel();
        NamedChild<QToolButton>(window, "btnQuickMenu")->click();
        QVERIFY(panel->isVisible());

        auto *child = new QWidget;
        child->setWindowTitle(QStringLiteral("Data Tiket Issued"));
        RegisterChild(child);
        auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
        sub->showMaximized();
        QCoreApplication::processEvents();
        QWidget *background = NamedChild<QMdiArea>(window, "workArea")->viewport();
        const QPoint inPanel = panel->mapTo(background, panel->rect().center());
        auto covered = [&] {
            QWidget *top = background->childAt(inPanel);
            return top && !panel->isAncestorOf(top) && top != panel;
        };
        QVERIFY(covered());
        NamedChild<QToolButton>(window, "btnQuickMenu")->click();
        QVERIFY(panel->isVisible());
        QVERIFY(covered());
        sub->close();
    }

    // The timer reads the figures only while the panel is shown, and a failure that
    // comes back at every tick is shown once.
    void timerRefreshesOnlyWhileShown()
    {
        ScriptedAnswerer answers;
        TFMain window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SummaryPanel *panel = window.summaryPanel();
        QSignalSpy ticks(&panel->refreshTimer(), &QTimer::timeout);
        panel->refreshTimer().setInterval(10);
        panel->refreshTimer().start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 5, 30000);
        QCOMPARE(answers.count(), 0);  // hidden: no query, so no failure either

        panel->show();
        QTRY_COMPARE(answers.count(), 1);
        const int told = ticks.count();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= told + 5, 30000);  // several more ticks, all failing the same way
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("No database connection."));

        panel->stopRefresh();
        QVERIFY(!panel->refreshTimer().isActive());
    }

    void refreshMenuRefreshes()
    {
        ScriptedAnswerer answers;
        TFMain window;
        SummaryPanel *panel = window.summaryPanel();
        QCOMPARE(NamedChild<QMenu>(*panel, "pmRefresh")->actions().size(), 1);
        QAction *refresh = NamedChild<QMenu>(*panel, "pmRefresh")->actions().first();
        QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
        refresh->trigger();
        refresh->trigger();
        QCOMPARE(answers.count(), 2);  // asked for by the user each time
        for (QWidget *widget : {static_cast<QWidget *>(NamedChild<QLineEdit>(*panel, "eKas")),
                                static_cast<QWidget *>(NamedChild<QLineEdit>(*panel, "eLR"))})
            QCOMPARE(widget->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // The pictures beside the program: the first comes in animated; a new child window
    // steps on to the next, shown plain behind it.
    void registeringAChildStepsTheSlideshow()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("imgs/frontpage")));
        for (const auto &[name, colour] :
             {std::pair{"bg-001-010.png", Qt::red}, std::pair{"bg-002-005.png", Qt::green}}) {
            QImage picture(120, 80, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(home.filePath(QStringLiteral("imgs/frontpage/") + QString::fromLatin1(name))));
        }
        qputenv("KALVENDORA_HOME", QFile::encodeName(home.path()));
        TFMain window;
        qunsetenv("KALVENDORA_HOME");
        window.resize(800, 600);
        window.show();
        SlideshowArea *slideshow = NamedChild<SlideshowArea>(window, "workArea");
        QCOMPARE(static_cast<QMdiArea *>(slideshow), NamedChild<QMdiArea>(window, "workArea"));
        QCOMPARE(slideshow->pictures().size(), 2);
        QCOMPARE(slideshow->currentIndex(), 0);
        QVERIFY(slideshow->currentTransition() != SlideshowArea::Transition::None);
        QCOMPARE(slideshow->timerInterval(), 10000);
        QCOMPARE(NamedChild<HeaderBand>(window, "headerBand")->palette().color(QPalette::Window), QColor(Qt::black));

        auto *child = new QWidget;
        child->setWindowTitle(QStringLiteral("Anak"));
        RegisterChild(child);
        QCOMPARE(slideshow->currentIndex(), 1);
        QCOMPARE(slideshow->currentTransition(), SlideshowArea::Transition::None);
        QCOMPARE(slideshow->timerInterval(), 5000);
        QCOMPARE(slideshow->currentPicture().pixelColor(0, 0), QColor(Qt::green));
    }
};

QTEST_MAIN(TestSummaryPanel)
#include "test_summary_panel.moc"
