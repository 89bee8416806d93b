/*
 * While an instance lives, every modal dialog goes through drive(). There the dialog is recorded,
 * made active and handed to the queued steps; it is closed if still open, and its result is stored
 * as the record's tag.
 */
#include "tests/support/scripted_dialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    SetModalDriver([this](QDialog &dialog) { drive(dialog); });
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetModalDriver({});
}

void ScriptedDialogs::drive(QDialog &dialog)
{
    // The index is taken before any step runs because a step may open nested dialogs that append
    // records of their own, so the outcome must go back to this entry rather than to last().
    const int index = int(m_dialogs.size());
    m_dialogs.append({dialog.objectName(), dialog.windowTitle(), 0});
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        qWarning("the dialog did not become the active window");
    if (m_steps.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("dialog %1 shown with no step queued").arg(dialog.objectName())),
                     __FILE__, __LINE__);
    } else {
        Step step = m_steps.dequeue();
        step.run(dialog);
        while (step.stayingOn && dialog.isVisible() && nextStaysOn(dialog)) {
            step = m_steps.dequeue();
            step.run(dialog);
        }
    }
    if (dialog.isVisible())
        dialog.close();
    m_dialogs[index].tag = dialog.result();
}

bool ScriptedDialogs::nextStaysOn(const QDialog &dialog) const
{
    return !m_steps.isEmpty() && m_steps.head().stayingOn && dialog.metaObject()->inherits(m_steps.head().stayingOn);
}
