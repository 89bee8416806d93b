/*
 * Adds to the InputChecks list two checks tied to the program's fields: a required DataLineEdit
 * and a date of the books. Each check holds its widget through a QPointer, so once the widget is
 * destroyed the check passes and does nothing.
 */
#include "core/forms/validation_list.h"

#include "core/controls/data_line_edit.h"
#include "core/records/date_utils.h"
#include "platform/widgets/date_edit.h"

#include <QDateEdit>

ValidationList &ValidationList::addRequired(DataLineEdit *edit, const QString &message)
{
    QPointer<DataLineEdit> field(edit);
    // The condition only asks whether the edit is blank. On failure, the edit reports itself
    // through CheckKosong(message).
    addTelling([field] { return !field || !field->IsKosong(); }, edit,
               [field, message] {
                   if (field)
                       field->CheckKosong(message);
               });
    return *this;
}

ValidationList &ValidationList::addBookDate(QDateEdit *edit, const QString &caption, std::function<QDate()> notBefore,
                                            const QString &notBeforeWhat)
{
    QPointer<QDateEdit> field(edit);
    // The lambda returns an empty string when the date is acceptable. Both the condition and the
    // reason call it, once to test and once to get the message.
    auto problem = [field, caption, notBefore, notBeforeWhat] {
        if (!field)
            return QString();
        // A text typed in the field that is no date: what is wrong with it, not the date
        // it showed before.
        if (const auto *typed = qobject_cast<const DateEdit *>(field.data());
            typed && !typed->isReadOnly() && !typed->typedDateRefusal().isEmpty())
            return typed->typedDateRefusal();
        // notBefore is called at validation time, so it reads the current limit. Without it, an
        // invalid QDate is passed.
        return BookDateProblem(caption, field->date(), notBefore ? notBefore() : QDate(), notBeforeWhat);
    };
    addWithReason([problem] { return problem().isEmpty(); }, edit, problem);
    return *this;
}
