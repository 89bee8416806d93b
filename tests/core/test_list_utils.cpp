// The list helpers (month lists, prefix search, splitting) and the file helpers (MD5,
// the program folder, file masks and lists, bitmaps from blobs): no database.
#include "core/file_utils.h"
#include "core/records/list_utils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each private slot runs as one test; a slot with a _data twin runs once per row the twin adds,
// and QFETCH reads that row's columns by name.
class TestListUtils : public QObject
{
    Q_OBJECT

private slots:
    // Items between delimiters are kept as they are, empty and untrimmed ones included. Text that
    // is empty, or holds only blanks and delimiters, gives no items at all: "a," yields "a" and
    // "", but "," yields nothing.
    void splitStr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("plain") << "a,b,c"
                               << "," << QStringList{"a", "b", "c"};
        QTest::newRow("empty item kept") << "a,,b"
                                         << "," << QStringList{"a", "", "b"};
        QTest::newRow("trailing delimiter") << "a,"
                                            << "," << QStringList{"a", ""};
        QTest::newRow("leading delimiter") << ",a"
                                           << "," << QStringList{"", "a"};
        QTest::newRow("not trimmed") << " a , b"
                                     << "," << QStringList{" a ", " b"};
        QTest::newRow("empty") << ""
                               << "," << QStringList{};
        QTest::newRow("blank") << " "
                               << "," << QStringList{};
        QTest::newRow("delimiter only") << ","
                                        << "," << QStringList{};
        QTest::newRow("blanks and delimiter") << " , "
                                              << "," << QStringList{};
        // The four dashes hold two "--" delimiters back to back, so one empty item lies between
        // "b" and "c".
        QTest::newRow("longer delimiter") << "a--b----c"
                                          << "--" << QStringList{"a", "b", "", "c"};
        QTest::newRow("no delimiter in text") << "abc"
                                              << ";" << QStringList{"abc"};
    }
    void splitStr()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, items);
        QCOMPARE(SplitStr(text, delimiter), items);
        // SplitStrChar takes a single character, so it is checked only on rows whose delimiter has
        // one character, and there it must agree with SplitStr.
        if (delimiter.size() == 1)
            QCOMPARE(SplitStrChar(text, delimiter.at(0)), items);
    }

    // Expected values are positions in the fixed list Debet, Kredit, Kas: the first item that
    // starts with the prefix, or -1.
    void indexOfPrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("index");
        QTest::newRow("any case") << "d" << false << 0;
        QTest::newRow("case-sensitive miss") << "d" << true << -1;
        QTest::newRow("case-sensitive hit") << "Kre" << true << 1;
        // "K" starts both Kredit at 1 and Kas at 2; the lower position wins.
        QTest::newRow("first of two") << "K" << false << 1;
        // An empty prefix starts every item, so the first one, at 0, is found.
        QTest::newRow("empty prefix") << "" << true << 0;
        QTest::newRow("longer than item") << "Debet2" << false << -1;
        QTest::newRow("no item") << "x" << false << -1;
    }
    void indexOfPrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, caseSensitive);
        QFETCH(int, index);
        const QStringList list{"Debet", "Kredit", "Kas"};
        QCOMPARE(IndexOfPrefix(list, prefix, caseSensitive), index);
    }

    // With no items even the empty prefix finds nothing, unlike the "empty prefix" row.
    void indexOfPrefixInEmptyList() { QCOMPARE(IndexOfPrefix({}, QString(), false), -1); }

    // True gives month numbers as text without a leading zero; false gives Indonesian month names
    // in calendar order.
    void monthList()
    {
        const QStringList numbers = MonthList(true);
        QCOMPARE(numbers.size(), 12);
        QCOMPARE(numbers.first(), QStringLiteral("1"));
        QCOMPARE(numbers.last(), QStringLiteral("12"));
        const QStringList names = MonthList(false);
        QCOMPARE(names.size(), 12);
        QCOMPARE(names.first(), QStringLiteral("Januari"));
        QCOMPARE(names.at(2), QStringLiteral("Maret"));
        QCOMPARE(names.last(), QStringLiteral("Desember"));
    }

    void md5Hex()
    {
        // An empty string still yields a full 32-digit lowercase digest; the third row puts a
        // non-ASCII letter through the hash.
        QCOMPARE(Md5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(Md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(Md5Hex(QStringLiteral("Zoë")), QStringLiteral("fb44af73417cf03c023d098e7f07c114"));
    }

    void appDirFollowsHome()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // The home is given with a trailing slash to show that AppDir(true) returns the folder
        // without one and AppDir(false) with exactly one.
        qputenv("KALVENDORA_HOME", home.path().toUtf8() + "/");
        QCOMPARE(AppDir(true), QDir(home.path()).absolutePath());
        QCOMPARE(AppDir(false), QDir(home.path()).absolutePath() + u'/');
        qunsetenv("KALVENDORA_HOME");
    }

    // "*" stands for any run and "?" for exactly one character, letters match without regard to
    // case, and every other character is literal. A mask ending in ".*" also takes a name with no
    // dot, as "README" and "bg-1" show.
    void fileMask_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("matches");
        QTest::newRow("*.* with extension") << "a.jpg"
                                            << "*.*" << true;
        QTest::newRow("*.* without dot") << "README"
                                         << "*.*" << true;
        QTest::newRow("bg-*.* without dot") << "bg-1"
                                            << "bg-*.*" << true;
        QTest::newRow("bg-*.* with extension") << "bg-2_5000.jpg"
                                               << "bg-*.*" << true;
        QTest::newRow("bg-*.* other start") << "xbg-1.jpg"
                                            << "bg-*.*" << false;
        QTest::newRow("extension any case") << "PIC.JPG"
                                            << "*.jpg" << true;
        QTest::newRow("other extension") << "pic.png"
                                         << "*.jpg" << false;
        QTest::newRow("question mark") << "a1.txt"
                                       << "a?.txt" << true;
        QTest::newRow("question mark needs one") << "a.txt"
                                                 << "a?.txt" << false;
        QTest::newRow("regex characters literal") << "a+b(1).txt"
                                                  << "a+b(?).txt" << true;
        QTest::newRow("dot is literal") << "abtxt"
                                        << "ab.txt" << false;
    }
    void fileMask()
    {
        QFETCH(QString, name);
        QFETCH(QString, mask);
        QFETCH(bool, matches);
        QCOMPARE(MatchesFileMask(name, mask), matches);
    }

    // Only regular files that match are listed, as full paths sorted by name without regard to
    // case, and a missing folder gives an empty list.
    void listFilesTakesRegularFilesInNameOrder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"bg-2.jpg", "bg-10", "Bg-1.png", "other.jpg"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // "bg-folder.d" matches "bg-*.*" by name, so its absence from the result shows that
        // folders are left out.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bg-folder.d")));
        const QString folder = dir.path();
        // The folder is passed with a trailing slash here and without one below, and both give
        // single-slash paths. Bg-1.png, bg-10, bg-2.jpg is a case-blind text order, in which "10"
        // sorts before "2".
        QCOMPARE(ListFiles(folder + u'/', QStringLiteral("bg-*.*")),
                 (QStringList{folder + "/Bg-1.png", folder + "/bg-10", folder + "/bg-2.jpg"}));
        QCOMPARE(ListFiles(folder, QStringLiteral("*.jpg")),
                 (QStringList{folder + "/bg-2.jpg", folder + "/other.jpg"}));
        QCOMPARE(ListFiles(folder + QStringLiteral("/missing"), QStringLiteral("*.*")), QStringList());
    }

    // A 3 by 2 BMP is written to memory through QBuffer and read back. The far pixel (2,1) must
    // keep its colour, and empty or non-picture bytes give a null image.
    void blobToBitmap()
    {
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(QColor(10, 20, 30));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(picture.save(&buffer, "BMP"));

        const QImage read = BlobToBitmap(bytes);
        QCOMPARE(read.size(), QSize(3, 2));
        QCOMPARE(read.pixelColor(2, 1), QColor(10, 20, 30));
        QVERIFY(BlobToBitmap(QByteArray()).isNull());
        QVERIFY(BlobToBitmap(QByteArray("no picture")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestListUtils)
#include "test_list_utils.moc"
