#pragma once
// Drives the modal dialogs a test opens with exec(), so that no test ever blocks: every
// few milliseconds it looks at the active modal dialog and hands it to the next expected
// step, in the order the steps were queued. A step names the dialog class it expects; a
// modal dialog of another class, or one with no step left, fails the running test and is
// closed. Steps may act on the same dialog several times (one step each), and a step may
// open a further modal dialog, which the following steps then drive.
//
//   ModalDriver driver;
//   driver.expect<TFLogin>([](TFLogin *d) { d->loginEdit()->setText("Admin"); ... d->okClicked(); });
//   QVERIFY(control.execLogin());
//   QVERIFY(driver.allDone());

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class ModalDriver : public QObject
{
    Q_OBJECT
public:
    ModalDriver();
    ~ModalDriver() override;

    template <class Dialog>
    void expect(std::function<void(Dialog *)> step)
    {
        m_steps.append(Step{QString::fromLatin1(Dialog::staticMetaObject.className()),
                            [step = std::move(step)](QDialog *dialog) {
                                if (auto *typed = qobject_cast<Dialog *>(dialog)) {
                                    step(typed);
                                    return true;
                                }
                                return false;
                            }});
    }

    bool allDone() const { return m_steps.isEmpty(); }
    int pendingSteps() const { return int(m_steps.size()); }

private:
    struct Step
    {
        QString className;
        std::function<bool(QDialog *)> run;
    };

    void tick();

    QTimer m_timer;
    QList<Step> m_steps;
};
