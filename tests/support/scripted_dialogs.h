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
//
// A dialog that stays open over several steps (a login refused, then tried again) takes
// steps queued with expect(): after such a step, while the dialog is still open and the
// next step is an expect() step of its class, that step runs on it too.
//
//   dialogs.expect<TFLogin>([](TFLogin *d) { ...wrong password...; d->okClicked(); });
//   dialogs.expect<TFLogin>([](TFLogin *d) { ...right password...; d->okClicked(); });

#include "platform/widgets/modal_dialog.h"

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
        m_steps.enqueue({typedStep<Dialog>([step](Dialog *typed) { step(*typed); }), nullptr});
    }

    template <typename Dialog>
    void expect(std::function<void(Dialog *)> step)
    {
        m_steps.enqueue({typedStep<Dialog>(std::move(step)), &Dialog::staticMetaObject});
    }

    bool allDone() const { return m_steps.isEmpty(); }

    const QList<RecordedDialog> &dialogs() const { return m_dialogs; }
    int count() const { return int(m_dialogs.size()); }
    const RecordedDialog &last() const { return m_dialogs.last(); }
    int pendingSteps() const { return int(m_steps.size()); }

private:
    struct Step
    {
        std::function<void(QDialog &)> run;
        const QMetaObject *stayingOn;  // expect(): may go on with the same dialog
    };

    template <typename Dialog>
    static std::function<void(QDialog &)> typedStep(std::function<void(Dialog *)> step)
    {
        return [step = std::move(step)](QDialog &dialog) {
            auto *typed = qobject_cast<Dialog *>(&dialog);
            if (!typed) {
                QTest::qFail(qPrintable(QStringLiteral("unexpected dialog %1").arg(dialog.objectName())), __FILE__,
                             __LINE__);
                return;
            }
            step(typed);
        };
    }

    void drive(QDialog &dialog);
    bool nextStaysOn(const QDialog &dialog) const;

    QQueue<Step> m_steps;
    QList<RecordedDialog> m_dialogs;
};
