// The real message boxes: captions, icons, relabelled buttons, the default answer, Esc
// and closing by the frame counting as "Tidak", and "\r" shown as a line break.
#include "core/messages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
QStringList buttonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

QAbstractButton *buttonWithText(const QMessageBox &box, const QString &text)
{
    for (QAbstractButton *b : box.buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}
}  // namespace

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void boxesCarryTheirCaptionIconAndButtons_data()
    {
        QTest::addColumn<BoxKind>("kind");
        QTest::addColumn<QString>("caption");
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
        std::unique_ptr<QMessageBox> box(BuildMessageBox(kind, QStringLiteral("a\rb")));
        QCOMPARE(box->windowTitle(), caption);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(buttonTexts(*box), buttons);
        QCOMPARE(box->text(), QStringLiteral("a\nb"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    void confirmationAnswers()
    {
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Ya"));

        box->show();
        buttonWithText(*box, QStringLiteral("Ya"))->click();
        QCOMPARE(ConfirmationResult(*box), mrYa);

        box.reset(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        box->show();
        buttonWithText(*box, QStringLiteral("Tidak"))->click();
        QCOMPARE(ConfirmationResult(*box), mrTidak);
    }

    void escapeAndFrameCloseAnswerTidak()
    {
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        box->show();
        QTest::keyClick(box.get(), Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCOMPARE(ConfirmationResult(*box), mrTidak);

        box.reset(BuildMessageBox(BoxKind::Konfirmasi, QStringLiteral("?")));
        box->show();
        box->close();
        QCOMPARE(ConfirmationResult(*box), mrTidak);
    }

    void htmlInTextIsShownAsIs()
    {
        const QString text = QStringLiteral("<b>Server</b> said: a < b");
        std::unique_ptr<QMessageBox> box(BuildMessageBox(BoxKind::Error, text));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
