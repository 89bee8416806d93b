/*
 * Installs itself as the input-box answerer for as long as it lives. answer() records the box
 * before it looks at the queue, so a box with no queued answer still shows in boxes().
 */
#include "tests/support/scripted_input_box.h"

#include <QTest>

ScriptedInputBox::ScriptedInputBox()
{
    SetInputBoxAnswerer([this](const QString &caption, const QString &prompt, const QString &proposed) {
        return answer(caption, prompt, proposed);
    });
}

ScriptedInputBox::~ScriptedInputBox()
{
    SetInputBoxAnswerer({});
}

std::optional<QString> ScriptedInputBox::answer(const QString &caption, const QString &prompt, const QString &proposed)
{
    m_boxes.append({caption, prompt, proposed});
    if (m_answers.isEmpty()) {
        const QByteArray message = "unexpected input box with no queued answer: " + caption.toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        // nullopt is the same value queueCancel() queues, so the caller sees an ordinary Cancel.
        return std::nullopt;
    }
    return m_answers.dequeue();
}
