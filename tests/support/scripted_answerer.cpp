/*
 * Installs itself as the program's message-box answerer for as long as it lives. It records each
 * box, then answers confirmations from the queue and fails the running test when no answer is
 * queued.
 */
#include "tests/support/scripted_answerer.h"

#include <QTest>

ScriptedAnswerer::ScriptedAnswerer()
{
    SetMessageBoxAnswerer(
        [this](BoxKind kind, const QString &caption, const QString &text) { return answer(kind, caption, text); });
}

ScriptedAnswerer::~ScriptedAnswerer()
{
    SetMessageBoxAnswerer({});
}

int ScriptedAnswerer::answer(BoxKind kind, const QString &caption, const QString &text)
{
    m_boxes.append({kind, caption, text});
    // Only confirmations take an answer from the queue; every other kind gets 0 and leaves the
    // queued answers for the confirmations that follow.
    if (kind != BoxKind::Konfirmasi)
        return 0;
    if (m_answers.isEmpty()) {
        const QByteArray message = "unexpected confirmation with no queued answer: " + text.toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        return mrTidak;
    }
    return m_answers.dequeue();
}
