// The real message boxes: captions, icons, relabelled buttons, the default answer, Esc
// and closing by the frame counting as "Tidak", "\r" shown as a line break, and a box
// that never outgrows its screen: a long text is cut, its whole text in the log.
#include "core/messages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {
// Collects the caption of every button and sorts them, so a comparison checks which buttons exist
// and not the order `box.buttons()` returns them in; for a confirmation the result is {"Tidak",
// "Ya"}.
QStringList buttonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

// Returns the first button whose caption matches exactly, or nullptr. The callers click the result
// at once, so a renamed button crashes the test instead of failing a comparison.
QAbstractButton *buttonWithText(const QMessageBox &box, const QString &text)
{
    for (QAbstractButton *b : box.buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}
// Messages logged under the category "kv.error" while `recordErrorLog` is installed. Each slot
// that reads it clears it first.
QStringList g_errorLog;
// The handler that `qInstallMessageHandler` returned. It receives every other message and is
// installed again afterwards.
QtMessageHandler g_previousHandler = nullptr;

// Keeps messages of category "kv.error" and passes every other message on to the previous handler.
// It may only run while `g_previousHandler` holds that handler.
void recordErrorLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category pointer is checked before it is read, because a message may carry no category.
    if (context.category && QByteArray(context.category) == "kv.error")
        g_errorLog << message;
    else
        g_previousHandler(type, context, message);
}

// A statement as the server echoes it back, about 8 KB.
QString longStatement()
{
    // Repeats one row until the text reaches 8000 characters, so it ends a little past 8 KB. For i
    // = 7 both %1 become "00007", which gives ('1100007','Kas Kecil Cabang
    // 00007',5,'D',NULL,'001').
    QString sql = QStringLiteral("INSERT INTO `sys_akun` VALUES ");
    for (int i = 0; sql.size() < 8000; ++i)
        sql += QStringLiteral("('11%1','Kas Kecil Cabang %1',5,'D',NULL,'001'),").arg(i, 5, 10, QLatin1Char('0'));
    return sql;
}
}  // namespace

// Each slot builds its own box with `BuildMessageBox` and owns it through a unique_ptr, so no box
// outlives its slot.
class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    // One row per box kind: its caption, icon and the sorted button captions. The Warning kind
    // differs from Peringatan: it has the Critical icon and the caption "OK" instead of "OKE".
    void boxesCarryTheirCaptionIconAndButtons_data()
    {
        QTest::addColumn<BoxKind>("kind");
        QTest::addColumn<QString>("caption");
        // The icon is stored and compared as an int.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("konfirmasi") << BoxKind::Konfirmasi << "Konfirmasi" << int(QMessageBox::Question)
                                    << QStringList{"Tidak", "Ya"};
        QTest::newRow("peringatan") << BoxKind::Peringatan << "Peringatan" << int(QMessageBox::Warning)
                                    << QStringList{"OKE"};
        QTest::newRow("error") << BoxKind::Error << "Error" << int(QMessageBox::Critical) << QStringList{"OKE"};
        QTest::newRow("informasi") << BoxKind::Informasi << "Informasi" << int(QMessageBox::Information)
                                   << QStringList{"OKE"};
        QTest::newRow("warning") << BoxKind::Warning << "Warning" << int(QMessageBox::Critical) << QStringList{"OK"};
    }
    void boxesCarryTheirCaptionIconAndButtons()
    {
        QFETCH(BoxKind, kind);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        // The text "a\rb" checks two things: "\r" becomes "\n", and nothing else in the text
        // changes.
        std::unique_ptr<QMessageBox> box(BuildMessageBox(kind, QStringLiteral("a\rb")));
        QCOMPARE(box->windowTitle(), caption);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(buttonTexts(*box), buttons);
        QCOMPARE(box->text(), QStringLiteral("a\nb"));
        // The text is plain, so markup in a message is never rendered.
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    void confirmationAnswers()
    {
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        // "Ya" is the default, so Enter confirms.
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Ya"));

        // The box is shown before the click, as it is in use.
        box->show();
        buttonWithText(*box, QStringLiteral("Ya"))->click();
        QCOMPARE(ConfirmationResult(*box), mrYa);

        // Each answer gets a fresh box, so the first click's result cannot carry over to the
        // second check.
        box.reset(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        box->show();
        buttonWithText(*box, QStringLiteral("Tidak"))->click();
        QCOMPARE(ConfirmationResult(*box), mrTidak);
    }

    void escapeAndFrameCloseAnswerTidak()
    {
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        box->show();
        // Escape both hides the box and leaves "Tidak" as the answer.
        QTest::keyClick(box.get(), Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCOMPARE(ConfirmationResult(*box), mrTidak);

        box.reset(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        box->show();
        // `close()` takes the same path as closing the box by its frame.
        box->close();
        QCOMPARE(ConfirmationResult(*box), mrTidak);
    }

    // Three shapes of oversized text: a long statement after a line break, one 8000-character word
    // with nowhere to wrap, and 300 short lines that grow the box in height.
    void aLongTextNeverMakesTheBoxLargerThanTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a statement of 8 KB") << QStringLiteral("Error 1062 in\r") + longStatement();
        QTest::newRow("a word of 8 KB") << QString(8000, u'x');
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("baris %1").arg(i);
        QTest::newRow("300 lines") << lines.join(u'\r');
    }
    void aLongTextNeverMakesTheBoxLargerThanTheScreen()
    {
        QFETCH(QString, text);
        g_errorLog.clear();
        // The handler is installed only around building the box, so only the logging done while
        // the text is prepared is captured. The previous handler is restored before any check can
        // return early.
        g_previousHandler = qInstallMessageHandler(recordErrorLog);
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Error, text));
        qInstallMessageHandler(g_previousHandler);
        box->show();
        // Sizes are only read after the window is exposed, so the frame geometry includes the
        // frame.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));

        // The available geometry leaves out areas the screen reserves, so this is the space the
        // box may really use.
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY2(box->frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(box->frameGeometry().height()).arg(screen.height())));
        QVERIFY2(box->frameGeometry().width() <= screen.width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(box->frameGeometry().width()).arg(screen.width())));
        // A cut text ends with a line break and an ellipsis, and it is shorter than the input.
        QVERIFY(box->text().endsWith(QStringLiteral("\n…")));
        QVERIFY(box->text().size() < text.size());
        // The button stays in reach, and the whole text is in the log.
        QAbstractButton *oke = box->buttons().first();
        // The first button, the only "OKE", lies wholly inside the box, so it can still be
        // clicked.
        QVERIFY(box->rect().contains(QRect(oke->mapTo(box.get(), QPoint(0, 0)), oke->size())));
        // When KV_SHOT_DIR is set, each row saves a picture of the box. Spaces in the row name
        // become underscores, so "300 lines" gives message_box_300_lines.png.
        if (const QString folder = qEnvironmentVariable("KV_SHOT_DIR"); !folder.isEmpty())
            QVERIFY(
                box->grab().save(QStringLiteral("%1/message_box_%2.png")
                                     .arg(folder, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'))));
        // A cut produces exactly one log entry, and it holds the whole text with its "\r" shown as
        // "\n".
        QCOMPARE(g_errorLog.size(), 1);
        // A copy is changed, because `replace` works in place.
        QString whole = text;
        QVERIFY(g_errorLog.first().contains(whole.replace(u'\r', u'\n')));
    }

    // A two-line text that fits is shown whole, with "\r" as "\n", and writes nothing to the log.
    void aTextThatFitsIsShownWhole()
    {
        g_errorLog.clear();
        g_previousHandler = qInstallMessageHandler(recordErrorLog);
        const QString text = QStringLiteral("Restore gagal: database menolak isi file backup.\r"
                                            "Database sudah dikembalikan seperti sebelum restore.");
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Error, text));
        qInstallMessageHandler(g_previousHandler);
        QCOMPARE(box->text(), QString(text).replace(u'\r', u'\n'));
        QVERIFY(g_errorLog.isEmpty());
    }

    // Tags and a bare "<" stay as typed, because the box shows plain text.
    void htmlInTextIsShownAsIs()
    {
        const QString text = QStringLiteral("<b>Server</b> said: a < b");
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Error, text));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }
};

// A full application object is created, because the slots build and show widgets.
QTEST_MAIN(TestMessages)
#include "test_messages.moc"
