#pragma once
// Stands in for the screen's input box in tests: every box is recorded (caption, prompt,
// proposed text) and answered with the next queued answer: a text for OK, or Cancel.
// An input box with no queued answer fails the running test and is cancelled.

#include "platform/widgets/input_box.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <optional>

struct RecordedInputBox
{
    QString caption;
    QString prompt;
    QString proposed;
};

class ScriptedInputBox
{
public:
    ScriptedInputBox();   // installs itself
    ~ScriptedInputBox();  // restores the real box

    void queueOk(const QString &text) { m_answers.enqueue(text); }
    void queueCancel() { m_answers.enqueue(std::nullopt); }

    const QList<RecordedInputBox> &boxes() const { return m_boxes; }
    int count() const { return int(m_boxes.size()); }
    const RecordedInputBox &last() const { return m_boxes.last(); }
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    std::optional<QString> answer(const QString &caption, const QString &prompt, const QString &proposed);

    QQueue<std::optional<QString>> m_answers;
    QList<RecordedInputBox> m_boxes;
};
