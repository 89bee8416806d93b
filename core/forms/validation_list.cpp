#include "core/forms/validation_list.h"

#include <QStackedWidget>
#include <QTabWidget>

ValidationList &ValidationList::add(std::function<bool()> condition, QWidget *widget, const QString &message,
                                    BoxKind kind)
{
    m_checks.append({std::move(condition), widget, message, kind});
    return *this;
}

int ValidationList::firstFailure() const
{
    for (int i = 0; i < m_checks.size(); ++i)
        if (!m_checks.at(i).condition())
            return i;
    return -1;
}

bool ValidationList::validate() const
{
    const int failed = firstFailure();
    if (failed < 0)
        return true;
    const Check &check = m_checks.at(failed);
    switch (check.kind) {
    case BoxKind::Error: ShowError(check.message); break;
    case BoxKind::Informasi: ShowInformasi(check.message); break;
    case BoxKind::Warning: ShowWarning(check.message, check.widget ? check.widget->window() : nullptr); break;
    case BoxKind::Konfirmasi:  // a check is no question; shown as a warning
    case BoxKind::Peringatan: ShowPeringatan(check.message); break;
    }
    FocusForCorrection(check.widget);
    return false;
}

void FocusForCorrection(QWidget *widget)
{
    if (!widget)
        return;
    // From the inside out: each stacked page (a tab page's stack) shows the page that
    // holds the widget.
    QWidget *child = widget;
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
}
