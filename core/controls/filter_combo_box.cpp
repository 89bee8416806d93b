#include "core/controls/filter_combo_box.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
    view()->installEventFilter(this);
}

QStringList TComboBox::FilterEntries(const QStringList &entries, const QString &text)
{
    if (text.isEmpty())
        return entries;
    const QLocale locale;
    const QString wanted = locale.toUpper(text);
    QStringList shown;
    for (const QString &entry : entries)
        if (locale.toUpper(entry).contains(wanted))
            shown << entry;
    return shown;
}

void TComboBox::SetFullList(const QStringList &entries)
{
    m_fullList = entries;
    takeEditPart();
    applyFilter();
}

bool TComboBox::event(QEvent *event)
{
    // A window makes the combo box editable after creating it; its edit part is taken
    // over before the user can type into it (show, focus and layout all come here first).
    const bool result = QComboBox::event(event);
    takeEditPart();
    return result;
}

void TComboBox::takeEditPart()
{
    QLineEdit *edit = lineEdit();
    if (!edit || edit == m_editPart)
        return;
    m_editPart = edit;
    edit->setCompleter(nullptr);  // the combo box's own type-ahead stays off
    connect(edit, &QLineEdit::textEdited, this, &TComboBox::userEdited);
}

void TComboBox::userEdited()
{
    if (!view()->isVisible() && isVisible())
        showPopup();
    applyFilter();
}

void TComboBox::applyFilter()
{
    QLineEdit *edit = lineEdit();
    if (!edit)
        return;  // a list-only combo box never filters
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = int(edit->selectedText().size());
    const QStringList shown = FilterEntries(m_fullList, text);

    // Rebuilding the items resets the edit part: its text and caret are put back quietly.
    const QSignalBlocker quietCombo(this);
    const QSignalBlocker quietEdit(edit);
    clear();
    addItems(shown);
    setCurrentIndex(-1);
    edit->setText(text);
    if (selectionStart >= 0 && selectionLength > 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}

bool TComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // While the list is down the keys for the text go on to the edit part; the list
    // keeps the ones that move in it, choose and close it.
    if (watched == view() && event->type() == QEvent::KeyPress && m_editPart) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: break;
        default: QCoreApplication::sendEvent(m_editPart, event); return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
