// The airline web menu: which websites open (only http and https), the menu built from
// the suppliers with an airline, and choosing and opening an item.
#include "ticketing/u_webview.h"

#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QTest>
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
    void websiteUrl_data()
    {
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << "https://www.garuda-indonesia.com"
                               << "https://www.garuda-indonesia.com";
        QTest::newRow("http, blanks around") << "  http://lionair.co.id/booking "
                                             << "http://lionair.co.id/booking";
        QTest::newRow("no scheme") << "www.citilink.co.id"
                                   << "http://www.citilink.co.id";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("a path") << "/etc/passwd"
                                << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("ftp") << "ftp://files.example.com"
                             << "";
        QTest::newRow("mail") << "mailto:agen@example.com"
                              << "";
        QTest::newRow("no host") << "http://"
                                 << "";
    }
    void websiteUrl()
    {
        QFETCH(QString, website);
        QFETCH(QString, url);
        QCOMPARE(WebsiteUrl(website).toString(), url);
    }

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

        // Before a choice the button opens nothing.
        QCOMPARE(NamedChild<QToolButton>(window, "btnWebsite")->text(), QStringLiteral("Website:"));
        QVERIFY(!window.openChosenWebsite());

        garuda->trigger();
        QCOMPARE(NamedChild<QToolButton>(window, "btnWebsite")->text(), QStringLiteral("GA - Garuda Indonesia"));
        QCOMPARE(NamedChild<QToolButton>(window, "btnWebsite")->toolTip(),
                 QStringLiteral("https://www.garuda-indonesia.com"));
        NamedChild<QToolButton>(window, "btnWebsite")->click();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.garuda-indonesia.com"))});

        // A supplier without a website, and one whose website is a file: chosen, never opened.
        for (QAction *action : NamedChild<QMenu>(window, "websiteMenu")->actions()) {
            if (action->data().toLongLong() == 11)
                continue;
            action->trigger();
            QCOMPARE(NamedChild<QToolButton>(window, "btnWebsite")->text(), QStringLiteral("JT - Lion Air"));
            QVERIFY(!window.openChosenWebsite());
        }
        QCOMPARE(catcher.opened.size(), 1);
    }
};

QTEST_MAIN(TestWebView)
#include "test_webview.moc"
