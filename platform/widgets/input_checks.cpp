/*
 * Keeps an ordered list of checks, each holding a condition, the widget it concerns, a way to
 * report its failure and an optional follow-up action, and runs them in validate(). The add
 * methods append to the list and return it, so calls can be chained; onFailure attaches to
 * whichever check was added last. validate() finds the first failing check and reports it, either
 * with a message box or with the check's own tell function. It then brings the check's widget
 * forward with FocusForCorrection and finally runs the follow-up.
 */
#include "platform/widgets/input_checks.h"

#include "platform/widgets/number_edit.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

InputChecks &InputChecks::add(std::function<bool()> condition, QWidget *widget, const QString &message, BoxKind kind)
{
    // The fixed message is captured by value, so the check reports the same text whenever it
    // fails.
    return addWithReason(
        std::move(condition), widget, [message] { return message; }, kind);
}

InputChecks &InputChecks::addWithReason(std::function<bool()> condition, QWidget *widget,
                                        std::function<QString()> reason, BoxKind kind)
{
    m_checks.append({std::move(condition), widget, std::move(reason), kind, {}, {}});
    return *this;
}

InputChecks &InputChecks::addTelling(std::function<bool()> condition, QWidget *widget, std::function<void()> tell)
{
    // No message maker is stored; validate() takes the tell branch before it looks at the kind, so
    // the Warning kind here never shows a box.
    m_checks.append({std::move(condition), widget, {}, BoxKind::Warning, std::move(tell), {}});
    return *this;
}

InputChecks &InputChecks::addAmount(NumberEdit *edit)
{
    // A guarded pointer: if the field is deleted before validate() runs, the check passes and its
    // reason is empty, and the freed widget is never used.
    QPointer<NumberEdit> field(edit);
    return addWithReason([field] { return !field || field->acceptText(); }, edit,
                         [field] { return field ? field->problem() : QString(); });
}

InputChecks &InputChecks::onFailure(std::function<void()> action)
{
    // With no check added yet, the action is simply dropped.
    if (!m_checks.isEmpty())
        m_checks.last().afterFailure = std::move(action);
    return *this;
}

int InputChecks::firstFailure() const
{
    // Conditions run in insertion order and stop at the first false one, so each condition runs
    // only after all earlier ones held.
    for (int i = 0; i < m_checks.size(); ++i)
        if (!m_checks.at(i).condition())
            return i;
    return -1;
}

bool InputChecks::validate() const
{
    const int failed = firstFailure();
    if (failed < 0)
        return true;
    const Check &check = m_checks.at(failed);
    if (check.tell) {
        FocusForCorrection(check.widget);  // its tab page to the front
        check.tell();
        if (check.afterFailure)
            check.afterFailure();
        return false;
    }
    // The reason function runs only now, after the failure, so it can describe the input as it
    // currently stands.
    const QString message = check.message();
    switch (check.kind) {
    case BoxKind::Error: ShowError(message); break;
    case BoxKind::Informasi: ShowInformasi(message); break;
    // Only this kind of box gets an owner: the window of the check's widget, or the active window
    // when the widget is gone.
    case BoxKind::Warning: ShowWarning(message, check.widget ? check.widget->window() : nullptr); break;
    case BoxKind::Konfirmasi:  // a check is no question; shown as a warning
    case BoxKind::Peringatan: ShowPeringatan(message); break;
    case BoxKind::Pesan: ShowPesan(message); break;
    }
    FocusForCorrection(check.widget);
    if (check.afterFailure)
        check.afterFailure();
    return false;
}

void FocusForCorrection(QWidget *widget)
{
    if (!widget)
        return;
    // From the inside out: each stacked page (a tab page's stack) shows the page that
    // holds the widget.
    QWidget *child = widget;
    // The child moves up together with the parent, so each stack switches to its own page that
    // contains the widget; nested stacks all switch.
    for (QWidget *parent = widget->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(parent);
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(child);  // keeps the tab bar in step
        else
            stack->setCurrentWidget(child);
    }
    widget->setFocus(Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->selectAll();
}
