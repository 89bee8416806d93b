// The airline web menu: the menu built from the suppliers with an airline, choosing an
// item (its caption on the button, its website in the hint), a click on the button that
// opens nothing, and the keys that open the menu.
#include "ticketing/u_webview.h"

#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Takes the addresses the desktop would open, instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestWebView : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }

    static QAction *item(const TFWebView &window, const QString &caption)
    {
        for (QAction *action : NamedChild<QMenu>(window, "websiteMenu")->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

private slots:
    void menuListsAirlineSuppliers()
    {
        KV_OPEN_WINDOW_TEST();
        {
            // No supplier: an empty menu.
            TFWebView window;
            window.loadWebsites();
            QVERIFY(NamedChild<QMenu>(window, "websiteMenu")->actions().isEmpty());
        }
        QVERIFY(exec(QStringLiteral("insert into sys_maskapai (id, nama, iata) values "
                                    "(901, 'Garuda Indonesia', 'GA'), (902, 'Lion Air', 'JT')")));
        QVERIFY(exec(QStringLiteral("insert into ref_agen_supplier (id, tipe, nama, id_maskapai, website) values "
                                    "(11, 'S', 'Garuda Agent', 901, 'https://www.garuda-indonesia.com'), "
                                    "(12, 'S', 'Agen Umum', 0, 'https://umum.example.com'), "
                                    "(13, 'C', 'Lion Agent', 902, ''), "
                                    "(14, 'S', 'Agen Berkas', 902, 'file:///etc/passwd')")));

        UrlCatcher catcher;
        TFWebView window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Web Viewer"));
        window.loadWebsites();
        window.loadWebsites();  // emptied first: no item twice
        QStringList captions;
        for (QAction *action : NamedChild<QMenu>(window, "websiteMenu")->actions())
            captions << action->text();
        captions.sort();
        // Without an airline: no item; without a website: an item all the same.
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("GA - Garuda Indonesia"), QStringLiteral("JT - Lion Air"),
                              QStringLiteral("JT - Lion Air")}));

        QAction *garuda = item(window, QStringLiteral("GA - Garuda Indonesia"));
        QVERIFY(garuda);
        QCOMPARE(garuda->data().toLongLong(), 11);
        QCOMPARE(garuda->toolTip(), QStringLiteral("https://www.garuda-indonesia.com"));

        // Before a choice and after one, a click on the button opens nothing: the website
        // is only kept in its hint.
        auto *button = NamedChild<QToolButton>(window, "btnWebsite");
        QCOMPARE(button->text(), QStringLiteral("Website:"));
        button->click();
        garuda->trigger();
        QCOMPARE(button->text(), QStringLiteral("GA - Garuda Indonesia"));
        QCOMPARE(button->toolTip(), QStringLiteral("https://www.garuda-indonesia.com"));
        QCOMPARE(window.chosenWebsite(), QStringLiteral("https://www.garuda-indonesia.com"));
        button->click();
        QApplication::processEvents();
        QVERIFY2(catcher.opened.isEmpty(), qPrintable(catcher.opened.value(0).toString()));

        // A supplier without a website: chosen, its empty website kept.
        for (QAction *action : NamedChild<QMenu>(window, "websiteMenu")->actions()) {
            if (action->data().toLongLong() != 13)
                continue;
            action->trigger();
            QCOMPARE(button->text(), QStringLiteral("JT - Lion Air"));
            QCOMPARE(window.chosenWebsite(), QString());
        }
        QVERIFY(catcher.opened.isEmpty());
    }

    // The menu opens from the keyboard on the button, as a drop-down list's: Down, Alt+Down
    // and F4; Space (a click) opens nothing.
    void keysOpenTheMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << true;
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
    }
    void keysOpenTheMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        UrlCatcher catcher;
        TFWebView window;
        window.loadWebsites();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *button = NamedChild<QToolButton>(window, "btnWebsite");
        auto *menu = NamedChild<QMenu>(window, "websiteMenu");
        button->setFocus();
        bool shown = false;
        QTimer::singleShot(100, menu, [&shown, menu] {
            shown = menu->isVisible();
            menu->close();
        });
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::qWait(200);
        QCOMPARE(shown, opens);
        QVERIFY(catcher.opened.isEmpty());
    }
};

QTEST_MAIN(TestWebView)
#include "test_webview.moc"
