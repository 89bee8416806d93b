#include "core/shutdown_steps.h"

#include "core/messages.h"

#include <QtDebug>

#include <exception>

void RunGuardedSteps(const QList<GuardedStep> &steps)
{
    for (const GuardedStep &step : steps) {
        if (!step.run)
            continue;
        try {
            step.run();
        } catch (const std::exception &error) {
            const QString message = QString::fromUtf8(error.what());
            qWarning().noquote() << "End-of-program step" << step.name << "failed:" << message;
            ShowError(message);
        } catch (...) {
            qWarning().noquote() << "End-of-program step" << step.name << "failed";
            ShowError(QStringLiteral("Unknown error."));
        }
    }
}
