// The remembered-login file: its 154-byte layout (login at 0, password slot at 76, the
// flag at 152 as a 16-bit character), the cut at 75 characters, the password slot that
// is always empty, mode 0600, and what a damaged or missing file reads as.
#include "platform/login/remembered_login.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRememberedLogin : public QObject
{
    Q_OBJECT
private slots:
    // loginSlot is the expected start of the file, a length byte followed by the login in
    // single-byte characters; flag is the expected byte at offset 152.
    void layout_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QByteArray>("loginSlot");  // length byte and text
        QTest::addColumn<char>("flag");

        // The literal is split to close the hex escape, because in \x04budi the b and d would be
        // read as further hex digits of the escape.
        QTest::newRow("ticked") << QStringLiteral("budi") << true
                                << QByteArray("\x04"
                                              "budi")
                                << 'Y';
        // An unticked box still writes the login, with N as the flag; the decoder then ignores the
        // login, as readsBackOnlyWhenTicked shows.
        QTest::newRow("not ticked still keeps the login") << QStringLiteral("budi") << false
                                                          << QByteArray("\x04"
                                                                        "budi")
                                                          << 'N';
        // An empty login is a single zero length byte followed by zero padding.
        QTest::newRow("empty") << QString() << false << QByteArray(1, '\0') << 'N';
        // The login slot spans bytes 0 to 75, one length byte plus 75 characters, so an
        // 80-character login is cut to 75 and the length byte reads 75.
        QTest::newRow("cut at 75") << QString(80, u'a') << true << (QByteArray(1, char(75)) + QByteArray(75, 'a'))
                                   << 'Y';
        // The letter ë takes one byte in the file, so the length byte is 3 where UTF-8 would need
        // 4.
        QTest::newRow("single-byte code page") << QStringLiteral("Zo\u00EB") << true
                                               << QByteArray("\x03"
                                                             "Zo\xEB")
                                               << 'Y';
    }
    // Past the given slot, every byte up to 76 must be zero; after the five bytes of budi, for
    // example, that is the 71 bytes from 5 to 75. Byte 153 is the zero high byte of the flag,
    // which is written low byte first.
    void layout()
    {
        QFETCH(QString, login);
        QFETCH(bool, remember);
        QFETCH(QByteArray, loginSlot);
        QFETCH(char, flag);

        const QByteArray bytes = EncodeRememberedLogin({login, remember});
        QCOMPARE(bytes.size(), 154);
        QCOMPARE(bytes.left(loginSlot.size()), loginSlot);
        QCOMPARE(bytes.mid(loginSlot.size(), 76 - loginSlot.size()), QByteArray(76 - loginSlot.size(), '\0'));
        QCOMPARE(bytes.mid(76, 76), QByteArray(76, '\0'));  // the password is never written
        QCOMPARE(bytes.at(152), flag);
        QCOMPARE(bytes.at(153), '\0');
    }

    // Decoding returns the login only when the flag is Y; with N the login bytes are present but
    // read as an empty login.
    void readsBackOnlyWhenTicked()
    {
        const RememberedLogin ticked = DecodeRememberedLogin(EncodeRememberedLogin({QStringLiteral("budi"), true}));
        QCOMPARE(ticked.login, QStringLiteral("budi"));
        QVERIFY(ticked.remember);
        const RememberedLogin unticked = DecodeRememberedLogin(EncodeRememberedLogin({QStringLiteral("budi"), false}));
        QCOMPARE(unticked.login, QString());
        QVERIFY(!unticked.remember);
    }

    // This hand-built file has a nonzero password slot, and the decoder still takes the login and
    // flag from it.
    void anOlderFileWithAPasswordGivesOnlyTheLogin()
    {
        QByteArray bytes(154, '\0');
        bytes.replace(0, 5,
                      QByteArray("\x04"
                                 "budi"));
        bytes.replace(76, 7,
                      QByteArray("\x06"
                                 "rahasia",
                                 7));
        bytes[152] = 'Y';
        const RememberedLogin read = DecodeRememberedLogin(bytes);
        QCOMPARE(read.login, QStringLiteral("budi"));
        QVERIFY(read.remember);
    }

    // The damaged cases are sizes of 153, 155 and 0 bytes, and a flag whose high byte is not zero;
    // each must decode as no login and no remember.
    void damagedFilesReadAsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray good = EncodeRememberedLogin({QStringLiteral("budi"), true});
        QTest::newRow("short") << good.left(153);
        QTest::newRow("long") << good + '\0';
        QTest::newRow("empty") << QByteArray();
        QByteArray wide = good;
        // Bytes 152 and 153 are read together as one 16-bit flag, so a Y in the high byte makes
        // the flag no longer Y.
        wide[153] = 'Y';
        QTest::newRow("flag not a 16-bit Y") << wide;
    }
    void damagedFilesReadAsNothing()
    {
        QFETCH(QByteArray, bytes);
        const RememberedLogin read = DecodeRememberedLogin(bytes);
        QCOMPARE(read.login, QString());
        QVERIFY(!read.remember);
    }

    void fileIsWrittenWithMode0600AndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kalvendora.conf"));
        // The temporary directory starts empty, and a missing file reads as not remembered instead
        // of failing.
        QCOMPARE(ReadRememberedLogin(path).remember, false);  // missing file
        QVERIFY(WriteRememberedLogin(path, {QStringLiteral("siti"), true}));
        // Owner read and write must be set and every group and other bit clear.
        const QFile::Permissions mode = QFile::permissions(path);
        QVERIFY(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(mode
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther),
                 QFile::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds exactly the encoder's 154 bytes and nothing more.
        QCOMPARE(file.readAll(), EncodeRememberedLogin({QStringLiteral("siti"), true}));
        QCOMPARE(ReadRememberedLogin(path).login, QStringLiteral("siti"));
    }
};

QTEST_MAIN(TestRememberedLogin)
#include "test_remembered_login.moc"
