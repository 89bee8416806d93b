// The screen lock: only the exact password unlocks (1); a wrong one, also in other
// letter case, says "Password salah!" and selects the text for a new try; "Close
// Application" ends with 2 unless "Tidak"; the frame gives 0; Esc does nothing.
#include "session/u_screen_locker.h"

#include "platform/login/password_hash.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

class TestScreenLocker : public QObject
{
    Q_OBJECT
    const QString m_hash = PasswordHash(QStringLiteral("Kopi!77x"));

private slots:
    // The wrong tries cover each letter case, a trailing space, an empty text and the stored hash
    // itself, which must not unlock when typed as a password.
    void onlyTheExactPasswordUnlocks()
    {
        ScriptedAnswerer answers;
        TFScreenLocker locker(QStringLiteral("Budi"), m_hash);
        QCOMPARE(locker.windowTitle(), QStringLiteral("Enter Password"));
        locker.show();
        for (const QString &wrong :
             {QStringLiteral("kopi!77x"), QStringLiteral("KOPI!77X"), QStringLiteral("Kopi!77x "), QString(), m_hash}) {
            NamedChild<QLineEdit>(locker, "edPassword")->setText(wrong);
            locker.unlockClicked();
            QVERIFY(locker.isVisible());
            QCOMPARE(answers.last().kind, BoxKind::Peringatan);
            QCOMPARE(answers.last().text, QStringLiteral("Password salah!"));
            // After each warning the whole typed text is selected, so the next keystrokes replace
            // it.
            QCOMPARE(NamedChild<QLineEdit>(locker, "edPassword")->selectedText(), wrong);
        }
        // One warning per wrong try: five tries, five boxes.
        QCOMPARE(answers.count(), 5);
        NamedChild<QLineEdit>(locker, "edPassword")->setText(QStringLiteral("Kopi!77x"));
        QTest::keyClick(NamedChild<QLineEdit>(locker, "edPassword"), Qt::Key_Return);  // Enter unlocks like the button
        QVERIFY(!locker.isVisible());
        QCOMPARE(locker.result(), 1);
        // A correct password shows no message box, so the count stays at 5.
        QCOMPARE(answers.count(), 5);
    }

    void closeApplicationAsksFirst()
    {
        ScriptedAnswerer answers;
        TFScreenLocker locker(QStringLiteral("Budi"), m_hash);
        locker.show();
        answers.queueTidak();
        // Triggering the action directly runs the same confirmation as the menu entry.
        NamedChild<QAction>(locker, "acCloseApplication")->trigger();
        QVERIFY(locker.isVisible());
        QCOMPARE(answers.last().text, QStringLiteral("Tutup aplikasi?\rPekerjaan yang belum di-save akan hilang."));
        answers.queueYa();
        NamedChild<QAction>(locker, "acCloseApplication")->trigger();
        QVERIFY(!locker.isVisible());
        // Only "Ya" closes the lock, with result 2; "Tidak" keeps it open with no result set.
        QCOMPARE(locker.result(), 2);
    }

    void escapeDoesNotCloseAndTheFrameGivesZero()
    {
        ScriptedDialogs driver;
        driver.expect<TFScreenLocker>([](TFScreenLocker *locker) {
            // Esc inside the password field leaves the lock open; only the frame's close below
            // ends it.
            QTest::keyClick(NamedChild<QLineEdit>(*locker, "edPassword"), Qt::Key_Escape);
            QVERIFY(locker->isVisible());
            locker->close();  // the window frame
        });
        // ShowScreenLocker returns the dialog's result, so closing by the frame gives 0.
        QCOMPARE(ShowScreenLocker(QStringLiteral("Budi"), m_hash), 0);
        QVERIFY(driver.allDone());

        driver.expect<TFScreenLocker>([](TFScreenLocker *locker) {
            NamedChild<QLineEdit>(*locker, "edPassword")->setText(QStringLiteral("Kopi!77x"));
            locker->unlockClicked();
        });
        // A correct password through the button gives 1 from ShowScreenLocker.
        QCOMPARE(ShowScreenLocker(QStringLiteral("Budi"), m_hash), 1);
    }
};

QTEST_MAIN(TestScreenLocker)
#include "test_screen_locker.moc"
