// The front-page slideshow: which files are pictures and in what order, how long each
// stays, the step through them with and without child windows, what is painted, and the
// pictures that come with the program.
#include "platform/widgets/slideshow_area.h"
#include "platform/widgets/slideshow_playlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#ifndef KV_SOURCE_DIR
#error "KV_SOURCE_DIR must name the source tree"
#endif

namespace {

// The area is larger than the 200x100 test pictures, so a picture drawn centred at its own size
// leaves a black border. The point (2,2) falls in that border.
const QSize kAreaSize(400, 300);
const QSize kPictureSize(200, 100);

void writePicture(const QString &path, const QColor &colour)
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save picks the format from the file suffix, so the same helper writes png files for
    // every test.
    QVERIFY(image.save(path));
}

QColor centreColour(SlideshowArea &area)
{
    const QImage shot = area.viewport()->grab().toImage();
    return shot.pixelColor(shot.rect().center());
}

QColor cornerColour(SlideshowArea &area)
{
    return area.viewport()->grab().toImage().pixelColor(2, 2);
}

bool waitForTransition(SlideshowArea &area)
{
    // qWaitFor polls for up to 5000 ms and returns false if the transition is still running then,
    // which fails the caller's QVERIFY.
    return QTest::qWaitFor([&] { return !area.isTransitionRunning(); }, 5000);
}

}  // namespace

class TestSlideshow : public QObject
{
    Q_OBJECT
private slots:
    void playlist_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        // Expected order follows the names: 001 comes before 002. The names with a letter, or with
        // "." standing where a digit belongs, are left out.
        QTest::newRow("order from the names, bad parts dropped")
            << QStringList{"/p/bg-002-005.jpg", "/p/bg-001-010.png", "/p/bg-x01-010.jpg", "/p/bg-004-.jpg"}
            << QStringList{"/p/bg-001-010.png", "/p/bg-002-005.jpg"};
        QTest::newRow("sorted without regard to case")
            << QStringList{"/p/bg-003-001.png", "/p/BG-002-001.PNG", "/p/bg-001-001.bmp"}
            << QStringList{"/p/bg-001-001.bmp", "/p/BG-002-001.PNG", "/p/bg-003-001.png"};
        // The rows expect each character in a digit position to be a digit when it is present. A
        // name may stop early ("bg-00", "bg-007"), but "bg-01.png" has "." in a digit position and
        // is dropped.
        QTest::newRow("short names: missing parts count as digits")
            << QStringList{"/p/bg-007", "/p/bg-00", "/p/bg-006-1", "/p/bg-01.png"}
            << QStringList{"/p/bg-00", "/p/bg-006-1", "/p/bg-007"};
        QTest::newRow("the folder's name does not count")
            << QStringList{"/bg-abc-def/bg-001-002.png"} << QStringList{"/bg-abc-def/bg-001-002.png"};
        // The character between the two digit groups may be anything, "_" or "x", as well as "-".
        QTest::newRow("any separator character")
            << QStringList{"/p/bg-001_002.png", "/p/bg-001x002"} << QStringList{"/p/bg-001_002.png", "/p/bg-001x002"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void playlist()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QCOMPARE(SlideshowPlaylist(files), expected);
    }

    void seconds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("whenEmpty");
        QTest::addColumn<int>("expected");
        QTest::newRow("ten") << "/p/bg-001-010.png" << 15 << 10;
        QTest::newRow("five") << "/p/bg-002-005.jpg" << 15 << 5;
        QTest::newRow("zero") << "/p/bg-003-000.jpg" << 15 << 0;
        // The seconds are the digits after the separator, even a single one. When there are none,
        // the whenEmpty argument is returned unchanged.
        QTest::newRow("one digit") << "/p/bg-003-7" << 15 << 7;
        QTest::newRow("none, first picture") << "/p/bg-001" << 10 << 10;
        QTest::newRow("none, later picture") << "/p/bg-001" << 15 << 15;
    }
    void seconds()
    {
        QFETCH(QString, path);
        QFETCH(int, whenEmpty);
        QFETCH(int, expected);
        QCOMPARE(SlideshowSeconds(path, whenEmpty), expected);
    }

    void loadBitmapFile()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("a.png"));
        writePicture(png, Qt::red);
        const QImage image = LoadBitmapFile(png);
        QCOMPARE(image.size(), kPictureSize);
        // The test expects the loader to hand back RGB32, the format the picture was saved in.
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));

        QVERIFY(LoadBitmapFile(dir.filePath(QStringLiteral("missing.png"))).isNull());
        QFile garbage(dir.filePath(QStringLiteral("broken.jpg")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is no picture");
        garbage.close();
        QVERIFY(LoadBitmapFile(garbage.fileName()).isNull());
        QFile metafile(dir.filePath(QStringLiteral("logo.wmf")));  // no reader on this system
        QVERIFY(metafile.open(QIODevice::WriteOnly));
        metafile.write(QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(60, '\0'));
        metafile.close();
        // A file whose type has no image reader gives a null image, the same as a missing or
        // broken file.
        QVERIFY(LoadBitmapFile(metafile.fileName()).isNull());
    }

    // Pictures of 10, 5 and 0 seconds: each stays its time, 0 the shortest time the
    // slideshow allows, and after the last comes the first again.
    void stepsThroughThePictures()
    {
        QTemporaryDir dir;
        writePicture(dir.filePath(QStringLiteral("bg-002-005.png")), Qt::green);
        writePicture(dir.filePath(QStringLiteral("bg-001-010.png")), Qt::red);
        writePicture(dir.filePath(QStringLiteral("bg-003-000.png")), Qt::blue);
        // This name has a letter in a digit position, so setPictures keeps only three of the four
        // files.
        writePicture(dir.filePath(QStringLiteral("bg-x01-010.png")), Qt::yellow);

        SlideshowArea area;
        area.resize(kAreaSize);
        area.show();
        area.setPictures(filesIn(dir));
        QCOMPARE(area.pictures().size(), 3);
        QCOMPARE(area.currentIndex(), 0);
        // The first picture is bg-001-010, so the timer is set to 10 s. A transition starts at
        // once and is awaited before the pixels are read.
        QCOMPARE(area.timerInterval(), 10000);
        QVERIFY(area.isTimerRunning());
        QVERIFY(area.currentTransition() != SlideshowArea::Transition::None);
        QVERIFY(waitForTransition(area));
        QCOMPARE(centreColour(area), QColor(Qt::red));
        QCOMPARE(cornerColour(area), QColor(Qt::black));  // centred, not stretched

        // From index 0, three steps go to green (5 s), then blue (0 s, raised to MinimumSeconds),
        // then back round to red (10 s).
        const QList<std::pair<int, int>> expected = {{1, 5000}, {2, SlideshowArea::MinimumSeconds * 1000}, {0, 10000}};
        const QList<QColor> colours = {Qt::green, Qt::blue, Qt::red};
        for (int i = 0; i < expected.size(); ++i) {
            area.step();
            QCOMPARE(area.currentIndex(), expected[i].first);
            QCOMPARE(area.timerInterval(), expected[i].second);
            QVERIFY(area.isTimerRunning());
            QVERIFY(waitForTransition(area));
            QCOMPARE(centreColour(area), colours[i]);
        }
    }

    // A picture taller than the area is shrunk to fit whole, its bottom edge in sight,
    // and keeps its proportions (black beside it); one wider than the area likewise.
    void aLargePictureIsShrunkToFit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("beside");  // a point of the area the shrunk picture leaves black
        // With a 400x300 viewport, 400x600 shrinks to 200x300, leaving 100 px black at each side,
        // so x=20 is black. In the next row, 1600x600 shrinks to 400x150, leaving 75 px black
        // above, so y=10 is black.
        QTest::newRow("taller") << QSize(400, 600) << QPoint(20, kAreaSize.height() / 2);
        QTest::newRow("wider") << QSize(1600, 600) << QPoint(kAreaSize.width() / 2, 10);
    }
    void aLargePictureIsShrunkToFit()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, beside);
        QTemporaryDir dir;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The bottom tenth is painted blue, so the test can see that the lower edge is drawn and
        // not cut off.
        for (int y = size.height() - size.height() / 10; y < size.height(); ++y)  // its bottom edge
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, Qt::blue);
        QVERIFY(image.save(dir.filePath(QStringLiteral("bg-001-010.png"))));
        SlideshowArea area;
        area.resize(kAreaSize);
        area.show();
        area.setPictures(filesIn(dir));
        QVERIFY(waitForTransition(area));
        const QImage shot = area.viewport()->grab().toImage();
        const QSizeF drawn = QSizeF(size).scaled(shot.size(), Qt::KeepAspectRatio);
        // This is the lower edge of the centred, shrunk picture. For the wider case in 400x300 it
        // is (300+150)/2 = 225, so y=222 lies inside the 15 px blue band.
        const int bottom = int((shot.height() + drawn.height()) / 2.0);
        QCOMPARE(shot.pixelColor(shot.width() / 2, bottom - 3), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(beside), QColor(Qt::black));
    }

    void theTimerSteps()
    {
        QTemporaryDir dir;
        writePicture(dir.filePath(QStringLiteral("bg-001-001.png")), Qt::red);
        writePicture(dir.filePath(QStringLiteral("bg-002-001.png")), Qt::green);
        SlideshowArea area;
        area.resize(kAreaSize);
        area.show();
        area.setPictures(filesIn(dir));
        // bg-001-001 gives one second, so the timer alone should reach index 1 well within the 5 s
        // allowed.
        QCOMPARE(area.timerInterval(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(area.currentIndex(), 1, 5000);
    }

    // With a child window open the next picture replaces the last without a transition;
    // once the last child has closed, the next step animates again.
    void plainWhileChildrenAreOpen()
    {
        QTemporaryDir dir;
        writePicture(dir.filePath(QStringLiteral("bg-001-010.png")), Qt::red);
        writePicture(dir.filePath(QStringLiteral("bg-002-010.png")), Qt::green);
        SlideshowArea area;
        area.resize(kAreaSize);
        area.show();
        area.setPictures(filesIn(dir));

        // The child is small and sits at the top left, so the centre pixel still shows the
        // picture.
        QMdiSubWindow *child = area.addSubWindow(new QWidget);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->resize(80, 60);
        child->show();
        area.step();
        QCOMPARE(area.currentIndex(), 1);
        QCOMPARE(area.currentTransition(), SlideshowArea::Transition::None);
        QVERIFY(!area.isTransitionRunning());
        QCOMPARE(centreColour(area), QColor(Qt::green));  // the child sits in the top left corner

        child->close();
        // WA_DeleteOnClose deletes the window only later, through deleteLater. Delivering the
        // deferred deletes now empties subWindowList before the next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(area.subWindowList().isEmpty());
        area.step();
        QCOMPARE(area.currentIndex(), 0);
        QVERIFY(area.currentTransition() != SlideshowArea::Transition::None);
        QVERIFY(area.isTransitionRunning());
    }

    void singlePictureStays()
    {
        QTemporaryDir dir;
        writePicture(dir.filePath(QStringLiteral("bg-001-002.png")), Qt::red);
        SlideshowArea area;
        area.resize(kAreaSize);
        area.show();
        area.setPictures(filesIn(dir));
        // With a single picture, no timer runs, and a manual step stays on index 0.
        QVERIFY(!area.isTimerRunning());
        area.step();
        QCOMPARE(area.currentIndex(), 0);
        QVERIFY(waitForTransition(area));
        QCOMPARE(centreColour(area), QColor(Qt::red));
    }

    void noPicturesNoTimer()
    {
        SlideshowArea area;
        area.resize(kAreaSize);
        area.show();
        area.setPictures({});
        area.step();
        QVERIFY(!area.isTimerRunning());
        // With no pictures, the current picture is null and the viewport is plain black.
        QVERIFY(area.currentPicture().isNull());
        QCOMPARE(centreColour(area), QColor(Qt::black));
    }

    // A file that went away after the list was made shows as an empty picture.
    void removedPictureShowsEmpty()
    {
        QTemporaryDir dir;
        writePicture(dir.filePath(QStringLiteral("bg-001-010.png")), Qt::red);
        writePicture(dir.filePath(QStringLiteral("bg-002-010.png")), Qt::green);
        SlideshowArea area;
        area.resize(kAreaSize);
        area.show();
        area.setPictures(filesIn(dir));
        // The file is deleted after setPictures has built the list. The step still advances and
        // keeps the timer running, but it shows a null, black picture.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("bg-002-010.png"))));
        area.step();
        QVERIFY(area.currentPicture().isNull());
        QVERIFY(area.isTimerRunning());
        QVERIFY(waitForTransition(area));
        QCOMPARE(centreColour(area), QColor(Qt::black));
    }

    // The pictures that come with the program follow the naming rule, decode, and stay
    // small.
    void shippedPictures()
    {
        const QDir folder(QStringLiteral(KV_SOURCE_DIR "/imgs/frontpage"));
        const QStringList files = filesIn(folder.absolutePath(), QStringLiteral("bg-*"));
        QVERIFY(files.size() >= 2);
        QCOMPARE(SlideshowPlaylist(files).size(), files.size());
        for (const QString &file : files) {
            QVERIFY2(QFileInfo(file).size() < 200 * 1024, qPrintable(file));
            QVERIFY2(!LoadBitmapFile(file).isNull(), qPrintable(file));
            // The default of 0 makes a name without its own seconds fail, so every shipped name
            // must carry a positive time.
            QVERIFY2(SlideshowSeconds(file, 0) > 0, qPrintable(file));
        }
    }

private:
    static QStringList filesIn(const QTemporaryDir &dir) { return filesIn(dir.path(), QStringLiteral("*")); }
    // entryList filters by the mask and, with QDir::Files, leaves out folders. It returns bare
    // names, which are joined to the folder to give full paths.
    static QStringList filesIn(const QString &path, const QString &mask)
    {
        QStringList files;
        const QDir folder(path);
        for (const QString &name : folder.entryList({mask}, QDir::Files))
            files << folder.filePath(name);
        return files;
    }
};

QTEST_MAIN(TestSlideshow)
#include "test_slideshow.moc"
