#include "core/forms/validation_list.h"

#include "core/controls/data_line_edit.h"
#include "core/date_utils.h"
#include "platform/widgets/number_edit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

ValidationList &ValidationList::add(std::function<bool()> condition, QWidget *widget, const QString &message,
                                    BoxKind kind)
{
    return addWithReason(
        std::move(condition), widget, [message] { return message; }, kind);
}

ValidationList &ValidationList::addWithReason(std::function<bool()> condition, QWidget *widget,
                                              std::function<QString()> reason, BoxKind kind)
{
    m_checks.append({std::move(condition), widget, std::move(reason), kind, nullptr, {}});
    return *this;
}

ValidationList &ValidationList::addRequired(DataLineEdit *edit, const QString &message)
{
    QPointer<DataLineEdit> field(edit);
    m_checks.append({[field] { return !field || !field->IsKosong(); },
                     edit,
                     [message] { return message; },
                     BoxKind::Warning,
                     field,
                     {}});
    return *this;
}

ValidationList &ValidationList::addAmount(NumberEdit *edit)
{
    QPointer<NumberEdit> field(edit);
    return addWithReason([field] { return !field || field->acceptText(); }, edit,
                         [field] { return field ? field->problem() : QString(); });
}

ValidationList &ValidationList::addBookDate(QDateEdit *edit, const QString &caption, std::function<QDate()> notBefore,
                                            const QString &notBeforeWhat)
{
    QPointer<QDateEdit> field(edit);
    auto problem = [field, caption, notBefore, notBeforeWhat] {
        if (!field)
            return QString();
        return BookDateProblem(caption, field->date(), notBefore ? notBefore() : QDate(), notBeforeWhat);
    };
    return addWithReason([problem] { return problem().isEmpty(); }, edit, problem);
}

ValidationList &ValidationList::onFailure(std::function<void()> action)
{
    if (!m_checks.isEmpty())
        m_checks.last().afterFailure = std::move(action);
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
    if (check.required) {
        FocusForCorrection(check.widget);  // its tab page to the front
        check.required->CheckKosong(check.message());
        if (check.afterFailure)
            check.afterFailure();
        return false;
    }
    const QString message = check.message();
    switch (check.kind) {
    case BoxKind::Error: ShowError(message); break;
    case BoxKind::Informasi: ShowInformasi(message); break;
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
