/*
 * Sends doubleClicked on a double click, after normal handling, and on the Up key.
 */
#include "core/controls/plain_edit.h"

TEdit::TEdit(QWidget *parent)
    : DataLineEdit(parent)
{
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    DataLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void TEdit::upKeyPressed()
{
    emit doubleClicked();
}
