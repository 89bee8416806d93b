#pragma once
// Stands in for the screen in tests: every message box is recorded (kind, caption,
// text) and answered. Confirmations take the next queued answer; a confirmation with
// no queued answer fails the running test and is answered "Tidak", so that no test
// ever blocks on a modal box. The other boxes have only one answer and need none.

#include "core/messages.h"

#include <QList>
#include <QQueue>
#include <QString>

struct RecordedBox
{
    BoxKind kind;
    QString caption;
    QString text;
};

class ScriptedAnswerer
{
public:
    ScriptedAnswerer();   // installs itself
    ~ScriptedAnswerer();  // restores the real boxes

    void queue(int answer) { m_answers.enqueue(answer); }
    void queueYa() { queue(mrYa); }
    void queueTidak() { queue(mrTidak); }

    const QList<RecordedBox> &boxes() const { return m_boxes; }
    int count() const { return int(m_boxes.size()); }
    const RecordedBox &last() const { return m_boxes.last(); }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear()
    {
        m_boxes.clear();
        m_answers.clear();
    }

private:
    int answer(BoxKind kind, const QString &caption, const QString &text);

    QQueue<int> m_answers;
    QList<RecordedBox> m_boxes;
};
