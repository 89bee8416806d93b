/*
 * Turns each line break into one blank, both in a given text and, once hooked, in what the user
 * types or pastes into a line edit.
 */
#include "platform/widgets/one_line_text.h"

#include <QLineEdit>
#include <QRegularExpression>

QString JoinedLines(const QString &text)
{
    // "\r\n" is tried first, so a Windows break becomes one blank rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QString joined = text;
    return joined.replace(lineBreak, QStringLiteral(" "));
}

void KeepOneLine(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString joined = JoinedLines(text);
        if (joined == text)
            return;
        // What the cursor stood behind, joined alike, gives its place in the joined text.
        const qsizetype cursor = JoinedLines(text.left(edit->cursorPosition())).size();
        edit->setText(joined);
        edit->setCursorPosition(int(cursor));
    });
}
