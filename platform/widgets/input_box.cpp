/*
 * Asks the installed answerer, or else shows a modal QInputDialog over the active window. Either
 * way the result is an optional text, and `value` changes only when a text was entered.
 */
#include "platform/widgets/input_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace {

InputBoxAnswerer &answerer()
{
    // Starts empty, so the real dialog is used until an answerer is set.
    static InputBoxAnswerer instance;
    return instance;
}

}  // namespace

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    std::optional<QString> entered;
    if (answerer()) {
        entered = answerer()(caption, prompt, value);
    } else {
        bool ok = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            entered = text;
    }
    if (!entered)
        return false;
    value = *entered;
    return true;
}

void SetInputBoxAnswerer(InputBoxAnswerer a)
{
    // Storing an empty function makes the test in InputQuery fail, which brings the dialog back.
    answerer() = std::move(a);
}
