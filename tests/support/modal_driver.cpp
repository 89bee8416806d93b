#include "tests/support/modal_driver.h"

#include <QApplication>
#include <QTest>

ModalDriver::ModalDriver()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::tick);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::tick()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    if (m_steps.isEmpty()) {
        const QByteArray message = "unexpected modal dialog: " + QByteArray(dialog->metaObject()->className());
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        dialog->reject();
        return;
    }
    // Taken off the list before it runs: a step may open a nested modal dialog, whose
    // event loop calls tick() again for the following steps.
    const Step step = m_steps.takeFirst();
    if (!step.run(dialog)) {
        const QByteArray message = "expected modal dialog " + step.className.toUtf8() + ", got "
                                   + QByteArray(dialog->metaObject()->className());
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        dialog->reject();
    }
}
