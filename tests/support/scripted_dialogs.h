#pragma once
// Stands in for the modal loop in tests: every dialog shown through ExecModal is
// recorded (its window name and caption) and handed to the next queued step, which
// types into it and closes it (accept, cancel or close). The dialog is shown and made
// the active window first, so keys reach it. A dialog with no queued step, or of
// another class than the step expects, fails the running test and is closed by its
// frame (0). Steps may show further dialogs (a picker opened from a dialog), which take
// the next steps.
//
//   ScriptedDialogs dialogs;
//   dialogs.queue<TFPilihOpsi>([](TFPilihOpsi &d) { d.okClicked(); });
//   QCOMPARE(PilihOpsi("Jenis", {"a", "b"}, 1), 1);

#include "core/dialogs/modal_dialog.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QTest>

#include <functional>

struct RecordedDialog
{
    QString name;     // the window name (objectName)
    QString caption;  // as it was when the dialog was shown
    int tag = 0;      // the outcome
};

class ScriptedDialogs
{
public:
    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs();  // restores the modal loop

    template <typename Dialog>
    void queue(std::function<void(Dialog &)> step)
    {
        m_steps.enqueue([step](QDialog &dialog) {
            auto *typed = qobject_cast<Dialog *>(&dialog);
            if (!typed) {
                QTest::qFail(qPrintable(QStringLiteral("unexpected dialog %1").arg(dialog.objectName())), __FILE__,
                             __LINE__);
                return;
            }
            step(*typed);
        });
    }

    const QList<RecordedDialog> &dialogs() const { return m_dialogs; }
    int count() const { return int(m_dialogs.size()); }
    const RecordedDialog &last() const { return m_dialogs.last(); }
    int pendingSteps() const { return int(m_steps.size()); }

private:
    void drive(QDialog &dialog);

    QQueue<std::function<void(QDialog &)>> m_steps;
    QList<RecordedDialog> m_dialogs;
};
