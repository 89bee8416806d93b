#pragma once
// The one-line input box ("Nama Profile" of the connection dialog, ...): a caption, a
// prompt and a proposed text the user may change. Like the message boxes, tests replace
// the screen with an answerer so that no test ever blocks on a modal box.

#include <QString>

#include <functional>
#include <optional>

// Shows the box with `value` proposed. On OK stores the entered text in `value` and
// returns true; on Cancel (or closing the box) leaves `value` as it was and returns false.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);

// The answerer receives every input box (caption, prompt, proposed text) and returns the
// entered text, or nothing for Cancel. An empty function restores the real box.
using InputBoxAnswerer =
    std::function<std::optional<QString>(const QString &caption, const QString &prompt, const QString &proposed)>;
void SetInputBoxAnswerer(InputBoxAnswerer answerer);
