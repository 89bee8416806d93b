/*
 * Implements the shared edit behind the lookup and plain edits: the data fields, the blank check
 * that flashes a warning, and the Up key, which goes to the subclass instead of the line edit.
 */
#include "core/controls/data_line_edit.h"

#include "core/messages.h"
#include "platform/widgets/one_line_text.h"

#include <QKeyEvent>
#include <QSignalBlocker>

DataLineEdit::DataLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    KeepOneLine(this);  // a pasted line break is stored as a blank, not cut off on screen
}

void DataLineEdit::Clear()
{
    clear();
    m_dataText.clear();
    m_dataId = 0;
    m_dataValue = 0;
}

void DataLineEdit::FocusAndSelect()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool DataLineEdit::IsKosong() const
{
    return ::IsKosong(text());
}

bool DataLineEdit::CheckKosong(const QString &message)
{
    if (!IsKosong())
        return false;
    // The palette and font are kept here so the original look comes back once the warning returns.
    const QSignalBlocker quiet(this);
    const QPalette palette = this->palette();
    const QFont font = this->font();

    setText(QStringLiteral("KOSONG!"));
    FocusAndSelect();
    QPalette flagged = this->palette();
    flagged.setColor(QPalette::Base, Qt::red);
    flagged.setColor(QPalette::Text, Qt::white);
    setPalette(flagged);
    QFont bold = this->font();
    bold.setBold(true);
    setFont(bold);

    ShowWarning(message.isEmpty() ? QStringLiteral("Data ini masih kosong!") : message, window());

    setPalette(palette);
    // The edit ends empty, not with the blanks it held before.
    setText(QString());
    setFont(font);
    setFocus(Qt::OtherFocusReason);
    return true;
}

void DataLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Accepted so Up never reaches QLineEdit's own handling or the parent widgets.
    if (event->key() == Qt::Key_Up) {
        upKeyPressed();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
