// The scripted answerer records every box and answers confirmations from its queue.
#include "tests/support/scripted_answerer.h"

#include <QTest>

// Checks the scripted answerer through the program's own box functions, so no real box is ever
// shown.
class TestScriptedAnswerer : public QObject
{
    Q_OBJECT
private slots:
    void answersConfirmationsInQueueOrderAndRecordsEveryBox()
    {
        ScriptedAnswerer answerer;
        answerer.queueYa();
        answerer.queueTidak();
        // Two answers are queued and two confirmations asked. The error box between them takes
        // none, so KonfirmasiJurnal gets the second answer, mrTidak, and the queue ends empty.
        QCOMPARE(ShowKonfirmasi(QStringLiteral("Lanjut?")), mrYa);
        ShowError(QStringLiteral("Gagal"));
        QCOMPARE(KonfirmasiJurnal(), mrTidak);
        QCOMPARE(answerer.count(), 3);
        QCOMPARE(answerer.boxes()[0].caption, QStringLiteral("Konfirmasi"));
        QCOMPARE(answerer.boxes()[1].kind, BoxKind::Error);
        QCOMPARE(answerer.boxes()[1].caption, QStringLiteral("Error"));
        QCOMPARE(answerer.boxes()[1].text, QStringLiteral("Gagal"));
        QCOMPARE(answerer.last().text, KonfirmasiJurnalText());
        QCOMPARE(answerer.pendingAnswers(), 0);
    }
};

QTEST_MAIN(TestScriptedAnswerer)
#include "test_scripted_answerer.moc"
