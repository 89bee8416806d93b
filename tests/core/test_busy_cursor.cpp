// The busy cursor: nesting never leaves it stuck, a stray Off leaves other cursors
// alone, and our own picture is used when it is present. The waits the records mark
// (WaitNotice) show it once it is registered, and nothing without it.
#include "core/busy_cursor.h"
#include "core/records/wait_notice.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {
Qt::CursorShape shownShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}
}  // namespace

class TestBusyCursor : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("KALVENDORA_HOME");
        RegisterBusyCursor();
    }
    void cleanup()
    {
        while (IsBusyCursorOn())
            BusyCursorOff();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void nestingNeverLeavesItStuck_data()
    {
        QTest::addColumn<bool>("useGuards");
        QTest::newRow("scoped guards") << true;
        QTest::newRow("On and Off") << false;
    }
    void nestingNeverLeavesItStuck()
    {
        QFETCH(bool, useGuards);
        if (useGuards) {
            {
                BusyCursor outer;
                QCOMPARE(shownShape(), Qt::WaitCursor);
                {
                    BusyCursor inner;
                    QCOMPARE(shownShape(), Qt::WaitCursor);
                }
                QCOMPARE(shownShape(), Qt::WaitCursor);  // the outer work still runs
            }
        } else {
            BusyCursorOn();
            BusyCursorOn();
            BusyCursorOff();
            QCOMPARE(shownShape(), Qt::WaitCursor);
            BusyCursorOff();
        }
        QVERIFY(!IsBusyCursorOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void strayOffLeavesOtherCursorsAlone()
    {
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        BusyCursorOff();
        QCOMPARE(shownShape(), Qt::CrossCursor);
        BusyCursorOn();
        QCOMPARE(shownShape(), Qt::WaitCursor);
        BusyCursorOff();
        BusyCursorOff();
        QCOMPARE(shownShape(), Qt::CrossCursor);
    }

    void guardRestoresWhenWorkFails()
    {
        try {
            BusyCursor busy;
            throw std::runtime_error("query failed");
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A record's wait shows the busy cursor, nested waits keep it until the outermost
    // ends; without the cursor registered a wait shows nothing, and one that began
    // before it was removed still ends the cursor it started.
    void aRecordsWaitShowsTheBusyCursor()
    {
        {
            const WaitNotice outer;
            QVERIFY(IsBusyCursorOn());
            {
                const WaitNotice inner;
                QVERIFY(IsBusyCursorOn());
            }
            QVERIFY(IsBusyCursorOn());
        }
        QVERIFY(!IsBusyCursorOn());

        {
            const WaitNotice begunWithTheCursor;
            SetWaitNotice(nullptr, nullptr);
            {
                const WaitNotice withoutIt;
                QVERIFY(IsBusyCursorOn());  // only the first wait's cursor
            }
            QVERIFY(IsBusyCursorOn());
        }
        QVERIFY(!IsBusyCursorOn());
        {
            const WaitNotice withoutIt;
            QVERIFY(!IsBusyCursorOn());
        }
    }

    void ourPictureWhenPresent()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("imgs/apc")));
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(home.filePath(QStringLiteral("imgs/apc/spc-02.png"))));
        qputenv("KALVENDORA_HOME", home.path().toLocal8Bit());

        RegisterBusyCursor();
        QCOMPARE(BusyCursorShape().shape(), Qt::BitmapCursor);
        BusyCursor busy;
        QCOMPARE(shownShape(), Qt::BitmapCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().size(), QSize(32, 32));
    }

    // The picture the program ships in imgs/ is one Qt can read.
    void theShippedPictureIsACursor()
    {
        qputenv("KALVENDORA_HOME", QByteArray(KV_SOURCE_DIR));
        RegisterBusyCursor();
        QCOMPARE(BusyCursorShape().shape(), Qt::BitmapCursor);
        QCOMPARE(BusyCursorShape().pixmap().size(), QSize(32, 32));
    }

    void waitCursorWhenPictureIsUnreadable()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("imgs/apc")));
        QFile broken(home.filePath(QStringLiteral("imgs/apc/spc-02.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        qputenv("KALVENDORA_HOME", home.path().toLocal8Bit());

        RegisterBusyCursor();
        QCOMPARE(BusyCursorShape().shape(), Qt::WaitCursor);
    }
};

QTEST_MAIN(TestBusyCursor)
#include "test_busy_cursor.moc"
