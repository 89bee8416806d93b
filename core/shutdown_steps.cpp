/*
 * Runs each named end-of-program step in list order and catches whatever it throws, so one failing
 * step neither stops the loop nor escapes. A failure is logged with the step's name and shown in
 * the error box.
 */
#include "core/shutdown_steps.h"

#include "core/messages.h"
#include "platform/widgets/action_boundary.h"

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
            qWarning().noquote() << "End-of-program step" << step.name << "failed:" << QString::fromUtf8(error.what());
            ShowErrorOf(error);
        } catch (...) {
            qWarning().noquote() << "End-of-program step" << step.name << "failed";
            ShowError(QStringLiteral("Unknown error."));
        }
    }
}
